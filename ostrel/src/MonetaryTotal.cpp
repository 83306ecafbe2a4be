#include "ElementAccess.h"

#include <ostrel/MonetaryTotal.h>

namespace Halvek::Ostrel::Common {

namespace {
const detail::TypeInfo kType{u"MonetaryTotalType", detail::Ns::Cac, u"LegalMonetaryTotal"};
} // namespace

MonetaryTotal::MonetaryTotal() : Element(kType) {}

MonetaryTotal::MonetaryTotal(const MonetaryTotal& other) : Element(other) {}

MonetaryTotal& MonetaryTotal::operator=(const MonetaryTotal& other)
{
    assignFrom(other);
    return *this;
}

MonetaryTotal::MonetaryTotal(detail::Node* node) : Element(node, kType) {}

bool MonetaryTotal::isLineExtensionAmountSet() const
{
    return has(detail::Ns::Cbc, u"LineExtensionAmount");
}

Amount* MonetaryTotal::getLineExtensionAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"LineExtensionAmount");
}

void MonetaryTotal::setLineExtensionAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"LineExtensionAmount", value);
}

bool MonetaryTotal::isPayableAmountSet() const
{
    return has(detail::Ns::Cbc, u"PayableAmount");
}

Amount* MonetaryTotal::getPayableAmount()
{
    return single<Amount>(detail::Ns::Cbc, u"PayableAmount");
}

void MonetaryTotal::setPayableAmount(const Amount& value)
{
    assign(detail::Ns::Cbc, u"PayableAmount", value);
}

} // namespace Halvek::Ostrel::Common
