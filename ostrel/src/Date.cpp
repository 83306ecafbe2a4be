/*
 * Keeps a date as the text of its element and parses that text whenever a part is asked for. The
 * constructor accepts only valid dates, but an element from a read document can hold any text, so
 * the getters can throw.
 */
#include "Node.h"
#include "XmlText.h"

#include <ostrel/Date.h>

#include <stdexcept>

namespace Halvek::Ostrel::Common {

namespace {
// This name serves a stand-alone date; Element::assign creates a child under the name its setter
// passes.
const detail::TypeInfo kType{u"", detail::Ns::Cbc, u"IssueDate"};

detail::DateParts partsOf(const Date& date)
{
    const detail::Node& node = detail::nodeOf(date);
    const std::optional<detail::DateParts> parts = detail::parseDate(detail::textOf(node));
    // The error names the element and quotes at most 40 bytes of its text.
    if (!parts)
        detail::throwBadValue(node, "a date");
    return *parts;
}
} // namespace

Date::Date(int year, int month, int day) : Element(kType)
{
    if (!detail::isValidDate(year, month, day))
        throw std::invalid_argument("Date: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                                    std::to_string(day) + " is no day of the calendar");
    setText(detail::toWide(detail::formatDate(year, month, day)));
}

Date::Date(const Date& other) : Element(other) {}

Date& Date::operator=(const Date& other)
{
    assignFrom(other);
    return *this;
}

Date::Date(detail::Node* node) : Element(node, kType) {}

int Date::getYear() const
{
    return partsOf(*this).year;
}

int Date::getMonth() const
{
    return partsOf(*this).month;
}

int Date::getDay() const
{
    return partsOf(*this).day;
}

} // namespace Halvek::Ostrel::Common
