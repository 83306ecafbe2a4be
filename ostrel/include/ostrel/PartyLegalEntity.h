/*
 * Gives a party's legal registration as an Element with three optional children: a name, a company
 * identifier and an address. Each has its own is...Set test, so a caller checks presence child by
 * child before using a getter.
 */
#pragma once

#include <ostrel/Address.h>
#include <ostrel/Element.h>
#include <ostrel/Identifier.h>
#include <ostrel/Name.h>

namespace Halvek::Ostrel::Common {

// The registered legal entity of a party (cac:PartyLegalEntity).
class OSTREL_EXPORT PartyLegalEntity : public Element
{
public:
    PartyLegalEntity();
    PartyLegalEntity(const PartyLegalEntity& other);
    PartyLegalEntity& operator=(const PartyLegalEntity& other);

    bool isRegistrationNameSet() const;
    Name* getRegistrationName();
    void setRegistrationName(const Name& value);

    bool isCompanyIDSet() const;
    Identifier* getCompanyID();
    void setCompanyID(const Identifier& value);

    bool isRegistrationAddressSet() const;
    Address* getRegistrationAddress();
    void setRegistrationAddress(const Address& value);

private:
    friend class Element;
    explicit PartyLegalEntity(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
