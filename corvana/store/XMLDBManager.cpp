#include "store/XMLDBManager.h"

#include "atomicsave/AtomicSaveFile.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"
#include "store/FileCopy.h"
#include "store/RecordMapping.h"
#include "store/StoreReader.h"
#include "store/XmlChars.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>

#include <DBSchema.hxx>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Halvek::Invoicer {

namespace {

// Longest store or copy name we hand to the file system, in UTF-8 bytes; leaves room under the
// usual 255-byte limit for the suffix of a store file kept aside.
constexpr int maxFileNameBytes = 200;

// The folder of the copied files beneath the data directory. Copies live apart from the store
// files, so no document's UUID can name another company's store.
const QLatin1String filesFolder("files");
const QLatin1String lockSuffix(".lock");

QString digest(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// The stem of a document's copied files. UUIDs come from received files, so one that could
// leave the data directory or is no plain name is replaced by its digest.
QString copyStem(const QString& uuid)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    if (plain.match(uuid).hasMatch() && uuid.toUtf8().size() <= maxFileNameBytes - 16)
        return uuid;
    return digest(uuid);
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString parentOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absolutePath());
}

// Where the data directory is, whether or not it exists yet.
QString dataDirectoryPath()
{
    return Utils::dataLocation() + QStringLiteral("/db");
}

// One of the store's own copies: a file of the data directory itself, where stores before the
// "files" folder kept them, or of the "files" folder. Linux file systems tell names apart by
// letter case, so must this test: a folder that differs only in case is another folder, and so
// is a sibling that merely starts with the same name.
bool isStoreCopy(const QString& path, const QString& directory)
{
    const QString parent = parentOf(path);
    const QString root = QDir::cleanPath(directory);
    return parent == root || parent == root + QLatin1Char('/') + filesFolder;
}

// The characters an XML 1.0 document can hold; a record with any other cannot be written.
bool xmlCanCarry(const QString& text)
{
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        char32_t code = it->unicode();
        // A pair is one character; a lone surrogate is none.
        if (QChar::isHighSurrogate(code) && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            code = QChar::surrogateToUcs4(it->unicode(), (it + 1)->unicode());
            ++it;
        }
        if (!XmlChars::referable(code))
            return false;
    }
    return true;
}

// The element of the first text of the Document that a store file cannot carry, or empty. The
// paths are asked for once the files were copied, since the copies' names are ours.
QString uncarriedText(Document* document, const QString& ublFile, const QString& pdfFile)
{
    const std::pair<const char*, QString> texts[] = {
        {"UUID", document->uuid()},
        {"ID", document->id()},
        {"UBLFile", ublFile},
        {"PDFFile", pdfFile},
        {"Identifier", document->identifier()},
        {"SenderName", document->senderName()},
        {"ReceiverName", document->receiverName()},
        {"SendError", document->sendError()},
    };
    for (const auto& [element, text] : texts) {
        if (!xmlCanCarry(text))
            return QLatin1String(element);
    }
    return QString();
}

QString lockHolder(QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return XMLDBManager::tr("another program");
    if (application.isEmpty())
        application = XMLDBManager::tr("a program");
    return XMLDBManager::tr("%1 (process %2 on %3)").arg(application).arg(pid).arg(host);
}

} // namespace

XMLDBManager::XMLDBManager(QObject* parent) : DBManager(parent) {}

XMLDBManager::~XMLDBManager() = default;

QString XMLDBManager::dataDirectory()
{
    const QString directory = dataDirectoryPath();
    // Asked for by every copy and every commit: one look settles the usual case, where the
    // directory is there, at a fraction of what making the path costs.
    struct stat info;
    if (::stat(QFile::encodeName(directory).constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return directory;
    if (!QDir().mkpath(directory))
        throw std::runtime_error("Halvek: Can't create DB directory.");
    return directory;
}

QString XMLDBManager::databasePath() const
{
    return QStringLiteral("%1/%2").arg(dataDirectory(), storeFileName(m_name));
}

QString XMLDBManager::schemaPath()
{
    return QStringLiteral("%1/%2").arg(dataDirectory(), QStringLiteral("DBSchema.xsd"));
}

QString XMLDBManager::filesDirectory()
{
    const QString directory = dataDirectory() + QLatin1Char('/') + filesFolder;
    struct stat info;
    if (::stat(QFile::encodeName(directory).constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return directory;
    if (!QDir().mkpath(directory))
        throw std::runtime_error("Halvek: Can't create DB directory.");
    return directory;
}

QString XMLDBManager::storeFileName(const QString& name)
{
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:\\x{0}]"));
    const bool usable = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
                        name != filesFolder && !name.endsWith(lockSuffix) && !name.contains(unsafe) &&
                        name.toUtf8().size() <= maxFileNameBytes;
    if (usable)
        return name;
    QString safe = name;
    safe.replace(unsafe, QStringLiteral("_"));
    while (safe.toUtf8().size() > maxFileNameBytes - 17)
        safe.chop(1);
    // The digest keeps "A/B" and "A:B" apart and turns "." and ".." into ordinary names.
    return safe + QLatin1Char('-') + digest(name);
}

bool XMLDBManager::open(QString name, QString& error)
{
    release();
    m_name = name;
    if (m_readOnly) {
        // Looks without making the data directory: a command that only reads changes nothing.
        const QString path = dataDirectoryPath() + QLatin1Char('/') + storeFileName(m_name);
        return readFile(path, error);
    }
    const QString path = databasePath();
    // Held until close: another process that opened the same store would write its own records
    // over ours at its next commit. A holder that died leaves a lock that is taken over.
    auto lock = std::make_unique<QLockFile>(path + lockSuffix);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            error = tr("The document database %1 is in use by %2. Close it there and try again.")
                        .arg(native(path), lockHolder(*lock));
        else
            error = tr("The document database %1 cannot be locked: no lock file can be made beside it.")
                        .arg(native(path));
        return false;
    }
    m_lock = std::move(lock);
    removeLeftovers();
    if (!readFile(path, error)) {
        release();
        return false;
    }
    return true;
}

bool XMLDBManager::readFile(const QString& path, QString& error)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        m_db = std::make_unique<DB>();
        return true;
    }
    // Only a file that was read and holds no store is set aside; one that cannot be read at all
    // may be a good store (a permission, a disk away) and is left as it is.
    if (!info.isFile()) {
        error = tr("The document database %1 is not a file.").arg(native(path));
        return false;
    }
    std::ifstream in(QFile::encodeName(path).constData(), std::ios::in | std::ios::binary);
    if (!in) {
        error = tr("The document database %1 cannot be opened: %2.")
                    .arg(native(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (m_readOnly && openSnapshot(path))
        return true;
    // Whatever the reader's reason, a file that opens but cannot be read is taken as damaged.
    QString unreadable;
    m_db = m_file.read(path, unreadable);
    if (m_db)
        return true;
    in.close();
    if (m_readOnly) {
        error = tr("The document database %1 is damaged and could not be read.").arg(native(path));
        return false;
    }
    if (!keepAside(path, error))
        return false;
    m_db = std::make_unique<DB>();
    return true;
}

bool XMLDBManager::openSnapshot(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Read through once, so that a damaged file is refused at open as a loaded one is; what the
    // reader here declines is loaded by the binding.
    QString error;
    if (StoreReader::scan(
            fd, [](const DBDocument&) {}, error) != StoreReader::Outcome::Read) {
        ::close(fd);
        return false;
    }
    m_snapshot = fd;
    m_db = std::make_unique<DB>();
    return true;
}

void XMLDBManager::loadSnapshot()
{
    if (m_snapshot < 0)
        return;
    std::unique_ptr<DB> db;
    std::vector<StoreReader::Span> spans;
    QString error;
    if (::lseek(m_snapshot, 0, SEEK_SET) == 0 &&
        StoreReader::read(m_snapshot, db, spans, error) == StoreReader::Outcome::Read)
        m_db = std::move(db);
    else
        ResultLog::instance().addError(tr("The document database %1 could not be read again: %2")
                                           .arg(storeFileName(m_name), error)
                                           .toHtmlEscaped());
    ::close(m_snapshot);
    m_snapshot = -1;
}

void XMLDBManager::forEachRecord(const std::function<void(const DBDocument&)>& each)
{
    if (m_snapshot < 0) {
        for (const DBDocument& record : m_db->getDBDocument())
            each(record);
        return;
    }
    QString error;
    if (::lseek(m_snapshot, 0, SEEK_SET) != 0 ||
        StoreReader::scan(m_snapshot, each, error) != StoreReader::Outcome::Read)
        ResultLog::instance().addError(tr("The document database %1 could not be read again: %2")
                                           .arg(storeFileName(m_name), error)
                                           .toHtmlEscaped());
}

bool XMLDBManager::keepAside(const QString& path, QString& error)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.unreadable-%2").arg(path, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.unreadable-%2-%3").arg(path, stamp).arg(n);
    if (QFile::rename(path, aside) || QFile::copy(path, aside)) {
        ResultLog::instance().addWarning(
            tr("The document database %1 could not be read. It was kept as %2 and an empty one was started.")
                .arg(path.toHtmlEscaped(), aside.toHtmlEscaped()));
        return true;
    }
    error = tr("The document database %1 could not be read and could not be kept aside. It is left as it is.")
                .arg(native(path));
    return false;
}

void XMLDBManager::removeLeftovers()
{
    // Under the store's lock no other process saves this store; copies into the shared folders
    // are told apart by the lock their writer holds.
    const QString directory = dataDirectory();
    removeAbandonedSaves(databasePath());
    removeAbandonedCopies(directory);
    removeAbandonedCopies(directory + QLatin1Char('/') + filesFolder);
}

void XMLDBManager::release()
{
    if (m_snapshot >= 0)
        ::close(m_snapshot);
    m_snapshot = -1;
    m_db.reset();
    m_file.forget();
    m_index.clear();
    m_indexValid = false;
    m_unsyncedCopies.clear();
    m_removedCopies.clear();
    m_lock.reset();
}

bool XMLDBManager::close(QString& error)
{
    if (!m_db)
        return true;
    const bool written = m_readOnly || writeFile(error);
    release();
    return written;
}

void XMLDBManager::beginTransaction() {}

bool XMLDBManager::commit(QString& error)
{
    if (!m_db) {
        error = tr("The document database is not open.");
        return false;
    }
    return writeFile(error);
}

bool XMLDBManager::writeFile(QString& error)
{
    if (m_readOnly) {
        error = tr("The document database %1 was opened only for reading.").arg(storeFileName(m_name));
        return false;
    }
    QString path;
    QString schema;
    try {
        path = databasePath();
        schema = schemaPath();
    } catch (const std::exception& failure) {
        error = QString::fromLocal8Bit(failure.what());
        return false;
    }
    // The copies the new records name reach the disk before the store file that names them.
    if (!syncCopies(error))
        return false;
    // A new file renamed over the old one: a crash or a full disk mid-write leaves the last
    // committed store in place instead of a truncated one.
    AtomicSaveFile file(path);
    if (!file.begin(error))
        return false;
    if (!m_file.write(file, *m_db, schema, error))
        return false;
    if (!file.commit(error))
        return false;
    // Only now does no committed record name them.
    for (const QString& copy : std::as_const(m_removedCopies))
        QFile::remove(copy);
    m_removedCopies.clear();
    return true;
}

bool XMLDBManager::syncCopies(QString& error)
{
    if (m_unsyncedCopies.isEmpty())
        return true;
    // All copies are sent to the disk at once before the first flush waits: flushed one after
    // the other, each would wait for its own write and journal commit.
    for (const QString& path : std::as_const(m_unsyncedCopies))
        startWriting(path);
    QSet<QString> directories;
    for (const QString& path : std::as_const(m_unsyncedCopies)) {
        if (!syncFile(path)) {
            error = tr("The copy %1 could not be written to disk: %2.")
                        .arg(native(path), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        directories.insert(QFileInfo(path).absolutePath());
    }
    // The names the copies were given live in their directory.
    for (const QString& directory : std::as_const(directories)) {
        if (!syncDirectory(directory)) {
            error = tr("The folder %1 could not be written to disk: %2.")
                        .arg(native(directory), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    m_unsyncedCopies.clear();
    return true;
}

QList<Document*> XMLDBManager::documents(bool received, int status)
{
    QList<Document*> list;
    if (!m_db)
        return list;
    forEachRecord([&](const DBDocument& record) {
        if (record.getIsReceived() == received && record.getStatus() == status)
            list.append(documentFromRecord(record, this));
    });
    return list;
}

Document* XMLDBManager::document(const QString& uuid)
{
    if (!m_db)
        return nullptr;
    const std::string wanted = toStd(uuid);
    Document* found = nullptr;
    forEachRecord([&](const DBDocument& record) {
        if (!found && record.getUUID() == wanted)
            found = documentFromRecord(record, this);
    });
    return found;
}

const QVector<int>* XMLDBManager::recordsWithKey(const QString& id, const QString& senderName)
{
    if (!m_indexValid) {
        m_index.clear();
        const auto& records = m_db->getDBDocument();
        for (int i = 0; i < int(records.size()); ++i) {
            const DBDocument& record = records[std::size_t(i)];
            m_index[{fromStd(record.getID()).toCaseFolded(), fromStd(record.getSenderName()).toCaseFolded()}]
                .append(i);
        }
        m_indexValid = true;
    }
    const auto found = m_index.constFind({id.toCaseFolded(), senderName.toCaseFolded()});
    return found == m_index.constEnd() ? nullptr : &found.value();
}

DBDocument* XMLDBManager::findByIdAndSender(Document* document)
{
    const QVector<int>* positions = recordsWithKey(document->id(), document->senderName());
    if (!positions)
        return nullptr;
    return &m_db->getDBDocument()[std::size_t(positions->first())];
}

int XMLDBManager::findByUuid(const QString& uuid) const
{
    const std::string wanted = toStd(uuid);
    const auto& records = m_db->getDBDocument();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].getUUID() == wanted)
            return int(i);
    }
    return -1;
}

bool XMLDBManager::containsDocument(bool received, int status, const QString& id, const QString& senderName)
{
    if (!m_db)
        return false;
    loadSnapshot();
    const QVector<int>* positions = recordsWithKey(id, senderName);
    if (!positions)
        return false;
    for (int position : *positions) {
        const DBDocument& record = m_db->getDBDocument()[std::size_t(position)];
        if (record.getIsReceived() == received && record.getStatus() == status)
            return true;
    }
    return false;
}

bool XMLDBManager::addDocument(Document* document, QString& error)
{
    if (!m_db) {
        error = tr("The document database is not open.");
        return false;
    }
    loadSnapshot();
    if (findByIdAndSender(document))
        return updateDocument(document, error);
    if (!adoptFiles(document, error))
        return false;
    DBDocument record;
    fillRecord(record, document);
    auto& records = m_db->getDBDocument();
    records.push_back(record);
    if (m_indexValid)
        m_index[{document->id().toCaseFolded(), document->senderName().toCaseFolded()}].append(
            int(records.size()) - 1);
    return true;
}

bool XMLDBManager::updateDocument(Document* document, QString& error)
{
    if (!m_db) {
        error = tr("The document database is not open.");
        return false;
    }
    loadSnapshot();
    DBDocument* record = findByIdAndSender(document);
    if (!record)
        return true;
    if (!adoptFiles(document, error))
        return false;
    fillRecord(*record, document);
    return true;
}

bool XMLDBManager::namedByAnotherRecord(const std::string& path, int position) const
{
    const auto& records = m_db->getDBDocument();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (int(i) != position && (records[i].getPDFFile() == path || records[i].getUBLFile() == path))
            return true;
    }
    return false;
}

void XMLDBManager::removeDocument(Document* document)
{
    if (!m_db)
        return;
    loadSnapshot();
    const int position = findByUuid(document->uuid());
    if (position < 0)
        return;
    auto& records = m_db->getDBDocument();
    const DBDocument& record = records[std::size_t(position)];
    QString directory;
    try {
        directory = dataDirectory();
    } catch (const std::exception&) {
        // Without the directory no file can be proven to lie in it; the record still goes.
    }
    for (const std::string& name : {record.getPDFFile(), record.getUBLFile()}) {
        const QString path = fromStd(name);
        // Stores written before each document had files of its own may share one between
        // records; it stays while another record names it.
        if (!path.isEmpty() && !directory.isEmpty() && isStoreCopy(path, directory) &&
            !namedByAnotherRecord(name, position))
            m_removedCopies.append(path);
    }
    records.erase(records.begin() + position);
    m_indexValid = false;
}

// Copies the Document's files into the "files" folder under names no other file holds, so
// distinct documents never share a copy even when they carry one UUID. On any failure the
// copies made here are removed again and the Document keeps its paths.
bool XMLDBManager::adoptFiles(Document* document, QString& error)
{
    const auto refuseText = [&](const QString& element) {
        error = tr("Its %1 holds a character that the document database cannot store.").arg(element);
        return false;
    };
    // Checked before anything is copied, and the paths again once they are final.
    if (const QString element = uncarriedText(document, QString(), QString()); !element.isEmpty())
        return refuseText(element);
    // Compared only; the folders are made when a file is to be copied into them.
    const QString directory = dataDirectoryPath();
    struct Adoption
    {
        QString path;
        QString suffix;
    };
    Adoption adoptions[] = {{document->heldPDFFile(), QStringLiteral(".pdf")},
                            {document->heldUBLFile(), QStringLiteral(".xml")}};
    const auto needsCopy = [&](const Adoption& adoption) {
        return !adoption.path.isEmpty() && !isStoreCopy(adoption.path, directory);
    };
    QString files;
    if (std::any_of(std::begin(adoptions), std::end(adoptions), needsCopy)) {
        try {
            files = filesDirectory();
        } catch (const std::exception& failure) {
            error = QString::fromLocal8Bit(failure.what());
            return false;
        }
    }
    const QString stem = copyStem(document->uuid());
    const auto destination = [&](int n, const QString& suffix) {
        return n == 1 ? QStringLiteral("%1/%2%3").arg(files, stem, suffix)
                      : QStringLiteral("%1/%2-%3%4").arg(files, stem).arg(n).arg(suffix);
    };
    // The first number free for both files, so a document's two copies share their stem.
    int first = 1;
    const auto taken = [&](int n) {
        for (const Adoption& adoption : adoptions) {
            if (needsCopy(adoption) && QFileInfo::exists(destination(n, adoption.suffix)))
                return true;
        }
        return false;
    };
    while (taken(first))
        ++first;

    QStringList made;
    const auto removeMade = [&] {
        for (const QString& copy : std::as_const(made))
            QFile::remove(copy);
    };
    for (Adoption& adoption : adoptions) {
        // A copy of the store's own named relative to where the program ran is named in full,
        // so the record still finds it from anywhere.
        if (!needsCopy(adoption)) {
            if (!adoption.path.isEmpty() && QFileInfo(adoption.path).isRelative())
                adoption.path = QDir::cleanPath(QFileInfo(adoption.path).absoluteFilePath());
            continue;
        }
        CopyResult result = CopyResult::NameTaken;
        QString reason;
        // Another process may take a free name first; the next one is tried.
        for (int n = first; result == CopyResult::NameTaken; ++n) {
            result = copyFile(adoption.path, destination(n, adoption.suffix), reason);
            if (result == CopyResult::Copied) {
                made.append(destination(n, adoption.suffix));
                adoption.path = made.last();
            }
        }
        if (result == CopyResult::Failed) {
            removeMade();
            error = tr("%1 could not be copied into the document database: %2.")
                        .arg(native(adoption.path), reason);
            return false;
        }
    }
    if (const QString element = uncarriedText(document, adoptions[1].path, adoptions[0].path);
        !element.isEmpty()) {
        removeMade();
        return refuseText(element);
    }
    document->setPDFFile(adoptions[0].path);
    document->setUBLFile(adoptions[1].path);
    m_unsyncedCopies.append(made);
    return true;
}

} // namespace Halvek::Invoicer
