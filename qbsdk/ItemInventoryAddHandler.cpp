/*
 * Carries out one request to add an inventory item and answers with a refusing status or the new
 * record. The fields pass through AddChecker first, then the full name and the company file's
 * remaining numbers are tested. After that, defaults and computed fields join the checked ones in
 * values, and the record is filled from there. The tests come before newListRecord, so a refused
 * request makes no record.
 */
#include "FieldChecks.h"
#include "RequestHandling.h"

namespace QbSdk::detail {

Outcome itemInventoryAdd(const Element& rq, CompanyFile& company)
{
    Outcome outcome;
    const Element* add = addAggregate(rq, "ItemInventoryAdd", outcome);
    if (!add)
        return outcome;
    // Columns are name, kind, maxLength, required and list. A field that is not in this table ends
    // up in unsupported.
    static const std::vector<Field> fields = {
        {"Name", Kind::Text, 31, true},
        {"IsActive", Kind::Bool},
        {"ParentRef", Kind::Ref, 0, false, "Item"},
        {"SalesTaxCodeRef", Kind::Ref, 0, false, "SalesTaxCode"},
        {"SalesDesc", Kind::Text, 4095},
        {"SalesPrice", Kind::Decimal},
        {"IncomeAccountRef", Kind::Ref, 0, true, "Account"},
        {"PurchaseDesc", Kind::Text, 4095},
        {"PurchaseCost", Kind::Decimal},
        {"COGSAccountRef", Kind::Ref, 0, true, "Account"},
        {"PrefVendorRef", Kind::Ref, 0, false, "Vendor"},
        {"AssetAccountRef", Kind::Ref, 0, true, "Account"},
        {"ReorderPoint", Kind::Decimal},
        {"QuantityOnHand", Kind::Decimal},
        {"TotalValue", Kind::Decimal},
        {"InventoryDate", Kind::Date},
    };
    QStringList unsupported;
    AddChecker checker(company.records(), QStringLiteral("Item"), unsupported);
    std::map<QString, Element> values;
    if (auto fault = checker.check(*add, fields, values)) {
        outcome.status = *fault;
        return outcome;
    }
    const QString name = values[QStringLiteral("Name")].text();
    QString fullName = name;
    int sublevel = 0;
    auto parent = values.find(QStringLiteral("ParentRef"));
    if (parent != values.end()) {
        // Not null: check has resolved this reference against the same records, and parent holds
        // the stored form of it. With a parent "Lumber" at Sublevel 0, the name "Pine" gives
        // "Lumber:Pine" at Sublevel 1.
        const Element* parentRecord = checker.resolve(parent->second, refList("Item"));
        fullName = parent->second.value(u"FullName") + QLatin1Char(':') + name;
        sublevel = parentRecord->value(u"Sublevel").toInt() + 1;
    }
    if (nameInUse(company.records(), itemKinds, fullName)) {
        outcome.status = nameInUseStatus(fullName);
        return outcome;
    }
    if (!company.hasNumbersLeft(1, false)) {
        outcome.status = numbersUsedUp(QStringLiteral("Item"));
        return outcome;
    }
    // count is used because operator[] would insert an empty element and so hide that the field is
    // absent.
    if (!values.count(QStringLiteral("IsActive")))
        values[QStringLiteral("IsActive")] = Element(QStringLiteral("IsActive"), QStringLiteral("true"));
    values[QStringLiteral("FullName")] = Element(QStringLiteral("FullName"), fullName);
    values[QStringLiteral("Sublevel")] = Element(QStringLiteral("Sublevel"), QString::number(sublevel));
    if (!values.count(QStringLiteral("PurchaseCost")))
        values[QStringLiteral("PurchaseCost")] =
            Element(QStringLiteral("PurchaseCost"), QStringLiteral("0.00"));
    if (!values.count(QStringLiteral("QuantityOnHand")))
        values[QStringLiteral("QuantityOnHand")] =
            Element(QStringLiteral("QuantityOnHand"), QStringLiteral("0"));
    // Ten on hand with a TotalValue of 25 average 2.5. With none or a negative count on hand the
    // average is 0, which avoids a division by zero.
    const double onHand = values[QStringLiteral("QuantityOnHand")].text().toDouble();
    const double totalValue = values.count(QStringLiteral("TotalValue"))
                                  ? values[QStringLiteral("TotalValue")].text().toDouble()
                                  : 0.0;
    values[QStringLiteral("AverageCost")] =
        Element(QStringLiteral("AverageCost"), money(onHand > 0 ? totalValue / onHand : 0.0));
    values[QStringLiteral("QuantityOnOrder")] =
        Element(QStringLiteral("QuantityOnOrder"), QStringLiteral("0"));
    values[QStringLiteral("QuantityOnSalesOrder")] =
        Element(QStringLiteral("QuantityOnSalesOrder"), QStringLiteral("0"));
    Element record = newListRecord(QStringLiteral("ItemInventoryRet"), company);
    // values is sorted by name, so this list sets the order in the record. TotalValue has gone
    // into AverageCost and is not in the list.
    appendInOrder(record, values,
                  {"Name", "FullName", "IsActive", "ParentRef", "Sublevel", "SalesTaxCodeRef", "SalesDesc",
                   "SalesPrice", "IncomeAccountRef", "PurchaseDesc", "PurchaseCost", "COGSAccountRef",
                   "PrefVendorRef", "AssetAccountRef", "ReorderPoint", "QuantityOnHand", "AverageCost",
                   "QuantityOnOrder", "QuantityOnSalesOrder"});
    // Unsupported fields change the status but not the result: the record is still handed back as
    // created.
    if (!unsupported.isEmpty())
        outcome.status = unsupportedFields(unsupported);
    outcome.created = std::move(record);
    return outcome;
}

} // namespace QbSdk::detail
