/*
 * Wraps a Person element with four Cbc children: FirstName, FamilyName, MiddleName and Title. The
 * first three are exchanged as Name and the title as Text, and each is tested, read and set under
 * its own element name.
 */
#include "ElementAccess.h"

#include <ostrel/Person.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"PersonType", detail::Ns::Cac, u"Person"};
} // namespace

Person::Person() : Element(kType) {}

Person::Person(const Person& other) : Element(other) {}

Person& Person::operator=(const Person& other)
{
    assignFrom(other);
    return *this;
}

Person::Person(detail::Node* node) : Element(node, kType) {}

bool Person::isFirstNameSet() const
{
    return has(detail::Ns::Cbc, u"FirstName");
}

Name* Person::getFirstName()
{
    return single<Name>(detail::Ns::Cbc, u"FirstName");
}

void Person::setFirstName(const Name& value)
{
    // Three children share the Name type, so the element name given to assign is what keeps a
    // first name from being set as the family or middle name.
    assign(detail::Ns::Cbc, u"FirstName", value);
}

bool Person::isFamilyNameSet() const
{
    return has(detail::Ns::Cbc, u"FamilyName");
}

Name* Person::getFamilyName()
{
    return single<Name>(detail::Ns::Cbc, u"FamilyName");
}

void Person::setFamilyName(const Name& value)
{
    assign(detail::Ns::Cbc, u"FamilyName", value);
}

bool Person::isTitleSet() const
{
    return has(detail::Ns::Cbc, u"Title");
}

Text* Person::getTitle()
{
    return single<Text>(detail::Ns::Cbc, u"Title");
}

void Person::setTitle(const Text& value)
{
    // A new Text starts out as a Note element, so Title has to be named here.
    assign(detail::Ns::Cbc, u"Title", value);
}

bool Person::isMiddleNameSet() const
{
    return has(detail::Ns::Cbc, u"MiddleName");
}

Name* Person::getMiddleName()
{
    return single<Name>(detail::Ns::Cbc, u"MiddleName");
}

void Person::setMiddleName(const Name& value)
{
    assign(detail::Ns::Cbc, u"MiddleName", value);
}

} // namespace Halvek::Ostrel::Common
