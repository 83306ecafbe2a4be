#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DB;
class DBDocument;
class QIODevice;

namespace Halvek::Invoicer {

// The store file read and written without the binding's DOM, in the format the binding defines:
// reading gives the records readDB gives, writing gives the bytes serializeDB writes for the same
// records. The binding stays the reference: it writes the file's frame (declaration and root
// element) and every record the writer here declines, and reads every file the reader here
// declines.
//
// Between writes it keeps, for each record, where its bytes lie, keyed by a digest of the
// record's values: in the file it read (which it holds open, so they stay there when a commit
// replaces that file) or, for records it serialized since, in memory. A record whose values are
// unchanged is copied from there: a commit serializes only what was added or changed. Only the
// bytes that the last file written names are kept: once the memory holds more than twice those,
// the rest is let go.
class StoreFile
{
public:
    StoreFile();
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // The records of the file at path, or none when it cannot be opened or read (error says why).
    std::unique_ptr<DB> read(const QString& path, QString& error);

    // Writes the records to a device just opened for writing, naming schemaPath as the schema.
    // When the device fails, error is the device's own reason.
    bool write(QIODevice& device, const DB& db, const QString& schemaPath, QString& error);

    // Lets go of the file read and of the bytes kept.
    void forget();

private:
    // Where the bytes of a record with this digest lie: in the file read, or in m_memory.
    struct Entry
    {
        quint64 digest;
        std::uint64_t offset;
        std::uint64_t length;
        bool inMemory;
    };

    bool frame(const std::string& schema, QString& error);
    bool sourceUnchanged() const;
    void compactMemory();

    quint64 m_seed;
    // The file read, open for reading; -1 when there is none.
    int m_source = -1;
    // Its size and time of change when it was read, to see that nobody changed it in place.
    std::int64_t m_sourceSize = -1;
    std::int64_t m_sourceModified = 0;
    // In the order of the last read or write, so that a write mostly finds the next record's
    // bytes right after the last one found.
    std::vector<Entry> m_entries;
    std::string m_memory;
    // What the binding writes around the records for the schema path m_schema.
    std::string m_schema;
    std::string m_header;
    std::string m_footer;
    std::string m_empty;
};

} // namespace Halvek::Invoicer
