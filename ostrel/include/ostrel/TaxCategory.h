/*
 * Declares access to a tax category's identifier, rate, exemption reasons and tax scheme, with the
 * state held by the Element base rather than in fields here.
 */
#pragma once

#include <ostrel/Code.h>
#include <ostrel/Element.h>
#include <ostrel/Identifier.h>
#include <ostrel/Numeric.h>
#include <ostrel/TaxScheme.h>
#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

// A tax category with its rate (cac:TaxCategory).
class OSTREL_EXPORT TaxCategory : public Element
{
public:
    TaxCategory();
    TaxCategory(const TaxCategory& other);
    TaxCategory& operator=(const TaxCategory& other);

    bool isIDSet() const;
    Identifier* getID();
    void setID(const Identifier& value);

    bool isTaxExemptionReasonCodeSet() const;
    Code* getTaxExemptionReasonCode();
    void setTaxExemptionReasonCode(const Code& value);

    // The exemption reason text is a list and has no setter, unlike the single exemption reason
    // code above; a caller must read the count before walking it by index.
    int getTaxExemptionReasonCount() const;
    Text* getTaxExemptionReason(int index);
    void addTaxExemptionReason(Text* owned);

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
