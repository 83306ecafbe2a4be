#include "store/XMLDBManager.h"

#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"
#include "store/DeviceStreamBuf.h"
#include "store/FileCopy.h"
#include "store/RecordMapping.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <DBSchema.hxx>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace Halvek::Invoicer {

namespace {

// Longest store or copy name we hand to the file system, in UTF-8 bytes; leaves room under the
// usual 255-byte limit for the suffix of a store file kept aside.
constexpr int maxFileNameBytes = 200;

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
    if (plain.match(uuid).hasMatch() && uuid.toUtf8().size() <= maxFileNameBytes)
        return uuid;
    return digest(uuid);
}

bool inDirectory(const QString& path, const QString& directory)
{
    const QString parent = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absolutePath());
    // Linux file systems tell names apart by letter case, so must this test: a folder that
    // differs only in case is another folder.
    return parent == QDir::cleanPath(directory);
}

} // namespace

XMLDBManager::XMLDBManager(QObject* parent) : DBManager(parent) {}

XMLDBManager::~XMLDBManager() = default;

QString XMLDBManager::dataDirectory()
{
    const QString directory = Utils::dataLocation() + QStringLiteral("/db");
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

QString XMLDBManager::storeFileName(const QString& name)
{
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:\\x{0}]"));
    const bool usable = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
                        !name.contains(unsafe) && name.toUtf8().size() <= maxFileNameBytes;
    if (usable)
        return name;
    QString safe = name;
    safe.replace(unsafe, QStringLiteral("_"));
    while (safe.toUtf8().size() > maxFileNameBytes - 17)
        safe.chop(1);
    // The digest keeps "A/B" and "A:B" apart and turns "." and ".." into ordinary names.
    return safe + QLatin1Char('-') + digest(name);
}

void XMLDBManager::open(QString name)
{
    m_name = name;
    m_db.reset();
    m_index.clear();
    m_indexValid = false;
    m_writeBlocked = false;
    m_unsyncedCopies.clear();
    const QString path = databasePath();
    if (QFileInfo::exists(path)) {
        std::ifstream in(QFile::encodeName(path).constData(), std::ios::in | std::ios::binary);
        if (in) {
            try {
                m_db = parseDB(in, xml_schema::flags::dont_validate, xml_schema::properties());
            } catch (const std::exception&) {
                m_db.reset();
            }
        }
        if (!m_db) {
            in.close();
            keepAside(path);
        }
    }
    if (!m_db)
        m_db = std::make_unique<DB>();
}

void XMLDBManager::keepAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.unreadable-%2").arg(path, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.unreadable-%2-%3").arg(path, stamp).arg(n);
    if (QFile::rename(path, aside) || QFile::copy(path, aside)) {
        ResultLog::instance().addWarning(
            tr("The document database %1 could not be read. It was kept as %2 and an empty one was started.")
                .arg(path.toHtmlEscaped(), aside.toHtmlEscaped()));
        return;
    }
    m_writeBlocked = true;
    ResultLog::instance().addError(
        tr("The document database %1 could not be read and could not be kept aside. Nothing will be "
           "written to it.")
            .arg(path.toHtmlEscaped()));
}

void XMLDBManager::close()
{
    if (!m_db)
        return;
    writeFile();
    m_db.reset();
    m_index.clear();
    m_indexValid = false;
}

void XMLDBManager::beginTransaction() {}

bool XMLDBManager::commit()
{
    return m_db && writeFile();
}

bool XMLDBManager::writeFile()
{
    if (m_writeBlocked)
        return false;
    QString path;
    QString schema;
    try {
        path = databasePath();
        schema = schemaPath();
    } catch (const std::exception&) {
        return false;
    }
    // The copies the new records name reach the disk before the store file that names them.
    if (!syncCopies())
        return false;
    // A new file renamed over the old one: a crash or a full disk mid-write leaves the last
    // committed store in place instead of a truncated one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    DeviceStreamBuf buffer(&file);
    std::ostream out(&buffer);
    xml_schema::namespace_infomap map;
    map[""].name = "";
    map[""].schema = toStd(schema);
    try {
        serializeDB(out, *m_db, map, "UTF-8", 0);
    } catch (const std::exception&) {
        file.cancelWriting();
        return false;
    }
    out.flush();
    if (!out || buffer.failed()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool XMLDBManager::syncCopies()
{
    if (m_unsyncedCopies.isEmpty())
        return true;
    // All copies are sent to the disk at once before the first flush waits: flushed one after
    // the other, each would wait for its own write and journal commit.
    for (const QString& path : std::as_const(m_unsyncedCopies))
        startWriting(path);
    QSet<QString> directories;
    for (const QString& path : std::as_const(m_unsyncedCopies)) {
        if (!syncFile(path))
            return false;
        directories.insert(QFileInfo(path).absolutePath());
    }
    // The names the copies were given live in their directory.
    for (const QString& directory : std::as_const(directories)) {
        if (!syncDirectory(directory))
            return false;
    }
    m_unsyncedCopies.clear();
    return true;
}

QList<Document*> XMLDBManager::documents(bool received, int status)
{
    QList<Document*> list;
    if (!m_db)
        return list;
    for (const DBDocument& record : m_db->getDBDocument()) {
        if (record.getIsReceived() == received && record.getStatus() == status)
            list.append(documentFromRecord(record, this));
    }
    return list;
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

void XMLDBManager::addDocument(Document* document)
{
    if (!m_db)
        return;
    if (findByIdAndSender(document)) {
        updateDocument(document);
        return;
    }
    adoptFiles(document);
    DBDocument record;
    fillRecord(record, document);
    auto& records = m_db->getDBDocument();
    records.push_back(record);
    if (m_indexValid)
        m_index[{document->id().toCaseFolded(), document->senderName().toCaseFolded()}].append(
            int(records.size()) - 1);
}

void XMLDBManager::updateDocument(Document* document)
{
    if (!m_db)
        return;
    DBDocument* record = findByIdAndSender(document);
    if (!record)
        return;
    adoptFiles(document);
    fillRecord(*record, document);
}

void XMLDBManager::removeDocument(Document* document)
{
    if (!m_db)
        return;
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
        if (!path.isEmpty() && !directory.isEmpty() && inDirectory(path, directory))
            QFile::remove(path);
    }
    records.erase(records.begin() + position);
    m_indexValid = false;
}

void XMLDBManager::adoptFiles(Document* document)
{
    QString directory;
    try {
        directory = dataDirectory();
    } catch (const std::exception&) {
        return;
    }
    const QString stem = copyStem(document->uuid());
    const auto adopt = [&](const QString& path, const QString& suffix) -> QString {
        if (path.isEmpty() || inDirectory(path, directory))
            return path;
        const QString destination = QStringLiteral("%1/%2%3").arg(directory, stem, suffix);
        if (copyFile(path, destination)) {
            m_unsyncedCopies.append(destination);
            return destination;
        }
        if (QFileInfo::exists(destination))
            return destination;
        return path;
    };
    document->setPDFFile(adopt(document->heldPDFFile(), QStringLiteral(".pdf")));
    document->setUBLFile(adopt(document->heldUBLFile(), QStringLiteral(".xml")));
}

} // namespace Halvek::Invoicer
