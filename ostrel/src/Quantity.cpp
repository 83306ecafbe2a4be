#include "Node.h"
#include "XmlText.h"

#include <ostrel/Quantity.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"", detail::Ns::Cbc, u"InvoicedQuantity"};
} // namespace

Quantity::Quantity(double value, const std::wstring& unitCode) : Element(kType)
{
    setValue(value);
    setUnitCode(unitCode);
}

Quantity::Quantity(const Quantity& other) : Element(other) {}

Quantity& Quantity::operator=(const Quantity& other)
{
    assignFrom(other);
    return *this;
}

Quantity::Quantity(detail::Node* node) : Element(node, kType) {}

double Quantity::getValue() const
{
    const detail::Node& node = detail::nodeOf(*this);
    const std::optional<double> value = detail::parseDecimal(detail::textOf(node.element));
    if (!value)
        detail::throwBadValue(node.element, "a decimal number");
    return *value;
}

void Quantity::setValue(double value)
{
    detail::requireFinite(value, "Quantity");
    setText(detail::toWide(detail::formatDecimal(value)));
}

std::wstring Quantity::getUnitCode() const
{
    return attribute(u"unitCode");
}

void Quantity::setUnitCode(const std::wstring& unitCode)
{
    setAttribute(u"unitCode", unitCode);
}

} // namespace Halvek::Ostrel::Common
