/*
 * Wraps a TaxSubtotal element with two Cbc amounts, TaxableAmount and TaxAmount, and a Cac
 * TaxCategory. The setters work independently and calculate nothing, so keeping the tax in line
 * with the taxable amount and the rate is up to the caller. TaxTotal holds these subtotals as
 * repeated children.
 */
#include "ElementAccess.h"

#include <ostrel/TaxSubtotal.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"TaxSubtotalType", detail::Ns::Cac, u"TaxSubtotal"};
} // namespace

TaxSubtotal::TaxSubtotal() : Element(kType) {}

TaxSubtotal::TaxSubtotal(const TaxSubtotal& other) : Element(other) {}

TaxSubtotal& TaxSubtotal::operator=(const TaxSubtotal& other)
{
    assignFrom(other);
    return *this;
}

TaxSubtotal::TaxSubtotal(detail::Node* node) : Element(node, kType) {}

bool TaxSubtotal::isTaxableAmountSet() const
{
    return has(detail::Ns::Cbc, u"TaxableAmount");
}

Amount* TaxSubtotal::getTaxableAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"TaxableAmount");
}

void TaxSubtotal::setTaxableAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"TaxableAmount", value);
}

bool TaxSubtotal::isTaxAmountSet() const
{
    return has(detail::Ns::Cbc, u"TaxAmount");
}

Amount* TaxSubtotal::getTaxAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"TaxAmount");
}

void TaxSubtotal::setTaxAmount(const Amount& value)
{
    // TaxableAmount is an Amount too, so the element name alone decides which of the two is set.
    assign(detail::Ns::Cbc, u"TaxAmount", value);
}

bool TaxSubtotal::isTaxCategorySet() const
{
    return has(detail::Ns::Cac, u"TaxCategory");
}

TaxCategory* TaxSubtotal::getTaxCategory()
{
    return single<TaxCategory>(detail::Ns::Cac, u"TaxCategory");
}

void TaxSubtotal::setTaxCategory(const TaxCategory& value)
{
    assign(detail::Ns::Cac, u"TaxCategory", value);
}

} // namespace Halvek::Ostrel::Common
