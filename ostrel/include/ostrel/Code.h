#pragma once

#include <ostrel/TextValue.h>

namespace Halvek::Ostrel::Common {

// A code (cbc:DocumentCurrencyCode, cbc:IdentificationCode, cbc:TaxTypeCode, ...).
// Attributes such as schemeID or listID of a read document are kept as they are.
class OSTREL_EXPORT Code : public TextValue<Code>
{
public:
    using TextValue::TextValue;
};

extern template class TextValue<Code>;

} // namespace Halvek::Ostrel::Common
