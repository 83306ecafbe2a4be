#pragma once

#include <ostrel/Amount.h>
#include <ostrel/Element.h>
#include <ostrel/TaxSubtotal.h>

namespace Halvek::Ostrel::Common {

// A tax total of the invoice or of a line (cac:TaxTotal).
class OSTREL_EXPORT TaxTotal : public Element
{
public:
    TaxTotal();
    TaxTotal(const TaxTotal& other);
    TaxTotal& operator=(const TaxTotal& other);

    bool isTaxAmountSet() const;
    Amount* getTaxAmount();
    void setTaxAmount(const Amount& value);

    int getTaxSubtotalCount() const;
    TaxSubtotal* getTaxSubtotal(int index);
    void addTaxSubtotal(TaxSubtotal* owned);

private:
    friend class Element;
    explicit TaxTotal(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
