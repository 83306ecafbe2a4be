#pragma once

#include <qbsdk/Request.h>

#include <memory>
#include <vector>

namespace QbSdk {

// One item line of a bill or vendor credit (ItemLineAdd). Numbers are given in their text form.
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

// One expense line (ExpenseLineAdd): an amount with its text, booked to an account when one is
// named.
class ExpenseLineAdd
{
public:
    ListRef& accountRef() { return m_accountRef; }
    void setAmount(const QString& amount);
    void setMemo(const QString& memo) { m_memo = memo; }
    void write(QXmlStreamWriter& writer) const;

private:
    ListRef m_accountRef;
    std::optional<QString> m_amount;
    std::optional<QString> m_memo;
};

// What a bill and a vendor credit share: the vendor, date, reference, memo and the lines.
// VendorRef is required; the company file answers 3140 when it or an item line's ItemRef names
// nothing it holds.
class VendorTransactionAdd : public Request
{
public:
    ListRef& vendorRef() { return m_vendorRef; }
    void setTxnDate(double oleDate);
    void setRefNumber(const QString& refNumber) { m_refNumber = refNumber; }
    void setMemo(const QString& memo) { m_memo = memo; }
    // The new lines stay valid as long as the request. Expense lines are written before item
    // lines, as qbXML orders them.
    ItemLineAdd& appendItemLineAdd();
    ExpenseLineAdd& appendExpenseLineAdd();

protected:
    // The aggregate's fields up to the memo, the due date in its place when set.
    void writeTransaction(QXmlStreamWriter& writer, const QString& aggregate,
                          const std::optional<QString>& dueDate) const;

private:
    ListRef m_vendorRef;
    std::optional<QString> m_txnDate;
    std::optional<QString> m_refNumber;
    std::optional<QString> m_memo;
    std::vector<std::unique_ptr<ItemLineAdd>> m_itemLines;
    std::vector<std::unique_ptr<ExpenseLineAdd>> m_expenseLines;
};

// A bill owed to a vendor (BillAddRq).
class BillAdd : public VendorTransactionAdd
{
public:
    QString elementName() const override { return QStringLiteral("BillAddRq"); }
    void setDueDate(double oleDate);

protected:
    void writeBody(QXmlStreamWriter& writer) const override;

private:
    std::optional<QString> m_dueDate;
};

// A credit a vendor gives (VendorCreditAddRq): the lines are amounts the vendor owes back.
class VendorCreditAdd : public VendorTransactionAdd
{
public:
    QString elementName() const override { return QStringLiteral("VendorCreditAddRq"); }

protected:
    void writeBody(QXmlStreamWriter& writer) const override;
};

} // namespace QbSdk
