/*
 * Reads and writes an allowance or a charge as children of one XML element; the charge indicator
 * tells the two apart. That indicator is converted to and from bool here, while the other parts
 * pass through as typed objects. Amounts, factor and tax categories are stored as given, with no
 * arithmetic between them.
 */
#include "ElementAccess.h"

#include <ostrel/AllowanceCharge.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"AllowanceChargeType", detail::Ns::Cac, u"AllowanceCharge"};
} // namespace

AllowanceCharge::AllowanceCharge() : Element(kType) {}

AllowanceCharge::AllowanceCharge(const AllowanceCharge& other) : Element(other) {}

AllowanceCharge& AllowanceCharge::operator=(const AllowanceCharge& other)
{
    assignFrom(other);
    return *this;
}

AllowanceCharge::AllowanceCharge(detail::Node* node) : Element(node, kType) {}

bool AllowanceCharge::isChargeIndicatorSet() const
{
    return has(detail::Ns::Cbc, u"ChargeIndicator");
}

// Throws MissingElement when the indicator is absent, so check isChargeIndicatorSet first where it
// may be. There is no default, as a guess would turn an allowance into a charge or the reverse.
bool AllowanceCharge::getChargeIndicator() const
{
    detail::xml::DOMElement* element = detail::childAt(*m_node, detail::Ns::Cbc, u"ChargeIndicator", 0);
    if (!element)
        detail::throwMissing(*m_node, detail::Ns::Cbc, u"ChargeIndicator");
    // Joins the direct text and CDATA children without trimming, so a value with spaces around it
    // matches none of the literals below.
    const std::u16string value = detail::textOf(element);
    // XML Schema booleans have two spellings for each value, and read documents may use either.
    if (value == u"true" || value == u"1")
        return true;
    if (value == u"false" || value == u"0")
        return false;
    // Throws ValueError; for the text yes the message reads: cbc:ChargeIndicator: 'yes' is not
    // true or false.
    detail::throwBadValue(element, "true or false");
}

void AllowanceCharge::setChargeIndicator(bool value)
{
    // Code serves only as a carrier for the text here. The words are written, never 1 or 0, so
    // reading 1 and setting the same value again changes the text to true.
    assign(detail::Ns::Cbc, u"ChargeIndicator", Code(value ? L"true" : L"false"));
}

bool AllowanceCharge::isAllowanceChargeReasonCodeSet() const
{
    return has(detail::Ns::Cbc, u"AllowanceChargeReasonCode");
}

Code* AllowanceCharge::getAllowanceChargeReasonCode()
{
    return single<Code>(detail::Ns::Cbc, u"AllowanceChargeReasonCode");
}

void AllowanceCharge::setAllowanceChargeReasonCode(const Code& value)
{
    assign(detail::Ns::Cbc, u"AllowanceChargeReasonCode", value);
}

int AllowanceCharge::getAllowanceChargeReasonCount() const
{
    return count(detail::Ns::Cbc, u"AllowanceChargeReason");
}

Text* AllowanceCharge::getAllowanceChargeReason(int index)
{
    return at<Text>(detail::Ns::Cbc, u"AllowanceChargeReason", index);
}

void AllowanceCharge::addAllowanceChargeReason(Text* owned)
{
    // Reasons keep the order in which they are added, as a new one goes behind those of equal
    // rank.
    adopt(detail::Ns::Cbc, u"AllowanceChargeReason", owned);
}

bool AllowanceCharge::isMultiplierFactorNumericSet() const
{
    return has(detail::Ns::Cbc, u"MultiplierFactorNumeric");
}

Numeric* AllowanceCharge::getMultiplierFactorNumeric()
{
    return single<Numeric>(detail::Ns::Cbc, u"MultiplierFactorNumeric");
}

void AllowanceCharge::setMultiplierFactorNumeric(const Numeric& value)
{
    // Does not update Amount; the caller keeps factor, base amount and amount in agreement.
    assign(detail::Ns::Cbc, u"MultiplierFactorNumeric", value);
}

bool AllowanceCharge::isAmountSet() const
{
    return has(detail::Ns::Cbc, u"Amount");
}

Amount* AllowanceCharge::getAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"Amount");
}

void AllowanceCharge::setAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"Amount", value);
}

bool AllowanceCharge::isBaseAmountSet() const
{
    return has(detail::Ns::Cbc, u"BaseAmount");
}

Amount* AllowanceCharge::getBaseAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"BaseAmount");
}

void AllowanceCharge::setBaseAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"BaseAmount", value);
}

int AllowanceCharge::getTaxCategoryCount() const
{
    return count(detail::Ns::Cac, u"TaxCategory");
}

TaxCategory* AllowanceCharge::getTaxCategory(int index)
{
    return at<TaxCategory>(detail::Ns::Cac, u"TaxCategory", index);
}

void AllowanceCharge::addTaxCategory(TaxCategory* owned)
{
    // Takes ownership and leaves the pointer usable: it then shows the category inside this
    // element.
    adopt(detail::Ns::Cac, u"TaxCategory", owned);
}

} // namespace Halvek::Ostrel::Common
