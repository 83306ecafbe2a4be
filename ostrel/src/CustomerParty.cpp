/*
 * Puts the buyer's Party inside an outer element and leaves finding, creating and replacing it to
 * Element.
 */
#include "ElementAccess.h"

#include <ostrel/CustomerParty.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"CustomerPartyType", detail::Ns::Cac, u"AccountingCustomerParty"};
} // namespace

CustomerParty::CustomerParty() : Element(kType) {}

CustomerParty::CustomerParty(const CustomerParty& other) : Element(other) {}

CustomerParty& CustomerParty::operator=(const CustomerParty& other)
{
    assignFrom(other);
    return *this;
}

CustomerParty::CustomerParty(detail::Node* node) : Element(node, kType) {}

bool CustomerParty::isPartySet() const
{
    return has(detail::Ns::Cac, u"Party");
}

Party* CustomerParty::getParty()
{
    return single<Party>(detail::Ns::Cac, u"Party");
}

void CustomerParty::setParty(const Party& value)
{
    // Copies the whole subtree of value, so later changes to the caller's Party do not reach this
    // object.
    assign(detail::Ns::Cac, u"Party", value);
}

} // namespace Halvek::Ostrel::Common
