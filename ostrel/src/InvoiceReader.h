#pragma once

#include "Node.h"

#include <string>

namespace Halvek::Ostrel::detail {

// Turns a file into the document of a UBL invoice, or throws ReadError saying why not.
class InvoiceReader
{
public:
    static constexpr long long kMaxFileSize = 32ll * 1024 * 1024;
    static constexpr int kMaxDepth = 256;

    static xml::DOMDocument* read(const std::string& path);
};

} // namespace Halvek::Ostrel::detail
