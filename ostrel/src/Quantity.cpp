/*
 * Adds a unitCode attribute to the number handled by DecimalValue, so one element carries both
 * value and unit.
 */
#include "Node.h"

#include <ostrel/Quantity.h>

namespace Halvek::Ostrel::Common {

Quantity::Quantity(double value, const std::wstring& unitCode) : DecimalValue(value)
{
    setUnitCode(unitCode);
}

// The unit is not read here; getUnitCode looks the attribute up when called.
Quantity::Quantity(detail::Node* node) : DecimalValue(node) {}

std::wstring Quantity::getUnitCode() const
{
    return attribute(u"unitCode");
}

void Quantity::setUnitCode(const std::wstring& unitCode)
{
    setAttribute(u"unitCode", unitCode);
}

} // namespace Halvek::Ostrel::Common
