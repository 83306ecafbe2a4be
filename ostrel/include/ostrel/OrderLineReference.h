/*
 * Points an invoice line at an order line through one optional identifier. An InvoiceLine can hold
 * several references, and one that exists may still lack its identifier, so isLineIDSet is tested
 * before getLineID.
 */
#pragma once

#include <ostrel/Element.h>
#include <ostrel/Identifier.h>

namespace Halvek::Ostrel::Common {

// A reference to an order line (cac:OrderLineReference).
class OSTREL_EXPORT OrderLineReference : public Element
{
public:
    OrderLineReference();
    OrderLineReference(const OrderLineReference& other);
    OrderLineReference& operator=(const OrderLineReference& other);

    bool isLineIDSet() const;
    Identifier* getLineID();
    void setLineID(const Identifier& value);

private:
    friend class Element;
    explicit OrderLineReference(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
