/*
 * Wraps a PartyIdentification element, a Cac container around a Cbc ID. Party counts, fetches and
 * adds these containers, while the identifier text sits one level lower, in the Identifier that
 * getID returns.
 */
#include "ElementAccess.h"

#include <ostrel/PartyIdentification.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"PartyIdentificationType", detail::Ns::Cac, u"PartyIdentification"};
} // namespace

PartyIdentification::PartyIdentification() : Element(kType) {}

PartyIdentification::PartyIdentification(const PartyIdentification& other) : Element(other) {}

PartyIdentification& PartyIdentification::operator=(const PartyIdentification& other)
{
    assignFrom(other);
    return *this;
}

PartyIdentification::PartyIdentification(detail::Node* node) : Element(node, kType) {}

bool PartyIdentification::isIDSet() const
{
    return has(detail::Ns::Cbc, u"ID");
}

Identifier* PartyIdentification::getID()
{
    return single<Identifier>(detail::Ns::Cbc, u"ID");
}

void PartyIdentification::setID(const Identifier& value)
{
    // A new Identifier also starts out as a Cbc ID, so here the starting name and the target name
    // agree.
    assign(detail::Ns::Cbc, u"ID", value);
}

} // namespace Halvek::Ostrel::Common
