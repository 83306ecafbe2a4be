#pragma once

#include "store/DBManager.h"
#include "store/StoreFile.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class DB;
class DBDocument;
class QLockFile;

namespace Halvek::Invoicer {

// The document store of one accounting company: its records in memory as the database binding's
// DB object, one XML file in the data directory, and a copy of every stored document's PDF and
// UBL files in the "files" folder beneath it. How a record and a Document map onto each other
// is in RecordMapping, the time of day in "InDate" in InDateCodec.
//
// An open store holds a lock file beside its file until it is closed, so a second process
// cannot write over what the first one keeps in memory.
class XMLDBManager : public DBManager
{
    Q_OBJECT

public:
    explicit XMLDBManager(QObject* parent = nullptr);
    ~XMLDBManager() override;

    using DBManager::addDocument;
    using DBManager::close;
    using DBManager::commit;
    using DBManager::open;
    using DBManager::updateDocument;

    bool open(QString name, QString& error) override;
    bool close(QString& error) override;
    void beginTransaction() override;
    bool commit(QString& error) override;
    QList<Document*> documents(bool received, int status) override;
    Document* document(const QString& uuid) override;
    bool addDocument(Document* document, QString& error) override;
    bool updateDocument(Document* document, QString& error) override;
    void removeDocument(Document* document) override;
    bool containsDocument(bool received, int status, const QString& id, const QString& senderName) override;

    bool isOpen() const { return m_db != nullptr; }

    // A store opened read-only takes no lock, sets nothing aside, creates no folder and never
    // writes: for commands that only look.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Each of these creates the data directory when it is missing and throws
    // std::runtime_error("Halvek: Can't create DB directory.") when it cannot.
    static QString dataDirectory();
    QString databasePath() const;
    static QString schemaPath();
    // The folder of the copied files.
    static QString filesDirectory();

    // The file name of a store: the name itself when it is a usable file name, otherwise a
    // name of safe characters with a digest of the original, so distinct names stay distinct.
    // Names the store uses for itself (its "files" folder, lock files) are never handed out.
    static QString storeFileName(const QString& name);

private:
    using Key = QPair<QString, QString>;

    bool readFile(const QString& path, QString& error);
    bool openSnapshot(const QString& path);
    void loadSnapshot();
    void forEachRecord(const std::function<void(const DBDocument&)>& each);
    bool writeFile(QString& error);
    bool syncCopies(QString& error);
    bool keepAside(const QString& path, QString& error);
    void removeLeftovers();
    DBDocument* findByIdAndSender(Document* document);
    int findByUuid(const QString& uuid) const;
    const QVector<int>* recordsWithKey(const QString& id, const QString& senderName);
    bool adoptFiles(Document* document, QString& error);
    bool namedByAnotherRecord(const std::string& path, int position) const;
    void release();

    QString m_name;
    std::unique_ptr<DB> m_db;
    // Reads and writes the file, and keeps the bytes of the records between commits.
    StoreFile m_file;
    std::unique_ptr<QLockFile> m_lock;
    bool m_readOnly = false;
    // A read-only store reads its records from the file it opened (kept open, so a commit of
    // another process, which replaces the file, changes nothing here) each time it is asked,
    // holding none: a look at a large store costs the Documents asked for. The first change in
    // memory loads them.
    int m_snapshot = -1;
    // When an unreadable store file could not be set aside, writing would destroy it.
    bool m_writeBlocked = false;
    // Record positions by case-folded ID and sender name; rebuilt after a removal.
    QHash<Key, QVector<int>> m_index;
    bool m_indexValid = false;
    // Files copied into the store since the last commit, not yet flushed to disk.
    QStringList m_unsyncedCopies;
    // Copies of removed records, deleted once a commit without those records succeeds: until
    // then the file on disk still names them.
    QStringList m_removedCopies;
};

} // namespace Halvek::Invoicer
