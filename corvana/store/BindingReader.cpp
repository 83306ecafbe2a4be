/*
 * Parses a store file in two stages, so that bad field values can be mended between them. The
 * stream first becomes a Xerces DOM, settleIllFormedValues rewrites unreadable dates and statuses
 * in that DOM, and only then does parseDB build the objects from it.
 */
#include "store/BindingReader.h"

#include <xercesc/dom/DOM.hpp>

#include <DBSchema.hxx>
#include <istream>
#include <xsd/cxx/tree/error-handler.hxx>
#include <xsd/cxx/xml/dom/parsing-source.hxx>
#include <xsd/cxx/xml/sax/std-input-source.hxx>

namespace Halvek::Invoicer {

namespace {

using xercesc::DOMElement;

// Falls back to the tag name because getLocalName is null for nodes created without namespace
// support.
bool named(const DOMElement* element, const char16_t* name)
{
    return xercesc::XMLString::equals(element->getLocalName() ? element->getLocalName()
                                                              : element->getTagName(),
                                      reinterpret_cast<const XMLCh*>(name));
}

std::u16string_view textOf(const DOMElement* field)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(field->getTextContent()));
}

// Works on the direct children of each DBDocument under the root. "2024-5-1" becomes "0000-00-00",
// as its month lacks a second digit, while a Status of "2x" stays because it begins with a digit.
void settleIllFormedValues(DOMElement* root)
{
    static const XMLCh nullDate[] = u"0000-00-00";
    static const XMLCh zero[] = u"0";
    for (DOMElement* record = root->getFirstElementChild(); record;
         record = record->getNextElementSibling()) {
        if (!named(record, u"DBDocument"))
            continue;
        for (DOMElement* field = record->getFirstElementChild(); field;
             field = field->getNextElementSibling()) {
            if ((named(field, u"Date") || named(field, u"InDate")) && !readsAsDate(textOf(field)))
                field->setTextContent(nullDate);
            else if (named(field, u"Status") && !readsAsNumber(textOf(field)))
                field->setTextContent(zero);
        }
    }
}

} // namespace

std::unique_ptr<DB> readDB(std::istream& in)
{
    const xml_schema::flags flags = xml_schema::flags::dont_validate;
    // Declared before the source and the document so that it is destroyed after them: Xerces must
    // stay initialized while they exist.
    const xsd::cxx::xml::auto_initializer initializer(true, true);
    xsd::cxx::xml::sax::std_input_source source(in);
    xsd::cxx::tree::error_handler<char> handler;
    xml_schema::dom::unique_ptr<xercesc::DOMDocument> document(
        xsd::cxx::xml::dom::parse<char>(source, handler, xml_schema::properties(), flags));
    // The handler only collects parse errors, so they have to be thrown here, before the document
    // is dereferenced.
    handler.throw_if_failed<xsd::cxx::tree::parsing<char>>();
    if (DOMElement* root = document->getDocumentElement())
        settleIllFormedValues(root);
    return parseDB(std::move(document), flags | xml_schema::flags::own_dom, xml_schema::properties());
}

} // namespace Halvek::Invoicer
