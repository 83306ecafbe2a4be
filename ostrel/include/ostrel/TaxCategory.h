/*
 * Pairs an optional Numeric rate with an optional TaxScheme. The two are tested separately, so a
 * category without a rate can be told from one whose rate is zero.
 */
#pragma once

#include <ostrel/Element.h>
#include <ostrel/Numeric.h>
#include <ostrel/TaxScheme.h>

namespace Halvek::Ostrel::Common {

// A tax category with its rate (cac:TaxCategory).
class OSTREL_EXPORT TaxCategory : public Element
{
public:
    TaxCategory();
    TaxCategory(const TaxCategory& other);
    TaxCategory& operator=(const TaxCategory& other);

    bool isPercentSet() const;
    Numeric* getPercent();
    void setPercent(const Numeric& value);

    bool isTaxSchemeSet() const;
    TaxScheme* getTaxScheme();
    void setTaxScheme(const TaxScheme& value);

private:
    friend class Element;
    explicit TaxCategory(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
