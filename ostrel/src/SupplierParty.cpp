/*
 * Wraps a supplier element that holds a single Cac Party. Details such as the address or contact
 * are not available here but through the Party that getParty returns.
 */
#include "ElementAccess.h"

#include <ostrel/SupplierParty.h>

namespace Halvek::Ostrel::Common {

namespace {
// The element is called AccountingSupplierParty although the type is SupplierPartyType, so neither
// string can stand in for the other.
const detail::TypeInfo kType{u"SupplierPartyType", detail::Ns::Cac, u"AccountingSupplierParty"};
} // namespace

SupplierParty::SupplierParty() : Element(kType) {}

SupplierParty::SupplierParty(const SupplierParty& other) : Element(other) {}

SupplierParty& SupplierParty::operator=(const SupplierParty& other)
{
    assignFrom(other);
    return *this;
}

SupplierParty::SupplierParty(detail::Node* node) : Element(node, kType) {}

bool SupplierParty::isPartySet() const
{
    return has(detail::Ns::Cac, u"Party");
}

Party* SupplierParty::getParty()
{
    return single<Party>(detail::Ns::Cac, u"Party");
}

void SupplierParty::setParty(const Party& value)
{
    assign(detail::Ns::Cac, u"Party", value);
}

} // namespace Halvek::Ostrel::Common
