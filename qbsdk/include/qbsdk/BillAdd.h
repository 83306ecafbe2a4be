#pragma once

#include <qbsdk/Request.h>

#include <memory>
#include <vector>

namespace QbSdk {

// One item line of a bill (ItemLineAdd). Numbers are given in their text form.
class ItemLineAdd
{
public:
    ListRef& itemRef() { return m_itemRef; }
    void setQuantity(const QString& quantity);
    void setCost(const QString& cost);
    void setAmount(const QString& amount);
    void write(QXmlStreamWriter& writer) const;

private:
    ListRef m_itemRef;
    std::optional<QString> m_quantity;
    std::optional<QString> m_cost;
    std::optional<QString> m_amount;
};

// A bill owed to a vendor (BillAddRq). VendorRef is required; the company file answers 3140
// when it or an item line's ItemRef names nothing it holds.
class BillAdd : public Request
{
public:
    QString elementName() const override { return QStringLiteral("BillAddRq"); }

    ListRef& vendorRef() { return m_vendorRef; }
    void setTxnDate(double oleDate);
    void setDueDate(double oleDate);
    void setRefNumber(const QString& refNumber) { m_refNumber = refNumber; }
    void setMemo(const QString& memo) { m_memo = memo; }
    // The new line stays valid as long as the request.
    ItemLineAdd& appendItemLineAdd();

protected:
    void writeBody(QXmlStreamWriter& writer) const override;

private:
    ListRef m_vendorRef;
    std::optional<QString> m_txnDate;
    std::optional<QString> m_dueDate;
    std::optional<QString> m_refNumber;
    std::optional<QString> m_memo;
    std::vector<std::unique_ptr<ItemLineAdd>> m_itemLines;
};

} // namespace QbSdk
