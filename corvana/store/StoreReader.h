#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DB;
class DBDocument;

namespace Halvek::Invoicer {

// Reads a store file in one pass over its bytes, without a DOM, and builds the binding's records
// from their texts with the binding's own value conversions, so they come out as readDB (parseDB
// with ill-formed dates read as null) makes them. It reads the text the serializer writes and the usual
// variations of it (other white space between elements, character references, markup characters the
// serializer escapes written as they are). Anything else (comments, CDATA sections, a document type,
// attributes, elements out of order, carriage returns, text that is not well-formed) it declines without
// judging, and the caller gives the file to readDB, which reads it or says why not.
class StoreReader
{
public:
    enum class Outcome
    {
        Read,
        Declined,
        Failed
    };

    // Where a record stands in the file, for those whose bytes are exactly what the serializer
    // writes for the record read (RecordWriter's bytes): they can be copied into the next file.
    struct Span
    {
        std::size_t record;
        std::uint64_t offset;
        std::uint64_t length;
    };

    // Reads the open file from its current position. Read: db holds the records and spans the
    // records whose bytes can be copied. Failed: the file could not be read (error says why).
    static Outcome read(int fd, std::unique_ptr<DB>& db, std::vector<Span>& spans, QString& error);
    // Reads as read does, handing each record to each and keeping none: for a look at a large
    // store in little memory. Read: the whole file was read, and every record handed on.
    static Outcome scan(int fd, const std::function<void(const DBDocument&)>& each, QString& error);
};

} // namespace Halvek::Invoicer
