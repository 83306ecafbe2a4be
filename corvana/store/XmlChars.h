#pragma once

#include <cstddef>
#include <cstdint>

namespace Halvek::Invoicer::XmlChars {

// How many bytes the UTF-8 sequence starting with lead takes, 0 when no sequence starts so.
constexpr std::size_t sequenceLength(unsigned char lead)
{
    return lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
}

// Whether the length bytes at text are the shortest UTF-8 form of a character XML 1.0 allows
// beyond ASCII: no surrogates, nothing past U+10FFFF, neither U+FFFE nor U+FFFF.
constexpr bool wellFormed(const unsigned char* text, std::size_t length)
{
    if (length < 2 || length > 4)
        return false;
    std::uint32_t code = text[0] & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (text[i] & 0x3F);
    }
    const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    return code >= smallest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) && code != 0xFFFE &&
           code != 0xFFFF;
}

// Whether a character reference may name code: the characters of XML 1.0.
constexpr bool referable(std::uint32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

} // namespace Halvek::Invoicer::XmlChars
