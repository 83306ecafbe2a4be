#pragma once

#include <ostrel/TextValue.h>

namespace Halvek::Ostrel::Common {

// A name (cbc:Name, cbc:RegistrationName, cbc:FirstName, ...).
// Attributes such as schemeID or listID of a read document are kept as they are.
class OSTREL_EXPORT Name : public TextValue<Name>
{
public:
    using TextValue::TextValue;
};

extern template class TextValue<Name>;

} // namespace Halvek::Ostrel::Common
