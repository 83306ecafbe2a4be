#pragma once

#include <ostrel/Utf8.h>

#include <xercesc/util/XercesDefs.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Halvek::Ostrel::detail {

// XMLCh is char16_t in the Xerces build we use; wide strings are UTF-32 on this platform.
std::wstring toWide(std::u16string_view text);
// Throws std::invalid_argument for characters XML 1.0 cannot carry.
std::u16string toXml(const std::wstring& text);
std::u16string toXml(const std::string& ascii);

// xsd:decimal (surrounding white space allowed, no exponent).
std::optional<double> parseDecimal(std::u16string_view text);
// The shortest fixed-point form that reads back as the same double.
std::u16string formatDecimal(double value);
// Throws std::invalid_argument for NaN and infinities.
void requireFinite(double value, const char* what);

struct DateParts
{
    int year;
    int month;
    int day;
};
// xsd:date with an optional time zone; the year has four digits.
std::optional<DateParts> parseDate(std::u16string_view text);
bool isValidDate(int year, int month, int day);
std::u16string formatDate(int year, int month, int day);

} // namespace Halvek::Ostrel::detail
