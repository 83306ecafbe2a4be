#pragma once

#include "SchemaTables.h"

#include <xercesc/dom/DOM.hpp>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Halvek::Ostrel {
namespace Common {
class Element;
}

namespace detail {

namespace xml = XERCES_CPP_NAMESPACE;

extern const char16_t* const kInvoiceNs;
extern const char16_t* const kCreditNoteNs;
extern const char16_t* const kXmlnsNs;
const char16_t* namespaceUri(Ns ns);
const char16_t* usualPrefix(Ns ns);

// The class of a view: its UBL type (for the order of its children) and the element a new,
// stand-alone object starts as.
struct TypeInfo
{
    const char16_t* type;
    Ns ns;
    const char16_t* name;
};

// What an object made by a constructor holds while it has no element yet: a value's text (none
// for an aggregate) and attributes. Making a document per object cost more than the object.
struct HeldContent
{
    std::optional<std::u16string> text;
    std::vector<std::pair<std::u16string, std::u16string>> attributes;
};

// What an object of the model holds: the element it shows, the views of child elements it has
// handed out, and, while it stands alone or is an invoice, the document it owns. An object made
// by a constructor has no element until it is set or added (its element is then made in the
// parent's document from what it holds) or until it is given children (it then gets a document
// of its own).
struct Node
{
    xml::DOMElement* element = nullptr;
    xml::DOMDocument* document = nullptr;
    HeldContent held;
    // Documents that retired views still point into; released with the node.
    std::vector<xml::DOMDocument*> keptDocuments;
    std::unordered_map<const xml::DOMElement*, std::unique_ptr<Common::Element>> views;
    // Views whose element was replaced; kept so that pointers handed out stay valid.
    std::vector<std::unique_ptr<Common::Element>> retired;
    const TypeInfo* type = nullptr;
    // The prefix a new child of element takes for each namespace, looked up on first use:
    // finding it walks every ancestor. Declarations in scope are only ever added (on the root
    // under fresh prefixes, or on elements copied in below), so a prefix found stays right until
    // the element itself changes or loses its attributes; forgetPrefixes() is called then.
    struct ChildPrefix
    {
        const xml::DOMElement* element = nullptr;
        std::u16string prefix;
    };
    ChildPrefix childPrefixes[3];
    void forgetPrefixes()
    {
        for (ChildPrefix& known : childPrefixes)
            known.element = nullptr;
    }

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();
};

// Holds one process-wide reference on Xerces, never given back: another library initialises
// and terminates Xerces around its own parses, which must not pull it away from us.
void ensureXerces();
xml::DOMImplementation* domImplementation();

xml::DOMElement* childAt(const Node& node, Ns ns, const char16_t* name, int index);
int childCount(const Node& node, Ns ns, const char16_t* name);
std::string qualifiedName(const xml::DOMElement* element);
std::string qualifiedName(const Node& node);
// Copies the attributes and the children of source into the empty element target.
void copyContent(const xml::DOMElement* source, xml::DOMElement* target);
// Gives an object without an element one in a document of its own, with what it held.
void materialize(Node& node);
[[noreturn]] void throwMissing(const Node& node, Ns ns, const char16_t* name);
[[noreturn]] void throwIndex(const Node& node, Ns ns, const char16_t* name, int index);
Common::Element* findView(const Node& node, const xml::DOMElement* element);
void storeView(Node& node, xml::DOMElement* element, Common::Element* view);
Node* newBoundNode(xml::DOMElement* element);
// Moves every view below node to its retired list (their elements leave the document).
void retireViews(Node& node);
// An Invoice or a CreditNote: the documents the model shows.
bool isInvoiceDocument(const xml::DOMDocument* document);
bool isCreditNoteDocument(const xml::DOMDocument* document);
// What a line of a credit note is ordered by (cac:CreditNoteLine).
const TypeInfo& creditNoteLineType();
// The character content of a leaf element, or of a value that has none yet.
std::u16string textOf(const xml::DOMElement* element);
std::u16string textOf(const Node& node);
[[noreturn]] void throwBadValue(const xml::DOMElement* element, const char* expected);
[[noreturn]] void throwBadValue(const Node& node, const char* expected);

} // namespace detail
} // namespace Halvek::Ostrel
