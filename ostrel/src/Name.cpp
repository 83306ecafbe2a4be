/*
 * Wraps the text of a cbc:Name element as a wide string, with reading and writing left to Element.
 */
#include "Node.h"

#include <ostrel/Name.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"", detail::Ns::Cbc, u"Name"};
} // namespace

// There is no element yet, so the text is held until the name is set or added.
Name::Name(const std::wstring& value) : Element(kType)
{
    setText(value);
}

Name::Name(const Name& other) : Element(other) {}

Name& Name::operator=(const Name& other)
{
    assignFrom(other);
    return *this;
}

Name::Name(detail::Node* node) : Element(node, kType) {}

std::wstring Name::getValue() const
{
    return text();
}

void Name::setValue(const std::wstring& value)
{
    setText(value);
}

} // namespace Halvek::Ostrel::Common
