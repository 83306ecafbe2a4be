/*
 * Wraps a PartyName element, a Cac container whose text lies in its Cbc Name child. To read the
 * string, a caller goes from Party::getPartyName to getName and then to getValue.
 */
#include "ElementAccess.h"

#include <ostrel/PartyName.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"PartyNameType", detail::Ns::Cac, u"PartyName"};
} // namespace

PartyName::PartyName() : Element(kType) {}

PartyName::PartyName(const PartyName& other) : Element(other) {}

PartyName& PartyName::operator=(const PartyName& other)
{
    assignFrom(other);
    return *this;
}

PartyName::PartyName(detail::Node* node) : Element(node, kType) {}

bool PartyName::isNameSet() const
{
    return has(detail::Ns::Cbc, u"Name");
}

Name* PartyName::getName()
{
    return single<Name>(detail::Ns::Cbc, u"Name");
}

void PartyName::setName(const Name& value)
{
    assign(detail::Ns::Cbc, u"Name", value);
}

} // namespace Halvek::Ostrel::Common
