#include "InvoiceReader.h"

#include "InputChecks.h"
#include "XmlText.h"

#include <ostrel/Errors.h>
#include <ostrel/ParsedXml.h>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Halvek::Ostrel::detail {

namespace {

class ThrowingErrorHandler : public xml::ErrorHandler
{
public:
    void warning(const xml::SAXParseException&) override {}
    void error(const xml::SAXParseException& e) override { fail(e); }
    void fatalError(const xml::SAXParseException& e) override { fail(e); }
    void resetErrors() override {}

private:
    [[noreturn]] static void fail(const xml::SAXParseException& e)
    {
        throw ReadError("not well-formed XML at line " + std::to_string(e.getLineNumber()) + ", column " +
                        std::to_string(e.getColumnNumber()));
    }
};

// Nothing outside the file itself is ever loaded.
class RefusingResolver : public xml::EntityResolver
{
public:
    xml::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override
    {
        throw ReadError("refused to load the external resource '" + toUtf8(systemId ? systemId : u"") + "'");
    }
};

// A DOM parser that takes no DTD, resolves nothing outside the document and stops at the depth
// limit while it reads, before a hostile nesting can cost memory.
class SafeParser : public xml::XercesDOMParser
{
public:
    SafeParser()
    {
        setDoNamespaces(true);
        setValidationScheme(Val_Never);
        setDoSchema(false);
        setLoadSchema(false);
        setLoadExternalDTD(false);
        setSkipDTDValidation(true);
        setDisableDefaultEntityResolution(true);
        setCreateEntityReferenceNodes(false);
        setErrorHandler(&m_errors);
        setEntityResolver(&m_resolver);
        getScanner()->setDisallowDTD(true);
    }

    xml::DOMDocument* parseBuffer(const std::vector<char>& bytes, const std::string& path)
    {
        m_depth = 0;
        const std::u16string systemId = toXml(path);
        xml::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                                      systemId.c_str(), false);
        try {
            parse(source);
        } catch (...) {
            resetDocumentPool();
            throw;
        }
        return adoptDocument();
    }

    void startElement(const xml::XMLElementDecl& decl, const unsigned int urlId, const XMLCh* const prefix,
                      const xml::RefVectorOf<xml::XMLAttr>& attributes, const XMLSize_t attributeCount,
                      const bool isEmpty, const bool isRoot) override
    {
        if (!isEmpty && ++m_depth > InvoiceReader::kMaxDepth)
            throw ReadError("elements are nested deeper than " + std::to_string(InvoiceReader::kMaxDepth) +
                            " levels");
        xml::XercesDOMParser::startElement(decl, urlId, prefix, attributes, attributeCount, isEmpty, isRoot);
    }

    void endElement(const xml::XMLElementDecl& decl, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const prefix) override
    {
        --m_depth;
        xml::XercesDOMParser::endElement(decl, urlId, isRoot, prefix);
    }

private:
    ThrowingErrorHandler m_errors;
    RefusingResolver m_resolver;
    int m_depth = 0;
};

std::vector<char> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        throw ReadError("cannot open the file: " + std::string(std::strerror(errno)));
    const std::streamoff size = file.tellg();
    if (size < 0)
        throw ReadError("cannot read the file");
    if (size == 0)
        throw ReadError("the file is empty");
    if (size > InvoiceReader::kMaxFileSize)
        throw ReadError("the file is larger than " +
                        std::to_string(InvoiceReader::kMaxFileSize / (1024 * 1024)) + " MiB");
    std::vector<char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(bytes.data(), size))
        throw ReadError("cannot read the file");
    return bytes;
}

// The start of the document as ASCII, also for UTF-16 (every other byte), enough to see the
// prolog.
std::string prologText(const std::vector<char>& bytes)
{
    const std::size_t limit = std::min<std::size_t>(bytes.size(), 64 * 1024);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t start = 0;
    std::size_t step = 1;
    if (limit >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == '<' && byte(1) == 0))) {
        start = byte(0) == 0xFF ? 2 : 0;
        step = 2;
    } else if (limit >= 2 && ((byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0 && byte(1) == '<'))) {
        start = byte(0) == 0xFE ? 3 : 1;
        step = 2;
    } else if (limit >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        start = 3;
    }
    std::string text;
    for (std::size_t i = start; i < limit; i += step)
        text.push_back(bytes[i]);
    return text;
}

// A DTD is refused before parsing: entity declarations are how billion-laughs and external
// entity attacks work, and an invoice never needs one. The parser refuses DTDs as well, in
// case this scan of the prolog misses one; this gives the quicker and clearer message.
void refuseDoctype(const std::vector<char>& bytes)
{
    const std::string prolog = prologText(bytes);
    std::string_view text(prolog);
    for (;;) {
        const std::size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos)
            return;
        text.remove_prefix(start);
        std::size_t end = std::string_view::npos;
        if (text.substr(0, 2) == "<?")
            end = text.find("?>", 2);
        else if (text.substr(0, 4) == "<!--")
            end = text.find("-->", 4);
        else if (text.substr(0, 9) == "<!DOCTYPE")
            throw ReadError("the document has a document type declaration (DTD); invoices with DTDs are not "
                            "accepted because their entities can expand without bound or load outside files");
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(text.find('>', end) + 1);
    }
}

void checkRoot(const xml::DOMDocument* document)
{
    const xml::DOMElement* root = document->getDocumentElement();
    if (!root)
        throw ReadError("the document has no root element");
    if (!isInvoiceDocument(document))
        throw ReadError("the document is no UBL invoice or credit note: its root element is " +
                        expandedName(root));
}

// Values the model converts must convert: a received invoice whose amount or date is garbage is
// refused at the door rather than failing later in whatever reads it.
void checkValues(const xml::DOMDocument* document)
{
    using Names = std::unordered_set<std::u16string_view>;
    static const Names decimals(kDecimalElements, kDecimalElements + kDecimalElementsCount);
    static const Names dates(kDateElements, kDateElements + kDateElementsCount);
    const char16_t* cbc = namespaceUri(Ns::Cbc);

    const xml::DOMElement* element = document->getDocumentElement();
    while (element) {
        if (xml::XMLString::equals(element->getNamespaceURI(), cbc)) {
            const std::u16string_view name = element->getLocalName();
            if (decimals.count(name) && !parseDecimal(textOf(element)))
                throwBadValue(element, "a decimal number");
            if (dates.count(name) && !parseDate(textOf(element)))
                throwBadValue(element, "a date (YYYY-MM-DD)");
        }
        // Depth-first without recursion.
        if (const xml::DOMElement* child = element->getFirstElementChild()) {
            element = child;
            continue;
        }
        while (element && !element->getNextElementSibling()) {
            const xml::DOMNode* parent = element->getParentNode();
            element = parent && parent->getNodeType() == xml::DOMNode::ELEMENT_NODE
                          ? static_cast<const xml::DOMElement*>(parent)
                          : nullptr;
        }
        if (element)
            element = element->getNextElementSibling();
    }
}

} // namespace

xml::DOMDocument* InvoiceReader::parse(const std::string& path)
{
    std::vector<char> bytes;
    try {
        bytes = readFile(path);
    } catch (const ReadError& e) {
        throw ReadError(path, e.reason());
    }
    return parse(bytes, path);
}

xml::DOMDocument* InvoiceReader::parse(const std::vector<char>& bytes, const std::string& name)
{
    ensureXerces();
    try {
        if (bytes.empty())
            throw ReadError("the file is empty");
        if (bytes.size() > static_cast<std::size_t>(kMaxFileSize))
            throw ReadError("the document is larger than " + std::to_string(kMaxFileSize / (1024 * 1024)) +
                            " MiB");
        checkEncoding(bytes);
        checkMarkup(bytes, kMaxAttributes, kMaxElements);
        refuseDoctype(bytes);
        // One parser per thread, kept: building a parser costs as much as reading a small invoice.
        thread_local SafeParser parser;
        return parser.parseBuffer(bytes, name);
    } catch (const ReadError& e) {
        throw ReadError(name, e.reason());
    } catch (const Error& e) {
        throw ReadError(name, e.what());
    } catch (const xml::XMLException& e) {
        throw ReadError(name, toUtf8(e.getMessage()));
    } catch (const xml::DOMException& e) {
        throw ReadError(name, toUtf8(e.getMessage()));
    }
}

void InvoiceReader::check(const xml::DOMDocument* document, const std::string& path)
{
    try {
        checkRoot(document);
        checkValues(document);
    } catch (const ReadError& e) {
        throw ReadError(path, e.reason());
    } catch (const Error& e) {
        throw ReadError(path, e.what());
    }
}

xml::DOMDocument* InvoiceReader::read(const std::string& path)
{
    xml::DOMDocument* document = parse(path);
    try {
        check(document, path);
    } catch (...) {
        document->release();
        throw;
    }
    return document;
}

std::string expandedName(const xml::DOMElement* element)
{
    const XMLCh* uri = element->getNamespaceURI();
    return "{" + (uri ? toUtf8(uri) : std::string()) + "}" + toUtf8(element->getLocalName());
}

} // namespace Halvek::Ostrel::detail

namespace Halvek::Ostrel {

ParsedXml::ParsedXml(const std::string& path) : m_path(path), m_document(detail::InvoiceReader::parse(path))
{}

ParsedXml::ParsedXml(const std::vector<char>& bytes, const std::string& name)
    : m_path(name), m_document(detail::InvoiceReader::parse(bytes, name))
{}

ParsedXml::ParsedXml(ParsedXml&& other) noexcept
    : m_path(std::move(other.m_path)), m_document(std::exchange(other.m_document, nullptr))
{}

ParsedXml::~ParsedXml()
{
    if (m_document)
        m_document->release();
}

const xercesc::DOMElement* ParsedXml::root() const
{
    return m_document ? m_document->getDocumentElement() : nullptr;
}

std::string ParsedXml::rootName() const
{
    const xercesc::DOMElement* element = root();
    return element ? detail::expandedName(element) : std::string();
}

xercesc::DOMDocument* ParsedXml::take()
{
    return std::exchange(m_document, nullptr);
}

} // namespace Halvek::Ostrel
