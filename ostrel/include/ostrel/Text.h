#pragma once

#include <ostrel/Element.h>
#include <string>

namespace Halvek::Ostrel::Common {

// A free text (cbc:Note, cbc:Description, cbc:Telephone, ...).
// Attributes such as schemeID or listID of a read document are kept as they are.
class OSTREL_EXPORT Text : public Element
{
public:
    // Throws std::invalid_argument for characters that XML cannot carry.
    explicit Text(const std::wstring& value);
    Text(const Text& other);
    Text& operator=(const Text& other);

    std::wstring getValue() const;
    void setValue(const std::wstring& value);

private:
    friend class Element;
    explicit Text(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
