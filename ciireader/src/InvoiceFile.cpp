#include <ciireader/CiiReader.h>
#include <ciireader/InvoiceFile.h>
#include <ostrel/ParsedXml.h>

#include <xercesc/dom/DOM.hpp>

namespace Halvek::CiiReader {

namespace xml = XERCES_CPP_NAMESPACE;

namespace {
constexpr char16_t ublInvoiceNs[] = u"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
constexpr char16_t ublCreditNoteNs[] = u"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2";
} // namespace

const char* syntaxName(Syntax syntax)
{
    switch (syntax) {
    case Syntax::UblInvoice:
        return "ubl-invoice";
    case Syntax::UblCreditNote:
        return "ubl-creditnote";
    case Syntax::Cii:
        return "cii";
    case Syntax::CiiZugferd1:
        return "cii-zugferd1";
    }
    return "";
}

Syntax readInvoiceFile(const std::string& path, Ostrel::Invoice& invoice)
{
    Ostrel::ParsedXml parsed(path);
    const xml::DOMElement* root = parsed.root();
    if (!root)
        throw Ostrel::ReadError(path, "the document has no root element");
    CiiReader::Version version;
    if (CiiReader::versionOf(root, version)) {
        CiiReader::read(root, version, path, invoice);
        return version == CiiReader::Version::D16B ? Syntax::Cii : Syntax::CiiZugferd1;
    }
    const XMLCh* uri = root->getNamespaceURI();
    const XMLCh* local = root->getLocalName();
    const bool isInvoice =
        xml::XMLString::equals(local, u"Invoice") && xml::XMLString::equals(uri, ublInvoiceNs);
    const bool isCreditNote =
        xml::XMLString::equals(local, u"CreditNote") && xml::XMLString::equals(uri, ublCreditNoteNs);
    if (!isInvoice && !isCreditNote)
        throw Ostrel::ReadError(path, "its root element is " + parsed.rootName());
    invoice.Read(std::move(parsed));
    return isCreditNote ? Syntax::UblCreditNote : Syntax::UblInvoice;
}

} // namespace Halvek::CiiReader
