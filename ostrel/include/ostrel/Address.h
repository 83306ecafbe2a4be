/*
 * Gives typed access to the parts of a postal address inside a UBL document. Parts that occur once
 * are copied in by their set methods, while address lines are repeated and handed over by pointer.
 * The getters are non-const because the part they return can be changed in the document, so a
 * const Address can tell what is present but not give it out.
 */
#pragma once

#include <ostrel/AddressLine.h>
#include <ostrel/Code.h>
#include <ostrel/Country.h>
#include <ostrel/Element.h>
#include <ostrel/Name.h>
#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

// An address; the element name comes from where it is set (PostalAddress, RegistrationAddress,
// DeliveryAddress).
class OSTREL_EXPORT Address : public Element
{
public:
    Address();
    Address(const Address& other);
    Address& operator=(const Address& other);

    bool isStreetNameSet() const;
    Name* getStreetName();
    void setStreetName(const Name& value);

    bool isAdditionalStreetNameSet() const;
    Name* getAdditionalStreetName();
    void setAdditionalStreetName(const Name& value);

    bool isCityNameSet() const;
    Name* getCityName();
    void setCityName(const Name& value);

    bool isPostalZoneSet() const;
    Text* getPostalZone();
    void setPostalZone(const Text& value);

    bool isCountrySubentitySet() const;
    Text* getCountrySubentity();
    void setCountrySubentity(const Text& value);

    // Code and text of the subentity are separate parts with their own presence tests, so a
    // document may have either one alone.
    bool isCountrySubentityCodeSet() const;
    Code* getCountrySubentityCode();
    void setCountrySubentityCode(const Code& value);

    int getAddressLineCount() const;
    AddressLine* getAddressLine(int index);
    void addAddressLine(AddressLine* owned);

    bool isCountrySet() const;
    Country* getCountry();
    void setCountry(const Country& value);

private:
    friend class Element;
    explicit Address(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
