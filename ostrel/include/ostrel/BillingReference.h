#pragma once

#include <ostrel/DocumentReference.h>
#include <ostrel/Element.h>

namespace Halvek::Ostrel::Common {

// A document this one corrects or credits, above all the invoice a credit note refers to
// (cac:BillingReference).
class OSTREL_EXPORT BillingReference : public Element
{
public:
    BillingReference();
    BillingReference(const BillingReference& other);
    BillingReference& operator=(const BillingReference& other);

    bool isInvoiceDocumentReferenceSet() const;
    DocumentReference* getInvoiceDocumentReference();
    void setInvoiceDocumentReference(const DocumentReference& value);

private:
    friend class Element;
    explicit BillingReference(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
