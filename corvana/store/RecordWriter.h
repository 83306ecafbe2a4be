#pragma once

#include <string>

class DBDocument;

namespace Halvek::Invoicer {

// Writes one record of the store file byte for byte as the binding's serializer writes it inside
// the file: two spaces, the record element, its thirteen children indented by four, and a line
// end. It handles the values a store holds day to day; for the rest (text the file format
// cannot carry or carries in ways of the serializer's own, dates and amounts outside the usual
// forms) it declines, and the caller asks the binding itself.
class RecordWriter
{
public:
    // Appends the record's bytes to out and returns true, or leaves out as it was and returns
    // false when the record holds a value this writer does not reproduce.
    static bool append(std::string& out, const DBDocument& record);
};

} // namespace Halvek::Invoicer
