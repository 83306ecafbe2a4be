#pragma once

#include <qbsdk/Request.h>

namespace QbSdk {

// A new inventory item (ItemInventoryAddRq). Name and the three accounts are required; the
// accounts must exist (3140 otherwise) and the name must not be taken by another item (3100).
class ItemInventoryAdd : public Request
{
public:
    QString elementName() const override { return QStringLiteral("ItemInventoryAddRq"); }

    void setName(const QString& text) { m_name = text; }
    void setIsActive(bool active) { m_isActive = Value::boolean(active); }
    ListRef& incomeAccountRef() { return m_incomeAccountRef; }
    void setPurchaseDesc(const QString& text) { m_purchaseDesc = text; }
    void setPurchaseCost(const QString& cost);
    ListRef& cogsAccountRef() { return m_cogsAccountRef; }
    ListRef& assetAccountRef() { return m_assetAccountRef; }

protected:
    void writeBody(QXmlStreamWriter& writer) const override;

private:
    std::optional<QString> m_name;
    std::optional<QString> m_isActive;
    ListRef m_incomeAccountRef;
    std::optional<QString> m_purchaseDesc;
    std::optional<QString> m_purchaseCost;
    ListRef m_cogsAccountRef;
    ListRef m_assetAccountRef;
};

} // namespace QbSdk
