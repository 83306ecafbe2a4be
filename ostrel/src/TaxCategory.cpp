/*
 * Presents a UBL tax category: its ID, rate, scheme and the grounds for an exemption. The
 * exemption code is a single child, but the exemption reason is repeatable text with count, index
 * and add. No rule links them here, so a category can have a rate and an exemption reason
 * together.
 */
#include "ElementAccess.h"

#include <ostrel/TaxCategory.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"TaxCategoryType", detail::Ns::Cac, u"TaxCategory"};
} // namespace

TaxCategory::TaxCategory() : Element(kType) {}

TaxCategory::TaxCategory(const TaxCategory& other) : Element(other) {}

TaxCategory& TaxCategory::operator=(const TaxCategory& other)
{
    assignFrom(other);
    return *this;
}

TaxCategory::TaxCategory(detail::Node* node) : Element(node, kType) {}

bool TaxCategory::isPercentSet() const
{
    return has(detail::Ns::Cbc, u"Percent");
}

Numeric* TaxCategory::getPercent()
{
    return single<Numeric>(detail::Ns::Cbc, u"Percent");
}

// The number is passed on unscaled; UBL writes a percentage, so 19 % is 19 and not 0.19.
void TaxCategory::setPercent(const Numeric& value)
{
    assign(detail::Ns::Cbc, u"Percent", value);
}

bool TaxCategory::isTaxSchemeSet() const
{
    return has(detail::Ns::Cac, u"TaxScheme");
}

TaxScheme* TaxCategory::getTaxScheme()
{
    return single<TaxScheme>(detail::Ns::Cac, u"TaxScheme");
}

// Replaces the scheme as a whole; to change one part of it, edit the view from getTaxScheme.
void TaxCategory::setTaxScheme(const TaxScheme& value)
{
    assign(detail::Ns::Cac, u"TaxScheme", value);
}

bool TaxCategory::isIDSet() const
{
    return has(detail::Ns::Cbc, u"ID");
}

Identifier* TaxCategory::getID()
{
    return single<Identifier>(detail::Ns::Cbc, u"ID");
}

void TaxCategory::setID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"ID", value);
}

bool TaxCategory::isTaxExemptionReasonCodeSet() const
{
    return has(detail::Ns::Cbc, u"TaxExemptionReasonCode");
}

Code* TaxCategory::getTaxExemptionReasonCode()
{
    return single<Code>(detail::Ns::Cbc, u"TaxExemptionReasonCode");
}

void TaxCategory::setTaxExemptionReasonCode(const Code& value)
{
    assign(detail::Ns::Cbc, u"TaxExemptionReasonCode", value);
}

int TaxCategory::getTaxExemptionReasonCount() const
{
    return count(detail::Ns::Cbc, u"TaxExemptionReason");
}

Text* TaxCategory::getTaxExemptionReason(int index)
{
    return at<Text>(detail::Ns::Cbc, u"TaxExemptionReason", index);
}

// A stand-alone Text starts as cbc:Note, and this call gives it the name TaxExemptionReason.
void TaxCategory::addTaxExemptionReason(Text* owned)
{
    adopt(detail::Ns::Cbc, u"TaxExemptionReason", owned);
}

} // namespace Halvek::Ostrel::Common
