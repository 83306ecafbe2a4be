/*
 * Describes a delivery by date, address, location and party, each an optional child of one XML
 * element. The address, location and party are whole subtrees, which the setters copy in under a
 * name that this class chooses.
 */
#include "ElementAccess.h"

#include <ostrel/Delivery.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"DeliveryType", detail::Ns::Cac, u"Delivery"};
} // namespace

Delivery::Delivery() : Element(kType) {}

Delivery::Delivery(const Delivery& other) : Element(other) {}

Delivery& Delivery::operator=(const Delivery& other)
{
    assignFrom(other);
    return *this;
}

Delivery::Delivery(detail::Node* node) : Element(node, kType) {}

bool Delivery::isDeliveryAddressSet() const
{
    return has(detail::Ns::Cac, u"DeliveryAddress");
}

Address* Delivery::getDeliveryAddress()
{
    return single<Address>(detail::Ns::Cac, u"DeliveryAddress");
}

void Delivery::setDeliveryAddress(const Address& value)
{
    // A deep copy: later changes to value do not reach this delivery. The content of a
    // cac:PostalAddress object ends up under cac:DeliveryAddress.
    assign(detail::Ns::Cac, u"DeliveryAddress", value);
}

bool Delivery::isActualDeliveryDateSet() const
{
    return has(detail::Ns::Cbc, u"ActualDeliveryDate");
}

Date* Delivery::getActualDeliveryDate()
{
    return single<Date>(detail::Ns::Cbc, u"ActualDeliveryDate");
}

void Delivery::setActualDeliveryDate(const Date& value)
{
    assign(detail::Ns::Cbc, u"ActualDeliveryDate", value);
}

bool Delivery::isDeliveryLocationSet() const
{
    return has(detail::Ns::Cac, u"DeliveryLocation");
}

Location* Delivery::getDeliveryLocation()
{
    return single<Location>(detail::Ns::Cac, u"DeliveryLocation");
}

void Delivery::setDeliveryLocation(const Location& value)
{
    // Independent of DeliveryAddress: setting one neither clears nor fills the other.
    assign(detail::Ns::Cac, u"DeliveryLocation", value);
}

bool Delivery::isDeliveryPartySet() const
{
    return has(detail::Ns::Cac, u"DeliveryParty");
}

Party* Delivery::getDeliveryParty()
{
    return single<Party>(detail::Ns::Cac, u"DeliveryParty");
}

void Delivery::setDeliveryParty(const Party& value)
{
    // Inside an invoice, copied elements whose prefixes are not declared for their namespaces get
    // ones that are.
    assign(detail::Ns::Cac, u"DeliveryParty", value);
}

} // namespace Halvek::Ostrel::Common
