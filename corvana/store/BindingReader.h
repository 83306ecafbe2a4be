#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string_view>

class DB;

namespace Halvek::Invoicer {

// Reads a store file through the database binding, as parseDB from a stream does, without
// validation. A "Date" or "InDate" whose text is too short or ill-formed to be a date is read
// as the null date, and a "Status" that is no number as 0: the binding would leave such a
// value unset and hand out whatever the memory held. Throws what parseDB throws.
std::unique_ptr<DB> readDB(std::istream& in);

// What the binding reads fully as a date: blanks, an optional minus, a year of four or more
// digits, "-", two digits, "-", two digits; anything after the day is its business (a time-zone
// designator, or text it ignores). readDB and the store's own reader decide by this alike.
template <typename Char> bool readsAsDate(std::basic_string_view<Char> text)
{
    const auto digit = [&](std::size_t i) {
        return i < text.size() && text[i] >= Char('0') && text[i] <= Char('9');
    };
    const auto blank = [](Char c) {
        return c == Char(' ') || c == Char('\t') || c == Char('\n') || c == Char('\r');
    };
    std::size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    if (i < text.size() && text[i] == Char('-'))
        ++i;
    const std::size_t yearStart = i;
    while (digit(i))
        ++i;
    if (i - yearStart < 4)
        return false;
    for (int field = 0; field < 2; ++field) {
        if (i >= text.size() || text[i] != Char('-') || !digit(i + 1) || !digit(i + 2))
            return false;
        i += 3;
    }
    return true;
}

// What the binding reads as a whole number: blanks, an optional sign, a digit; what follows the
// first digits it ignores. readDB and the store's own reader read anything else as 0.
template <typename Char> bool readsAsNumber(std::basic_string_view<Char> text)
{
    std::size_t i = 0;
    while (i < text.size() &&
           (text[i] == Char(' ') || text[i] == Char('\t') || text[i] == Char('\n') || text[i] == Char('\r')))
        ++i;
    if (i < text.size() && (text[i] == Char('-') || text[i] == Char('+')))
        ++i;
    return i < text.size() && text[i] >= Char('0') && text[i] <= Char('9');
}

} // namespace Halvek::Invoicer
