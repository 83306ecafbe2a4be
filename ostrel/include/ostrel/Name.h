#pragma once

#include <ostrel/Element.h>
#include <string>

namespace Halvek::Ostrel::Common {

// A name (cbc:Name, cbc:RegistrationName, cbc:FirstName, ...).
// Attributes such as schemeID or listID of a read document are kept as they are.
class OSTREL_EXPORT Name : public Element
{
public:
    // Throws std::invalid_argument for characters that XML cannot carry.
    explicit Name(const std::wstring& value);
    Name(const Name& other);
    Name& operator=(const Name& other);

    std::wstring getValue() const;
    void setValue(const std::wstring& value);

private:
    friend class Element;
    explicit Name(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
