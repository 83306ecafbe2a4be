/*
 * Wraps an element whose content is plain text; the constructor and setValue write through
 * setText, and getValue returns what text yields, unconverted.
 */
#include "Node.h"

#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

namespace {
// Note is also the child name that PaymentTerms::addNote uses.
const detail::TypeInfo kType{u"", detail::Ns::Cbc, u"Note"};
} // namespace

Text::Text(const std::wstring& value) : Element(kType)
{
    setText(value);
}

Text::Text(const Text& other) : Element(other) {}

Text& Text::operator=(const Text& other)
{
    assignFrom(other);
    return *this;
}

Text::Text(detail::Node* node) : Element(node, kType) {}

std::wstring Text::getValue() const
{
    return text();
}

void Text::setValue(const std::wstring& value)
{
    setText(value);
}

} // namespace Halvek::Ostrel::Common
