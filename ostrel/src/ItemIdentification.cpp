#include "ElementAccess.h"

#include <ostrel/ItemIdentification.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"ItemIdentificationType", detail::Ns::Cac, u"SellersItemIdentification"};
} // namespace

ItemIdentification::ItemIdentification() : Element(kType) {}

ItemIdentification::ItemIdentification(const ItemIdentification& other) : Element(other) {}

ItemIdentification& ItemIdentification::operator=(const ItemIdentification& other)
{
    assignFrom(other);
    return *this;
}

ItemIdentification::ItemIdentification(detail::Node* node) : Element(node, kType) {}

bool ItemIdentification::isIDSet() const
{
    return has(detail::Ns::Cbc, u"ID");
}

Identifier* ItemIdentification::getID()
{
    return single<Identifier>(detail::Ns::Cbc, u"ID");
}

void ItemIdentification::setID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"ID", value);
}

} // namespace Halvek::Ostrel::Common
