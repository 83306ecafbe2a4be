#pragma once

#include "Node.h"

#include <string>

namespace Halvek::Ostrel::detail {

// Serialises a document as UTF-8 and replaces the file atomically; throws WriteError.
class InvoiceWriter
{
public:
    static void write(const xml::DOMDocument* document, const std::string& path);
    // The document as UTF-8 XML with its declaration; `path` only names it in an error.
    static std::string serialize(const xml::DOMDocument* document, const std::string& path);
};

} // namespace Halvek::Ostrel::detail
