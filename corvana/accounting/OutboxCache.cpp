/*
 * Hands out Documents for invoices that were converted before and writes the UBL of new
 * conversions to disk. A fetch runs beginFetch(), then for each invoice find() and, where that
 * gives null, keep(), and last endFetch(). Both find() and keep() mark the TxnID in m_seen, and
 * endFetch() drops the entries left unmarked. The Documents built here come from the summary in an
 * Entry and carry the fetch time set by beginFetch().
 */
#include "accounting/OutboxCache.h"

#include "document/Document.h"

#include <ostrel/Invoice.h>

#include <QDir>
#include <QFile>

#include <exception>
#include <stdexcept>

namespace Halvek::Invoicer::QuickBooks {

OutboxCache::OutboxCache() : m_folder(QDir::tempPath() + QStringLiteral("/corvana-outbox-XXXXXX")) {}

void OutboxCache::beginFetch(const QDateTime& when)
{
    m_fetched = when;
    m_seen.clear();
}

void OutboxCache::endFetch()
{
    // The files stay until the folder goes: a Document still listed may read one.
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (m_seen.contains(entry.key()))
            ++entry;
        else
            entry = m_entries.erase(entry);
    }
}

Document* OutboxCache::find(const QString& txnId, const QByteArray& key)
{
    const auto entry = m_entries.constFind(txnId);
    // Another key counts as a miss and leaves the TxnID unmarked: the old entry is replaced by
    // keep(), or dropped by endFetch() when no new one is kept.
    if (entry == m_entries.constEnd() || entry->key != key)
        return nullptr;
    m_seen.insert(txnId);
    ResultLog& log = ResultLog::instance();
    for (const ResultEntry& recorded : entry->recorded) {
        switch (recorded.kind) {
        case KindError:
            log.addError(recorded.text);
            break;
        case KindWarning:
            log.addWarning(recorded.text);
            break;
        default:
            log.addMessage(recorded.text);
        }
    }
    return documentOf(*entry);
}

Document* OutboxCache::keep(const QString& txnId, const QByteArray& key, Document* converted,
                            const QList<ResultEntry>& recorded)
{
    if (!m_folder.isValid() || !converted->invoice())
        return converted;
    const QString path = m_folder.filePath(QStringLiteral("%1.xml").arg(++m_written));
    // A plain write: the folder is gone with the process, so what a crash would cut off never
    // needs reading again.
    QFile file(path);
    try {
        const std::string bytes = converted->invoice()->toXml();
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush())
            throw std::runtime_error("not written");
    } catch (const std::exception&) {
        // Serialising, opening and writing fail alike: the partial file goes, no entry is made,
        // and the caller still owns `converted`.
        file.remove();
        return converted;
    }
    file.close();
    Entry entry;
    entry.key = key;
    entry.ublFile = path;
    entry.id = converted->id();
    entry.identifier = converted->identifier();
    entry.date = converted->date();
    entry.senderName = converted->senderName();
    entry.receiverName = converted->receiverName();
    entry.amount = converted->amount();
    entry.uuid = converted->uuid();
    entry.recorded = recorded;
    // The entry holds all it needs by now. The caller's pointer is dead from here on, so it must
    // go on with the returned Document.
    delete converted;
    m_seen.insert(txnId);
    return documentOf(*m_entries.insert(txnId, entry));
}

Document* OutboxCache::documentOf(const Entry& entry) const
{
    auto* document = new Document();
    document->setId(entry.id);
    // The time of the running fetch, also for an invoice converted in an earlier one.
    document->setInDate(m_fetched);
    document->setIdentifier(entry.identifier);
    document->setDate(entry.date);
    document->setSenderName(entry.senderName);
    document->setReceiverName(entry.receiverName);
    document->setAmount(entry.amount);
    document->setStatus(Document::StatusPending);
    document->setIsReceived(false);
    document->setUuid(entry.uuid);
    document->setUBLFile(entry.ublFile);
    return document;
}

} // namespace Halvek::Invoicer::QuickBooks
