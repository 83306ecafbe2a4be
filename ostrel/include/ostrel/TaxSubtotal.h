/*
 * Ties a taxable amount and the tax on it to the TaxCategory they belong to. All three children
 * are optional and tested on their own; nothing declared here computes one amount from the other
 * or checks them against the rate.
 */
#pragma once

#include <ostrel/Amount.h>
#include <ostrel/Element.h>
#include <ostrel/TaxCategory.h>

namespace Halvek::Ostrel::Common {

// The tax of one category (cac:TaxSubtotal).
class OSTREL_EXPORT TaxSubtotal : public Element
{
public:
    TaxSubtotal();
    TaxSubtotal(const TaxSubtotal& other);
    TaxSubtotal& operator=(const TaxSubtotal& other);

    bool isTaxableAmountSet() const;
    Amount* getTaxableAmount();
    void setTaxableAmount(const Amount& value);

    bool isTaxAmountSet() const;
    Amount* getTaxAmount();
    void setTaxAmount(const Amount& value);

    bool isTaxCategorySet() const;
    TaxCategory* getTaxCategory();
    void setTaxCategory(const TaxCategory& value);

private:
    friend class Element;
    explicit TaxSubtotal(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
