/*
 * Reads and writes the cac:Address child of a UBL location; each accessor passes the child's
 * namespace and name to Element.
 */
#include "ElementAccess.h"

#include <ostrel/Location.h>

namespace Halvek::Ostrel::Common {

namespace {
// LocationType picks the child order; DeliveryLocation is only the element name a stand-alone
// object starts as.
const detail::TypeInfo kType{u"LocationType", detail::Ns::Cac, u"DeliveryLocation"};
} // namespace

Location::Location() : Element(kType) {}

Location::Location(const Location& other) : Element(other) {}

Location& Location::operator=(const Location& other)
{
    assignFrom(other);
    return *this;
}

Location::Location(detail::Node* node) : Element(node, kType) {}

bool Location::isAddressSet() const
{
    return has(detail::Ns::Cac, u"Address");
}

Address* Location::getAddress()
{
    return single<Address>(detail::Ns::Cac, u"Address");
}

void Location::setAddress(const Address& value)
{
    assign(detail::Ns::Cac, u"Address", value);
}

} // namespace Halvek::Ostrel::Common
