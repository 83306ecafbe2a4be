/*
 * Holds the document-level sums as separate amounts, each optional and each with its own currency.
 * It declares no arithmetic: the caller works out the sums and sets them, and after changing one
 * brings the others into line.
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
    Amount* getPayableAmount();
    void setPayableAmount(const Amount& value);

    bool isTaxExclusiveAmountSet() const;
    Amount* getTaxExclusiveAmount();
    // Line amounts less allowances plus charges: 100 - 10 + 5 gives 95.
    void setTaxExclusiveAmount(const Amount& value);

    bool isTaxInclusiveAmountSet() const;
    Amount* getTaxInclusiveAmount();
    void setTaxInclusiveAmount(const Amount& value);

    bool isAllowanceTotalAmountSet() const;
    Amount* getAllowanceTotalAmount();
    void setAllowanceTotalAmount(const Amount& value);

    bool isChargeTotalAmountSet() const;
    Amount* getChargeTotalAmount();
    void setChargeTotalAmount(const Amount& value);

    bool isPrepaidAmountSet() const;
    Amount* getPrepaidAmount();
    void setPrepaidAmount(const Amount& value);

    bool isPayableRoundingAmountSet() const;
    Amount* getPayableRoundingAmount();
    // Added to what is due after prepayments: with 113.05 including tax, 13.00 prepaid and a
    // rounding of -0.05, the payable amount is 100.00.
    void setPayableRoundingAmount(const Amount& value);

private:
    friend class Element;
    explicit MonetaryTotal(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
