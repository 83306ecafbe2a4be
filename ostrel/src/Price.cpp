/*
 * Exposes a UBL item price: the amount, the quantity it covers and one allowance or charge. The
 * amount applies to the whole base quantity, so 12.00 with a base quantity of 10 means 1.20 per
 * unit; that division is left to the caller.
 */
#include "ElementAccess.h"

#include <ostrel/Price.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"PriceType", detail::Ns::Cac, u"Price"};
} // namespace

Price::Price() : Element(kType) {}

Price::Price(const Price& other) : Element(other) {}

Price& Price::operator=(const Price& other)
{
    assignFrom(other);
    return *this;
}

Price::Price(detail::Node* node) : Element(node, kType) {}

bool Price::isPriceAmountSet() const
{
    return has(detail::Ns::Cbc, u"PriceAmount");
}

Amount* Price::getPriceAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"PriceAmount");
}

void Price::setPriceAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"PriceAmount", value);
}

// False means the document gives no quantity; no default of one is filled in here.
bool Price::isBaseQuantitySet() const
{
    return has(detail::Ns::Cbc, u"BaseQuantity");
}

Quantity* Price::getBaseQuantity()
{
    return single<Quantity>(detail::Ns::Cbc, u"BaseQuantity");
}

void Price::setBaseQuantity(const Quantity& value)
{
    assign(detail::Ns::Cbc, u"BaseQuantity", value);
}

bool Price::isAllowanceChargeSet() const
{
    return has(detail::Ns::Cac, u"AllowanceCharge");
}

AllowanceCharge* Price::getAllowanceCharge()
{
    return single<AllowanceCharge>(detail::Ns::Cac, u"AllowanceCharge");
}

// Handled as a single child, so a second call replaces the first.
void Price::setAllowanceCharge(const AllowanceCharge& value)
{
    assign(detail::Ns::Cac, u"AllowanceCharge", value);
}

} // namespace Halvek::Ostrel::Common
