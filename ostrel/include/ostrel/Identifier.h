#pragma once

#include <ostrel/TextValue.h>

namespace Halvek::Ostrel::Common {

// An identifier (cbc:ID, cbc:UUID, cbc:CompanyID, ...).
// Attributes such as schemeID or listID of a read document are kept as they are.
class OSTREL_EXPORT Identifier : public TextValue<Identifier>
{
public:
    using TextValue::TextValue;
};

extern template class TextValue<Identifier>;

} // namespace Halvek::Ostrel::Common
