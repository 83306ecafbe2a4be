/*
 * Holds the totals of an invoice as independent amounts, each carrying its own currency.
 */
#pragma once

#include <ostrel/Amount.h>
#include <ostrel/Element.h>

namespace Halvek::Ostrel::Common {

// The totals of an invoice (cac:LegalMonetaryTotal).
class OSTREL_EXPORT MonetaryTotal : public Element
{
public:
    MonetaryTotal();
    MonetaryTotal(const MonetaryTotal& other);
    MonetaryTotal& operator=(const MonetaryTotal& other);

    bool isLineExtensionAmountSet() const;
    Amount* getLineExtensionAmount();
    void setLineExtensionAmount(const Amount& value);

    bool isPayableAmountSet() const;
    // Reading the number can fail in two places: MissingElement here when the amount is absent,
    // then ValueError from getValue when its text is no decimal number.
    Amount* getPayableAmount();
    void setPayableAmount(const Amount& value);

private:
    friend class Element;
    explicit MonetaryTotal(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
