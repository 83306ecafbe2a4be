#include "store/StoreFile.h"

#include "store/BindingReader.h"
#include "store/RecordWriter.h"
#include "store/StoreReader.h"

#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QRandomGenerator>

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <DBSchema.hxx>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <sstream>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xsd/cxx/xml/elements.hxx>

namespace Halvek::Invoicer {

namespace {

constexpr std::size_t outputBufferSize = 1 << 20;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// serializeDB with the arguments the store passes. The XML library and the binding's transcoder
// throw exceptions of their own for text the format cannot carry (control characters, bytes that
// are not UTF-8); they become the reason instead of ending the program.
bool serialize(std::ostream& out, const DB& db, const std::string& schema, QString& error)
{
    QString reason;
    try {
        // Inside the outer try, so that an exception of the XML library is released while the
        // library still runs.
        const xsd::cxx::xml::auto_initializer xerces(true, true);
        try {
            xml_schema::namespace_infomap map;
            map[""].name = "";
            map[""].schema = schema;
            serializeDB(out, db, map, "UTF-8", xml_schema::flags::dont_initialize);
            return true;
        } catch (const xercesc::DOMException& e) {
            reason = QString::fromUtf16(e.getMessage());
        } catch (const std::exception& e) {
            reason = QString::fromLocal8Bit(e.what());
        } catch (const xsd::cxx::xml::invalid_utf8_string&) {
            reason = QStringLiteral("a text is not UTF-8");
        }
    } catch (const xercesc::XMLException& e) {
        reason = QString::fromUtf16(e.getMessage());
    }
    error = QStringLiteral("The records could not be serialized: %1").arg(reason);
    return false;
}

// A record that every writer writes the same way, to find the records' place in the frame.
DBDocument placeholderRecord()
{
    DBDocument record;
    const xml_schema::string empty;
    record.setUUID(empty);
    record.setID(empty);
    record.setUBLFile(empty);
    record.setPDFFile(empty);
    record.setIdentifier(empty);
    record.setSenderName(empty);
    record.setReceiverName(empty);
    record.setSendError(empty);
    record.setInDate(xml_schema::date(2000, 1, 1));
    record.setDate(xml_schema::date(2000, 1, 1));
    record.setStatus(0);
    record.setIsReceived(false);
    record.setAmount(0);
    return record;
}

// A digest of every value that the serializer writes, under a key of this process: records with
// the same digest are written the same. The values go through the hash in one piece (scratch),
// each text behind its length, since a call per value costs more than the hashing itself.
quint64 recordDigest(const DBDocument& record, quint64 seed, std::string& scratch)
{
    struct
    {
        std::int64_t status;
        double amount;
        std::int32_t years[2];
        std::uint16_t days[4];
        std::int16_t zones[4];
        std::uint8_t flags[3];
    } values;
    // Padding is hashed too, so it must be the same for equal records.
    std::memset(&values, 0, sizeof values);
    values.status = record.getStatus();
    values.amount = record.getAmount();
    const xml_schema::date* dates[] = {&record.getInDate(), &record.getDate()};
    for (int i = 0; i < 2; ++i) {
        values.years[i] = dates[i]->year();
        values.days[2 * i] = dates[i]->month();
        values.days[2 * i + 1] = dates[i]->day();
        values.flags[i] = dates[i]->zone_present();
        if (dates[i]->zone_present()) {
            values.zones[2 * i] = dates[i]->zone_hours();
            values.zones[2 * i + 1] = dates[i]->zone_minutes();
        }
    }
    values.flags[2] = record.getIsReceived();
    scratch.assign(reinterpret_cast<const char*>(&values), sizeof values);
    for (const std::string* text : {&record.getUUID(), &record.getID(), &record.getUBLFile(),
                                    &record.getPDFFile(), &record.getIdentifier(), &record.getSenderName(),
                                    &record.getReceiverName(), &record.getSendError()}) {
        const std::uint64_t length = text->size();
        scratch.append(reinterpret_cast<const char*>(&length), sizeof length);
        scratch.append(*text);
    }
    return quint64(qHashBits(scratch.data(), scratch.size(), size_t(seed)));
}

// Buffered output to a device, which also copies byte ranges of an open file and serves as the
// stream the binding writes to.
class Output : public std::streambuf
{
public:
    explicit Output(QIODevice& device) : m_device(device), m_buffer(outputBufferSize)
    {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }

    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    bool append(const char* data, std::size_t size)
    {
        return copyPending() && sputn(data, std::streamsize(size)) == std::streamsize(size);
    }

    bool append(const std::string& bytes) { return append(bytes.data(), bytes.size()); }

    // Records that follow one another in the file are copied with one read.
    bool copy(int from, std::uint64_t offset, std::uint64_t length)
    {
        if (m_pendingLength > 0 && from == m_pendingFrom && offset == m_pendingOffset + m_pendingLength) {
            m_pendingLength += length;
            return true;
        }
        if (!copyPending())
            return false;
        m_pendingFrom = from;
        m_pendingOffset = offset;
        m_pendingLength = length;
        return true;
    }

    bool flush() { return copyPending() && writeBuffer(); }

protected:
    int_type overflow(int_type ch) override
    {
        if (!flush())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override { return flush() ? 0 : -1; }

private:
    bool copyPending()
    {
        while (m_pendingLength > 0) {
            if (pptr() == epptr() && !writeBuffer())
                return false;
            const std::size_t room =
                std::min<std::uint64_t>(std::uint64_t(epptr() - pptr()), m_pendingLength);
            const ssize_t got = ::pread(m_pendingFrom, pptr(), room, off_t(m_pendingOffset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                m_error = QStringLiteral("The store file read before could not be copied from: %1.")
                              .arg(got < 0 ? systemError() : QStringLiteral("it ended early"));
                m_pendingLength = 0;
                return false;
            }
            pbump(int(got));
            m_pendingOffset += std::uint64_t(got);
            m_pendingLength -= std::uint64_t(got);
        }
        return !failed();
    }

    bool writeBuffer()
    {
        const qint64 size = pptr() - pbase();
        if (size > 0 && !failed() && m_device.write(pbase(), size) != size)
            m_error = m_device.errorString();
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return !failed();
    }

    QIODevice& m_device;
    std::vector<char> m_buffer;
    int m_pendingFrom = -1;
    std::uint64_t m_pendingOffset = 0;
    std::uint64_t m_pendingLength = 0;
    QString m_error;
};

// The size and the time of the last change of an open file.
bool identify(int fd, std::int64_t& size, std::int64_t& modified)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return false;
    size = info.st_size;
    modified = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

// Reads an open file for the binding.
class FileInput : public std::streambuf
{
public:
    explicit FileInput(int fd) : m_fd(fd), m_buffer(outputBufferSize) {}

protected:
    int_type underflow() override
    {
        ssize_t got;
        do
            got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            return traits_type::eof();
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
        return traits_type::to_int_type(m_buffer[0]);
    }

private:
    int m_fd;
    std::vector<char> m_buffer;
};

std::unique_ptr<DB> standardRead(int fd, QString& error)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        error = systemError();
        return nullptr;
    }
    FileInput input(fd);
    std::istream in(&input);
    // The parser throws its own exceptions, outside the standard family, for some damaged
    // prologues (an XML version it does not know): the file is then as damaged as any other.
    try {
        return readDB(in);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    } catch (const xercesc::DOMException& e) {
        error = QString::fromUtf16(e.getMessage());
    } catch (const xercesc::XMLException& e) {
        error = QString::fromUtf16(e.getMessage());
    }
    return nullptr;
}

} // namespace

StoreFile::StoreFile() : m_seed(QRandomGenerator::system()->generate64()) {}

StoreFile::~StoreFile()
{
    forget();
}

void StoreFile::forget()
{
    if (m_source >= 0)
        ::close(m_source);
    m_source = -1;
    m_entries.clear();
    m_memory.clear();
}

bool StoreFile::sourceUnchanged() const
{
    std::int64_t size = -1;
    std::int64_t modified = 0;
    return m_source >= 0 && identify(m_source, size, modified) && size == m_sourceSize &&
           modified == m_sourceModified;
}

std::unique_ptr<DB> StoreFile::read(const QString& path, QString& error)
{
    forget();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = systemError();
        return nullptr;
    }
    std::unique_ptr<DB> db;
    std::vector<StoreReader::Span> found;
    switch (StoreReader::read(fd, db, found, error)) {
    case StoreReader::Outcome::Read: {
        if (!identify(fd, m_sourceSize, m_sourceModified)) {
            ::close(fd);
            return db;
        }
        m_source = fd;
        m_entries.reserve(found.size());
        const auto& records = db->getDBDocument();
        std::string scratch;
        for (const StoreReader::Span& span : found)
            m_entries.push_back(
                {recordDigest(records[span.record], m_seed, scratch), span.offset, span.length, false});
        return db;
    }
    case StoreReader::Outcome::Failed:
        ::close(fd);
        return nullptr;
    case StoreReader::Outcome::Declined:
        break;
    }
    // What the reader here declines, the binding reads or refuses.
    db = standardRead(fd, error);
    ::close(fd);
    return db;
}

bool StoreFile::frame(const std::string& schema, QString& error)
{
    if (!m_header.empty() && m_schema == schema)
        return true;
    std::ostringstream empty;
    std::ostringstream single;
    DB one;
    one.getDBDocument().push_back(placeholderRecord());
    if (!serialize(empty, DB(), schema, error) || !serialize(single, one, schema, error))
        return false;
    std::string record;
    RecordWriter::append(record, one.getDBDocument().front());
    const std::string text = single.str();
    const std::size_t at = text.find(record);
    if (at == std::string::npos) {
        error = QStringLiteral("The binding writes records in a form this writer does not know.");
        return false;
    }
    m_schema = schema;
    m_header = text.substr(0, at);
    m_footer = text.substr(at + record.size());
    m_empty = empty.str();
    return true;
}

bool StoreFile::write(QIODevice& device, const DB& db, const QString& schemaPath, QString& error)
{
    const std::string schema = schemaPath.toStdString();
    Output out(device);
    const auto& records = db.getDBDocument();
    std::vector<Entry> written;
    if (!frame(schema, error)) {
        // The binding writes what the writer here cannot frame.
        std::ostream stream(&out);
        if (!serialize(stream, db, schema, error))
            return false;
    } else if (records.empty()) {
        out.append(m_empty);
    } else {
        const bool sourceUsable = sourceUnchanged();
        // Records keep their order, so the next one is mostly found right after the last one
        // found; the index is only made when a removal or a change breaks that.
        std::size_t next = 0;
        QHash<quint64, std::size_t> index;
        const auto find = [&](quint64 digest) -> const Entry* {
            const Entry* entry = nullptr;
            for (std::size_t ahead = next; !entry && ahead < m_entries.size() && ahead < next + 2; ++ahead) {
                if (m_entries[ahead].digest == digest) {
                    next = ahead + 1;
                    entry = &m_entries[ahead];
                }
            }
            if (!entry && next < m_entries.size()) {
                if (index.isEmpty()) {
                    index.reserve(qsizetype(m_entries.size()));
                    for (std::size_t i = 0; i < m_entries.size(); ++i)
                        index.insert(m_entries[i].digest, i);
                }
                const auto found = index.constFind(digest);
                if (found != index.constEnd()) {
                    next = *found + 1;
                    entry = &m_entries[*found];
                }
            }
            return entry && (entry->inMemory || sourceUsable) ? entry : nullptr;
        };
        written.reserve(records.size());
        out.append(m_header);
        std::string bytes;
        std::string scratch;
        for (const DBDocument& record : records) {
            const quint64 digest = recordDigest(record, m_seed, scratch);
            if (const Entry* entry = find(digest)) {
                const bool copied = entry->inMemory
                                        ? out.append(m_memory.data() + entry->offset, entry->length)
                                        : out.copy(m_source, entry->offset, entry->length);
                if (!copied)
                    break;
                written.push_back(*entry);
                continue;
            }
            bytes.clear();
            if (!RecordWriter::append(bytes, record)) {
                // The binding writes the record alone between the same frame.
                DB alone;
                alone.getDBDocument().push_back(record);
                std::ostringstream single;
                if (!serialize(single, alone, schema, error))
                    return false;
                const std::string text = single.str();
                if (text.size() < m_header.size() + m_footer.size() ||
                    text.compare(0, m_header.size(), m_header) != 0 ||
                    text.compare(text.size() - m_footer.size(), m_footer.size(), m_footer) != 0) {
                    error = QStringLiteral("The binding framed a record in an unexpected way.");
                    return false;
                }
                bytes = text.substr(m_header.size(), text.size() - m_header.size() - m_footer.size());
            }
            if (!out.append(bytes))
                break;
            written.push_back({digest, m_memory.size(), bytes.size(), true});
            m_memory += bytes;
        }
        out.append(m_footer);
    }
    if (!out.flush()) {
        error = out.error();
        return false;
    }
    m_entries = std::move(written);
    compactMemory();
    return true;
}

void StoreFile::compactMemory()
{
    std::uint64_t kept = 0;
    for (const Entry& entry : m_entries)
        kept += entry.inMemory ? entry.length : 0;
    if (m_memory.size() <= 2 * kept)
        return;
    // Records with equal values share their bytes, so each old place is copied once.
    std::string memory;
    memory.reserve(kept);
    QHash<std::uint64_t, std::uint64_t> moved;
    for (Entry& entry : m_entries) {
        if (!entry.inMemory)
            continue;
        const auto found = moved.constFind(entry.offset);
        if (found != moved.constEnd()) {
            entry.offset = *found;
            continue;
        }
        moved.insert(entry.offset, memory.size());
        memory.append(m_memory, entry.offset, entry.length);
        entry.offset = moved.value(entry.offset);
    }
    m_memory.swap(memory);
}

} // namespace Halvek::Invoicer
