#pragma once

#include <xercesc/dom/DOMDocument.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Verifier::detail {

struct DocumentRelease
{
    void operator()(XERCES_CPP_NAMESPACE::DOMDocument* document) const { document->release(); }
};
using DocumentPtr = std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument, DocumentRelease>;

// Parses a document from outside with the invoice readers' limits. Nothing beyond the bytes is
// ever loaded: no DTD, no external entity, no schema, no network.
class SafeReader
{
public:
    static constexpr long long maxFileSize = 32ll * 1024 * 1024;
    static constexpr int maxDepth = 256;
    static constexpr std::size_t maxAttributes = 256;
    static constexpr std::size_t maxElements = 2'000'000;

    // Null with the reason in error when the bytes are no document within the limits.
    static DocumentPtr parse(const std::vector<char>& bytes, std::string& error);
    static bool readFile(const std::string& path, std::vector<char>& bytes, std::string& error);
};

void ensureXerces();

} // namespace Halvek::Verifier::detail
