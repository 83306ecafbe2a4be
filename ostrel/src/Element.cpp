#include "Node.h"
#include "XmlText.h"

#include <ostrel/Element.h>

#include <xercesc/dom/impl/DOMElementImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace Halvek::Ostrel {
namespace detail {

// Every UBL 2.x namespace name is this fixed OASIS prefix followed by the schema module's name.
#define UBL_NAMESPACE(module) u"urn:oasis:names:specification:ubl:schema:xsd:" module

const char16_t* const kInvoiceNs = UBL_NAMESPACE("Invoice-2");
const char16_t* const kCreditNoteNs = UBL_NAMESPACE("CreditNote-2");
const char16_t* const kXmlnsNs = u"http://www.w3.org/2000/xmlns/";

namespace {

const char16_t* const kXmlNs = u"http://www.w3.org/XML/1998/namespace";

bool equals(const XMLCh* a, const XMLCh* b)
{
    return xml::XMLString::equals(a, b);
}

// Empty and null both mean "no namespace" or "no prefix".
bool sameName(const XMLCh* a, const XMLCh* b)
{
    return equals(a ? a : u"", b ? b : u"");
}

bool isNamed(const xml::DOMElement* element, const char16_t* uri, const char16_t* name)
{
    return equals(element->getLocalName(), name) && equals(element->getNamespaceURI(), uri);
}

// The schema position of each child a type orders, looked up by local name: an insert compares
// every child of its parent, and a scan of the order table per child was most of that.
struct ChildRanks
{
    struct Rank
    {
        Ns ns;
        int index;
    };
    std::unordered_map<std::u16string_view, std::vector<Rank>> byName;
    // The position of the type's last child: nothing is ordered after it.
    int last = -1;
};

const ChildRanks* ranksOf(const TypeInfo& type)
{
    static const std::unordered_map<std::u16string_view, ChildRanks> ranks = [] {
        std::unordered_map<std::u16string_view, ChildRanks> map;
        for (std::size_t i = 0; i < kTypeOrderCount; ++i) {
            ChildRanks& entry = map[kTypeOrders[i].type];
            const std::vector<ChildName>& children = kTypeOrders[i].children;
            for (std::size_t c = 0; c < children.size(); ++c)
                entry.byName[children[c].name].push_back({children[c].ns, static_cast<int>(c)});
            entry.last = static_cast<int>(children.size()) - 1;
        }
        return map;
    }();
    auto it = ranks.find(type.type);
    return it == ranks.end() ? nullptr : &it->second;
}

int rankOf(const ChildRanks* ranks, const xml::DOMElement* element)
{
    if (!ranks)
        return -1;
    const XMLCh* local = element->getLocalName();
    auto it = ranks->byName.find(local ? std::u16string_view(local) : std::u16string_view());
    if (it == ranks->byName.end())
        return -1;
    const XMLCh* uri = element->getNamespaceURI();
    for (const ChildRanks::Rank& rank : it->second) {
        if (equals(uri, namespaceUri(rank.ns)))
            return rank.index;
    }
    return -1;
}

// Appends child, a node of parent's document that has no parent yet, behind parent's children.
// Xerces' own insert checks the child against every ancestor of parent, each step up through a
// dynamic_cast: most of the cost of building an invoice. Every element here is Xerces' own.
void appendNew(xml::DOMElement* parent, xml::DOMNode* child)
{
    static_cast<xml::DOMElementImpl*>(parent)->fParent.appendChildFast(child);
}

bool isWhitespaceText(const xml::DOMNode* node)
{
    if (!node || node->getNodeType() != xml::DOMNode::TEXT_NODE)
        return false;
    for (const XMLCh* c = node->getNodeValue(); *c; ++c) {
        if (*c != u' ' && *c != u'\t' && *c != u'\n' && *c != u'\r')
            return false;
    }
    return true;
}

// The namespace declarations in scope at an element, searched as the DOM would: innermost element
// first, each element's in attribute order. One walk up the tree answers every prefix question of an insert;
// asking the DOM walked the ancestors again for each, and Xerces makes each step up costly.
class Scope
{
public:
    explicit Scope(const xml::DOMNode* node)
    {
        std::vector<const xml::DOMElement*> chain;
        for (const xml::DOMNode* n = node; n && n->getNodeType() == xml::DOMNode::ELEMENT_NODE;
             n = n->getParentNode())
            chain.push_back(static_cast<const xml::DOMElement*>(n));
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            enter(*it);
    }

    // Takes in the declarations of element, a child of the innermost element so far.
    void enter(const xml::DOMElement* element)
    {
        m_groups.push_back(m_bindings.size());
        const xml::DOMNamedNodeMap* attributes = element->getAttributes();
        for (XMLSize_t i = 0; attributes && i < attributes->getLength(); ++i) {
            const xml::DOMNode* attribute = attributes->item(i);
            if (equals(attribute->getNamespaceURI(), kXmlnsNs))
                m_bindings.push_back({attribute->getLocalName(), attribute->getNodeValue()});
        }
    }

    void leave()
    {
        m_bindings.resize(m_groups.back());
        m_groups.pop_back();
    }

    // The namespace a prefix (null: the default namespace) is bound to; null when it is unbound.
    const XMLCh* resolve(const XMLCh* prefix) const
    {
        if (prefix && equals(prefix, u"xml"))
            return kXmlNs;
        const XMLCh* local = prefix && *prefix ? prefix : u"xmlns";
        for (std::size_t group = m_groups.size(); group-- > 0;) {
            for (std::size_t i = m_groups[group]; i < groupEnd(group); ++i) {
                if (equals(m_bindings[i].local, local)) {
                    const XMLCh* uri = m_bindings[i].uri;
                    return uri && *uri ? uri : nullptr;
                }
            }
        }
        return nullptr;
    }

    // A prefix in scope that is bound to uri: "" for the default namespace, or null.
    const XMLCh* bound(const XMLCh* uri) const
    {
        for (std::size_t group = m_groups.size(); group-- > 0;) {
            for (std::size_t i = m_groups[group]; i < groupEnd(group); ++i) {
                if (!equals(m_bindings[i].uri, uri))
                    continue;
                const XMLCh* local = m_bindings[i].local;
                const XMLCh* prefix = equals(local, u"xmlns") ? u"" : local;
                if (equals(resolve(*prefix ? prefix : nullptr), uri))
                    return prefix;
            }
        }
        return nullptr;
    }

private:
    struct Binding
    {
        const XMLCh* local;
        const XMLCh* uri;
    };

    std::size_t groupEnd(std::size_t group) const
    {
        return group + 1 < m_groups.size() ? m_groups[group + 1] : m_bindings.size();
    }

    std::vector<Binding> m_bindings;
    // Where each element's declarations start in m_bindings, outermost element first.
    std::vector<std::size_t> m_groups;
};

const char16_t* usualPrefixOf(const XMLCh* uri)
{
    for (Ns ns : {Ns::Cbc, Ns::Cac, Ns::Ext}) {
        if (equals(uri, namespaceUri(ns)))
            return usualPrefix(ns);
    }
    return u"ns";
}

// The prefix to write uri with at context, whose declarations scope holds. In an invoice an
// unbound namespace gets its usual prefix (made unique) declared on the root element; a
// stand-alone object is never written itself, so its elements just carry the usual prefix until
// they join an invoice.
std::u16string prefixFor(Scope& scope, xml::DOMElement* context, const XMLCh* uri)
{
    if (const XMLCh* prefix = scope.bound(uri))
        return prefix;
    xml::DOMDocument* document = context->getOwnerDocument();
    std::u16string prefix = usualPrefixOf(uri);
    if (!isInvoiceDocument(document))
        return prefix;
    std::u16string candidate = prefix;
    for (int i = 1; scope.resolve(candidate.c_str()); ++i)
        candidate = prefix + toXml(std::to_string(i));
    document->getDocumentElement()->setAttributeNS(kXmlnsNs, (u"xmlns:" + candidate).c_str(), uri);
    scope = Scope(context);
    return candidate;
}

std::u16string qualify(const std::u16string& prefix, const XMLCh* name)
{
    return prefix.empty() ? std::u16string(name) : prefix + u":" + name;
}

bool isCheckedAttribute(const XMLCh* uri)
{
    return uri && *uri && !equals(uri, kXmlnsNs) && !equals(uri, kXmlNs);
}

// Whether element and everything below it already carry prefixes declared for their namespaces;
// scope holds the declarations at the parent of element and is left as it was.
bool namespacesInPlace(Scope& scope, const xml::DOMElement* element)
{
    scope.enter(element);
    bool inPlace = sameName(scope.resolve(element->getPrefix()), element->getNamespaceURI());
    const xml::DOMNamedNodeMap* attributes = element->getAttributes();
    for (XMLSize_t i = 0; inPlace && i < attributes->getLength(); ++i) {
        const xml::DOMNode* attribute = attributes->item(i);
        const XMLCh* uri = attribute->getNamespaceURI();
        inPlace = !isCheckedAttribute(uri) || equals(scope.resolve(attribute->getPrefix()), uri);
    }
    for (const xml::DOMElement* child = element->getFirstElementChild(); inPlace && child;
         child = child->getNextElementSibling())
        inPlace = namespacesInPlace(scope, child);
    scope.leave();
    return inPlace;
}

// Gives every element and attribute below (and including) root a prefix that is declared for
// its namespace where it stands: content copied in from a stand-alone object or from another
// document may use prefixes this document binds differently or not at all. parentScope holds the
// declarations at the parent of root. Usually everything is in place already, which one walk
// finds out; otherwise each element is looked at in turn, as declarations get added.
void fixNamespaces(Scope& parentScope, xml::DOMElement* root)
{
    if (!isInvoiceDocument(root->getOwnerDocument()) || namespacesInPlace(parentScope, root))
        return;
    std::vector<xml::DOMElement*> pending{root};
    while (!pending.empty()) {
        xml::DOMElement* element = pending.back();
        pending.pop_back();
        Scope scope(element);
        const XMLCh* uri = element->getNamespaceURI();
        if (!sameName(scope.resolve(element->getPrefix()), uri)) {
            if (uri && *uri) {
                std::u16string prefix = prefixFor(scope, element, uri);
                element->setPrefix(prefix.empty() ? nullptr : prefix.c_str());
            } else {
                element->setAttributeNS(kXmlnsNs, u"xmlns", u"");
                scope = Scope(element);
            }
        }
        xml::DOMNamedNodeMap* attributes = element->getAttributes();
        for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
            xml::DOMNode* attribute = attributes->item(i);
            const XMLCh* attributeUri = attribute->getNamespaceURI();
            if (!isCheckedAttribute(attributeUri))
                continue;
            if (!equals(scope.resolve(attribute->getPrefix()), attributeUri)) {
                std::u16string prefix = prefixFor(scope, element, attributeUri);
                if (prefix.empty()) {
                    prefix = u"a" + std::u16string(usualPrefixOf(attributeUri));
                    element->setAttributeNS(kXmlnsNs, (u"xmlns:" + prefix).c_str(), attributeUri);
                    scope = Scope(element);
                }
                attribute->setPrefix(prefix.c_str());
            }
        }
        for (xml::DOMElement* child = element->getFirstElementChild(); child;
             child = child->getNextElementSibling())
            pending.push_back(child);
    }
}

// scope holds the declarations at parent.
xml::DOMElement* createChild(Scope& scope, xml::DOMElement* parent, Ns ns, const char16_t* name)
{
    const char16_t* uri = namespaceUri(ns);
    return parent->getOwnerDocument()->createElementNS(uri,
                                                       qualify(prefixFor(scope, parent, uri), name).c_str());
}

// The same for a child that brings no namespace of its own (held content), by the prefix the
// parent's node remembers.
xml::DOMElement* createHeldChild(Node& parent, Ns ns, const char16_t* name)
{
    const char16_t* uri = namespaceUri(ns);
    Node::ChildPrefix& known = parent.childPrefixes[static_cast<int>(ns)];
    if (known.element != parent.element) {
        Scope scope(parent.element);
        known.prefix = prefixFor(scope, parent.element, uri);
        known.element = parent.element;
    }
    return parent.element->getOwnerDocument()->createElementNS(uri, qualify(known.prefix, name).c_str());
}

// Puts element among the children of parent at its schema position: before the first child
// that the schema orders after it, behind everything else. Indentation of the parent is copied.
void insertOrdered(const Node& parent, xml::DOMElement* element)
{
    xml::DOMElement* container = parent.element;
    const ChildRanks* ranks = ranksOf(*parent.type);
    const int rank = rankOf(ranks, element);
    // An element the schema orders last, or does not order, goes behind everything: no child
    // needs looking at (lines of an invoice, subtotals of a tax total).
    xml::DOMElement* last = container->getLastElementChild();
    // So does one that ranks behind the last child, as when a part is built in schema order.
    const bool behindAll = rank < 0 || rank == ranks->last || !last || rankOf(ranks, last) <= rank;
    if (!behindAll)
        last = nullptr;
    for (xml::DOMElement* child = behindAll ? nullptr : container->getFirstElementChild(); child;
         child = child->getNextElementSibling()) {
        if (rankOf(ranks, child) > rank) {
            container->insertBefore(element, child);
            xml::DOMNode* before = element->getPreviousSibling();
            if (isWhitespaceText(before))
                container->insertBefore(before->cloneNode(false), child);
            return;
        }
        last = child;
    }
    if (!last) {
        appendNew(container, element);
        return;
    }
    if (xml::DOMNode* next = last->getNextSibling())
        container->insertBefore(element, next);
    else
        appendNew(container, element);
    xml::DOMNode* indent = last->getPreviousSibling();
    if (isWhitespaceText(indent))
        container->insertBefore(indent->cloneNode(false), element);
}

// Removes every child and attribute of element. Children that a view shows stay allocated (the
// view keeps pointing at them); the others are released.
void clearContent(Node* view, xml::DOMElement* element)
{
    std::vector<const xml::DOMElement*> shown;
    if (view) {
        for (const auto& entry : view->views)
            shown.push_back(entry.first);
        retireViews(*view);
    }
    while (xml::DOMNode* child = element->getFirstChild()) {
        element->removeChild(child);
        if (std::find(shown.begin(), shown.end(), child) == shown.end())
            child->release();
    }
    xml::DOMNamedNodeMap* attributes = element->getAttributes();
    while (attributes->getLength() > 0) {
        auto* attribute = static_cast<xml::DOMAttr*>(attributes->item(0));
        element->removeAttributeNode(attribute);
        attribute->release();
    }
}

// Writes what an object without an element held into the empty element target: attributes as
// setAttribute made them, and a value's text node, empty or not, as setText makes it.
void writeHeld(const HeldContent& held, xml::DOMElement* target)
{
    for (const auto& [name, value] : held.attributes)
        target->setAttribute(name.c_str(), value.c_str());
    if (held.text)
        appendNew(target, target->getOwnerDocument()->createTextNode(held.text->c_str()));
}

int childIndex(const xml::DOMNode* parent, const xml::DOMNode* child)
{
    int index = 0;
    for (const xml::DOMNode* n = parent->getFirstChild(); n; n = n->getNextSibling(), ++index) {
        if (n == child)
            return index;
    }
    return -1;
}

xml::DOMNode* childNodeAt(const xml::DOMNode* parent, int index)
{
    xml::DOMNode* n = parent->getFirstChild();
    for (; n && index > 0; --index)
        n = n->getNextSibling();
    return n;
}

// Points the views below node at the copies of their elements under target, child for child.
void rebind(Node& node, xml::DOMElement* target)
{
    std::unordered_map<const xml::DOMElement*, std::unique_ptr<Common::Element>> moved;
    for (auto& [element, view] : node.views) {
        auto* copy = static_cast<xml::DOMElement*>(childNodeAt(target, childIndex(node.element, element)));
        rebind(nodeOf(*view), copy);
        moved.emplace(copy, std::move(view));
    }
    node.views = std::move(moved);
    node.element = target;
    node.forgetPrefixes();
}

bool hasRetired(const Node& node)
{
    if (!node.retired.empty())
        return true;
    for (const auto& entry : node.views) {
        if (hasRetired(nodeOf(*entry.second)))
            return true;
    }
    return false;
}

} // namespace

Node& nodeOf(const Common::Element& element)
{
    return *element.m_node;
}

// Elements and text are made directly: importing them would run Xerces' per-node import bookkeeping and its
// checked insert for every node below, which costs more than the copy.
void copyContent(const xml::DOMElement* source, xml::DOMElement* target)
{
    xml::DOMDocument* document = target->getOwnerDocument();
    const xml::DOMNamedNodeMap* attributes = source->getAttributes();
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i)
        target->setAttributeNodeNS(
            static_cast<xml::DOMAttr*>(document->importNode(attributes->item(i), false)));
    for (const xml::DOMNode* child = source->getFirstChild(); child; child = child->getNextSibling()) {
        switch (child->getNodeType()) {
        case xml::DOMNode::TEXT_NODE:
            appendNew(target, document->createTextNode(child->getNodeValue()));
            break;
        case xml::DOMNode::ELEMENT_NODE: {
            auto* element = static_cast<const xml::DOMElement*>(child);
            xml::DOMElement* copy =
                document->createElementNS(element->getNamespaceURI(), element->getNodeName());
            copyContent(element, copy);
            appendNew(target, copy);
            break;
        }
        default:
            appendNew(target, document->importNode(child, true));
        }
    }
}

Node::~Node()
{
    views.clear();
    retired.clear();
    if (document)
        document->release();
    for (xml::DOMDocument* kept : keptDocuments)
        kept->release();
}

namespace {

struct NamespaceName
{
    const char16_t* uri;
    const char16_t* usualPrefix;
};

NamespaceName namespaceName(Ns ns)
{
    switch (ns) {
    case Ns::Cbc:
        return {UBL_NAMESPACE("CommonBasicComponents-2"), u"cbc"};
    case Ns::Cac:
        return {UBL_NAMESPACE("CommonAggregateComponents-2"), u"cac"};
    case Ns::Ext:
        return {UBL_NAMESPACE("CommonExtensionComponents-2"), u"ext"};
    }
    return {u"", u"ns"};
}

} // namespace

const char16_t* namespaceUri(Ns ns)
{
    return namespaceName(ns).uri;
}

const char16_t* usualPrefix(Ns ns)
{
    return namespaceName(ns).usualPrefix;
}

void ensureXerces()
{
    static std::once_flag once;
    std::call_once(once, [] { xml::XMLPlatformUtils::Initialize(); });
}

xml::DOMImplementation* domImplementation()
{
    ensureXerces();
    return xml::DOMImplementationRegistry::getDOMImplementation(u"Core");
}

xml::DOMElement* childAt(const Node& node, Ns ns, const char16_t* name, int index)
{
    if (!node.element)
        return nullptr;
    const char16_t* uri = namespaceUri(ns);
    for (xml::DOMElement* child = node.element->getFirstElementChild(); child;
         child = child->getNextElementSibling()) {
        if (isNamed(child, uri, name) && index-- == 0)
            return child;
    }
    return nullptr;
}

int childCount(const Node& node, Ns ns, const char16_t* name)
{
    if (!node.element)
        return 0;
    const char16_t* uri = namespaceUri(ns);
    int count = 0;
    for (const xml::DOMElement* child = node.element->getFirstElementChild(); child;
         child = child->getNextElementSibling()) {
        if (isNamed(child, uri, name))
            ++count;
    }
    return count;
}

std::string qualifiedName(const xml::DOMElement* element)
{
    const XMLCh* uri = element->getNamespaceURI();
    std::u16string prefix = uri ? usualPrefixOf(uri) : u"";
    if (uri && (equals(uri, kInvoiceNs) || equals(uri, kCreditNoteNs)))
        prefix.clear();
    return toUtf8(qualify(prefix, element->getLocalName()));
}

std::string qualifiedName(const Node& node)
{
    if (node.element)
        return qualifiedName(node.element);
    return toUtf8(usualPrefix(node.type->ns)) + ":" + toUtf8(node.type->name);
}

void materialize(Node& node)
{
    if (node.element)
        return;
    xml::DOMDocument* document = domImplementation()->createDocument();
    node.document = document;
    // Created in its document but not appended to it: a stand-alone object is never written,
    // and a Xerces insert is one of the costliest steps of building an invoice.
    node.element = document->createElementNS(
        namespaceUri(node.type->ns),
        (std::u16string(usualPrefix(node.type->ns)) + u":" + node.type->name).c_str());
    writeHeld(node.held, node.element);
    node.held = {};
}

void throwMissing(const Node& node, Ns ns, const char16_t* name)
{
    throw MissingElement(qualifiedName(node) + " has no " + toUtf8(usualPrefix(ns)) + ":" + toUtf8(name));
}

void throwIndex(const Node& node, Ns ns, const char16_t* name, int index)
{
    throw std::out_of_range(qualifiedName(node) + " has no " + toUtf8(usualPrefix(ns)) + ":" + toUtf8(name) +
                            " at index " + std::to_string(index) + " (it has " +
                            std::to_string(childCount(node, ns, name)) + ")");
}

Common::Element* findView(const Node& node, const xml::DOMElement* element)
{
    auto it = node.views.find(element);
    return it == node.views.end() ? nullptr : it->second.get();
}

void storeView(Node& node, xml::DOMElement* element, Common::Element* view)
{
    node.views[element].reset(view);
}

Node* newBoundNode(xml::DOMElement* element)
{
    auto* node = new Node;
    node->element = element;
    return node;
}

void retireViews(Node& node)
{
    for (auto& entry : node.views)
        node.retired.push_back(std::move(entry.second));
    node.views.clear();
}

std::u16string textOf(const xml::DOMElement* element)
{
    std::u16string value;
    for (const xml::DOMNode* child = element->getFirstChild(); child; child = child->getNextSibling()) {
        const auto type = child->getNodeType();
        if (type == xml::DOMNode::TEXT_NODE || type == xml::DOMNode::CDATA_SECTION_NODE)
            value += child->getNodeValue();
    }
    return value;
}

std::u16string textOf(const Node& node)
{
    return node.element ? textOf(node.element) : node.held.text.value_or(std::u16string());
}

namespace {

[[noreturn]] void throwBadText(const std::string& name, const std::u16string& text, const char* expected)
{
    std::string value = toUtf8(text);
    if (value.size() > 40)
        value = value.substr(0, 40) + "...";
    throw ValueError(name + ": '" + value + "' is not " + expected);
}

} // namespace

void throwBadValue(const xml::DOMElement* element, const char* expected)
{
    throwBadText(qualifiedName(element), textOf(element), expected);
}

void throwBadValue(const Node& node, const char* expected)
{
    throwBadText(qualifiedName(node), textOf(node), expected);
}

bool isInvoiceDocument(const xml::DOMDocument* document)
{
    const xml::DOMElement* root = document->getDocumentElement();
    return root && (isNamed(root, kInvoiceNs, u"Invoice") || isNamed(root, kCreditNoteNs, u"CreditNote"));
}

bool isCreditNoteDocument(const xml::DOMDocument* document)
{
    const xml::DOMElement* root = document->getDocumentElement();
    return root && isNamed(root, kCreditNoteNs, u"CreditNote");
}

} // namespace detail

namespace Common {

using namespace detail;

Element::Element(const TypeInfo& type) : m_node(std::make_unique<Node>())
{
    m_node->type = &type;
}

Element::Element(const Element& other) : m_node(std::make_unique<Node>())
{
    const xml::DOMElement* source = other.m_node->element;
    if (!source) {
        m_node->held = other.m_node->held;
        m_node->type = other.m_node->type;
        return;
    }
    xml::DOMDocument* document = domImplementation()->createDocument();
    m_node->document = document;
    m_node->element = document->createElementNS(source->getNamespaceURI(), source->getNodeName());
    copyContent(source, m_node->element);
    m_node->type = other.m_node->type;
}

Element::Element(Node* node, const TypeInfo& type) : m_node(node)
{
    m_node->type = &type;
}

Element::~Element() = default;

namespace {

bool contains(const xml::DOMNode* ancestor, const xml::DOMNode* node)
{
    for (; node; node = node->getParentNode()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

// Replaces the content of target (the element of view, when there is one) with that of source.
void overwrite(Node* view, xml::DOMElement* target, const Node& from)
{
    // The target loses its attributes, namespace declarations among them.
    if (view)
        view->forgetPrefixes();
    const xml::DOMElement* source = from.element;
    if (!source) {
        clearContent(view, target);
        writeHeld(from.held, target);
        return;
    }
    if (contains(target, source)) {
        // Copying an element into itself or into one of its ancestors: take a copy first.
        xml::DOMDocument* scratch = domImplementation()->createDocument();
        scratch->appendChild(scratch->importNode(source, true));
        clearContent(view, target);
        copyContent(scratch->getDocumentElement(), target);
        scratch->release();
    } else {
        clearContent(view, target);
        copyContent(source, target);
    }
    Scope scope(target->getParentNode());
    fixNamespaces(scope, target);
}

} // namespace

void Element::assignFrom(const Element& other)
{
    if (&other == this)
        return;
    if (!m_node->element && !other.m_node->element) {
        m_node->held = other.m_node->held;
        return;
    }
    materialize(*m_node);
    overwrite(m_node.get(), m_node->element, *other.m_node);
}

bool Element::has(Ns ns, const char16_t* name) const
{
    return childAt(*m_node, ns, name, 0) != nullptr;
}

int Element::count(Ns ns, const char16_t* name) const
{
    return childCount(*m_node, ns, name);
}

void Element::assign(Ns ns, const char16_t* name, const Element& value)
{
    materialize(*m_node);
    const Node& source = *value.m_node;
    xml::DOMElement* target = childAt(*m_node, ns, name, 0);
    if (!target) {
        if (!source.element) {
            // Held content carries no namespace of its own: nothing to declare.
            target = createHeldChild(*m_node, ns, name);
            writeHeld(source.held, target);
            insertOrdered(*m_node, target);
            return;
        }
        Scope scope(m_node->element);
        target = createChild(scope, m_node->element, ns, name);
        copyContent(source.element, target);
        insertOrdered(*m_node, target);
        fixNamespaces(scope, target);
        return;
    }
    Element* view = findView(*m_node, target);
    overwrite(view ? view->m_node.get() : nullptr, target, source);
}

void Element::adopt(Ns ns, const char16_t* name, Element* owned)
{
    if (!owned)
        throw std::invalid_argument("add " + toUtf8(name) + ": no object given");
    Node& source = *owned->m_node;
    if (source.element &&
        (!source.document || source.element->getParentNode() || isInvoiceDocument(source.document)))
        throw std::invalid_argument("add " + toUtf8(name) + ": the object already belongs to a document");
    if (owned == this)
        throw std::invalid_argument("add " + toUtf8(name) + ": an object cannot contain itself");

    materialize(*m_node);
    if (!source.element) {
        // Made here from what it held: the object now shows its element in this document.
        xml::DOMElement* target = createHeldChild(*m_node, ns, name);
        writeHeld(source.held, target);
        insertOrdered(*m_node, target);
        source.held = {};
        source.element = target;
        storeView(*m_node, target, owned);
        return;
    }
    Scope scope(m_node->element);
    xml::DOMElement* target = createChild(scope, m_node->element, ns, name);
    copyContent(source.element, target);
    insertOrdered(*m_node, target);
    fixNamespaces(scope, target);

    rebind(source, target);
    if (hasRetired(source))
        source.keptDocuments.push_back(source.document);
    else
        source.document->release();
    source.document = nullptr;
    storeView(*m_node, target, owned);
}

std::wstring Element::text() const
{
    return toWide(textOf(*m_node));
}

void Element::setText(const std::wstring& value)
{
    std::u16string converted = toXml(value);
    if (!m_node->element) {
        m_node->held.text = std::move(converted);
        return;
    }
    xml::DOMElement* element = m_node->element;
    retireViews(*m_node);
    while (xml::DOMNode* child = element->getFirstChild()) {
        element->removeChild(child);
        if (child->getNodeType() != xml::DOMNode::ELEMENT_NODE)
            child->release();
    }
    appendNew(element, element->getOwnerDocument()->createTextNode(converted.c_str()));
}

std::wstring Element::attribute(const char16_t* name) const
{
    if (!m_node->element) {
        for (const auto& [held, value] : m_node->held.attributes) {
            if (held == name)
                return toWide(value);
        }
        return std::wstring();
    }
    return toWide(m_node->element->getAttribute(name));
}

void Element::setAttribute(const char16_t* name, const std::wstring& value)
{
    if (!m_node->element) {
        auto& attributes = m_node->held.attributes;
        auto it = std::find_if(attributes.begin(), attributes.end(),
                               [&](const auto& attribute) { return attribute.first == name; });
        if (value.empty()) {
            if (it != attributes.end())
                attributes.erase(it);
        } else if (it != attributes.end()) {
            it->second = toXml(value);
        } else {
            attributes.emplace_back(name, toXml(value));
        }
        return;
    }
    if (value.empty())
        m_node->element->removeAttribute(name);
    else
        m_node->element->setAttribute(name, toXml(value).c_str());
}

} // namespace Common
} // namespace Halvek::Ostrel
