/*
 * Exposes the amounts of a UBL monetary total as optional cbc children. Every amount has the same
 * three accessors, which hand one namespace and name to has, single or assign in Element. Nothing
 * here relates one amount to another, so a caller that changes one has to work out and set the
 * others itself.
 */
#include "ElementAccess.h"

#include <ostrel/MonetaryTotal.h>

namespace Halvek::Ostrel::Common {

namespace {
// Constant-initialised from literals, so it is ready even for objects built during static
// initialisation elsewhere.
const detail::TypeInfo kType{u"MonetaryTotalType", detail::Ns::Cac, u"LegalMonetaryTotal"};
} // namespace

MonetaryTotal::MonetaryTotal() : Element(kType) {}

// Naming the base matters: a copy constructor that leaves it out would default-construct Element
// instead of copying other.
MonetaryTotal::MonetaryTotal(const MonetaryTotal& other) : Element(other) {}

MonetaryTotal& MonetaryTotal::operator=(const MonetaryTotal& other)
{
    assignFrom(other);
    return *this;
}

// Wraps an existing node, so the object shows an element of a parent instead of starting empty.
MonetaryTotal::MonetaryTotal(detail::Node* node) : Element(node, kType) {}

bool MonetaryTotal::isLineExtensionAmountSet() const
{
    return has(detail::Ns::Cbc, u"LineExtensionAmount");
}

// Not const, unlike the isSet test, because the node keeps the view it hands out. The node owns
// that view, so callers must not delete it.
Amount* MonetaryTotal::getLineExtensionAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"LineExtensionAmount");
}

void MonetaryTotal::setLineExtensionAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"LineExtensionAmount", value);
}

bool MonetaryTotal::isPayableAmountSet() const
{
    return has(detail::Ns::Cbc, u"PayableAmount");
}

Amount* MonetaryTotal::getPayableAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"PayableAmount");
}

void MonetaryTotal::setPayableAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"PayableAmount", value);
}

bool MonetaryTotal::isTaxExclusiveAmountSet() const
{
    return has(detail::Ns::Cbc, u"TaxExclusiveAmount");
}

Amount* MonetaryTotal::getTaxExclusiveAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"TaxExclusiveAmount");
}

// With lines of 100, an allowance of 10 and a charge of 5, the caller passes 95 here; the sum is
// not made from the other children.
void MonetaryTotal::setTaxExclusiveAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"TaxExclusiveAmount", value);
}

bool MonetaryTotal::isTaxInclusiveAmountSet() const
{
    return has(detail::Ns::Cbc, u"TaxInclusiveAmount");
}

Amount* MonetaryTotal::getTaxInclusiveAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"TaxInclusiveAmount");
}

void MonetaryTotal::setTaxInclusiveAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"TaxInclusiveAmount", value);
}

bool MonetaryTotal::isAllowanceTotalAmountSet() const
{
    return has(detail::Ns::Cbc, u"AllowanceTotalAmount");
}

Amount* MonetaryTotal::getAllowanceTotalAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"AllowanceTotalAmount");
}

void MonetaryTotal::setAllowanceTotalAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"AllowanceTotalAmount", value);
}

bool MonetaryTotal::isChargeTotalAmountSet() const
{
    return has(detail::Ns::Cbc, u"ChargeTotalAmount");
}

Amount* MonetaryTotal::getChargeTotalAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"ChargeTotalAmount");
}

void MonetaryTotal::setChargeTotalAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"ChargeTotalAmount", value);
}

bool MonetaryTotal::isPrepaidAmountSet() const
{
    return has(detail::Ns::Cbc, u"PrepaidAmount");
}

Amount* MonetaryTotal::getPrepaidAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"PrepaidAmount");
}

void MonetaryTotal::setPrepaidAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"PrepaidAmount", value);
}

bool MonetaryTotal::isPayableRoundingAmountSet() const
{
    return has(detail::Ns::Cbc, u"PayableRoundingAmount");
}

Amount* MonetaryTotal::getPayableRoundingAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"PayableRoundingAmount");
}

void MonetaryTotal::setPayableRoundingAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"PayableRoundingAmount", value);
}

} // namespace Halvek::Ostrel::Common
