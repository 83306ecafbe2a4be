#include "Node.h"
#include "XmlText.h"

#include <ostrel/Amount.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"", detail::Ns::Cbc, u"PayableAmount"};
} // namespace

Amount::Amount(double value, const std::wstring& currencyID) : Element(kType)
{
    setValue(value);
    setCurrencyID(currencyID);
}

Amount::Amount(const Amount& other) : Element(other) {}

Amount& Amount::operator=(const Amount& other)
{
    assignFrom(other);
    return *this;
}

Amount::Amount(detail::Node* node) : Element(node, kType) {}

double Amount::getValue() const
{
    const detail::Node& node = detail::nodeOf(*this);
    const std::optional<double> value = detail::parseDecimal(detail::textOf(node.element));
    if (!value)
        detail::throwBadValue(node.element, "a decimal number");
    return *value;
}

void Amount::setValue(double value)
{
    detail::requireFinite(value, "Amount");
    setText(detail::toWide(detail::formatDecimal(value)));
}

std::wstring Amount::getCurrencyID() const
{
    return attribute(u"currencyID");
}

void Amount::setCurrencyID(const std::wstring& currencyID)
{
    setAttribute(u"currencyID", currencyID);
}

} // namespace Halvek::Ostrel::Common
