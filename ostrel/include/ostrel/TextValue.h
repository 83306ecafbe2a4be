#pragma once

#include <ostrel/Element.h>

#include <string>

namespace Halvek::Ostrel::Common {

// What the classes of one text (Name, Text, Identifier, Code) have in common: they differ only in
// the element a new object starts as. Kind is the class itself; the library instantiates this
// template for each of them.
template <class Kind> class OSTREL_EXPORT TextValue : public Element
{
public:
    // Throws std::invalid_argument for characters that XML cannot carry.
    explicit TextValue(const std::wstring& value);
    TextValue(const TextValue& other);
    TextValue& operator=(const TextValue& other);

    std::wstring getValue() const;
    void setValue(const std::wstring& value);

private:
    friend class Element;
    explicit TextValue(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
