#pragma once

#include <ostrel/Branch.h>
#include <ostrel/Element.h>
#include <ostrel/Identifier.h>
#include <ostrel/Name.h>

namespace Halvek::Ostrel::Common {

// A bank account: the IBAN or account number and the name it is held in (cac:PayeeFinancialAccount).
class OSTREL_EXPORT FinancialAccount : public Element
{
public:
    FinancialAccount();
    FinancialAccount(const FinancialAccount& other);
    FinancialAccount& operator=(const FinancialAccount& other);

    bool isIDSet() const;
    Identifier* getID();
    void setID(const Identifier& value);

    bool isNameSet() const;
    Name* getName();
    void setName(const Name& value);

    bool isFinancialInstitutionBranchSet() const;
    Branch* getFinancialInstitutionBranch();
    void setFinancialInstitutionBranch(const Branch& value);

private:
    friend class Element;
    explicit FinancialAccount(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
