/*
 * Identifies a kind of tax by cbc:ID, such as VAT, and by cbc:TaxTypeCode, either of which may be
 * absent. Tax categories and party tax schemes both hold one as their cac:TaxScheme child.
 */
#include "ElementAccess.h"

#include <ostrel/TaxScheme.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"TaxSchemeType", detail::Ns::Cac, u"TaxScheme"};
} // namespace

TaxScheme::TaxScheme() : Element(kType) {}

// Passes no kType of its own: the type information comes with other.
TaxScheme::TaxScheme(const TaxScheme& other) : Element(other) {}

TaxScheme& TaxScheme::operator=(const TaxScheme& other)
{
    assignFrom(other);
    return *this;
}

TaxScheme::TaxScheme(detail::Node* node) : Element(node, kType) {}

bool TaxScheme::isTaxTypeCodeSet() const
{
    return has(detail::Ns::Cbc, u"TaxTypeCode");
}

Code* TaxScheme::getTaxTypeCode()
{
    return single<Code>(detail::Ns::Cbc, u"TaxTypeCode");
}

void TaxScheme::setTaxTypeCode(const Code& value)
{
    assign(detail::Ns::Cbc, u"TaxTypeCode", value);
}

bool TaxScheme::isIDSet() const
{
    return has(detail::Ns::Cbc, u"ID");
}

Identifier* TaxScheme::getID()
{
    return single<Identifier>(detail::Ns::Cbc, u"ID");
}

// Setting the ID does not touch the type code.
void TaxScheme::setID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"ID", value);
}

} // namespace Halvek::Ostrel::Common
