#pragma once

#include <ostrel/Element.h>
#include <ostrel/Identifier.h>
#include <ostrel/TaxScheme.h>

namespace Halvek::Ostrel::Common {

// A party's tax registration: its VAT or tax number under a tax scheme (cac:PartyTaxScheme).
class OSTREL_EXPORT PartyTaxScheme : public Element
{
public:
    PartyTaxScheme();
    PartyTaxScheme(const PartyTaxScheme& other);
    PartyTaxScheme& operator=(const PartyTaxScheme& other);

    bool isCompanyIDSet() const;
    Identifier* getCompanyID();
    void setCompanyID(const Identifier& value);

    bool isTaxSchemeSet() const;
    TaxScheme* getTaxScheme();
    void setTaxScheme(const TaxScheme& value);

private:
    friend class Element;
    explicit PartyTaxScheme(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
