/*
 * Wraps one optional Name in an element of its own, so reading a party's name takes two tests:
 * getPartyNameCount on the party, then isNameSet here.
 */
#pragma once

#include <ostrel/Element.h>
#include <ostrel/Name.h>

namespace Halvek::Ostrel::Common {

// One name of a party (cac:PartyName).
class OSTREL_EXPORT PartyName : public Element
{
public:
    PartyName();
    PartyName(const PartyName& other);
    PartyName& operator=(const PartyName& other);

    bool isNameSet() const;
    Name* getName();
    void setName(const Name& value);

private:
    friend class Element;
    explicit PartyName(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
