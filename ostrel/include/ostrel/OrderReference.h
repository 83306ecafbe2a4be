/*
 * Links an invoice to an order by two identifiers, the reference's own ID and a sales order ID.
 * Each has its own presence test, so check the one you need: having one does not imply the other.
 */
#pragma once

#include <ostrel/Element.h>
#include <ostrel/Identifier.h>

namespace Halvek::Ostrel::Common {

// The buyer's order the invoice is for (cac:OrderReference).
class OSTREL_EXPORT OrderReference : public Element
{
public:
    OrderReference();
    OrderReference(const OrderReference& other);
    OrderReference& operator=(const OrderReference& other);

    bool isIDSet() const;
    Identifier* getID();
    void setID(const Identifier& value);

    bool isSalesOrderIDSet() const;
    Identifier* getSalesOrderID();
    void setSalesOrderID(const Identifier& value);

private:
    friend class Element;
    explicit OrderReference(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
