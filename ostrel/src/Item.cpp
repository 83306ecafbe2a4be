#include "ElementAccess.h"

#include <ostrel/Item.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"ItemType", detail::Ns::Cac, u"Item"};
} // namespace

Item::Item() : Element(kType) {}

Item::Item(const Item& other) : Element(other) {}

Item& Item::operator=(const Item& other)
{
    assignFrom(other);
    return *this;
}

Item::Item(detail::Node* node) : Element(node, kType) {}

int Item::getDescriptionCount() const
{
    return count(detail::Ns::Cbc, u"Description");
}

Text* Item::getDescription(int index)
{
    return at<Text>(detail::Ns::Cbc, u"Description", index);
}

void Item::addDescription(Text* owned)
{
    adopt(detail::Ns::Cbc, u"Description", owned);
}

bool Item::isNameSet() const
{
    return has(detail::Ns::Cbc, u"Name");
}

Name* Item::getName()
{
    return single<Name>(detail::Ns::Cbc, u"Name");
}

void Item::setName(const Name& value)
{
    assign(detail::Ns::Cbc, u"Name", value);
}

bool Item::isBuyersItemIdentificationSet() const
{
    return has(detail::Ns::Cac, u"BuyersItemIdentification");
}

ItemIdentification* Item::getBuyersItemIdentification()
{
    return single<ItemIdentification>(detail::Ns::Cac, u"BuyersItemIdentification");
}

void Item::setBuyersItemIdentification(const ItemIdentification& value)
{
    assign(detail::Ns::Cac, u"BuyersItemIdentification", value);
}

bool Item::isSellersItemIdentificationSet() const
{
    return has(detail::Ns::Cac, u"SellersItemIdentification");
}

ItemIdentification* Item::getSellersItemIdentification()
{
    return single<ItemIdentification>(detail::Ns::Cac, u"SellersItemIdentification");
}

void Item::setSellersItemIdentification(const ItemIdentification& value)
{
    assign(detail::Ns::Cac, u"SellersItemIdentification", value);
}

bool Item::isClassifiedTaxCategorySet() const
{
    return has(detail::Ns::Cac, u"ClassifiedTaxCategory");
}

TaxCategory* Item::getClassifiedTaxCategory()
{
    return single<TaxCategory>(detail::Ns::Cac, u"ClassifiedTaxCategory");
}

void Item::setClassifiedTaxCategory(const TaxCategory& value)
{
    assign(detail::Ns::Cac, u"ClassifiedTaxCategory", value);
}

} // namespace Halvek::Ostrel::Common
