/*
 * Ties a party's tax number to the scheme it belongs to. CompanyID is a cbc leaf holding text,
 * whereas TaxScheme is a cac aggregate with children of its own, and each accessor must name the
 * matching namespace.
 */
#include "ElementAccess.h"

#include <ostrel/PartyTaxScheme.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"PartyTaxSchemeType", detail::Ns::Cac, u"PartyTaxScheme"};
} // namespace

PartyTaxScheme::PartyTaxScheme() : Element(kType) {}

PartyTaxScheme::PartyTaxScheme(const PartyTaxScheme& other) : Element(other) {}

PartyTaxScheme& PartyTaxScheme::operator=(const PartyTaxScheme& other)
{
    assignFrom(other);
    return *this;
}

PartyTaxScheme::PartyTaxScheme(detail::Node* node) : Element(node, kType) {}

bool PartyTaxScheme::isCompanyIDSet() const
{
    return has(detail::Ns::Cbc, u"CompanyID");
}

Identifier* PartyTaxScheme::getCompanyID()
{
    return single<Identifier>(detail::Ns::Cbc, u"CompanyID");
}

void PartyTaxScheme::setCompanyID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"CompanyID", value);
}

bool PartyTaxScheme::isTaxSchemeSet() const
{
    return has(detail::Ns::Cac, u"TaxScheme");
}

// The pointer belongs to this object's node. Fetch it again after setTaxScheme, since a view whose
// element was replaced is merely kept alive.
TaxScheme* PartyTaxScheme::getTaxScheme()
{
    return single<TaxScheme>(detail::Ns::Cac, u"TaxScheme");
}

void PartyTaxScheme::setTaxScheme(const TaxScheme& value)
{
    assign(detail::Ns::Cac, u"TaxScheme", value);
}

} // namespace Halvek::Ostrel::Common
