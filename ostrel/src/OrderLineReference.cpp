/*
 * Wraps an OrderLineReference element, which lies in Cac, and gives access to its LineID child
 * from Cbc. The methods hold no value themselves; they address the child by namespace and name
 * when called.
 */
#include "ElementAccess.h"

#include <ostrel/OrderLineReference.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"OrderLineReferenceType", detail::Ns::Cac, u"OrderLineReference"};
} // namespace

OrderLineReference::OrderLineReference() : Element(kType) {}

OrderLineReference::OrderLineReference(const OrderLineReference& other) : Element(other) {}

OrderLineReference& OrderLineReference::operator=(const OrderLineReference& other)
{
    assignFrom(other);
    return *this;
}

OrderLineReference::OrderLineReference(detail::Node* node) : Element(node, kType) {}

bool OrderLineReference::isLineIDSet() const
{
    return has(detail::Ns::Cbc, u"LineID");
}

Identifier* OrderLineReference::getLineID()
{
    return single<Identifier>(detail::Ns::Cbc, u"LineID");
}

void OrderLineReference::setLineID(const Identifier& value)
{
    // Must use the same namespace and name as isLineIDSet and getLineID, or the three would
    // address different children.
    assign(detail::Ns::Cbc, u"LineID", value);
}

} // namespace Halvek::Ostrel::Common
