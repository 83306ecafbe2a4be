/*
 * Wraps a PaymentTerms element with Cbc Note children that may repeat and a single Cac
 * SettlementPeriod. Notes are counted, read by index and added by pointer, whereas the period is
 * tested, read and set as one value.
 */
#include "ElementAccess.h"

#include <ostrel/PaymentTerms.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"PaymentTermsType", detail::Ns::Cac, u"PaymentTerms"};
} // namespace

PaymentTerms::PaymentTerms() : Element(kType) {}

PaymentTerms::PaymentTerms(const PaymentTerms& other) : Element(other) {}

PaymentTerms& PaymentTerms::operator=(const PaymentTerms& other)
{
    assignFrom(other);
    return *this;
}

PaymentTerms::PaymentTerms(detail::Node* node) : Element(node, kType) {}

int PaymentTerms::getNoteCount() const
{
    return count(detail::Ns::Cbc, u"Note");
}

Text* PaymentTerms::getNote(int index)
{
    return at<Text>(detail::Ns::Cbc, u"Note", index);
}

void PaymentTerms::addNote(Text* owned)
{
    // A new Text starts out as a Cbc Note, the same element that is named here.
    adopt(detail::Ns::Cbc, u"Note", owned);
}

bool PaymentTerms::isSettlementPeriodSet() const
{
    return has(detail::Ns::Cac, u"SettlementPeriod");
}

Period* PaymentTerms::getSettlementPeriod()
{
    return single<Period>(detail::Ns::Cac, u"SettlementPeriod");
}

void PaymentTerms::setSettlementPeriod(const Period& value)
{
    // The type record in Period.cpp already names SettlementPeriod, so both sides agree.
    assign(detail::Ns::Cac, u"SettlementPeriod", value);
}

} // namespace Halvek::Ostrel::Common
