/*
 * Wraps the ID element of the Cbc namespace, whose text is the value, and leaves storage and
 * copying to Element.
 */
#include "Node.h"

#include <ostrel/Identifier.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"", detail::Ns::Cbc, u"ID"};
} // namespace

Identifier::Identifier(const std::wstring& value) : Element(kType)
{
    setText(value);
}

Identifier::Identifier(const Identifier& other) : Element(other) {}

Identifier& Identifier::operator=(const Identifier& other)
{
    assignFrom(other);
    return *this;
}

// Writes no text, unlike the constructor from a value, so the node's content stays.
Identifier::Identifier(detail::Node* node) : Element(node, kType) {}

std::wstring Identifier::getValue() const
{
    return text();
}

void Identifier::setValue(const std::wstring& value)
{
    setText(value);
}

} // namespace Halvek::Ostrel::Common
