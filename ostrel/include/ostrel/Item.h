/*
 * Describes what a line sells: descriptions, a name, the buyer's and seller's identifiers and the
 * tax category. InvoiceLine holds one item, and its setItem copies it in.
 */
#pragma once

#include <ostrel/Element.h>
#include <ostrel/ItemIdentification.h>
#include <ostrel/Name.h>
#include <ostrel/TaxCategory.h>
#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

// The item of an invoice line (cac:Item).
class OSTREL_EXPORT Item : public Element
{
public:
    Item();
    Item(const Item& other);
    Item& operator=(const Item& other);

    int getDescriptionCount() const;
    Text* getDescription(int index);
    void addDescription(Text* owned);

    bool isNameSet() const;
    Name* getName();
    void setName(const Name& value);

    bool isBuyersItemIdentificationSet() const;
    ItemIdentification* getBuyersItemIdentification();
    // Both identifications share one type; the set method called decides which of the two elements
    // is written, so check that the buyer's and seller's numbers are not swapped, as the compiler
    // cannot tell.
    void setBuyersItemIdentification(const ItemIdentification& value);

    bool isSellersItemIdentificationSet() const;
    ItemIdentification* getSellersItemIdentification();
    void setSellersItemIdentification(const ItemIdentification& value);

    bool isClassifiedTaxCategorySet() const;
    TaxCategory* getClassifiedTaxCategory();
    // One category here, unlike AllowanceCharge, which holds a counted list.
    void setClassifiedTaxCategory(const TaxCategory& value);

private:
    friend class Element;
    explicit Item(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
