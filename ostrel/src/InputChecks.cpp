/*
 * Screens the raw bytes of an XML document and throws ReadError when they do not pass.
 * checkEncoding compares the encoding the bytes show with the one the declaration names, then
 * validates the bytes where that encoding has rules. checkMarkup counts start tags and attributes
 * against the caller's limits without building a tree. Both read through Units, which settles byte
 * order and unit width once, and neither keeps state between calls.
 */
#include "InputChecks.h"

#include <ostrel/Errors.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace Halvek::Ostrel::detail {

namespace {

// The code units of the document: bytes, or UTF-16 units in either byte order after the mark.
class Units
{
public:
    // Byte order marks are tried first. Without one, a '<' paired with a zero byte still shows
    // UTF-16 and its byte order: 3C 00 is little-endian, 00 3C big-endian. Anything else stays at
    // one byte per unit.
    explicit Units(const std::vector<char>& bytes) : m_bytes(bytes)
    {
        if (byte(0) == 0xFF && byte(1) == 0xFE) {
            m_width = 2;
            m_start = 2;
        } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
            m_width = 2;
            m_start = 2;
            m_bigEndian = true;
        } else if (byte(0) == '<' && byte(1) == 0) {
            m_width = 2;
        } else if (byte(0) == 0 && byte(1) == '<') {
            m_width = 2;
            m_bigEndian = true;
        } else if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
            m_start = 3;
            m_utf8Mark = true;
        }
    }

    bool isUtf16() const { return m_width == 2; }
    bool hasUtf8Mark() const { return m_utf8Mark; }
    // Counts whole units after the mark. Five bytes FF FE 3C 00 3E give (5 - 2) / 2 = 1, so an odd
    // trailing byte is not counted and checkEncoding has to test for it separately.
    std::size_t size() const { return (m_bytes.size() - std::min(m_start, m_bytes.size())) / m_width; }
    unsigned at(std::size_t i) const
    {
        const std::size_t at = m_start + i * m_width;
        if (m_width == 1)
            return byte(at);
        // For the bytes 3C 00, little-endian gives 0x003C and big-endian 0x3C00.
        return m_bigEndian ? (byte(at) << 8 | byte(at + 1)) : (byte(at + 1) << 8 | byte(at));
    }

private:
    unsigned byte(std::size_t i) const
    {
        // 0x100 lies outside the byte range, so a position past the end matches no mark and short
        // input needs no length checks in the constructor.
        return i < m_bytes.size() ? static_cast<unsigned char>(m_bytes[i]) : 0x100;
    }

    const std::vector<char>& m_bytes;
    std::size_t m_width = 1;
    std::size_t m_start = 0;
    bool m_bigEndian = false;
    bool m_utf8Mark = false;
};

// The encoding named in the XML declaration as written; empty when there is none.
std::string declaredEncoding(const Units& units)
{
    std::string prolog;
    // The declaration ends at the first '>', so reading stops there, at a non-ASCII unit or after
    // 512 units, which bounds the work on input that has no declaration.
    for (std::size_t i = 0; i < std::min<std::size_t>(units.size(), 512); ++i) {
        const unsigned c = units.at(i);
        if (c > 0x7F)
            break;
        prolog.push_back(static_cast<char>(c));
        if (c == '>')
            break;
    }
    if (prolog.compare(0, 5, "<?xml") != 0)
        return std::string();
    const std::size_t key = prolog.find("encoding");
    if (key == std::string::npos)
        return std::string();
    // Adding 8 steps over the word "encoding"; white space is allowed on both sides of the '='.
    std::size_t i = prolog.find_first_not_of(" \t\r\n", key + 8);
    if (i == std::string::npos || prolog[i] != '=')
        return std::string();
    i = prolog.find_first_not_of(" \t\r\n", i + 1);
    if (i == std::string::npos || (prolog[i] != '"' && prolog[i] != '\''))
        return std::string();
    // The value must close with the same quote character that opened it.
    const std::size_t end = prolog.find(prolog[i], i + 1);
    if (end == std::string::npos)
        return std::string();
    return prolog.substr(i + 1, end - i - 1);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Runs of ASCII, most of
// an invoice, are passed over eight bytes at a time.
bool isUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        if (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            // The mask picks the top bit of each of the eight bytes; all clear means all ASCII.
            // memcpy makes the read valid at any alignment.
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // These bounds apply to the first continuation byte only; later ones use 80 to BF. The
        // narrower ranges after E0 and F0 exclude overlong forms, the one after ED excludes
        // surrogates, and the one after F4 excludes values above U+10FFFF. Lead bytes C0 and C1
        // could only start overlong forms and are refused.
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + length and must exist. C3 as the final byte has
        // length 1, so i + 1 equals size and the text is refused.
        if (i + length >= size)
            return false;
        for (std::size_t k = 1; k <= length; ++k) {
            const unsigned next = bytes[i + k];
            if (next < (k == 1 ? low : 0x80u) || next > (k == 1 ? high : 0xBFu))
                return false;
        }
        i += length + 1;
    }
    return true;
}

// Requires each high surrogate to be followed directly by a low one. A low surrogate met on its
// own fails, since a valid pair is consumed whole.
bool isUtf16(const Units& units)
{
    const std::size_t size = units.size();
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned c = units.at(i);
        if (c >= 0xDC00 && c <= 0xDFFF)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= size || units.at(i + 1) < 0xDC00 || units.at(i + 1) > 0xDFFF)
                return false;
            ++i;
        }
    }
    return true;
}

// Accepts every unit from 0x80 up, which is broader than XML's name rules but enough to tell a
// start tag from other uses of '<'.
bool isNameStart(unsigned c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

// Jumps from one '<' to the next, passing over comments, CDATA sections and processing
// instructions so that markup characters inside them are not counted. It checks no nesting or
// well-formedness.
template <class Char>
void scanMarkup(std::basic_string_view<Char> text, std::size_t maxAttributes, std::size_t maxElements)
{
    using View = std::basic_string_view<Char>;
    const auto skipPast = [&](std::size_t from, const char* end) {
        const std::basic_string<Char> marker(end, end + std::char_traits<char>::length(end));
        const std::size_t at = text.find(View(marker), from);
        // An unterminated section yields the end of the text, which ends the scan without an
        // error.
        return at == View::npos ? text.size() : at + marker.size();
    };
    const auto startsWith = [&](std::size_t at, const char* prefix) {
        for (std::size_t k = 0; prefix[k]; ++k) {
            if (at + k >= text.size() || text[at + k] != Char(prefix[k]))
                return false;
        }
        return true;
    };
    std::size_t elements = 0;
    for (std::size_t i = text.find(Char('<')); i != View::npos && i < text.size();
         i = text.find(Char('<'), i)) {
        if (startsWith(i, "<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (startsWith(i, "<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (startsWith(i, "<?")) {
            // The conversion to unsigned below matters for char, where bytes from 0x80 up may be
            // negative and would fail the name test.
            i = skipPast(i + 2, "?>");
        } else if (i + 1 < text.size() && isNameStart(static_cast<std::make_unsigned_t<Char>>(text[i + 1]))) {
            // Counts start tags, including self-closing ones. The limit itself is allowed: with
            // maxElements 2, the third tag throws.
            if (++elements > maxElements)
                throw ReadError("the document has more than " + std::to_string(maxElements) + " elements");
            // An attribute is a '=' outside quoted values; the tag ends at a '>' outside them.
            std::size_t attributes = 0;
            Char quote = 0;
            // Starts after the '<' and the first name character. In <a b="x>y=z"> the quoted '>'
            // and '=' are ignored, so one attribute is counted.
            for (i += 2; i < text.size(); ++i) {
                const Char c = text[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == Char('"') || c == Char('\'')) {
                    quote = c;
                } else if (c == Char('=')) {
                    if (++attributes > maxAttributes)
                        throw ReadError("an element has more than " + std::to_string(maxAttributes) +
                                        " attributes");
                } else if (c == Char('>')) {
                    break;
                }
            }
        } else {
            // End tags and declarations such as <!DOCTYPE land here; one step forward keeps the
            // search from finding the same '<' again.
            ++i;
        }
    }
}

} // namespace

void checkEncoding(const std::vector<char>& bytes)
{
    // Must precede Units, which would take the UTF-32 little-endian mark FF FE 00 00 for UTF-16.
    if (bytes.size() >= 4 && ((bytes[0] == 0 && bytes[1] == 0) || (bytes[2] == 0 && bytes[3] == 0)))
        throw ReadError("the document is in UTF-32 or another encoding that is not read");
    const Units units(bytes);
    const std::string declared = declaredEncoding(units);
    std::string name = declared;
    // Encoding names are compared without regard to case, while messages keep the spelling in
    // declared.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    if (units.isUtf16()) {
        // Comparing six characters also admits names such as UTF-16LE. A missing declaration is
        // accepted.
        if (!name.empty() && name.compare(0, 6, "UTF-16") != 0)
            throw ReadError("the document is written in UTF-16 but declares the encoding " + declared);
        if (bytes.size() % 2 != 0 || !isUtf16(units))
            throw ReadError("the document is not valid UTF-16");
        return;
    }
    // UTF-8 is the default when no encoding is declared.
    if (name.empty() || name == "UTF-8") {
        const std::size_t start = units.hasUtf8Mark() ? 3 : 0;
        if (!isUtf8(std::string_view(bytes.data() + start, bytes.size() - start)))
            throw ReadError("the document is not valid UTF-8 (a byte sequence that UTF-8 does not allow)");
        return;
    }
    if (units.hasUtf8Mark())
        throw ReadError("the document starts with the UTF-8 byte order mark but declares the encoding " +
                        declared);
    if (name.compare(0, 6, "UTF-16") == 0)
        throw ReadError("the document declares the encoding " + declared + " but is not written in it");
    if (name == "US-ASCII" || name == "ASCII") {
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (units.at(i) > 0x7F)
                throw ReadError("the document declares the encoding US-ASCII but holds other bytes");
        }
        return;
    }
    // Every byte value is a character in this encoding, so there is nothing to validate.
    if (name == "ISO-8859-1" || name == "LATIN1")
        return;
    throw ReadError("the document's encoding " + declared +
                    " is not read (UTF-8, UTF-16, ISO-8859-1 and US-ASCII are)");
}

void checkMarkup(const std::vector<char>& bytes, std::size_t maxAttributes, std::size_t maxElements)
{
    const Units units(bytes);
    // Single-byte scanning also works for UTF-8, because bytes of multibyte sequences are all 0x80
    // or higher and cannot look like markup.
    if (!units.isUtf16()) {
        const std::size_t start = units.hasUtf8Mark() ? 3 : 0;
        scanMarkup(std::string_view(bytes.data() + start, bytes.size() - start), maxAttributes, maxElements);
        return;
    }
    // The units are copied into native byte order so that scanMarkup can compare them with
    // character literals directly.
    std::u16string text(units.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(units.at(i));
    scanMarkup(std::u16string_view(text), maxAttributes, maxElements);
}

} // namespace Halvek::Ostrel::detail
