/*
 * Declares access to the payment details of an invoice, all of it kept in the Element base. The
 * code, due date and account are single values, while payment IDs form a list.
 */
#pragma once

#include <ostrel/Code.h>
#include <ostrel/Date.h>
#include <ostrel/Element.h>
#include <ostrel/FinancialAccount.h>
#include <ostrel/Identifier.h>

namespace Halvek::Ostrel::Common {

// How the invoice is to be paid: the means, the reference and the account paid into (cac:PaymentMeans).
class OSTREL_EXPORT PaymentMeans : public Element
{
public:
    PaymentMeans();
    PaymentMeans(const PaymentMeans& other);
    PaymentMeans& operator=(const PaymentMeans& other);

    bool isPaymentMeansCodeSet() const;
    Code* getPaymentMeansCode();
    void setPaymentMeansCode(const Code& value);

    bool isPaymentDueDateSet() const;
    Date* getPaymentDueDate();
    void setPaymentDueDate(const Date& value);

    // No call here removes or replaces a single payment ID; its text is changed through the
    // Identifier that getPaymentID returns.
    int getPaymentIDCount() const;
    Identifier* getPaymentID(int index);
    void addPaymentID(Identifier* owned);

    bool isPayeeFinancialAccountSet() const;
    FinancialAccount* getPayeeFinancialAccount();
    void setPayeeFinancialAccount(const FinancialAccount& value);

private:
    friend class Element;
    explicit PaymentMeans(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
