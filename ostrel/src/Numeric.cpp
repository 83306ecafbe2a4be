/*
 * Keeps a decimal number as the text of an XML element: setValue formats a double into that text
 * and getValue parses it again on each call, so no double is cached here.
 */
#include "Node.h"
#include "XmlText.h"

#include <ostrel/Numeric.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"", detail::Ns::Cbc, u"Percent"};
} // namespace

Numeric::Numeric(double value) : Element(kType)
{
    setValue(value);
}

Numeric::Numeric(const Numeric& other) : Element(other) {}

Numeric& Numeric::operator=(const Numeric& other)
{
    assignFrom(other);
    return *this;
}

Numeric::Numeric(detail::Node* node) : Element(node, kType) {}

double Numeric::getValue() const
{
    const detail::Node& node = detail::nodeOf(*this);
    const std::optional<double> value = detail::parseDecimal(detail::textOf(node.element));
    // throwBadValue must not return, since reading an empty optional below is undefined.
    if (!value)
        detail::throwBadValue(node.element, "a decimal number");
    return *value;
}

void Numeric::setValue(double value)
{
    // Runs before formatting because infinity or NaN would become text that parseDecimal rejects.
    detail::requireFinite(value, "Numeric");
    setText(detail::toWide(detail::formatDecimal(value)));
}

} // namespace Halvek::Ostrel::Common
