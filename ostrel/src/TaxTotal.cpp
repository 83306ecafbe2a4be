/*
 * Wraps a TaxTotal element with a single Cbc TaxAmount and repeated Cac TaxSubtotal children. No
 * sum is computed: addTaxSubtotal leaves TaxAmount to the caller, and setTaxAmount does not look
 * at the subtotals.
 */
#include "ElementAccess.h"

#include <ostrel/TaxTotal.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"TaxTotalType", detail::Ns::Cac, u"TaxTotal"};
} // namespace

TaxTotal::TaxTotal() : Element(kType) {}

TaxTotal::TaxTotal(const TaxTotal& other) : Element(other) {}

TaxTotal& TaxTotal::operator=(const TaxTotal& other)
{
    assignFrom(other);
    return *this;
}

TaxTotal::TaxTotal(detail::Node* node) : Element(node, kType) {}

bool TaxTotal::isTaxAmountSet() const
{
    return has(detail::Ns::Cbc, u"TaxAmount");
}

Amount* TaxTotal::getTaxAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"TaxAmount");
}

void TaxTotal::setTaxAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"TaxAmount", value);
}

int TaxTotal::getTaxSubtotalCount() const
{
    return count(detail::Ns::Cac, u"TaxSubtotal");
}

TaxSubtotal* TaxTotal::getTaxSubtotal(int index)
{
    return at<TaxSubtotal>(detail::Ns::Cac, u"TaxSubtotal", index);
}

// The pointer goes to adopt with no copy made here, unlike setTaxAmount, which takes a const
// reference.
void TaxTotal::addTaxSubtotal(TaxSubtotal* owned)
{
    adopt(detail::Ns::Cac, u"TaxSubtotal", owned);
}

} // namespace Halvek::Ostrel::Common
