/*
 * Gives access to the two identifiers of a UBL order reference, the cbc children ID and
 * SalesOrderID. They are independent: setting one neither requires nor creates the other.
 */
#include "ElementAccess.h"

#include <ostrel/OrderReference.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"OrderReferenceType", detail::Ns::Cac, u"OrderReference"};
} // namespace

OrderReference::OrderReference() : Element(kType) {}

OrderReference::OrderReference(const OrderReference& other) : Element(other) {}

// detail::Node deletes its copy assignment, so the content has to be carried over by assignFrom.
OrderReference& OrderReference::operator=(const OrderReference& other)
{
    assignFrom(other);
    return *this;
}

OrderReference::OrderReference(detail::Node* node) : Element(node, kType) {}

bool OrderReference::isIDSet() const
{
    return has(detail::Ns::Cbc, u"ID");
}

Identifier* OrderReference::getID()
{
    return single<Identifier>(detail::Ns::Cbc, u"ID");
}

void OrderReference::setID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"ID", value);
}

bool OrderReference::isSalesOrderIDSet() const
{
    return has(detail::Ns::Cbc, u"SalesOrderID");
}

Identifier* OrderReference::getSalesOrderID()
{
    return single<Identifier>(detail::Ns::Cbc, u"SalesOrderID");
}

// The child's name comes from this call; a stand-alone Identifier starts as cbc:ID.
void OrderReference::setSalesOrderID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"SalesOrderID", value);
}

} // namespace Halvek::Ostrel::Common
