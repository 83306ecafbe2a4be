#pragma once

#include <ostrel/DocumentReference.h>
#include <ostrel/Element.h>

namespace Halvek::Ostrel::Common {

// An earlier invoice the document refers to, as a credit note names the invoice it corrects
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
