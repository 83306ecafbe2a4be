/*
 * Models one party identifier as an Element with a single optional child, an Identifier. Callers
 * test isIDSet before they use getID, and setID takes its value by const reference.
 */
#pragma once

#include <ostrel/Element.h>
#include <ostrel/Identifier.h>

namespace Halvek::Ostrel::Common {

// One identifier of a party (cac:PartyIdentification).
class OSTREL_EXPORT PartyIdentification : public Element
{
public:
    PartyIdentification();
    PartyIdentification(const PartyIdentification& other);
    PartyIdentification& operator=(const PartyIdentification& other);

    bool isIDSet() const;
    Identifier* getID();
    void setID(const Identifier& value);

private:
    friend class Element;
    explicit PartyIdentification(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
