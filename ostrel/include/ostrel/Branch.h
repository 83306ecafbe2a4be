#pragma once

#include <ostrel/Element.h>
#include <ostrel/Identifier.h>

namespace Halvek::Ostrel::Common {

// The branch of the bank an account is held at; its ID is the BIC (cac:FinancialInstitutionBranch).
class OSTREL_EXPORT Branch : public Element
{
public:
    Branch();
    Branch(const Branch& other);
    Branch& operator=(const Branch& other);

    bool isIDSet() const;
    Identifier* getID();
    void setID(const Identifier& value);

private:
    friend class Element;
    explicit Branch(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
