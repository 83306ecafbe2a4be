/*
 * Exposes four optional contact details as child elements of one node. The test, getter and setter
 * of a detail must pass the same namespace and name, or a value written by one is not found by the
 * others. Nothing is cached here, so each test reflects the current content.
 */
#include "ElementAccess.h"

#include <ostrel/Contact.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"ContactType", detail::Ns::Cac, u"Contact"};
} // namespace

Contact::Contact() : Element(kType) {}

// The copy shares nothing with other and may outlive it.
Contact::Contact(const Contact& other) : Element(other) {}

Contact& Contact::operator=(const Contact& other)
{
    assignFrom(other);
    return *this;
}

Contact::Contact(detail::Node* node) : Element(node, kType) {}

bool Contact::isNameSet() const
{
    return has(detail::Ns::Cbc, u"Name");
}

Name* Contact::getName()
{
    return single<Name>(detail::Ns::Cbc, u"Name");
}

void Contact::setName(const Name& value)
{
    assign(detail::Ns::Cbc, u"Name", value);
}

bool Contact::isTelephoneSet() const
{
    return has(detail::Ns::Cbc, u"Telephone");
}

Text* Contact::getTelephone()
{
    return single<Text>(detail::Ns::Cbc, u"Telephone");
}

void Contact::setTelephone(const Text& value)
{
    assign(detail::Ns::Cbc, u"Telephone", value);
}

bool Contact::isTelefaxSet() const
{
    return has(detail::Ns::Cbc, u"Telefax");
}

Text* Contact::getTelefax()
{
    return single<Text>(detail::Ns::Cbc, u"Telefax");
}

void Contact::setTelefax(const Text& value)
{
    assign(detail::Ns::Cbc, u"Telefax", value);
}

bool Contact::isElectronicMailSet() const
{
    return has(detail::Ns::Cbc, u"ElectronicMail");
}

Text* Contact::getElectronicMail()
{
    return single<Text>(detail::Ns::Cbc, u"ElectronicMail");
}

void Contact::setElectronicMail(const Text& value)
{
    // When the child is already there, its text and attributes are replaced in place, so repeated
    // calls do not pile up ElectronicMail elements.
    assign(detail::Ns::Cbc, u"ElectronicMail", value);
}

} // namespace Halvek::Ostrel::Common
