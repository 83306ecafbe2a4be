/*
 * Turns bills and vendor credits built up in memory into the elements of a qbXML add request.
 * Setters pass amounts and dates through Value together with the field's name and keep the result
 * until writing. Both transaction kinds share writeTransaction and differ in the aggregate's name
 * and the due date. Elements are written in a fixed order because qbXML expects one, so a new
 * field belongs at its place in that order, not simply at the end.
 */
#include <qbsdk/BillAdd.h>

#include <QXmlStreamWriter>

namespace QbSdk {

void ItemLineAdd::setQuantity(const QString& quantity)
{
    m_quantity = Value::decimal(quantity, "ItemLineAdd Quantity");
}

void ItemLineAdd::setCost(const QString& cost)
{
    m_cost = Value::decimal(cost, "ItemLineAdd Cost");
}

void ItemLineAdd::setAmount(const QString& amount)
{
    m_amount = Value::decimal(amount, "ItemLineAdd Amount");
}

void ItemLineAdd::write(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("ItemLineAdd"));
    m_itemRef.write(writer, QStringLiteral("ItemRef"));
    // Nothing here multiplies quantity by cost: the three values are independent, and an amount
    // that was not set is not worked out before sending.
    writeOptional(writer, QStringLiteral("Quantity"), m_quantity);
    writeOptional(writer, QStringLiteral("Cost"), m_cost);
    writeOptional(writer, QStringLiteral("Amount"), m_amount);
    writer.writeEndElement();
}

void ExpenseLineAdd::setAmount(const QString& amount)
{
    m_amount = Value::decimal(amount, "ExpenseLineAdd Amount");
}

void ExpenseLineAdd::write(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("ExpenseLineAdd"));
    m_accountRef.write(writer, QStringLiteral("AccountRef"));
    writeOptional(writer, QStringLiteral("Amount"), m_amount);
    writeOptional(writer, QStringLiteral("Memo"), m_memo);
    writer.writeEndElement();
}

void VendorTransactionAdd::setTxnDate(double oleDate)
{
    m_txnDate = Value::date(oleDate, "TxnDate");
}

// The transaction owns the line through a unique_ptr, so the returned reference stays valid when
// later appends make the vector grow, and ends with the transaction.
ItemLineAdd& VendorTransactionAdd::appendItemLineAdd()
{
    m_itemLines.push_back(std::make_unique<ItemLineAdd>());
    return *m_itemLines.back();
}

ExpenseLineAdd& VendorTransactionAdd::appendExpenseLineAdd()
{
    m_expenseLines.push_back(std::make_unique<ExpenseLineAdd>());
    return *m_expenseLines.back();
}

void VendorTransactionAdd::writeTransaction(QXmlStreamWriter& writer, const QString& aggregate,
                                            const std::optional<QString>& dueDate) const
{
    writer.writeStartElement(aggregate);
    m_vendorRef.write(writer, QStringLiteral("VendorRef"));
    writeOptional(writer, QStringLiteral("TxnDate"), m_txnDate);
    writeOptional(writer, QStringLiteral("DueDate"), dueDate);
    writeOptional(writer, QStringLiteral("RefNumber"), m_refNumber);
    writeOptional(writer, QStringLiteral("Memo"), m_memo);
    // Expense lines go before item lines whatever order they were appended in; within each kind
    // the order of the appends is kept.
    for (const auto& line : m_expenseLines)
        line->write(writer);
    for (const auto& line : m_itemLines)
        line->write(writer);
    writer.writeEndElement();
}

void BillAdd::setDueDate(double oleDate)
{
    m_dueDate = Value::date(oleDate, "BillAdd DueDate");
}

void BillAdd::writeBody(QXmlStreamWriter& writer) const
{
    writeTransaction(writer, QStringLiteral("BillAdd"), m_dueDate);
}

void VendorCreditAdd::writeBody(QXmlStreamWriter& writer) const
{
    writeTransaction(writer, QStringLiteral("VendorCreditAdd"), std::nullopt);
}

} // namespace QbSdk
