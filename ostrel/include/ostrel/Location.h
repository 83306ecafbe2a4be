#pragma once

#include <ostrel/Address.h>
#include <ostrel/Element.h>

namespace Halvek::Ostrel::Common {

// A place, as where goods are delivered (cac:DeliveryLocation, UBL 2.1's deliver-to address).
class OSTREL_EXPORT Location : public Element
{
public:
    Location();
    Location(const Location& other);
    Location& operator=(const Location& other);

    bool isAddressSet() const;
    Address* getAddress();
    void setAddress(const Address& value);

private:
    friend class Element;
    explicit Location(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
