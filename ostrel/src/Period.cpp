/*
 * Holds the start and end date of a UBL period as two independent cbc children. The dates are not
 * compared here: a start of 2024-02-01 with an end of 2024-01-31 is passed on like any other.
 */
#include "ElementAccess.h"

#include <ostrel/Period.h>

namespace Halvek::Ostrel::Common {

namespace {
// A stand-alone period starts as SettlementPeriod; a parent may file it under another name.
const detail::TypeInfo kType{u"PeriodType", detail::Ns::Cac, u"SettlementPeriod"};
} // namespace

Period::Period() : Element(kType) {}

Period::Period(const Period& other) : Element(other) {}

Period& Period::operator=(const Period& other)
{
    assignFrom(other);
    return *this;
}

Period::Period(detail::Node* node) : Element(node, kType) {}

bool Period::isEndDateSet() const
{
    return has(detail::Ns::Cbc, u"EndDate");
}

Date* Period::getEndDate()
{
    return single<Date>(detail::Ns::Cbc, u"EndDate");
}

void Period::setEndDate(const Date& value)
{
    assign(detail::Ns::Cbc, u"EndDate", value);
}

bool Period::isStartDateSet() const
{
    return has(detail::Ns::Cbc, u"StartDate");
}

Date* Period::getStartDate()
{
    return single<Date>(detail::Ns::Cbc, u"StartDate");
}

void Period::setStartDate(const Date& value)
{
    assign(detail::Ns::Cbc, u"StartDate", value);
}

} // namespace Halvek::Ostrel::Common
