/*
 * Converts between the UTF-16 text of XML content and the program's wide strings, UTF-8, numbers
 * and dates. The parsers trim white space and return an empty optional for malformed text.
 * Characters and numbers that must not be written are refused by exception, in the wide-string
 * toXml and in requireFinite.
 */
#include "XmlText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Halvek::Ostrel::detail {

namespace {

// XML 1.0 allows tab, line feed and carriage return as the only controls below 0x20, and no
// surrogates, U+FFFE or U+FFFF.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600 in one emit call. A surrogate without a
// partner is passed on unchanged.
template <class Emit> void decodeUtf16(std::u16string_view text, Emit emit)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        emit(c);
    }
}

// Reads exactly count digits; running past the end counts as failure, and value may then hold a
// partial number.
bool digits(std::u16string_view text, std::size_t from, std::size_t count, int& value)
{
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < u'0' || text[i] > u'9')
            return false;
        value = value * 10 + (text[i] - u'0');
    }
    return true;
}

} // namespace

std::wstring toWide(std::u16string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    decodeUtf16(text, [&](char32_t c) { out.push_back(static_cast<wchar_t>(c)); });
    return out;
}

std::u16string toXml(const std::wstring& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        const auto c = static_cast<char32_t>(w);
        // Checked before encoding, so a wide string holding surrogate values is refused instead of
        // forming a pair.
        if (!isXmlChar(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            throw std::invalid_argument(std::string("the character ") + code + " cannot be written to XML");
        }
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// Widens byte by byte without decoding, so the input must be ASCII; the callers here pass
// formatted numbers and dates.
std::u16string toXml(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::optional<double> parseDecimal(std::u16string_view text)
{
    text = trimmed(text);
    char buffer[64];
    // At most 63 characters remain after trimming, so the copy below cannot overrun buffer.
    if (text.empty() || text.size() >= sizeof buffer)
        return std::nullopt;
    std::size_t i = 0;
    bool sawDigit = false;
    bool sawPoint = false;
    std::size_t length = 0;
    // from_chars does not accept a leading plus, so that sign is dropped: +1.50 is copied as 1.50.
    if (text[0] == u'+' || text[0] == u'-') {
        if (text[0] == u'-')
            buffer[length++] = '-';
        ++i;
    }
    // Exponents, inf and nan stop here, though from_chars would read them.
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            sawDigit = true;
        } else if (c == u'.' && !sawPoint) {
            sawPoint = true;
        } else {
            return std::nullopt;
        }
        buffer[length++] = static_cast<char>(c);
    }
    // Turns away a lone sign or point; .5 and 5. both pass.
    if (!sawDigit)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(buffer, buffer + length, value);
    if (result.ec != std::errc() || result.ptr != buffer + length)
        return std::nullopt;
    return value;
}

// Shortest fixed notation that reads back as the same double, so 1e-7 becomes 0.0000001. A finite
// value fits well within 512 characters; requireFinite refuses the others.
std::u16string formatDecimal(double value)
{
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return toXml(std::string(buffer, result.ptr));
}

void requireFinite(double value, const char* what)
{
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string(what) + ": the value is not a finite number");
}

bool isValidDate(int year, int month, int day)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    // 1900 is not a leap year, 2000 is; the range test above keeps the index month - 1 inside
    // days.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<DateParts> parseDate(std::u16string_view text)
{
    text = trimmed(text);
    DateParts parts{};
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-' || !digits(text, 0, 4, parts.year) ||
        !digits(text, 5, 2, parts.month) || !digits(text, 8, 2, parts.day) ||
        !isValidDate(parts.year, parts.month, parts.day))
        return std::nullopt;
    // The zone is checked but not returned: 2024-02-29+01:00 yields 2024, 2 and 29.
    const std::u16string_view zone = text.substr(10);
    int hours = 0;
    int minutes = 0;
    const bool zoneOk =
        zone.empty() || zone == u"Z" ||
        (zone.size() == 6 && (zone[0] == u'+' || zone[0] == u'-') && zone[3] == u':' &&
         digits(zone, 1, 2, hours) && digits(zone, 4, 2, minutes) && hours <= 14 && minutes < 60);
    if (!zoneOk)
        return std::nullopt;
    return parts;
}

// Does not check the date itself; for one that isValidDate accepts the result is ten characters,
// as in 0007-03-05.
std::u16string formatDate(int year, int month, int day)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return toXml(std::string(buffer));
}

} // namespace Halvek::Ostrel::detail

namespace Halvek::Ostrel {

// The lead byte tells the length of the sequence: the euro sign U+20AC gives E2 82 AC.
std::string toUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    detail::decodeUtf16(text, [&](char32_t c) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    });
    return out;
}

} // namespace Halvek::Ostrel
