/*
 * Reads the Xerces DOM into trimmed UTF-8 values that remember their element. child finds one step
 * by local name, descend chains steps, and valueOf or attribute turns the hit into a Value. A null
 * element passes through and ends as an unset Value, so callers need no check at each step. The
 * pointers are borrowed from the document, which must outlive them.
 */
#include "Dom.h"

#include <ostrel/Utf8.h>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/XMLString.hpp>

#include <charconv>
#include <cstring>

namespace Halvek::Verifier::detail {

namespace xml = XERCES_CPP_NAMESPACE;

namespace {

std::string trimmed(std::string text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

std::string utf8(const char16_t* text)
{
    return text ? Ostrel::toUtf8(text) : std::string();
}

// Compares without the prefix or namespace. The local name can be null for nodes made without
// namespace support.
bool named(const Element* element, const char16_t* localName)
{
    const XMLCh* name = element->getLocalName();
    return name && xml::XMLString::equals(name, localName);
}

const Element* child(const Element* parent, const char16_t* localName)
{
    if (!parent)
        return nullptr;
    for (const Element* e = parent->getFirstElementChild(); e; e = e->getNextElementSibling())
        if (named(e, localName))
            return e;
    return nullptr;
}

// Takes the first match at each step and never goes back: if the first A has no B, a second A is
// not tried.
const Element* descend(const Element* parent, std::initializer_list<const char16_t*> names)
{
    const Element* e = parent;
    for (const char16_t* name : names)
        e = child(e, name);
    return e;
}

// Joins the element's own text and CDATA nodes, so a comment in the middle does not cut the value;
// text of child elements is left out.
Value valueOf(const Element* element)
{
    Value value;
    if (!element)
        return value;
    value.element = element;
    std::string text;
    for (const xml::DOMNode* n = element->getFirstChild(); n; n = n->getNextSibling()) {
        const auto type = n->getNodeType();
        if (type == xml::DOMNode::TEXT_NODE || type == xml::DOMNode::CDATA_SECTION_NODE)
            text += utf8(n->getNodeValue());
    }
    value.text = trimmed(std::move(text));
    return value;
}

// The Value points to the owning element, so an empty attribute differs from a missing one.
Value attribute(const Element* element, const char16_t* name)
{
    Value value;
    if (!element)
        return value;
    const xml::DOMAttr* node = element->getAttributeNode(name);
    if (!node)
        return value;
    value.element = element;
    value.text = trimmed(utf8(node->getValue()));
    return value;
}

Value childValue(const Element* parent, const char16_t* localName)
{
    return valueOf(child(parent, localName));
}

Value pathValue(const Element* parent, std::initializer_list<const char16_t*> names)
{
    return valueOf(descend(parent, names));
}

// The whole text must be a plain decimal: 12.50 and +3 parse, while 1e3 and 1,5 leave characters
// over and give nullopt.
std::optional<double> Value::number() const
{
    if (!has())
        return std::nullopt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+')
        ++begin;
    double result = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, result, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return result;
}

// Counts written digits, so 12.50 has 2 and 12 has 0.
int Value::decimals() const
{
    const std::size_t dot = text.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

// Climbs to the root, then joins the steps in reverse. An index, counted from 1, appears only
// among siblings of the same name, as in /a/b[2].
std::string locationOf(const Element* element)
{
    if (!element)
        return "/";
    std::vector<std::string> steps;
    for (const xml::DOMNode* n = element; n && n->getNodeType() == xml::DOMNode::ELEMENT_NODE;
         n = n->getParentNode()) {
        const XMLCh* name = n->getNodeName();
        int position = 0;
        int count = 0;
        for (const xml::DOMNode* s = n->getParentNode() ? n->getParentNode()->getFirstChild() : nullptr; s;
             s = s->getNextSibling()) {
            if (s->getNodeType() != xml::DOMNode::ELEMENT_NODE ||
                !xml::XMLString::equals(s->getNodeName(), name))
                continue;
            ++count;
            if (s == n)
                position = count;
        }
        std::string step = utf8(name);
        if (count > 1)
            step += "[" + std::to_string(position) + "]";
        steps.push_back(std::move(step));
    }
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        path += "/" + *it;
    return path;
}

} // namespace Halvek::Verifier::detail

namespace Halvek::Verifier::detail {

// Collects leaves only; a parent of empty elements is not itself listed. Attributes do not count
// as content.
void gatherEmptyElements(const Element* root, std::vector<const Element*>& empty)
{
    if (!root)
        return;
    if (!root->getFirstElementChild()) {
        // Whitespace alone counts as empty, as it carries nothing.
        const XMLCh* text = root->getTextContent();
        bool blank = true;
        for (const XMLCh* c = text; c && *c && blank; ++c)
            blank = *c == u' ' || *c == u'\t' || *c == u'\r' || *c == u'\n';
        if (blank)
            empty.push_back(root);
        return;
    }
    for (const Element* e = root->getFirstElementChild(); e; e = e->getNextElementSibling())
        gatherEmptyElements(e, empty);
}

} // namespace Halvek::Verifier::detail
