#pragma once

#include "Node.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Halvek::Ostrel::detail {

// Turns a file into the document of a UBL invoice, or throws ReadError saying why not.
class InvoiceReader
{
public:
    static constexpr long long kMaxFileSize = 32ll * 1024 * 1024;
    static constexpr int kMaxDepth = 256;
    // Far above any real invoice (a few namespace declarations on the root, two or three
    // attributes elsewhere; a thousand lines are some 50,000 elements), far below what costs.
    static constexpr std::size_t kMaxAttributes = 256;
    static constexpr std::size_t kMaxElements = 2'000'000;

    static xml::DOMDocument* read(const std::string& path);
    // The document in the file under the limits above, whatever its root.
    static xml::DOMDocument* parse(const std::string& path);
    // The same for bytes already in memory; name stands for them in refusals.
    static xml::DOMDocument* parse(const std::vector<char>& bytes, const std::string& name);
    // Throws ReadError unless document is a UBL invoice or credit note whose values convert.
    static void check(const xml::DOMDocument* document, const std::string& path);
};

// "{namespace}local", as refusals name a root element.
std::string expandedName(const xml::DOMElement* element);

} // namespace Halvek::Ostrel::detail
