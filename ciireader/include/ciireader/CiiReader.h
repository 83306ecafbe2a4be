#pragma once

#include <ostrel/Invoice.h>

#include <xercesc/util/XercesDefs.hpp>

#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace Halvek::CiiReader {

// Maps a UN/CEFACT Cross Industry Invoice (D16B, root CrossIndustryInvoice) or a ZUGFeRD 1.0
// document (root CrossIndustryDocument) onto the UBL invoice model, term by term of the EN 16931
// semantic model, so that whatever works on a UBL invoice works on it unchanged. Type code 381
// gives a credit note. Terms the model has no place for are left out; the original file is what
// a caller keeps.
class CiiReader
{
public:
    enum class Version
    {
        D16B,
        Zugferd1
    };

    // The version whose root this is, or false.
    static bool versionOf(const xercesc::DOMElement* root, Version& version);
    // Replaces invoice with what the document says. Throws Ostrel::ReadError naming the element
    // whose value does not convert (a date, an amount) or a document without its number; the
    // invoice is then empty.
    static void read(const xercesc::DOMElement* root, Version version, const std::string& path,
                     Ostrel::Invoice& invoice);
};

} // namespace Halvek::CiiReader
