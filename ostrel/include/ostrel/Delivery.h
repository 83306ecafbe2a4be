/*
 * Groups where, when and to whom goods were delivered, each part optional with its own presence
 * test. Invoice holds these as a repeated part.
 */
#pragma once

#include <ostrel/Address.h>
#include <ostrel/Date.h>
#include <ostrel/Element.h>
#include <ostrel/Location.h>
#include <ostrel/Party.h>

namespace Halvek::Ostrel::Common {

// A delivery of the invoiced goods (cac:Delivery).
class OSTREL_EXPORT Delivery : public Element
{
public:
    Delivery();
    Delivery(const Delivery& other);
    Delivery& operator=(const Delivery& other);

    bool isDeliveryAddressSet() const;
    Address* getDeliveryAddress();
    void setDeliveryAddress(const Address& value);

    bool isActualDeliveryDateSet() const;
    Date* getActualDeliveryDate();
    void setActualDeliveryDate(const Date& value);

    // An address can also sit inside the location, so a reader that finds no DeliveryAddress
    // should look at the location's getAddress too, after testing isDeliveryLocationSet and
    // isAddressSet.
    bool isDeliveryLocationSet() const;
    Location* getDeliveryLocation();
    void setDeliveryLocation(const Location& value);

    bool isDeliveryPartySet() const;
    Party* getDeliveryParty();
    void setDeliveryParty(const Party& value);

private:
    friend class Element;
    explicit Delivery(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
