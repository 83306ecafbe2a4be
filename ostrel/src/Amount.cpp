/*
 * Adds a currencyID attribute to the decimal text that DecimalValue handles.
 */
#include "Node.h"

#include <ostrel/Amount.h>

namespace Halvek::Ostrel::Common {

Amount::Amount(double value, const std::wstring& currencyID) : DecimalValue(value)
{
    // An empty currencyID leaves the new amount without the attribute.
    setCurrencyID(currencyID);
}

Amount::Amount(detail::Node* node) : DecimalValue(node) {}

std::wstring Amount::getCurrencyID() const
{
    return attribute(u"currencyID");
}

void Amount::setCurrencyID(const std::wstring& currencyID)
{
    setAttribute(u"currencyID", currencyID);
}

} // namespace Halvek::Ostrel::Common
