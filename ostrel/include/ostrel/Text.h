#pragma once

#include <ostrel/TextValue.h>

namespace Halvek::Ostrel::Common {

// A free text (cbc:Note, cbc:Description, cbc:Telephone, ...).
// Attributes such as schemeID or listID of a read document are kept as they are.
class OSTREL_EXPORT Text : public TextValue<Text>
{
public:
    using TextValue::TextValue;
};

extern template class TextValue<Text>;

} // namespace Halvek::Ostrel::Common
