#pragma once

#include "store/DBManager.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <memory>

class DB;
class DBDocument;

namespace Halvek::Invoicer {

// The document store of one accounting company: its records in memory as the database binding's
// DB object, one XML file in the data directory, and beside it a copy of every stored
// document's PDF and UBL files. How a record and a Document map onto each other is in
// RecordMapping, the time of day in "InDate" in InDateCodec.
class XMLDBManager : public DBManager
{
    Q_OBJECT

public:
    explicit XMLDBManager(QObject* parent = nullptr);
    ~XMLDBManager() override;

    void open(QString name) override;
    void close() override;
    void beginTransaction() override;
    bool commit() override;
    QList<Document*> documents(bool received, int status) override;
    void addDocument(Document* document) override;
    void updateDocument(Document* document) override;
    void removeDocument(Document* document) override;
    bool containsDocument(bool received, int status, const QString& id, const QString& senderName) override;

    bool isOpen() const { return m_db != nullptr; }

    // Each of these creates the data directory when it is missing and throws
    // std::runtime_error("Halvek: Can't create DB directory.") when it cannot.
    static QString dataDirectory();
    QString databasePath() const;
    static QString schemaPath();

    // The file name of a store: the name itself when it is a usable file name, otherwise a
    // name of safe characters with a digest of the original, so distinct names stay distinct.
    static QString storeFileName(const QString& name);

private:
    using Key = QPair<QString, QString>;

    bool writeFile();
    bool syncCopies();
    void keepAside(const QString& path);
    DBDocument* findByIdAndSender(Document* document);
    int findByUuid(const QString& uuid) const;
    const QVector<int>* recordsWithKey(const QString& id, const QString& senderName);
    void adoptFiles(Document* document);

    QString m_name;
    std::unique_ptr<DB> m_db;
    // When an unreadable store file could not be set aside, writing would destroy it.
    bool m_writeBlocked = false;
    // Record positions by case-folded ID and sender name; rebuilt after a removal.
    QHash<Key, QVector<int>> m_index;
    bool m_indexValid = false;
    // Files copied into the data directory since the last commit, not yet flushed to disk.
    QStringList m_unsyncedCopies;
};

} // namespace Halvek::Invoicer
