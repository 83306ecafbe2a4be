/*
 * Presents one UBL invoice or credit note, held as a Xerces DOM document, through typed accessors.
 * Reading, clearing and assigning obtain a complete new document first and then swap it in through
 * replaceDocument, which renews the document, element and type of the shared node together. The
 * accessors hand a namespace and a local name to the helpers of Element. The type held by the node
 * tells the two kinds apart and picks the names used for the type code and the lines.
 */
#include "ElementAccess.h"
#include "InvoiceReader.h"
#include "InvoiceWriter.h"

#include <ostrel/Invoice.h>

namespace Halvek::Ostrel {

using Common::Element;

namespace {

// The addresses of these two objects mark the kind of a document: kind() and the name helpers
// below compare pointers, not content. A copy of kCreditNoteType would therefore count as an
// invoice.
const detail::TypeInfo kType{u"InvoiceType", detail::Ns::Cbc, u"Invoice"};
const detail::TypeInfo kCreditNoteType{u"CreditNoteType", detail::Ns::Cbc, u"CreditNote"};

// Takes the kind from the document itself, so reading a credit note into an object built as an
// invoice turns that object into a credit note.
const detail::TypeInfo& typeOf(const detail::xml::DOMDocument* document)
{
    return detail::isCreditNoteDocument(document) ? kCreditNoteType : kType;
}

// The new node is bound to the root element alone, so the document is recorded here as well.
// Copying, writing and replaceDocument all reach the tree through this pointer.
detail::Node* nodeFor(detail::xml::DOMDocument* document)
{
    detail::Node* node = detail::newBoundNode(document->getDocumentElement());
    node->document = document;
    return node;
}

// An empty invoice or credit note with the usual prefixes declared on its root.
detail::xml::DOMDocument* emptyDocument(Invoice::Kind kind = Invoice::Kind::Invoice)
{
    // Root name and default namespace must change together: Kind::CreditNote gives CreditNote in
    // kCreditNoteNs, and Kind::Invoice gives Invoice in kInvoiceNs.
    const bool credit = kind == Invoice::Kind::CreditNote;
    const char16_t* space = credit ? detail::kCreditNoteNs : detail::kInvoiceNs;
    detail::xml::DOMDocument* document =
        detail::domImplementation()->createDocument(space, credit ? u"CreditNote" : u"Invoice", nullptr);
    detail::xml::DOMElement* root = document->getDocumentElement();
    // createDocument puts the root in its namespace but adds no declaration attributes to the
    // tree, so the default namespace and the two prefixes are declared by hand.
    root->setAttributeNS(detail::kXmlnsNs, u"xmlns", space);
    root->setAttributeNS(detail::kXmlnsNs, u"xmlns:cac", detail::namespaceUri(detail::Ns::Cac));
    root->setAttributeNS(detail::kXmlnsNs, u"xmlns:cbc", detail::namespaceUri(detail::Ns::Cbc));
    return document;
}

// Walks the top-level nodes in order, so a comment or processing instruction before or after the
// root keeps its place. The caller takes over the returned document.
detail::xml::DOMDocument* cloneDocument(const detail::xml::DOMDocument* source)
{
    detail::xml::DOMDocument* document = detail::domImplementation()->createDocument();
    // The invoice itself is copied as a value's content is: importing it costs more than the copy.
    for (const detail::xml::DOMNode* child = source->getFirstChild(); child;
         child = child->getNextSibling()) {
        // A DOM node belongs to the document that made it, so it cannot be appended to another one
        // directly; importNode makes a deep copy that the new document owns.
        if (child->getNodeType() != detail::xml::DOMNode::ELEMENT_NODE) {
            document->appendChild(document->importNode(child, true));
            continue;
        }
        // The node name is the qualified name, so a root written as ubl:Invoice keeps its prefix.
        // createElementNS yields an empty element, which copyContent then has to fill.
        auto* root = static_cast<const detail::xml::DOMElement*>(child);
        detail::xml::DOMElement* copy =
            document->createElementNS(root->getNamespaceURI(), root->getNodeName());
        detail::copyContent(root, copy);
        document->appendChild(copy);
    }
    return document;
}

// The invoice now shows document. Views handed out keep pointing into the old document, which
// then stays allocated until the invoice goes.
void replaceDocument(detail::Node& node, detail::xml::DOMDocument* document)
{
    // Views must be retired before the test below, which decides the fate of the old document:
    // with none retired it is released at once, otherwise it is kept so that those views do not
    // dangle.
    detail::retireViews(node);
    if (node.retired.empty())
        node.document->release();
    else
        node.keptDocuments.push_back(node.document);
    // These fields must change as one: an element or type left from the old document would make
    // the accessors look in the wrong tree or for the wrong names. The new root may also bind
    // other prefixes than the old one, so remembered prefixes are dropped.
    node.document = document;
    node.element = document->getDocumentElement();
    node.forgetPrefixes();
    node.type = &typeOf(document);
}

// UBL names this element after the document kind, so for a credit note the accessors look for
// CreditNoteTypeCode and do not ask for InvoiceTypeCode.
const char16_t* typeCodeName(const detail::Node& node)
{
    return node.type == &kCreditNoteType ? u"CreditNoteTypeCode" : u"InvoiceTypeCode";
}

// Counting, fetching and adding lines all go through this name, so an index always refers to the
// same set of elements that was counted.
const char16_t* lineName(const detail::Node& node)
{
    return node.type == &kCreditNoteType ? u"CreditNoteLine" : u"InvoiceLine";
}

} // namespace

Invoice::Invoice() : Element(nodeFor(emptyDocument()), kType) {}

// The kind is used twice, for the root that is built and for the type passed on; the two must
// agree, as no later step here compares them.
Invoice::Invoice(Kind kind)
    : Element(nodeFor(emptyDocument(kind)), kind == Kind::CreditNote ? kCreditNoteType : kType)
{}

// Builds a node on a cloned document, so the copy shares no DOM nodes with the source. The type is
// passed by reference to the same static object, which keeps the pointer comparison in kind()
// valid.
Invoice::Invoice(const Invoice& other)
    : Element(nodeFor(cloneDocument(detail::nodeOf(other).document)), *other.m_node->type)
{}

Invoice& Invoice::operator=(const Invoice& other)
{
    // The clone is finished before replaceDocument starts, so an exception during cloning leaves
    // this invoice as it was. Assigning an invoice to itself does nothing, which also spares the
    // views already handed out from being retired.
    if (&other != this)
        replaceDocument(*m_node, cloneDocument(other.m_node->document));
    return *this;
}

Invoice::~Invoice() = default;

void Invoice::Read(const std::string& path)
{
    // The reader runs first, as an argument; if it throws, the previous content and its views stay
    // in place.
    replaceDocument(*m_node, detail::InvoiceReader::read(path));
}

void Invoice::Read(ParsedXml&& parsed)
{
    // From here until the swap this method owns the document. A ParsedXml gives it up once: a
    // second Read with the same object gets null and ends in the ReadError below.
    detail::xml::DOMDocument* document = parsed.take();
    if (!document)
        throw ReadError(parsed.path(), "the document was already taken");
    // No other owner exists while the check runs, so any exception must release the document
    // before it is passed on unchanged. The invoice itself has not been touched yet.
    try {
        detail::InvoiceReader::check(document, parsed.path());
    } catch (...) {
        document->release();
        throw;
    }
    // Stands outside the try block because the node takes over the document here; releasing it in
    // the handler after that would free a tree still in use.
    replaceDocument(*m_node, document);
}

void Invoice::clear(Kind kind)
{
    // The type follows the new root, so clearing can also switch an invoice to a credit note or
    // back.
    replaceDocument(*m_node, emptyDocument(kind));
}

Invoice::Kind Invoice::kind() const
{
    return m_node->type == &kCreditNoteType ? Kind::CreditNote : Kind::Invoice;
}

void Invoice::Write(const std::string& path) const
{
    detail::InvoiceWriter::write(m_node->document, path);
}

std::string Invoice::toXml() const
{
    // No file is involved, so a fixed phrase is passed where Write passes its path.
    return detail::InvoiceWriter::serialize(m_node->document, "in memory");
}

bool Invoice::isIDSet() const
{
    return has(detail::Ns::Cbc, u"ID");
}

// The result is a view into the current document. After a later Read, clear or assignment it still
// points into the old tree and does not show the new content; fetch it again.
Common::Identifier* Invoice::getID()
{
    return single<Common::Identifier>(detail::Ns::Cbc, u"ID");
}

void Invoice::setID(const Common::Identifier& value)
{
    assign(detail::Ns::Cbc, u"ID", value);
}

bool Invoice::isUUIDSet() const
{
    return has(detail::Ns::Cbc, u"UUID");
}

Common::Identifier* Invoice::getUUID()
{
    return single<Common::Identifier>(detail::Ns::Cbc, u"UUID");
}

void Invoice::setUUID(const Common::Identifier& value)
{
    assign(detail::Ns::Cbc, u"UUID", value);
}

bool Invoice::isIssueDateSet() const
{
    return has(detail::Ns::Cbc, u"IssueDate");
}

Common::Date* Invoice::getIssueDate()
{
    return single<Common::Date>(detail::Ns::Cbc, u"IssueDate");
}

void Invoice::setIssueDate(const Common::Date& value)
{
    assign(detail::Ns::Cbc, u"IssueDate", value);
}

int Invoice::getNoteCount() const
{
    return count(detail::Ns::Cbc, u"Note");
}

// The index is handed on unchecked, here and in the other indexed getters; how one out of range is
// treated is decided in at.
Common::Text* Invoice::getNote(int index)
{
    return at<Common::Text>(detail::Ns::Cbc, u"Note", index);
}

void Invoice::addNote(Common::Text* owned)
{
    adopt(detail::Ns::Cbc, u"Note", owned);
}

bool Invoice::isTaxPointDateSet() const
{
    return has(detail::Ns::Cbc, u"TaxPointDate");
}

Common::Date* Invoice::getTaxPointDate()
{
    return single<Common::Date>(detail::Ns::Cbc, u"TaxPointDate");
}

void Invoice::setTaxPointDate(const Common::Date& value)
{
    assign(detail::Ns::Cbc, u"TaxPointDate", value);
}

bool Invoice::isDocumentCurrencyCodeSet() const
{
    return has(detail::Ns::Cbc, u"DocumentCurrencyCode");
}

Common::Code* Invoice::getDocumentCurrencyCode()
{
    return single<Common::Code>(detail::Ns::Cbc, u"DocumentCurrencyCode");
}

// Assigns this one element only. UBL amounts carry a currency attribute of their own, which the
// caller has to keep in step.
void Invoice::setDocumentCurrencyCode(const Common::Code& value)
{
    assign(detail::Ns::Cbc, u"DocumentCurrencyCode", value);
}

bool Invoice::isTaxCurrencyCodeSet() const
{
    return has(detail::Ns::Cbc, u"TaxCurrencyCode");
}

Common::Code* Invoice::getTaxCurrencyCode()
{
    return single<Common::Code>(detail::Ns::Cbc, u"TaxCurrencyCode");
}

void Invoice::setTaxCurrencyCode(const Common::Code& value)
{
    assign(detail::Ns::Cbc, u"TaxCurrencyCode", value);
}

int Invoice::getDeliveryCount() const
{
    return count(detail::Ns::Cac, u"Delivery");
}

Common::Delivery* Invoice::getDelivery(int index)
{
    return at<Common::Delivery>(detail::Ns::Cac, u"Delivery", index);
}

void Invoice::addDelivery(Common::Delivery* owned)
{
    adopt(detail::Ns::Cac, u"Delivery", owned);
}

int Invoice::getPaymentTermsCount() const
{
    return count(detail::Ns::Cac, u"PaymentTerms");
}

Common::PaymentTerms* Invoice::getPaymentTerms(int index)
{
    return at<Common::PaymentTerms>(detail::Ns::Cac, u"PaymentTerms", index);
}

void Invoice::addPaymentTerms(Common::PaymentTerms* owned)
{
    adopt(detail::Ns::Cac, u"PaymentTerms", owned);
}

bool Invoice::isAccountingSupplierPartySet() const
{
    return has(detail::Ns::Cac, u"AccountingSupplierParty");
}

Common::SupplierParty* Invoice::getAccountingSupplierParty()
{
    return single<Common::SupplierParty>(detail::Ns::Cac, u"AccountingSupplierParty");
}

void Invoice::setAccountingSupplierParty(const Common::SupplierParty& value)
{
    assign(detail::Ns::Cac, u"AccountingSupplierParty", value);
}

bool Invoice::isAccountingCustomerPartySet() const
{
    return has(detail::Ns::Cac, u"AccountingCustomerParty");
}

Common::CustomerParty* Invoice::getAccountingCustomerParty()
{
    return single<Common::CustomerParty>(detail::Ns::Cac, u"AccountingCustomerParty");
}

void Invoice::setAccountingCustomerParty(const Common::CustomerParty& value)
{
    assign(detail::Ns::Cac, u"AccountingCustomerParty", value);
}

// UBL allows several tax totals, for instance one in the document currency and one in the tax
// currency, so callers should look through them all instead of relying on the first.
int Invoice::getTaxTotalCount() const
{
    return count(detail::Ns::Cac, u"TaxTotal");
}

Common::TaxTotal* Invoice::getTaxTotal(int index)
{
    return at<Common::TaxTotal>(detail::Ns::Cac, u"TaxTotal", index);
}

void Invoice::addTaxTotal(Common::TaxTotal* owned)
{
    adopt(detail::Ns::Cac, u"TaxTotal", owned);
}

bool Invoice::isLegalMonetaryTotalSet() const
{
    return has(detail::Ns::Cac, u"LegalMonetaryTotal");
}

Common::MonetaryTotal* Invoice::getLegalMonetaryTotal()
{
    return single<Common::MonetaryTotal>(detail::Ns::Cac, u"LegalMonetaryTotal");
}

// The totals are stored as given; nothing here adds up lines, charges or taxes. A caller that adds
// a line afterwards has to set them again.
void Invoice::setLegalMonetaryTotal(const Common::MonetaryTotal& value)
{
    assign(detail::Ns::Cac, u"LegalMonetaryTotal", value);
}

int Invoice::getInvoiceLineCount() const
{
    return count(detail::Ns::Cac, lineName(*m_node));
}

Common::InvoiceLine* Invoice::getInvoiceLine(int index)
{
    return at<Common::InvoiceLine>(detail::Ns::Cac, lineName(*m_node), index);
}

void Invoice::addInvoiceLine(Common::InvoiceLine* owned)
{
    // The line is stored under the name for the current kind, CreditNoteLine or InvoiceLine. The
    // object is used again after this call, so adopt must leave it alive.
    adopt(detail::Ns::Cac, lineName(*m_node), owned);
    // A line added to a credit note is ordered as a credit note line from now on.
    if (isCreditNote())
        detail::nodeOf(*owned).type = &detail::creditNoteLineType();
}

bool Invoice::isTypeCodeSet() const
{
    return has(detail::Ns::Cbc, typeCodeName(*m_node));
}

Common::Code* Invoice::getTypeCode()
{
    return single<Common::Code>(detail::Ns::Cbc, typeCodeName(*m_node));
}

// The element written depends on the kind at the time of the call: on a credit note it is
// CreditNoteTypeCode. The code value does not change the kind.
void Invoice::setTypeCode(const Common::Code& value)
{
    assign(detail::Ns::Cbc, typeCodeName(*m_node), value);
}

bool Invoice::isCustomizationIDSet() const
{
    return has(detail::Ns::Cbc, u"CustomizationID");
}

Common::Identifier* Invoice::getCustomizationID()
{
    return single<Common::Identifier>(detail::Ns::Cbc, u"CustomizationID");
}

void Invoice::setCustomizationID(const Common::Identifier& value)
{
    assign(detail::Ns::Cbc, u"CustomizationID", value);
}

bool Invoice::isProfileIDSet() const
{
    return has(detail::Ns::Cbc, u"ProfileID");
}

Common::Identifier* Invoice::getProfileID()
{
    return single<Common::Identifier>(detail::Ns::Cbc, u"ProfileID");
}

void Invoice::setProfileID(const Common::Identifier& value)
{
    assign(detail::Ns::Cbc, u"ProfileID", value);
}

bool Invoice::isDueDateSet() const
{
    return has(detail::Ns::Cbc, u"DueDate");
}

// Looks for DueDate under the same name for both kinds; a due date stated inside PaymentMeans is
// not consulted.
Common::Date* Invoice::getDueDate()
{
    return single<Common::Date>(detail::Ns::Cbc, u"DueDate");
}

void Invoice::setDueDate(const Common::Date& value)
{
    assign(detail::Ns::Cbc, u"DueDate", value);
}

bool Invoice::isBuyerReferenceSet() const
{
    return has(detail::Ns::Cbc, u"BuyerReference");
}

Common::Text* Invoice::getBuyerReference()
{
    return single<Common::Text>(detail::Ns::Cbc, u"BuyerReference");
}

void Invoice::setBuyerReference(const Common::Text& value)
{
    assign(detail::Ns::Cbc, u"BuyerReference", value);
}

int Invoice::getInvoicePeriodCount() const
{
    return count(detail::Ns::Cac, u"InvoicePeriod");
}

Common::Period* Invoice::getInvoicePeriod(int index)
{
    return at<Common::Period>(detail::Ns::Cac, u"InvoicePeriod", index);
}

void Invoice::addInvoicePeriod(Common::Period* owned)
{
    adopt(detail::Ns::Cac, u"InvoicePeriod", owned);
}

int Invoice::getAdditionalDocumentReferenceCount() const
{
    return count(detail::Ns::Cac, u"AdditionalDocumentReference");
}

Common::DocumentReference* Invoice::getAdditionalDocumentReference(int index)
{
    return at<Common::DocumentReference>(detail::Ns::Cac, u"AdditionalDocumentReference", index);
}

void Invoice::addAdditionalDocumentReference(Common::DocumentReference* owned)
{
    adopt(detail::Ns::Cac, u"AdditionalDocumentReference", owned);
}

int Invoice::getPaymentMeansCount() const
{
    return count(detail::Ns::Cac, u"PaymentMeans");
}

Common::PaymentMeans* Invoice::getPaymentMeans(int index)
{
    return at<Common::PaymentMeans>(detail::Ns::Cac, u"PaymentMeans", index);
}

void Invoice::addPaymentMeans(Common::PaymentMeans* owned)
{
    adopt(detail::Ns::Cac, u"PaymentMeans", owned);
}

int Invoice::getAllowanceChargeCount() const
{
    return count(detail::Ns::Cac, u"AllowanceCharge");
}

Common::AllowanceCharge* Invoice::getAllowanceCharge(int index)
{
    return at<Common::AllowanceCharge>(detail::Ns::Cac, u"AllowanceCharge", index);
}

void Invoice::addAllowanceCharge(Common::AllowanceCharge* owned)
{
    adopt(detail::Ns::Cac, u"AllowanceCharge", owned);
}

bool Invoice::isOrderReferenceSet() const
{
    return has(detail::Ns::Cac, u"OrderReference");
}

Common::OrderReference* Invoice::getOrderReference()
{
    return single<Common::OrderReference>(detail::Ns::Cac, u"OrderReference");
}

void Invoice::setOrderReference(const Common::OrderReference& value)
{
    assign(detail::Ns::Cac, u"OrderReference", value);
}

// Unlike the single order reference, this child may repeat, since one document can refer to
// several earlier invoices.
int Invoice::getBillingReferenceCount() const
{
    return count(detail::Ns::Cac, u"BillingReference");
}

Common::BillingReference* Invoice::getBillingReference(int index)
{
    return at<Common::BillingReference>(detail::Ns::Cac, u"BillingReference", index);
}

void Invoice::addBillingReference(Common::BillingReference* owned)
{
    adopt(detail::Ns::Cac, u"BillingReference", owned);
}

} // namespace Halvek::Ostrel
