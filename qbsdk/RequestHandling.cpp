/*
 * Supplies the steps that request handlers have in common: picking the aggregate out of a request,
 * testing names for duplicates, starting a new record and wording the statuses. A handler should
 * finish its checks before it calls newListRecord, because that call takes a new ID from the
 * company file.
 */
#include "RequestHandling.h"

#include <QDateTime>

namespace QbSdk::detail {

// Built during static initialisation, so initialisers of globals in other source files must not
// read it.
const QStringList itemKinds = {
    QStringLiteral("ItemServiceRet"),           QStringLiteral("ItemNonInventoryRet"),
    QStringLiteral("ItemOtherChargeRet"),       QStringLiteral("ItemInventoryRet"),
    QStringLiteral("ItemInventoryAssemblyRet"), QStringLiteral("ItemFixedAssetRet"),
    QStringLiteral("ItemSubtotalRet"),          QStringLiteral("ItemDiscountRet"),
    QStringLiteral("ItemPaymentRet"),           QStringLiteral("ItemSalesTaxRet"),
    QStringLiteral("ItemSalesTaxGroupRet"),     QStringLiteral("ItemGroupRet"),
};

Status unsupportedFields(const QStringList& fields)
{
    // Severity Warn keeps isError() false, so a result can accompany it.
    return {530, QStringLiteral("Warn"),
            QStringLiteral("The field(s) %1 are not supported by this company file and were ignored.")
                .arg(fields.join(QStringLiteral(", ")))};
}

Status numbersUsedUp(const QString& objectName)
{
    // Shares code 3180 with a missing aggregate; only the message tells them apart.
    return Status::error(3180, QStringLiteral("There was an error when saving a %1: the company file has no "
                                              "record numbers left.")
                                   .arg(objectName));
}

QString money(double value)
{
    return QString::number(value, 'f', 2);
}

QString timeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc();
    // The sign is handled apart from the digits: an offset of -12600 seconds gives 210 minutes and
    // so "-03:30".
    const int minutes = qAbs(offset) / 60;
    return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
QString recordName(const Element& record)
{
    return record.has(u"FullName") ? record.value(u"FullName") : record.value(u"Name");
}

void appendInOrder(Element& record, std::map<QString, Element>& values,
                   std::initializer_list<const char*> order)
{
    for (const char* name : order) {
        // Names with no value are skipped, and values not named in the order are left out. The
        // elements are moved from, so the map's contents must not be used afterwards.
        auto found = values.find(QLatin1String(name));
        if (found != values.end())
            record.appendChild(std::move(found->second));
    }
}

Element newListRecord(const QString& name, CompanyFile& company)
{
    Element record(name);
    // Read once so that both time stamps are identical.
    const QString now = timeStamp();
    record.appendChild(Element(QStringLiteral("ListID"), company.newId()));
    record.appendChild(Element(QStringLiteral("TimeCreated"), now));
    record.appendChild(Element(QStringLiteral("TimeModified"), now));
    record.appendChild(
        Element(QStringLiteral("EditSequence"), QString::number(QDateTime::currentSecsSinceEpoch())));
    return record;
}

bool nameInUse(const std::vector<Element>& records, const QStringList& kinds, const QString& name)
{
    for (const Element& record : records) {
        // Ignores case, so "acme" clashes with "Acme"; records of kinds not listed may share the
        // name.
        if (kinds.contains(record.name()) && recordName(record).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Status nameInUseStatus(const QString& name)
{
    return Status::error(3100,
                         QStringLiteral("The name \"%1\" of the list element is already in use.").arg(name));
}

const Element* addAggregate(const Element& rq, const char* name, Outcome& outcome)
{
    // The outcome is left untouched when the aggregate is found.
    const Element* add = rq.child(QString::fromLatin1(name));
    if (!add)
        outcome.status =
            Status::error(3180, QStringLiteral("There was an error when saving: the request %1 has no %2.")
                                    .arg(rq.name(), QLatin1String(name)));
    return add;
}

} // namespace QbSdk::detail
