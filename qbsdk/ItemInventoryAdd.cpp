/*
 * Writes the request to add an inventory item as one ItemInventoryAdd element with its fields as
 * children.
 */
#include <qbsdk/ItemInventoryAdd.h>

#include <QXmlStreamWriter>

namespace QbSdk {

void ItemInventoryAdd::setPurchaseCost(const QString& cost)
{
    m_purchaseCost = Value::decimal(cost, "ItemInventoryAdd PurchaseCost");
}

void ItemInventoryAdd::writeBody(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("ItemInventoryAdd"));
    // qbXML fixes the order of an aggregate's children, so a new field goes in at its place in the
    // sequence, not at the end.
    writeOptional(writer, QStringLiteral("Name"), m_name);
    writeOptional(writer, QStringLiteral("IsActive"), m_isActive);
    m_incomeAccountRef.write(writer, QStringLiteral("IncomeAccountRef"));
    writeOptional(writer, QStringLiteral("PurchaseDesc"), m_purchaseDesc);
    writeOptional(writer, QStringLiteral("PurchaseCost"), m_purchaseCost);
    m_cogsAccountRef.write(writer, QStringLiteral("COGSAccountRef"));
    m_assetAccountRef.write(writer, QStringLiteral("AssetAccountRef"));
    writer.writeEndElement();
}

} // namespace QbSdk
