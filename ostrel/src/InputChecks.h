#pragma once

#include <cstddef>
#include <vector>

namespace Halvek::Ostrel::detail {

// Checks on the bytes of a document before Xerces parses them; each throws ReadError saying why.

// The encoding the first bytes show and the one the XML declaration names must agree, and every
// byte must decode in it. Read are UTF-8 (also undeclared), US-ASCII, ISO-8859-1 and UTF-16;
// anything else is refused rather than handed to a converter that may replace what it cannot
// map, which would make two different invoice numbers one.
void checkEncoding(const std::vector<char>& bytes);

// Refuses an element with more than maxAttributes attributes (namespace declarations included)
// and more than maxElements elements in all. The parser's work grows with the square of the
// attributes of one element; this scan is linear and runs first.
void checkMarkup(const std::vector<char>& bytes, std::size_t maxAttributes, std::size_t maxElements);

} // namespace Halvek::Ostrel::detail
