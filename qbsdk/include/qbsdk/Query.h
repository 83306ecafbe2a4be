#pragma once

#include <qbsdk/Request.h>

namespace QbSdk {

// A list query without filters: every record comes back, with only the elements named in
// includeRetElementList() when it is not empty.
class Query : public Request
{
public:
    IncludeRetElementList& includeRetElementList() { return m_includeRetElementList; }

protected:
    void writeBody(QXmlStreamWriter& writer) const override;

private:
    IncludeRetElementList m_includeRetElementList;
};

class CompanyQuery : public Query
{
public:
    QString elementName() const override { return QStringLiteral("CompanyQueryRq"); }
};

class CustomerQuery : public Query
{
public:
    QString elementName() const override { return QStringLiteral("CustomerQueryRq"); }
};

class SalesTaxCodeQuery : public Query
{
public:
    QString elementName() const override { return QStringLiteral("SalesTaxCodeQueryRq"); }
};

class VendorQuery : public Query
{
public:
    QString elementName() const override { return QStringLiteral("VendorQueryRq"); }
};

// Items of every kind; each comes back under its own element (ItemInventoryRet,
// ItemServiceRet, ItemDiscountRet...).
class ItemQuery : public Query
{
public:
    QString elementName() const override { return QStringLiteral("ItemQueryRq"); }
};

// Every invoice; with IncludeLineItems each carries its InvoiceLineRet and InvoiceLineGroupRet
// children in document order.
class InvoiceQuery : public Request
{
public:
    QString elementName() const override { return QStringLiteral("InvoiceQueryRq"); }
    void setIncludeLineItems(bool include) { m_includeLineItems = include; }
    IncludeRetElementList& includeRetElementList() { return m_includeRetElementList; }

protected:
    void writeBody(QXmlStreamWriter& writer) const override;

private:
    std::optional<bool> m_includeLineItems;
    IncludeRetElementList m_includeRetElementList;
};

// Every credit memo; with IncludeLineItems each carries its CreditMemoLineRet and
// CreditMemoLineGroupRet children, with IncludeLinkedTxns the invoices it was applied to.
class CreditMemoQuery : public Request
{
public:
    QString elementName() const override { return QStringLiteral("CreditMemoQueryRq"); }
    void setIncludeLineItems(bool include) { m_includeLineItems = include; }
    void setIncludeLinkedTxns(bool include) { m_includeLinkedTxns = include; }
    IncludeRetElementList& includeRetElementList() { return m_includeRetElementList; }

protected:
    void writeBody(QXmlStreamWriter& writer) const override;

private:
    std::optional<bool> m_includeLineItems;
    std::optional<bool> m_includeLinkedTxns;
    IncludeRetElementList m_includeRetElementList;
};

} // namespace QbSdk
