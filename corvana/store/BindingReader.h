#pragma once

#include <iosfwd>
#include <memory>

class DB;

namespace Halvek::Invoicer {

// Reads a store file through the database binding, as parseDB from a stream does, without
// validation. A "Date" or "InDate" whose text is too short or ill-formed to be a date is read
// as the null date: the binding would leave such a date's fields unset and hand out whatever
// the memory held. Throws what parseDB throws.
std::unique_ptr<DB> readDB(std::istream& in);

} // namespace Halvek::Invoicer
