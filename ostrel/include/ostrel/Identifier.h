#pragma once

#include <ostrel/Element.h>
#include <string>

namespace Halvek::Ostrel::Common {

// An identifier (cbc:ID, cbc:UUID, cbc:CompanyID, ...).
// Attributes such as schemeID or listID of a read document are kept as they are.
class OSTREL_EXPORT Identifier : public Element
{
public:
    // Throws std::invalid_argument for characters that XML cannot carry.
    explicit Identifier(const std::wstring& value);
    Identifier(const Identifier& other);
    Identifier& operator=(const Identifier& other);

    std::wstring getValue() const;
    void setValue(const std::wstring& value);

private:
    friend class Element;
    explicit Identifier(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
