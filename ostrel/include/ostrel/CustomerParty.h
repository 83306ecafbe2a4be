/*
 * Wraps the buyer's Party one level down, so reading it from an Invoice takes two tests:
 * isAccountingCustomerPartySet on the invoice, then isPartySet here.
 */
#pragma once

#include <ostrel/Element.h>
#include <ostrel/Party.h>

namespace Halvek::Ostrel::Common {

// The buyer side of an invoice (cac:AccountingCustomerParty).
class OSTREL_EXPORT CustomerParty : public Element
{
public:
    CustomerParty();
    CustomerParty(const CustomerParty& other);
    CustomerParty& operator=(const CustomerParty& other);

    bool isPartySet() const;
    Party* getParty();
    void setParty(const Party& value);

private:
    friend class Element;
    explicit CustomerParty(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
