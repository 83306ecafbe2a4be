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

// What the binding reads fully: a year of four or more digits, month and day; anything after
// the day is its business (a time-zone designator, or text it ignores). Asked for two elements
// of every record, so it looks at the characters themselves.
bool readsAsDate(const XMLCh* text)
{
    const auto isDigit = [](XMLCh c) { return c >= u'0' && c <= u'9'; };
    const auto isBlank = [](XMLCh c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (*text && isBlank(*text))
        ++text;
    if (*text == u'-')
        ++text;
    int yearDigits = 0;
    for (; isDigit(*text); ++text)
        ++yearDigits;
    if (yearDigits < 4)
        return false;
    for (int field = 0; field < 2; ++field) {
        if (*text++ != u'-' || !isDigit(text[0]) || !isDigit(text[1]))
            return false;
        text += 2;
    }
    return true;
}

bool named(const DOMElement* element, const char16_t* name)
{
    return xercesc::XMLString::equals(element->getLocalName() ? element->getLocalName()
                                                              : element->getTagName(),
                                      reinterpret_cast<const XMLCh*>(name));
}

void nullIllFormedDates(DOMElement* root)
{
    static const XMLCh nullDate[] = u"0000-00-00";
    for (DOMElement* record = root->getFirstElementChild(); record;
         record = record->getNextElementSibling()) {
        if (!named(record, u"DBDocument"))
            continue;
        for (DOMElement* field = record->getFirstElementChild(); field;
             field = field->getNextElementSibling()) {
            if ((named(field, u"Date") || named(field, u"InDate")) && !readsAsDate(field->getTextContent()))
                field->setTextContent(nullDate);
        }
    }
}

} // namespace

std::unique_ptr<DB> readDB(std::istream& in)
{
    const xml_schema::flags flags = xml_schema::flags::dont_validate;
    const xsd::cxx::xml::auto_initializer initializer(true, true);
    xsd::cxx::xml::sax::std_input_source source(in);
    xsd::cxx::tree::error_handler<char> handler;
    xml_schema::dom::unique_ptr<xercesc::DOMDocument> document(
        xsd::cxx::xml::dom::parse<char>(source, handler, xml_schema::properties(), flags));
    handler.throw_if_failed<xsd::cxx::tree::parsing<char>>();
    if (DOMElement* root = document->getDocumentElement())
        nullIllFormedDates(root);
    return parseDB(std::move(document), flags | xml_schema::flags::own_dom, xml_schema::properties());
}

} // namespace Halvek::Invoicer
