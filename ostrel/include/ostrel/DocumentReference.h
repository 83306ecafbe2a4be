/*
 * Points at another document by its ID, issue date, type code and descriptions. The same type
 * serves the invoice's additional references and, inside BillingReference, the invoice that a
 * credit note refers to.
 */
#pragma once

#include <ostrel/Code.h>
#include <ostrel/Date.h>
#include <ostrel/Element.h>
#include <ostrel/Identifier.h>
#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

// A document the invoice refers to (cac:AdditionalDocumentReference).
class OSTREL_EXPORT DocumentReference : public Element
{
public:
    DocumentReference();
    DocumentReference(const DocumentReference& other);
    DocumentReference& operator=(const DocumentReference& other);

    bool isIDSet() const;
    Identifier* getID();
    void setID(const Identifier& value);

    bool isIssueDateSet() const;
    // The date is a view over the document's text, so a malformed one surfaces as a ValueError
    // from getYear, getMonth or getDay.
    Date* getIssueDate();
    void setIssueDate(const Date& value);

    bool isDocumentTypeCodeSet() const;
    Code* getDocumentTypeCode();
    void setDocumentTypeCode(const Code& value);

    int getDocumentDescriptionCount() const;
    Text* getDocumentDescription(int index);
    void addDocumentDescription(Text* owned);

private:
    friend class Element;
    explicit DocumentReference(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
