#pragma once

#include <ostrel/Errors.h>
#include <ostrel/OstrelExport.h>

#include <xercesc/util/XercesDefs.hpp>

#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace Halvek::Ostrel {

// An XML file from outside, parsed under the limits invoices are read with: no DTD, no external
// entity, schema or network access, at most 32 MiB, 256 levels, 2,000,000 elements and 256
// attributes on an element, and only the encodings the reader knows. Readers of other syntaxes
// parse through it so that every received file meets the same limits, and a caller looks at the
// root once to pick the reader.
class OSTREL_EXPORT ParsedXml
{
public:
    // Throws ReadError saying why the file is not acceptable XML.
    explicit ParsedXml(const std::string& path);
    // The same for bytes already in memory, such as a file's attachment; name stands for them
    // in refusals and as path().
    ParsedXml(const std::vector<char>& bytes, const std::string& name);
    ParsedXml(ParsedXml&& other) noexcept;
    ParsedXml(const ParsedXml&) = delete;
    ParsedXml& operator=(const ParsedXml&) = delete;
    ~ParsedXml();

    const std::string& path() const { return m_path; }
    // None once taken.
    const xercesc::DOMElement* root() const;
    // "{namespace}local" of the root element.
    std::string rootName() const;
    // Hands the document over; the caller releases it.
    xercesc::DOMDocument* take();

private:
    std::string m_path;
    xercesc::DOMDocument* m_document;
};

} // namespace Halvek::Ostrel
