/*
 * Reads an invoice file into memory and turns its bytes into a DOM document, refusing input
 * outside fixed limits. parse first makes sure Xerces is initialised, then applies the cheap
 * checks on the raw bytes (empty, size, DTD, attributes per tag) and last hands them to a Parser
 * kept per thread. The parser's handlers and element callback stop a parse by throwing Refused,
 * which parse turns into a null result with the reason in error. readFile is independent of Xerces
 * and only fills the buffer.
 */
#include "SafeReader.h"

#include "Dom.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string_view>

namespace Halvek::Verifier::detail {

namespace xml = XERCES_CPP_NAMESPACE;

namespace {

// Thrown out of Xerces callbacks to abandon a parse midway. SafeReader::parse catches it beside
// the Xerces exceptions; others, such as std::bad_alloc, pass on to the caller.
struct Refused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class ThrowingErrors : public xml::ErrorHandler
{
public:
    void warning(const xml::SAXParseException&) override {}
    // Xerces would carry on after a plain error if the handler returned, so it is treated like a
    // fatal one and the first problem ends the parse.
    void error(const xml::SAXParseException& e) override { fail(e); }
    void fatalError(const xml::SAXParseException& e) override { fail(e); }
    // Nothing to reset: the handler keeps no state between errors.
    void resetErrors() override {}

private:
    [[noreturn]] static void fail(const xml::SAXParseException& e)
    {
        throw Refused("not well-formed XML at line " + std::to_string(e.getLineNumber()) + ", column " +
                      std::to_string(e.getColumnNumber()) + ": " + utf8(e.getMessage()));
    }
};

class RefusingResolver : public xml::EntityResolver
{
public:
    xml::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override
    {
        // Returning null would merely tell Xerces that this resolver has no source; throwing ends
        // the parse and names the resource.
        throw Refused("refused to load the external resource '" + utf8(systemId) + "'");
    }
};

// Refuses a DTD, resolves nothing and counts elements, attributes and nesting while it reads,
// before a hostile document can cost memory.
class Parser : public xml::XercesDOMParser
{
public:
    // These settings outlast a parse, so setting them once is enough for a parser that is reused.
    Parser()
    {
        setDoNamespaces(true);
        // Together with the schema switches below this leaves well-formedness, including
        // namespaces, as what the parser checks.
        setValidationScheme(Val_Never);
        setDoSchema(false);
        setLoadSchema(false);
        setLoadExternalDTD(false);
        setSkipDTDValidation(true);
        setDisableDefaultEntityResolution(true);
        setCreateEntityReferenceNodes(false);
        // Xerces does not take ownership of the handlers; as members they live as long as the
        // parser does.
        setErrorHandler(&m_errors);
        setEntityResolver(&m_resolver);
        // This switch sits on the scanner, which the subclass reaches through getScanner.
        getScanner()->setDisallowDTD(true);
    }

    xml::DOMDocument* parseBytes(const std::vector<char>& bytes)
    {
        // The parser is reused, and a refused document leaves the counters at whatever they had
        // reached.
        m_depth = 0;
        m_elements = 0;
        // The false keeps the source from adopting the buffer: bytes stays the caller's and must
        // outlive the parse. The name "invoice" is just an identifier; no file is opened for it.
        xml::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                                      u"invoice", false);
        try {
            parse(source);
        } catch (...) {
            // Frees the half-built document, which the kept parser would otherwise hold on to
            // until later.
            resetDocumentPool();
            throw;
        }
        // Moves ownership to the caller, who must call release(); without this the parser would
        // keep the document and free it itself.
        return adoptDocument();
    }

    void startElement(const xml::XMLElementDecl& decl, const unsigned int urlId, const XMLCh* const prefix,
                      const xml::RefVectorOf<xml::XMLAttr>& attributes, const XMLSize_t attributeCount,
                      const bool isEmpty, const bool isRoot) override
    {
        if (!isEmpty && ++m_depth > SafeReader::maxDepth)
            throw Refused("elements are nested deeper than " + std::to_string(SafeReader::maxDepth) +
                          " levels");
        // Checked before the base class builds the node, so the element that crosses the limit
        // costs no DOM memory. Element number 2,000,000 still passes; the next one throws.
        if (++m_elements > SafeReader::maxElements)
            throw Refused("the document has more than " + std::to_string(SafeReader::maxElements) +
                          " elements");
        if (attributeCount > SafeReader::maxAttributes)
            throw Refused("an element has more than " + std::to_string(SafeReader::maxAttributes) +
                          " attributes");
        // The base class builds the tree; without this call the document would lack the element.
        xml::XercesDOMParser::startElement(decl, urlId, prefix, attributes, attributeCount, isEmpty, isRoot);
    }

    void endElement(const xml::XMLElementDecl& decl, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const prefix) override
    {
        --m_depth;
        xml::XercesDOMParser::endElement(decl, urlId, isRoot, prefix);
    }

private:
    ThrowingErrors m_errors;
    RefusingResolver m_resolver;
    int m_depth = 0;
    std::size_t m_elements = 0;
};

// The scanner's cost grows with the square of one element's attributes, so they are counted in
// the bytes first: a linear scan of the '=' signs inside each tag.
bool attributesWithinLimit(const std::vector<char>& bytes)
{
    std::size_t inTag = 0;
    bool inTagNow = false;
    char quote = 0;
    for (char c : bytes) {
        // Inside a quoted value '=' and '>' are plain characters: <a href="x?y=1" id="2"> counts
        // two attributes, not three. Only the same kind of quote ends the value.
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (inTagNow) {
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '=' && ++inTag > SafeReader::maxAttributes)
                return false;
            else if (c == '>')
                inTagNow = false;
        } else if (c == '<') {
            inTagNow = true;
            // The count starts again here, so the limit applies per tag and not to the document.
            inTag = 0;
        }
    }
    return true;
}

// A DTD is refused before parsing, with a clear reason: its entities are how expansion and
// external entity attacks work, and no invoice needs one. The parser refuses it as well.
bool hasDoctype(const std::vector<char>& bytes)
{
    // A view, not a copy, of at most the first 64 KiB; a DTD further on is left to the parser's
    // own refusal.
    const std::string_view text(bytes.data(), std::min<std::size_t>(bytes.size(), 64 * 1024));
    std::size_t at = 0;
    for (;;) {
        at = text.find('<', at);
        if (at == std::string_view::npos)
            return false;
        const std::string_view rest = text.substr(at);
        if (rest.substr(0, 9) == "<!DOCTYPE")
            return true;
        // Steps over processing instructions and comments, so a "<!DOCTYPE" quoted in a comment
        // does not count. After <?xml version="1.0"?> the end is found at 19 and the search
        // resumes at 21.
        std::size_t end = std::string_view::npos;
        if (rest.substr(0, 2) == "<?")
            end = rest.find("?>");
        else if (rest.substr(0, 4) == "<!--")
            end = rest.find("-->");
        if (end == std::string_view::npos)
            return false; // the root element starts: no DTD can follow
        // For "-->" this lands on the final '>', which the next search for '<' passes over.
        at += end + 2;
    }
}

} // namespace

void ensureXerces()
{
    // Threads that arrive during the first call wait for it to finish. If Initialize throws, the
    // flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] { xml::XMLPlatformUtils::Initialize(); });
}

bool SafeReader::readFile(const std::string& path, std::vector<char>& bytes, std::string& error)
{
    // Opened at the end so that tellg gives the size, and the limit is checked before memory is
    // allocated.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "cannot open the file: " + std::string(std::strerror(errno));
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0) {
        error = "cannot read the file";
        return false;
    }
    if (size > maxFileSize) {
        error = "the file is larger than " + std::to_string(maxFileSize / (1024 * 1024)) + " MiB";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    // An empty file succeeds with empty bytes; parse is what refuses it. After a failed read,
    // bytes may hold partial data and must not be used.
    if (size > 0 && !file.read(bytes.data(), size)) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

DocumentPtr SafeReader::parse(const std::vector<char>& bytes, std::string& error)
{
    // Must come before the Parser below is built, since Xerces objects need the initialised
    // platform.
    ensureXerces();
    if (bytes.empty()) {
        error = "the file is empty";
        return nullptr;
    }
    // Repeated from readFile because bytes can come from elsewhere.
    if (bytes.size() > static_cast<std::size_t>(maxFileSize)) {
        error = "the document is larger than " + std::to_string(maxFileSize / (1024 * 1024)) + " MiB";
        return nullptr;
    }
    if (hasDoctype(bytes)) {
        error =
            "the document has a document type declaration (DTD); invoices with one are refused because its "
            "entities can expand without bound or load outside files";
        return nullptr;
    }
    if (!attributesWithinLimit(bytes)) {
        error = "an element has more than " + std::to_string(maxAttributes) + " attributes";
        return nullptr;
    }
    try {
        // One parser per thread, kept: building one costs as much as reading a small invoice.
        thread_local Parser parser;
        return DocumentPtr(parser.parseBytes(bytes));
    } catch (const Refused& e) {
        error = e.what();
    } catch (const xml::XMLException& e) {
        error = utf8(e.getMessage());
    } catch (const xml::DOMException& e) {
        error = utf8(e.getMessage());
    }
    // Reached only through one of the handlers above, so error is set.
    return nullptr;
}

} // namespace Halvek::Verifier::detail
