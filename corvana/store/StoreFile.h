#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DB;
class DBDocument;
class QFileDevice;

namespace Halvek::Invoicer {

// The store file read and written without the binding's DOM, in the format the binding defines:
// reading gives the records parseDB gives, writing gives the bytes serializeDB writes for the
// same records. The binding stays the reference: it writes the file's frame (declaration and
// root element), every record the writer here declines, and reads every file the reader here
// declines.
//
// Between a read or a write and the next write it keeps, for each record, where its bytes lie in
// that file (which it holds open), keyed by a digest of the record's values. A record whose
// values are unchanged is copied from there: a commit serializes only what was added or changed.
class StoreFile
{
public:
    StoreFile();
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // The records of the file at path, or none when it cannot be opened or read (error says why).
    std::unique_ptr<DB> read(const QString& path, QString* error);

    // Writes the records to a file just opened for writing, naming schemaPath as the schema.
    bool write(QFileDevice& file, const DB& db, const QString& schemaPath, QString* error);

private:
    // Where the bytes of a record with this digest lie in the source file.
    struct Entry
    {
        quint64 digest;
        std::uint64_t offset;
        std::uint64_t length;
    };

    // The identity of the file whose bytes are reused, to see that it was not changed in place.
    struct Identity
    {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = -1;
        std::int64_t modified = 0;
    };

    bool frame(const std::string& schema, QString* error);
    bool sourceUsable(int target) const;
    void takeSource(int fd, std::vector<Entry> entries);
    void forget();

    quint64 m_seed;
    // The file the spans point into, open for reading; -1 when there is none.
    int m_source = -1;
    Identity m_identity;
    // In file order, so that a write mostly finds the next record's bytes right after the last.
    std::vector<Entry> m_entries;
    // What the binding writes around the records for the schema path m_schema.
    std::string m_schema;
    std::string m_header;
    std::string m_footer;
    std::string m_empty;
};

} // namespace Halvek::Invoicer
