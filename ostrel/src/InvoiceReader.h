#pragma once

#include "Node.h"

#include <cstddef>
#include <string>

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
};

} // namespace Halvek::Ostrel::detail
