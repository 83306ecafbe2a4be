#pragma once

#include <ostrel/Element.h>
#include <ostrel/Identifier.h>

namespace Halvek::Ostrel::Common {

// An identifier of an item; the element name comes from where it is set.
class OSTREL_EXPORT ItemIdentification : public Element
{
public:
    ItemIdentification();
    ItemIdentification(const ItemIdentification& other);
    ItemIdentification& operator=(const ItemIdentification& other);

    bool isIDSet() const;
    Identifier* getID();
    void setID(const Identifier& value);

private:
    friend class Element;
    explicit ItemIdentification(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
