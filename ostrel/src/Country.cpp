/*
 * Stores a country as a code and a name in two separate child elements.
 */
#include "ElementAccess.h"

#include <ostrel/Country.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"CountryType", detail::Ns::Cac, u"Country"};
} // namespace

Country::Country() : Element(kType) {}

Country::Country(const Country& other) : Element(other) {}

Country& Country::operator=(const Country& other)
{
    assignFrom(other);
    return *this;
}

Country::Country(detail::Node* node) : Element(node, kType) {}

bool Country::isIdentificationCodeSet() const
{
    return has(detail::Ns::Cbc, u"IdentificationCode");
}

Code* Country::getIdentificationCode()
{
    return single<Code>(detail::Ns::Cbc, u"IdentificationCode");
}

void Country::setIdentificationCode(const Code& value)
{
    // Leaves Name alone, and setName leaves the code alone: nothing here checks that the two
    // agree, so a caller who changes one must also change the other.
    assign(detail::Ns::Cbc, u"IdentificationCode", value);
}

bool Country::isNameSet() const
{
    return has(detail::Ns::Cbc, u"Name");
}

Name* Country::getName()
{
    return single<Name>(detail::Ns::Cbc, u"Name");
}

void Country::setName(const Name& value)
{
    assign(detail::Ns::Cbc, u"Name", value);
}

} // namespace Halvek::Ostrel::Common
