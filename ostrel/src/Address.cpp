/*
 * Maps each part of an address to a named child of the object's XML element. Lookups go by
 * namespace and local name among the direct children; setters copy a value in, and address lines
 * are taken over as objects. A default-constructed Address has no element until something is set
 * or added, so until then its checks answer false and its line count is 0.
 */
#include "ElementAccess.h"

#include <ostrel/Address.h>

namespace Halvek::Ostrel::Common {

namespace {
// The type name selects the child order for inserts; without an entry in the order table, new
// children go last. Nodes keep a pointer to this object, so it must outlive them.
const detail::TypeInfo kType{u"AddressType", detail::Ns::Cac, u"PostalAddress"};
} // namespace

Address::Address() : Element(kType) {}

Address::Address(const Address& other) : Element(other) {}

Address& Address::operator=(const Address& other)
{
    // Replaces the content only: this Address keeps its element's name and place in the tree.
    assignFrom(other);
    return *this;
}

Address::Address(detail::Node* node) : Element(node, kType) {}

bool Address::isCityNameSet() const
{
    return has(detail::Ns::Cbc, u"CityName");
}

Name* Address::getCityName()
{
    return single<Name>(detail::Ns::Cbc, u"CityName");
}

void Address::setCityName(const Name& value)
{
    // Overwrites the first CityName if there is one, so setting two cities in turn leaves one
    // element with the second.
    assign(detail::Ns::Cbc, u"CityName", value);
}

bool Address::isPostalZoneSet() const
{
    return has(detail::Ns::Cbc, u"PostalZone");
}

Text* Address::getPostalZone()
{
    return single<Text>(detail::Ns::Cbc, u"PostalZone");
}

void Address::setPostalZone(const Text& value)
{
    assign(detail::Ns::Cbc, u"PostalZone", value);
}

bool Address::isCountrySubentitySet() const
{
    return has(detail::Ns::Cbc, u"CountrySubentity");
}

Text* Address::getCountrySubentity()
{
    return single<Text>(detail::Ns::Cbc, u"CountrySubentity");
}

void Address::setCountrySubentity(const Text& value)
{
    assign(detail::Ns::Cbc, u"CountrySubentity", value);
}

bool Address::isCountrySubentityCodeSet() const
{
    return has(detail::Ns::Cbc, u"CountrySubentityCode");
}

Code* Address::getCountrySubentityCode()
{
    return single<Code>(detail::Ns::Cbc, u"CountrySubentityCode");
}

void Address::setCountrySubentityCode(const Code& value)
{
    assign(detail::Ns::Cbc, u"CountrySubentityCode", value);
}

int Address::getAddressLineCount() const
{
    return count(detail::Ns::Cac, u"AddressLine");
}

AddressLine* Address::getAddressLine(int index)
{
    return at<AddressLine>(detail::Ns::Cac, u"AddressLine", index);
}

void Address::addAddressLine(AddressLine* owned)
{
    // Throws std::invalid_argument for null or for a line that already belongs to a document, and
    // the caller then still owns it. Otherwise this Address owns the line.
    adopt(detail::Ns::Cac, u"AddressLine", owned);
}

bool Address::isCountrySet() const
{
    return has(detail::Ns::Cac, u"Country");
}

Country* Address::getCountry()
{
    return single<Country>(detail::Ns::Cac, u"Country");
}

void Address::setCountry(const Country& value)
{
    assign(detail::Ns::Cac, u"Country", value);
}

bool Address::isStreetNameSet() const
{
    return has(detail::Ns::Cbc, u"StreetName");
}

Name* Address::getStreetName()
{
    return single<Name>(detail::Ns::Cbc, u"StreetName");
}

void Address::setStreetName(const Name& value)
{
    // The schema order decides where a new element lands, not the order of the setter calls.
    assign(detail::Ns::Cbc, u"StreetName", value);
}

bool Address::isAdditionalStreetNameSet() const
{
    return has(detail::Ns::Cbc, u"AdditionalStreetName");
}

Name* Address::getAdditionalStreetName()
{
    return single<Name>(detail::Ns::Cbc, u"AdditionalStreetName");
}

void Address::setAdditionalStreetName(const Name& value)
{
    assign(detail::Ns::Cbc, u"AdditionalStreetName", value);
}

} // namespace Halvek::Ostrel::Common
