/*
 * Describes one way of paying: a means code, a due date, payment references and the payee's
 * account. The code, date and account are single optional children, while cbc:PaymentID may repeat
 * and so is counted, indexed and added to. Nothing here checks that the children fit together, for
 * example that the account suits the code.
 */
#include "ElementAccess.h"

#include <ostrel/PaymentMeans.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"PaymentMeansType", detail::Ns::Cac, u"PaymentMeans"};
} // namespace

PaymentMeans::PaymentMeans() : Element(kType) {}

PaymentMeans::PaymentMeans(const PaymentMeans& other) : Element(other) {}

PaymentMeans& PaymentMeans::operator=(const PaymentMeans& other)
{
    assignFrom(other);
    return *this;
}

PaymentMeans::PaymentMeans(detail::Node* node) : Element(node, kType) {}

bool PaymentMeans::isPaymentMeansCodeSet() const
{
    return has(detail::Ns::Cbc, u"PaymentMeansCode");
}

Code* PaymentMeans::getPaymentMeansCode()
{
    return single<Code>(detail::Ns::Cbc, u"PaymentMeansCode");
}

void PaymentMeans::setPaymentMeansCode(const Code& value)
{
    assign(detail::Ns::Cbc, u"PaymentMeansCode", value);
}

bool PaymentMeans::isPaymentDueDateSet() const
{
    return has(detail::Ns::Cbc, u"PaymentDueDate");
}

Date* PaymentMeans::getPaymentDueDate()
{
    return single<Date>(detail::Ns::Cbc, u"PaymentDueDate");
}

// Setting the date again replaces it; a payment means holds one due date here.
void PaymentMeans::setPaymentDueDate(const Date& value)
{
    assign(detail::Ns::Cbc, u"PaymentDueDate", value);
}

int PaymentMeans::getPaymentIDCount() const
{
    return count(detail::Ns::Cbc, u"PaymentID");
}

Identifier* PaymentMeans::getPaymentID(int index)
{
    return at<Identifier>(detail::Ns::Cbc, u"PaymentID", index);
}

// The new child becomes cbc:PaymentID although a stand-alone Identifier starts as cbc:ID. A second
// call adds a second reference and leaves the first in place.
void PaymentMeans::addPaymentID(Identifier* owned)
{
    adopt(detail::Ns::Cbc, u"PaymentID", owned);
}

bool PaymentMeans::isPayeeFinancialAccountSet() const
{
    return has(detail::Ns::Cac, u"PayeeFinancialAccount");
}

FinancialAccount* PaymentMeans::getPayeeFinancialAccount()
{
    return single<FinancialAccount>(detail::Ns::Cac, u"PayeeFinancialAccount");
}

void PaymentMeans::setPayeeFinancialAccount(const FinancialAccount& value)
{
    assign(detail::Ns::Cac, u"PayeeFinancialAccount", value);
}

} // namespace Halvek::Ostrel::Common
