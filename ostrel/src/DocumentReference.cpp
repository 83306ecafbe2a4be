/*
 * Holds a reference to another document: its identifier, type code, issue date and any number of
 * descriptions, each in its own child element. The same class serves under several element names,
 * since the parent that stores it supplies the name.
 */
#include "ElementAccess.h"

#include <ostrel/DocumentReference.h>

namespace Halvek::Ostrel::Common {

namespace {
// This element name applies while the object stands alone, for instance in error messages; the
// type name, and with it the child order, stays the same wherever it is stored.
const detail::TypeInfo kType{u"DocumentReferenceType", detail::Ns::Cac, u"AdditionalDocumentReference"};
} // namespace

DocumentReference::DocumentReference() : Element(kType) {}

DocumentReference::DocumentReference(const DocumentReference& other) : Element(other) {}

DocumentReference& DocumentReference::operator=(const DocumentReference& other)
{
    assignFrom(other);
    return *this;
}

DocumentReference::DocumentReference(detail::Node* node) : Element(node, kType) {}

bool DocumentReference::isIDSet() const
{
    return has(detail::Ns::Cbc, u"ID");
}

Identifier* DocumentReference::getID()
{
    return single<Identifier>(detail::Ns::Cbc, u"ID");
}

void DocumentReference::setID(const Identifier& value)
{
    assign(detail::Ns::Cbc, u"ID", value);
}

bool DocumentReference::isDocumentTypeCodeSet() const
{
    return has(detail::Ns::Cbc, u"DocumentTypeCode");
}

Code* DocumentReference::getDocumentTypeCode()
{
    return single<Code>(detail::Ns::Cbc, u"DocumentTypeCode");
}

void DocumentReference::setDocumentTypeCode(const Code& value)
{
    assign(detail::Ns::Cbc, u"DocumentTypeCode", value);
}

int DocumentReference::getDocumentDescriptionCount() const
{
    return count(detail::Ns::Cbc, u"DocumentDescription");
}

Text* DocumentReference::getDocumentDescription(int index)
{
    return at<Text>(detail::Ns::Cbc, u"DocumentDescription", index);
}

void DocumentReference::addDocumentDescription(Text* owned)
{
    // The Text must not belong to a document yet; to reuse one that does, add a copy, which starts
    // in a document of its own.
    adopt(detail::Ns::Cbc, u"DocumentDescription", owned);
}

bool DocumentReference::isIssueDateSet() const
{
    return has(detail::Ns::Cbc, u"IssueDate");
}

Date* DocumentReference::getIssueDate()
{
    return single<Date>(detail::Ns::Cbc, u"IssueDate");
}

void DocumentReference::setIssueDate(const Date& value)
{
    // Replaces an issue date already present instead of adding a second one.
    assign(detail::Ns::Cbc, u"IssueDate", value);
}

} // namespace Halvek::Ostrel::Common
