/*
 * Exposes three children of a payee's account element as typed values: its ID, its name and the
 * branch of the institution holding it. The accessors pass a namespace and a local name to the
 * helpers inherited from Element, so the test, getter and setter of one child must use the same
 * pair.
 */
#include "ElementAccess.h"

#include <ostrel/FinancialAccount.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"FinancialAccountType", detail::Ns::Cac, u"PayeeFinancialAccount"};
} // namespace

FinancialAccount::FinancialAccount() : Element(kType) {}

FinancialAccount::FinancialAccount(const FinancialAccount& other) : Element(other) {}

FinancialAccount& FinancialAccount::operator=(const FinancialAccount& other)
{
    assignFrom(other);
    return *this;
}

FinancialAccount::FinancialAccount(detail::Node* node) : Element(node, kType) {}

bool FinancialAccount::isIDSet() const
{
    return has(detail::Ns::Cbc, u"ID");
}

Identifier* FinancialAccount::getID()
{
    return single<Identifier>(detail::Ns::Cbc, u"ID");
}

void FinancialAccount::setID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"ID", value);
}

bool FinancialAccount::isNameSet() const
{
    return has(detail::Ns::Cbc, u"Name");
}

Name* FinancialAccount::getName()
{
    return single<Name>(detail::Ns::Cbc, u"Name");
}

void FinancialAccount::setName(const Name& value)
{
    assign(detail::Ns::Cbc, u"Name", value);
}

bool FinancialAccount::isFinancialInstitutionBranchSet() const
{
    // In UBL the branch is an aggregate with children of its own, so it is looked up in Cac, not
    // in Cbc like ID and Name.
    return has(detail::Ns::Cac, u"FinancialInstitutionBranch");
}

Branch* FinancialAccount::getFinancialInstitutionBranch()
{
    return single<Branch>(detail::Ns::Cac, u"FinancialInstitutionBranch");
}

void FinancialAccount::setFinancialInstitutionBranch(const Branch& value)
{
    assign(detail::Ns::Cac, u"FinancialInstitutionBranch", value);
}

} // namespace Halvek::Ostrel::Common
