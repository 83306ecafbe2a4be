/*
 * Answers one query request in two passes. The first turns the request's children into search
 * terms, a result limit and an output filter, and stops at the first number or boolean it cannot
 * convert. The second walks the records in their stored order and collects pointers to those that
 * pass the tests. Fields it does not know do not stop the query; they only turn the final status
 * into a warning.
 */
#include "FieldChecks.h"
#include "RequestHandling.h"

namespace QbSdk::detail {

Outcome query(const Element& rq, const std::vector<Element>& records, const QStringList& recordNames,
              QueryKind kind)
{
    Outcome outcome;
    QStringList ids;
    QStringList names;
    QStringList unsupported;
    // Minus one means no limit; a request cannot send it, since negative values are rejected
    // below.
    int maxReturned = -1;
    QString activeStatus = QStringLiteral("ActiveOnly");
    // Invoices leave out their lines and linked transactions unless the request asks for them; the
    // other kinds start with both switched on.
    outcome.filter.lineItems = kind != QueryKind::Invoice;
    outcome.filter.linkedTxns = kind != QueryKind::Invoice;
    for (const Element& child : rq.children()) {
        const QString& name = child.name();
        if (name == QLatin1String("IncludeRetElement")) {
            outcome.filter.retElements.append(child.text().trimmed());
        } else if (name == QLatin1String("OwnerID")) {
            // Custom fields: the company file keeps none, so there is nothing to add.
        } else if (kind != QueryKind::Company && name == QLatin1String("MaxReturned")) {
            bool ok = false;
            maxReturned = child.text().trimmed().toInt(&ok);
            if (!ok || maxReturned < 0) {
                outcome.status =
                    Status::error(3040, QStringLiteral("There was an error when converting the number "
                                                       "\"%1\" in the field \"MaxReturned\".")
                                            .arg(child.text()));
                return outcome;
            }
        } else if (kind == QueryKind::List && name == QLatin1String("ListID")) {
            ids.append(child.text().trimmed());
        } else if (kind == QueryKind::List && name == QLatin1String("FullName")) {
            names.append(child.text());
        } else if (kind == QueryKind::List && name == QLatin1String("ActiveStatus")) {
            const QString value = child.text().trimmed();
            // An unknown value is reported as unsupported and leaves the earlier choice, at first
            // ActiveOnly, in force.
            if (value == QLatin1String("ActiveOnly") || value == QLatin1String("InactiveOnly") ||
                value == QLatin1String("All"))
                activeStatus = value;
            else
                unsupported.append(QStringLiteral("ActiveStatus \"%1\"").arg(value));
        } else if (kind == QueryKind::Invoice && name == QLatin1String("TxnID")) {
            ids.append(child.text().trimmed());
        } else if (kind == QueryKind::Invoice &&
                   (name == QLatin1String("RefNumber") || name == QLatin1String("RefNumberCaseSensitive"))) {
            names.append(child.text());
        } else if (kind == QueryKind::Invoice && (name == QLatin1String("IncludeLineItems") ||
                                                  name == QLatin1String("IncludeLinkedTxns"))) {
            bool flag = false;
            if (!parseBool(child.text(), flag)) {
                outcome.status =
                    Status::error(3010, QStringLiteral("There was an error when converting the boolean "
                                                       "value \"%1\" in the field \"%2\".")
                                            .arg(child.text(), name));
                return outcome;
            }
            (name == QLatin1String("IncludeLineItems") ? outcome.filter.lineItems
                                                       : outcome.filter.linkedTxns) = flag;
        } else {
            // Fields of another query kind end here too, such as TxnID in a list query or
            // MaxReturned in a company query.
            unsupported.append(name);
        }
    }
    // One RefNumberCaseSensitive makes the whole list compare by case, because both spellings of
    // the field feed the same list.
    const bool caseSensitive = rq.has(u"RefNumberCaseSensitive");
    for (const Element& record : records) {
        // Only matches count towards the limit: with 2, the loop stops once two records are
        // collected, and with 0 before the first.
        if (maxReturned >= 0 && int(outcome.records.size()) >= maxReturned)
            break;
        if (!recordNames.contains(record.name()))
            continue;
        if (kind == QueryKind::List) {
            // Values within one list are alternatives, but a record must satisfy both lists when
            // ListID and FullName are given.
            if (!ids.isEmpty() && !ids.contains(record.value(u"ListID")))
                continue;
            if (!names.isEmpty() && !names.contains(recordName(record), Qt::CaseInsensitive))
                continue;
            // Asking by ListID or FullName finds inactive records too.
            const bool active = !record.has(u"IsActive") || record.boolValue(u"IsActive");
            if (ids.isEmpty() && names.isEmpty() &&
                ((activeStatus == QLatin1String("ActiveOnly") && !active) ||
                 (activeStatus == QLatin1String("InactiveOnly") && active)))
                continue;
        } else if (kind == QueryKind::Invoice) {
            if (!ids.isEmpty() && !ids.contains(record.value(u"TxnID")))
                continue;
            if (!names.isEmpty() && !names.contains(record.value(u"RefNumber"),
                                                    caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
                continue;
        }
        // These point into the caller's vector, so it must not grow or go away while the outcome
        // is in use.
        outcome.records.push_back(&record);
    }
    // Unsupported fields take precedence over an empty result: such a query answers 530 even when
    // nothing matched.
    if (!unsupported.isEmpty())
        outcome.status = unsupportedFields(unsupported);
    else if (outcome.records.empty())
        outcome.status = {1, QStringLiteral("Info"),
                          QStringLiteral("A query request did not find a matching object in QuickBooks")};
    return outcome;
}

} // namespace QbSdk::detail
