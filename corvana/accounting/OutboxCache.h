#pragma once

#include "core/ResultLog.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

namespace Halvek::Invoicer {
class Document;
}

namespace Halvek::Invoicer::QuickBooks {

// The Outbox as last converted, by TxnID, so that a fetch converts again only the invoices that
// changed. Each conversion's UBL waits in a file of a private folder and the Documents handed
// out carry no invoice object: they read it from that file when it is needed (sending, the PDF),
// so thousands of listed invoices cost their summary alone.
//
// The key names everything a conversion depends on (the invoice's version, its customer, the tax
// codes, the currency, the own company); the caller makes it.
class OutboxCache
{
public:
    OutboxCache();

    // Starts a fetch made at `when`; invoices not met again before endFetch() are forgotten.
    void beginFetch(const QDateTime& when);
    void endFetch();

    // A new Document for the invoice when it was converted under this key before, with the
    // messages its conversion recorded recorded again; none when it must be converted.
    Document* find(const QString& txnId, const QByteArray& key);
    // Keeps what the conversion made and hands back the Document to list in its place: a
    // Document that reads its invoice from the kept file (`converted` is released), or
    // `converted` itself when its UBL cannot be written.
    Document* keep(const QString& txnId, const QByteArray& key, Document* converted,
                   const QList<ResultEntry>& recorded);

private:
    struct Entry
    {
        QByteArray key;
        QString ublFile;
        QString id;
        QString identifier;
        QDate date;
        QString senderName;
        QString receiverName;
        double amount = 0;
        QString uuid;
        QList<ResultEntry> recorded;
    };
    Document* documentOf(const Entry& entry) const;

    QHash<QString, Entry> m_entries;
    QSet<QString> m_seen;
    QDateTime m_fetched;
    QTemporaryDir m_folder;
    // Each conversion gets a file of its own: a Document of an earlier list may still read the
    // file of the version it was made from.
    int m_written = 0;
};

} // namespace Halvek::Invoicer::QuickBooks
