/*
 * Wraps a PartyLegalEntity element with three single children: RegistrationName and CompanyID from
 * Cbc and RegistrationAddress from Cac. The is, get and set methods of a child share one namespace
 * and name pair, which has to stay the same in the three of them.
 */
#include "ElementAccess.h"

#include <ostrel/PartyLegalEntity.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"PartyLegalEntityType", detail::Ns::Cac, u"PartyLegalEntity"};
} // namespace

PartyLegalEntity::PartyLegalEntity() : Element(kType) {}

PartyLegalEntity::PartyLegalEntity(const PartyLegalEntity& other) : Element(other) {}

PartyLegalEntity& PartyLegalEntity::operator=(const PartyLegalEntity& other)
{
    assignFrom(other);
    return *this;
}

PartyLegalEntity::PartyLegalEntity(detail::Node* node) : Element(node, kType) {}

bool PartyLegalEntity::isRegistrationNameSet() const
{
    return has(detail::Ns::Cbc, u"RegistrationName");
}

Name* PartyLegalEntity::getRegistrationName()
{
    return single<Name>(detail::Ns::Cbc, u"RegistrationName");
}

void PartyLegalEntity::setRegistrationName(const Name& value)
{
    // A Name starts out as an element called Name, so RegistrationName has to be passed
    // explicitly.
    assign(detail::Ns::Cbc, u"RegistrationName", value);
}

bool PartyLegalEntity::isCompanyIDSet() const
{
    return has(detail::Ns::Cbc, u"CompanyID");
}

Identifier* PartyLegalEntity::getCompanyID()
{
    return single<Identifier>(detail::Ns::Cbc, u"CompanyID");
}

void PartyLegalEntity::setCompanyID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"CompanyID", value);
}

bool PartyLegalEntity::isRegistrationAddressSet() const
{
    return has(detail::Ns::Cac, u"RegistrationAddress");
}

Address* PartyLegalEntity::getRegistrationAddress()
{
    return single<Address>(detail::Ns::Cac, u"RegistrationAddress");
}

void PartyLegalEntity::setRegistrationAddress(const Address& value)
{
    // This child lies in Cac, unlike the two above; with Cbc the call would address a different
    // element.
    assign(detail::Ns::Cac, u"RegistrationAddress", value);
}

} // namespace Halvek::Ostrel::Common
