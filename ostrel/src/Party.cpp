/*
 * Presents a UBL party: its identifiers, names, address, legal entities, contact and tax
 * registrations. Children that occur at most once here get an isSet, get and set method;
 * repeatable ones get a count, an indexed get and an add. Both kinds find their element by
 * namespace and name, so the three methods of a group must agree on that pair.
 */
#include "ElementAccess.h"

#include <ostrel/Party.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"PartyType", detail::Ns::Cac, u"Party"};
} // namespace

Party::Party() : Element(kType) {}

Party::Party(const Party& other) : Element(other) {}

Party& Party::operator=(const Party& other)
{
    assignFrom(other);
    return *this;
}

Party::Party(detail::Node* node) : Element(node, kType) {}

bool Party::isWebsiteURISet() const
{
    return has(detail::Ns::Cbc, u"WebsiteURI");
}

Identifier* Party::getWebsiteURI()
{
    return single<Identifier>(detail::Ns::Cbc, u"WebsiteURI");
}

void Party::setWebsiteURI(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"WebsiteURI", value);
}

int Party::getPartyIdentificationCount() const
{
    return count(detail::Ns::Cac, u"PartyIdentification");
}

PartyIdentification* Party::getPartyIdentification(int index)
{
    return at<PartyIdentification>(detail::Ns::Cac, u"PartyIdentification", index);
}

// Takes a pointer where the setters take a reference: the node holds its child views in
// unique_ptr, so pass an object made with new and do not delete it afterwards.
void Party::addPartyIdentification(PartyIdentification* owned)
{
    adopt(detail::Ns::Cac, u"PartyIdentification", owned);
}

int Party::getPartyNameCount() const
{
    return count(detail::Ns::Cac, u"PartyName");
}

// PartyName is itself an aggregate in the cac namespace, so this returns the wrapper and not the
// name's text.
PartyName* Party::getPartyName(int index)
{
    return at<PartyName>(detail::Ns::Cac, u"PartyName", index);
}

void Party::addPartyName(PartyName* owned)
{
    adopt(detail::Ns::Cac, u"PartyName", owned);
}

bool Party::isPostalAddressSet() const
{
    return has(detail::Ns::Cac, u"PostalAddress");
}

// Changes made through the returned view reach this party's element, so an address can be edited
// without setting it again.
Address* Party::getPostalAddress()
{
    return single<Address>(detail::Ns::Cac, u"PostalAddress");
}

void Party::setPostalAddress(const Address& value)
{
    assign(detail::Ns::Cac, u"PostalAddress", value);
}

int Party::getPartyLegalEntityCount() const
{
    return count(detail::Ns::Cac, u"PartyLegalEntity");
}

PartyLegalEntity* Party::getPartyLegalEntity(int index)
{
    return at<PartyLegalEntity>(detail::Ns::Cac, u"PartyLegalEntity", index);
}

void Party::addPartyLegalEntity(PartyLegalEntity* owned)
{
    adopt(detail::Ns::Cac, u"PartyLegalEntity", owned);
}

bool Party::isContactSet() const
{
    return has(detail::Ns::Cac, u"Contact");
}

Contact* Party::getContact()
{
    return single<Contact>(detail::Ns::Cac, u"Contact");
}

void Party::setContact(const Contact& value)
{
    assign(detail::Ns::Cac, u"Contact", value);
}

bool Party::isPersonSet() const
{
    return has(detail::Ns::Cac, u"Person");
}

Person* Party::getPerson()
{
    return single<Person>(detail::Ns::Cac, u"Person");
}

void Party::setPerson(const Person& value)
{
    assign(detail::Ns::Cac, u"Person", value);
}

bool Party::isEndpointIDSet() const
{
    return has(detail::Ns::Cbc, u"EndpointID");
}

Identifier* Party::getEndpointID()
{
    return single<Identifier>(detail::Ns::Cbc, u"EndpointID");
}

// The identifier's scheme is its schemeID attribute; set it with setSchemeID on the value
// beforehand or on the view from getEndpointID afterwards.
void Party::setEndpointID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"EndpointID", value);
}

int Party::getPartyTaxSchemeCount() const
{
    return count(detail::Ns::Cac, u"PartyTaxScheme");
}

PartyTaxScheme* Party::getPartyTaxScheme(int index)
{
    return at<PartyTaxScheme>(detail::Ns::Cac, u"PartyTaxScheme", index);
}

void Party::addPartyTaxScheme(PartyTaxScheme* owned)
{
    adopt(detail::Ns::Cac, u"PartyTaxScheme", owned);
}

} // namespace Halvek::Ostrel::Common
