#pragma once

#include <ostrel/Element.h>
#include <string>

namespace Halvek::Ostrel::Common {

// A code (cbc:DocumentCurrencyCode, cbc:IdentificationCode, cbc:TaxTypeCode, ...).
// Attributes such as schemeID or listID of a read document are kept as they are.
class OSTREL_EXPORT Code : public Element
{
public:
    // Throws std::invalid_argument for characters that XML cannot carry.
    explicit Code(const std::wstring& value);
    Code(const Code& other);
    Code& operator=(const Code& other);

    std::wstring getValue() const;
    void setValue(const std::wstring& value);

private:
    friend class Element;
    explicit Code(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
