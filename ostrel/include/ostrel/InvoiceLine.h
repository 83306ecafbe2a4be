/*
 * Ties together what one billed line says: quantity, amount, item, price, taxes and the allowances
 * on it. Invoice gives out lines by index and names them for its own kind, so code that walks the
 * lines is the same for invoices and credit notes.
 */
#pragma once

#include <ostrel/AllowanceCharge.h>
#include <ostrel/Amount.h>
#include <ostrel/Element.h>
#include <ostrel/Identifier.h>
#include <ostrel/Item.h>
#include <ostrel/OrderLineReference.h>
#include <ostrel/Period.h>
#include <ostrel/Price.h>
#include <ostrel/Quantity.h>
#include <ostrel/TaxTotal.h>
#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

// One line of an invoice (cac:InvoiceLine) or of a credit note (cac:CreditNoteLine, whose
// quantity is cbc:CreditedQuantity; the InvoicedQuantity accessors show it).
class OSTREL_EXPORT InvoiceLine : public Element
{
public:
    InvoiceLine();
    InvoiceLine(const InvoiceLine& other);
    InvoiceLine& operator=(const InvoiceLine& other);

    bool isIDSet() const;
    Identifier* getID();
    void setID(const Identifier& value);

    int getNoteCount() const;
    Text* getNote(int index);
    void addNote(Text* owned);

    bool isInvoicedQuantitySet() const;
    Quantity* getInvoicedQuantity();
    void setInvoicedQuantity(const Quantity& value);

    bool isLineExtensionAmountSet() const;
    Amount* getLineExtensionAmount();
    // No total is derived from quantity and price here, so the caller sets this amount. For
    // instance, 3 units at 2.50 each with a charge of 1.00 give 8.50.
    void setLineExtensionAmount(const Amount& value);

    bool isInvoicePeriodSet() const;
    Period* getInvoicePeriod();
    // A line has one period through this interface, whereas Invoice counts its periods and takes
    // an index.
    void setInvoicePeriod(const Period& value);

    int getOrderLineReferenceCount() const;
    // With two references the valid indexes are 0 and 1, and 2 throws std::out_of_range.
    OrderLineReference* getOrderLineReference(int index);
    void addOrderLineReference(OrderLineReference* owned);

    int getTaxTotalCount() const;
    TaxTotal* getTaxTotal(int index);
    void addTaxTotal(TaxTotal* owned);

    bool isItemSet() const;
    Item* getItem();
    void setItem(const Item& value);

    bool isPriceSet() const;
    Price* getPrice();
    void setPrice(const Price& value);

    int getAllowanceChargeCount() const;
    AllowanceCharge* getAllowanceCharge(int index);
    void addAllowanceCharge(AllowanceCharge* owned);

private:
    friend class Element;
    explicit InvoiceLine(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
