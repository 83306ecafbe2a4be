/*
 * Gives access to the identifier of a bank branch, held as one cbc:ID child.
 */
#include "ElementAccess.h"

#include <ostrel/Branch.h>

namespace Halvek::Ostrel::Common {

namespace {
// The type name and the element name differ: the first selects the child order, the second names a
// stand-alone object.
const detail::TypeInfo kType{u"BranchType", detail::Ns::Cac, u"FinancialInstitutionBranch"};
} // namespace

Branch::Branch() : Element(kType) {}

Branch::Branch(const Branch& other) : Element(other) {}

Branch& Branch::operator=(const Branch& other)
{
    assignFrom(other);
    return *this;
}

Branch::Branch(detail::Node* node) : Element(node, kType) {}

bool Branch::isIDSet() const
{
    return has(detail::Ns::Cbc, u"ID");
}

Identifier* Branch::getID()
{
    return single<Identifier>(detail::Ns::Cbc, u"ID");
}

void Branch::setID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"ID", value);
}

} // namespace Halvek::Ostrel::Common
