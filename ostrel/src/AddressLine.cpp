/*
 * Wraps the text of one address line in an element of its own, so that an Address can hold
 * several. A new object stands alone until Address::addAddressLine adopts it; from then on the
 * address owns it, and setLine edits the address's document.
 */
#include "ElementAccess.h"

#include <ostrel/AddressLine.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"AddressLineType", detail::Ns::Cac, u"AddressLine"};
} // namespace

AddressLine::AddressLine() : Element(kType) {}

AddressLine::AddressLine(const AddressLine& other) : Element(other) {}

AddressLine& AddressLine::operator=(const AddressLine& other)
{
    assignFrom(other);
    return *this;
}

AddressLine::AddressLine(detail::Node* node) : Element(node, kType) {}

bool AddressLine::isLineSet() const
{
    return has(detail::Ns::Cbc, u"Line");
}

Text* AddressLine::getLine()
{
    return single<Text>(detail::Ns::Cbc, u"Line");
}

void AddressLine::setLine(const Text& value)
{
    assign(detail::Ns::Cbc, u"Line", value);
}

} // namespace Halvek::Ostrel::Common
