/*
 * Declares the accessors for a party's parts and keeps no data members of its own, so whatever a
 * Party holds lives in the node of its Element base. A part that occurs once is asked for, read
 * and set by value, while a repeatable one is counted, read by index and added by pointer. The
 * getters are not const: a const Party allows only the presence checks and the counts.
 */
#pragma once

#include <ostrel/Address.h>
#include <ostrel/Contact.h>
#include <ostrel/Element.h>
#include <ostrel/Identifier.h>
#include <ostrel/PartyIdentification.h>
#include <ostrel/PartyLegalEntity.h>
#include <ostrel/PartyName.h>
#include <ostrel/PartyTaxScheme.h>
#include <ostrel/Person.h>

namespace Halvek::Ostrel::Common {

// A party: names, identifiers, addresses, legal entities, contact and person.
class OSTREL_EXPORT Party : public Element
{
public:
    Party();
    // With copy operations declared and no move operations, moving a Party copies it.
    Party(const Party& other);
    Party& operator=(const Party& other);

    bool isWebsiteURISet() const;
    Identifier* getWebsiteURI();
    void setWebsiteURI(const Identifier& value);

    int getPartyIdentificationCount() const;
    PartyIdentification* getPartyIdentification(int index);
    void addPartyIdentification(PartyIdentification* owned);

    int getPartyNameCount() const;
    PartyName* getPartyName(int index);
    void addPartyName(PartyName* owned);

    bool isPostalAddressSet() const;
    Address* getPostalAddress();
    void setPostalAddress(const Address& value);

    int getPartyLegalEntityCount() const;
    PartyLegalEntity* getPartyLegalEntity(int index);
    void addPartyLegalEntity(PartyLegalEntity* owned);

    bool isContactSet() const;
    Contact* getContact();
    void setContact(const Contact& value);

    bool isPersonSet() const;
    Person* getPerson();
    void setPerson(const Person& value);

    bool isEndpointIDSet() const;
    Identifier* getEndpointID();
    void setEndpointID(const Identifier& value);

    int getPartyTaxSchemeCount() const;
    PartyTaxScheme* getPartyTaxScheme(int index);
    void addPartyTaxScheme(PartyTaxScheme* owned);

private:
    friend class Element;
    // For Element, which is a friend, to wrap an existing node.
    explicit Party(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
