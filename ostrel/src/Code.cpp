/*
 * Stores a code as the text of its element, leaving the reading and writing to Element.
 */
#include "Node.h"

#include <ostrel/Code.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"", detail::Ns::Cbc, u"Code"};
} // namespace

Code::Code(const std::wstring& value) : Element(kType)
{
    setText(value);
}

Code::Code(const Code& other) : Element(other) {}

Code& Code::operator=(const Code& other)
{
    // Copies content only, so a Code already in a document keeps its element name.
    assignFrom(other);
    return *this;
}

Code::Code(detail::Node* node) : Element(node, kType) {}

std::wstring Code::getValue() const
{
    return text();
}

void Code::setValue(const std::wstring& value)
{
    setText(value);
}

} // namespace Halvek::Ostrel::Common
