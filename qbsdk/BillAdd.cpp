/*
 * Collects the fields of a bill to be added and writes them as a BillAdd element. The setters
 * shown pass their input to Value together with the field's name and keep the result, so writing
 * does no converting of its own.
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
    writeOptional(writer, QStringLiteral("Quantity"), m_quantity);
    writeOptional(writer, QStringLiteral("Cost"), m_cost);
    writeOptional(writer, QStringLiteral("Amount"), m_amount);
    writer.writeEndElement();
}

void BillAdd::setTxnDate(double oleDate)
{
    m_txnDate = Value::date(oleDate, "BillAdd TxnDate");
}

void BillAdd::setDueDate(double oleDate)
{
    m_dueDate = Value::date(oleDate, "BillAdd DueDate");
}

// The new line belongs to the bill. It is held by pointer, so the returned reference stays good
// when later calls make the vector grow.
ItemLineAdd& BillAdd::appendItemLineAdd()
{
    m_itemLines.push_back(std::make_unique<ItemLineAdd>());
    return *m_itemLines.back();
}

// The elements go out in the sequence in which the field table in billAdd lists them, item lines
// last.
void BillAdd::writeBody(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("BillAdd"));
    m_vendorRef.write(writer, QStringLiteral("VendorRef"));
    writeOptional(writer, QStringLiteral("TxnDate"), m_txnDate);
    writeOptional(writer, QStringLiteral("DueDate"), m_dueDate);
    writeOptional(writer, QStringLiteral("RefNumber"), m_refNumber);
    writeOptional(writer, QStringLiteral("Memo"), m_memo);
    for (const auto& line : m_itemLines)
        line->write(writer);
    writer.writeEndElement();
}

} // namespace QbSdk
