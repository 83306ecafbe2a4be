/*
 * Wraps the seller's Party in an outer element, the counterpart of the customer side. Both offer
 * the same isPartySet and getParty, so one template can read either.
 */
#pragma once

#include <ostrel/Element.h>
#include <ostrel/Party.h>

namespace Halvek::Ostrel::Common {

// The seller side of an invoice (cac:AccountingSupplierParty).
class OSTREL_EXPORT SupplierParty : public Element
{
public:
    SupplierParty();
    SupplierParty(const SupplierParty& other);
    SupplierParty& operator=(const SupplierParty& other);

    bool isPartySet() const;
    Party* getParty();
    void setParty(const Party& value);

private:
    friend class Element;
    explicit SupplierParty(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
