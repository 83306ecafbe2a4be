/*
 * Wraps the reference to an earlier invoice as a single child element, which is looked up, read
 * and overwritten through the Element base.
 */
#include "ElementAccess.h"

#include <ostrel/BillingReference.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"BillingReferenceType", detail::Ns::Cac, u"BillingReference"};
} // namespace

BillingReference::BillingReference() : Element(kType) {}

BillingReference::BillingReference(const BillingReference& other) : Element(other) {}

BillingReference& BillingReference::operator=(const BillingReference& other)
{
    assignFrom(other);
    return *this;
}

BillingReference::BillingReference(detail::Node* node) : Element(node, kType) {}

bool BillingReference::isInvoiceDocumentReferenceSet() const
{
    return has(detail::Ns::Cac, u"InvoiceDocumentReference");
}

DocumentReference* BillingReference::getInvoiceDocumentReference()
{
    return single<DocumentReference>(detail::Ns::Cac, u"InvoiceDocumentReference");
}

void BillingReference::setInvoiceDocumentReference(const DocumentReference& value)
{
    // The parent chooses the element name: a DocumentReference starts as
    // cac:AdditionalDocumentReference, but its content is copied into cac:InvoiceDocumentReference
    // here.
    assign(detail::Ns::Cac, u"InvoiceDocumentReference", value);
}

} // namespace Halvek::Ostrel::Common
