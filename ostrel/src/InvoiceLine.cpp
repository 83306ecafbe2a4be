#include "ElementAccess.h"

#include <ostrel/InvoiceLine.h>

namespace Halvek::Ostrel::detail {
const TypeInfo& creditNoteLineType()
{
    static const TypeInfo type{u"CreditNoteLineType", Ns::Cac, u"CreditNoteLine"};
    return type;
}
} // namespace Halvek::Ostrel::detail

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"InvoiceLineType", detail::Ns::Cac, u"InvoiceLine"};

bool isCreditNoteLine(const detail::Node& node)
{
    return node.element && detail::xml::XMLString::equals(node.element->getLocalName(), u"CreditNoteLine");
}

const detail::TypeInfo& typeFor(const detail::Node* node)
{
    return isCreditNoteLine(*node) ? detail::creditNoteLineType() : kType;
}

// A credit note's line states its quantity as credited, an invoice's as invoiced.
const char16_t* quantityName(const detail::Node& node)
{
    return isCreditNoteLine(node) ? u"CreditedQuantity" : u"InvoicedQuantity";
}
} // namespace

InvoiceLine::InvoiceLine() : Element(kType) {}

InvoiceLine::InvoiceLine(const InvoiceLine& other) : Element(other) {}

InvoiceLine& InvoiceLine::operator=(const InvoiceLine& other)
{
    assignFrom(other);
    return *this;
}

InvoiceLine::InvoiceLine(detail::Node* node) : Element(node, typeFor(node)) {}

bool InvoiceLine::isIDSet() const
{
    return has(detail::Ns::Cbc, u"ID");
}

Identifier* InvoiceLine::getID()
{
    return single<Identifier>(detail::Ns::Cbc, u"ID");
}

void InvoiceLine::setID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"ID", value);
}

bool InvoiceLine::isInvoicedQuantitySet() const
{
    return has(detail::Ns::Cbc, quantityName(*m_node));
}

Quantity* InvoiceLine::getInvoicedQuantity()
{
    return single<Quantity>(detail::Ns::Cbc, quantityName(*m_node));
}

void InvoiceLine::setInvoicedQuantity(const Quantity& value)
{
    assign(detail::Ns::Cbc, quantityName(*m_node), value);
}

bool InvoiceLine::isLineExtensionAmountSet() const
{
    return has(detail::Ns::Cbc, u"LineExtensionAmount");
}

Amount* InvoiceLine::getLineExtensionAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"LineExtensionAmount");
}

void InvoiceLine::setLineExtensionAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"LineExtensionAmount", value);
}

int InvoiceLine::getOrderLineReferenceCount() const
{
    return count(detail::Ns::Cac, u"OrderLineReference");
}

OrderLineReference* InvoiceLine::getOrderLineReference(int index)
{
    return at<OrderLineReference>(detail::Ns::Cac, u"OrderLineReference", index);
}

void InvoiceLine::addOrderLineReference(OrderLineReference* owned)
{
    adopt(detail::Ns::Cac, u"OrderLineReference", owned);
}

int InvoiceLine::getTaxTotalCount() const
{
    return count(detail::Ns::Cac, u"TaxTotal");
}

TaxTotal* InvoiceLine::getTaxTotal(int index)
{
    return at<TaxTotal>(detail::Ns::Cac, u"TaxTotal", index);
}

void InvoiceLine::addTaxTotal(TaxTotal* owned)
{
    adopt(detail::Ns::Cac, u"TaxTotal", owned);
}

bool InvoiceLine::isItemSet() const
{
    return has(detail::Ns::Cac, u"Item");
}

Item* InvoiceLine::getItem()
{
    return single<Item>(detail::Ns::Cac, u"Item");
}

void InvoiceLine::setItem(const Item& value)
{
    assign(detail::Ns::Cac, u"Item", value);
}

bool InvoiceLine::isInvoicePeriodSet() const
{
    return has(detail::Ns::Cac, u"InvoicePeriod");
}

Period* InvoiceLine::getInvoicePeriod()
{
    return single<Period>(detail::Ns::Cac, u"InvoicePeriod");
}

void InvoiceLine::setInvoicePeriod(const Period& value)
{
    assign(detail::Ns::Cac, u"InvoicePeriod", value);
}

bool InvoiceLine::isPriceSet() const
{
    return has(detail::Ns::Cac, u"Price");
}

Price* InvoiceLine::getPrice()
{
    return single<Price>(detail::Ns::Cac, u"Price");
}

void InvoiceLine::setPrice(const Price& value)
{
    assign(detail::Ns::Cac, u"Price", value);
}

int InvoiceLine::getAllowanceChargeCount() const
{
    return count(detail::Ns::Cac, u"AllowanceCharge");
}

AllowanceCharge* InvoiceLine::getAllowanceCharge(int index)
{
    return at<AllowanceCharge>(detail::Ns::Cac, u"AllowanceCharge", index);
}

void InvoiceLine::addAllowanceCharge(AllowanceCharge* owned)
{
    adopt(detail::Ns::Cac, u"AllowanceCharge", owned);
}

int InvoiceLine::getNoteCount() const
{
    return count(detail::Ns::Cbc, u"Note");
}

Text* InvoiceLine::getNote(int index)
{
    return at<Text>(detail::Ns::Cbc, u"Note", index);
}

void InvoiceLine::addNote(Text* owned)
{
    adopt(detail::Ns::Cbc, u"Note", owned);
}

} // namespace Halvek::Ostrel::Common
