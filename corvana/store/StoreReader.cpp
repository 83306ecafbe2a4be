/*
 * Parses a store file in one pass straight into records, as long as it keeps to one narrow form.
 * Both entry points go through parse, which runs steps (prologue, then record repeatedly) over a
 * Cursor into a Window of file bytes. A step that runs out of bytes starts over once the window
 * holds more, so it must reset what it fills in. Any other form ends the parse as Declined and
 * leaves the file to the caller; a failing read ends it as Failed. One entry point collects the
 * records and the places of reusable bytes, the other hands each record on.
 */
#include "store/StoreReader.h"

#include "store/BindingReader.h"
#include "store/RecordWriter.h"
#include "store/XmlChars.h"

#include <DBSchema.hxx>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace Halvek::Invoicer {

namespace {

// Bytes read at a time; a record longer than this grows the window.
constexpr std::size_t chunkSize = 1 << 20;

// Compared byte for byte, so a declaration with single quotes, other spacing or no standalone part
// makes prologue decline the file.
constexpr std::string_view declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";
constexpr std::string_view instanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// In the order the children must have in the file. makeRecord picks the texts by their index here,
// so a change of order has to be made in both places.
constexpr std::string_view fieldNames[] = {"UUID",       "ID",         "UBLFile",    "PDFFile",      "InDate",
                                           "Date",       "Identifier", "SenderName", "ReceiverName", "Status",
                                           "IsReceived", "SendError",  "Amount"};
constexpr std::size_t fieldCount = std::size(fieldNames);

// Every parsing step either completes, runs out of bytes (the window grows and the step starts
// again from its beginning), or meets something this reader leaves to the standard one.
enum class Step
{
    // The cursor stands behind what was parsed, and parse consumes the window up to it.
    Done,
    // The cursor's progress is dropped: the next try gets a fresh one at the step's first byte.
    More,
    Decline
};

// The unparsed bytes from p up to, but not including, end. Both point into the Window's buffer, so
// they hold only until its next fill, which may move or reallocate the bytes.
struct Cursor
{
    const char* p;
    const char* end;
};

constexpr bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes copied as they are from text content; the rest is looked at one by one.
struct PlainTable
{
    bool plain[256];
    constexpr PlainTable() : plain()
    {
        for (int byte = 0x20; byte < 0x80; ++byte)
            plain[byte] = byte != '&' && byte != '<' && byte != '>' && byte != '"' && byte != '\'';
        plain[int('\t')] = true;
        // The carriage return is left out on purpose of the scan: characterData stops at it, finds
        // no branch that takes it and declines.
        plain[int('\n')] = true;
    }
};

constexpr PlainTable plainTable;

// Done promises that a byte other than white space is there to look at, which is why callers read
// *c.p without a check of their own. White space up to the end of the window gives More, since it
// may go on in the next bytes.
Step skipSpace(Cursor& c)
{
    while (c.p < c.end && isSpace(*c.p))
        ++c.p;
    return c.p < c.end ? Step::Done : Step::More;
}

// Tells a text cut off by the window from a wrong one. For "<DB", the two bytes "<D" at the end of
// the window give More, while "<X" gives Decline without reading on. With no bytes left the
// comparison covers nothing and gives More.
Step literal(Cursor& c, std::string_view text)
{
    const std::size_t available = std::size_t(c.end - c.p);
    if (available < text.size())
        return std::memcmp(c.p, text.data(), available) == 0 ? Step::More : Step::Decline;
    if (std::memcmp(c.p, text.data(), text.size()) != 0)
        return Step::Decline;
    c.p += text.size();
    return Step::Done;
}

// Encodes one code point in one to four bytes. 0xE9 takes the second branch and becomes C3 A9;
// 0x20AC takes the third and becomes E2 82 AC. The range is not checked here: reference asks
// XmlChars::referable first.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// A reference after "&": one of the five predefined entities or a character reference.
Step reference(Cursor& c, std::string& out)
{
    // The longest reference looked for, counting "&" and ";". It bounds the search: without a
    // semicolon in 12 bytes the reference is declined, and with fewer bytes at hand more are asked
    // for. "&#x10FFFF;", the highest code point, takes 10.
    constexpr std::size_t longest = 12;
    const char* semicolon = static_cast<const char*>(
        std::memchr(c.p, ';', std::min<std::size_t>(longest, std::size_t(c.end - c.p))));
    if (!semicolon)
        return c.end - c.p < std::ptrdiff_t(longest) ? Step::More : Step::Decline;
    const std::string_view name(c.p + 1, std::size_t(semicolon - c.p - 1));
    c.p = semicolon + 1;
    if (name == "amp")
        out += '&';
    else if (name == "lt")
        out += '<';
    else if (name == "gt")
        out += '>';
    else if (name == "quot")
        out += '"';
    else if (name == "apos")
        out += '\'';
    else if (name.size() >= 2 && name[0] == '#') {
        // Just the small x marks hexadecimal, as in XML. "&#xE9;" leaves the digits "E9", read in
        // base 16 as 233; "&#233;" gives the same in base 10. With a capital X the letter stays
        // among the digits and the reference is declined.
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t code = 0;
        const auto result =
            std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        // from_chars stops quietly at the first character that is no digit, so the end it reached
        // is compared too: "&#12a;" would otherwise pass as 12. A number too large for 32 bits
        // shows up in result.ec.
        if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
            !XmlChars::referable(code))
            return Step::Decline;
        appendUtf8(out, code);
    } else {
        return Step::Decline;
    }
    return Step::Done;
}

// Character data up to the terminator ('<' for element content, the quote for an attribute
// value), decoded into out. Carriage returns would have to be normalised, and "]]>" may not
// appear in content: both are left to the standard reader.
Step characterData(Cursor& c, char terminator, std::string& out)
{
    // A step that starts over comes through here again, so text left from the broken-off try must
    // go.
    out.clear();
    const char* start = c.p;
    for (;;) {
        const char* run = c.p;
        while (c.p < c.end && plainTable.plain[static_cast<unsigned char>(*c.p)])
            ++c.p;
        out.append(run, std::size_t(c.p - run));
        if (c.p == c.end)
            return Step::More;
        // The terminator is tested before the other cases, because a quote ends an attribute value
        // but is plain text in element content. A quote written as a reference is decoded by
        // reference and does not end the value.
        const char byte = *c.p;
        if (byte == terminator)
            return Step::Done;
        const auto lead = static_cast<unsigned char>(byte);
        if (byte == '&') {
            if (const Step step = reference(c, out); step != Step::Done)
                return step;
        } else if (byte == '>') {
            // Looks back at the raw bytes, and the distance from start keeps it from counting
            // brackets that lie before this text.
            if (c.p - start >= 2 && c.p[-1] == ']' && c.p[-2] == ']')
                return Step::Decline;
            out += byte;
            ++c.p;
        } else if (byte == '"' || byte == '\'') {
            out += byte;
            ++c.p;
        } else if (lead >= 0x80) {
            const std::size_t length = XmlChars::sequenceLength(lead);
            if (length == 0)
                return Step::Decline;
            // A sequence cut by the end of the window is asked for again in full. If the file
            // itself ends there, parse turns the More into Declined.
            if (std::size_t(c.end - c.p) < length)
                return Step::More;
            if (!XmlChars::wellFormed(reinterpret_cast<const unsigned char*>(c.p), length))
                return Step::Decline;
            out.append(c.p, length);
            c.p += length;
        } else {
            return Step::Decline;
        }
    }
}

// "<name" and the end of the start tag; empty tells "<name/>" from "<name>".
Step startTag(Cursor& c, std::string_view name, bool& empty)
{
    if (const Step step = literal(c, "<"); step != Step::Done)
        return step;
    if (const Step step = literal(c, name); step != Step::Done)
        return step;
    if (const Step step = skipSpace(c); step != Step::Done)
        return step;
    // A longer name that merely begins with the wanted one ends up here too: for "ID", the tag
    // "<IDx>" leaves the cursor at "x", which is neither ">" nor the start of "/>", and is
    // declined.
    if (*c.p == '>') {
        ++c.p;
        empty = false;
        return Step::Done;
    }
    if (const Step step = literal(c, "/>"); step != Step::Done)
        return step;
    empty = true;
    return Step::Done;
}

Step endTag(Cursor& c, std::string_view name)
{
    if (const Step step = literal(c, "</"); step != Step::Done)
        return step;
    if (const Step step = literal(c, name); step != Step::Done)
        return step;
    if (const Step step = skipSpace(c); step != Step::Done)
        return step;
    // Also turns away "</DBDocument>" where "DB" is to end, since the cursor then stands at the
    // "D" after the name.
    if (*c.p != '>')
        return Step::Decline;
    ++c.p;
    return Step::Done;
}

// The declaration and the start tag of "DB" with the two attributes the serializer writes.
Step prologue(Cursor& c, bool& emptyRoot, std::string& scratch)
{
    if (const Step step = literal(c, declaration); step != Step::Done)
        return step;
    if (const Step step = skipSpace(c); step != Step::Done)
        return step;
    if (const Step step = literal(c, "<DB"); step != Step::Done)
        return step;
    bool namespaceDeclared = false;
    bool locationGiven = false;
    for (;;) {
        const char* before = c.p;
        if (const Step step = skipSpace(c); step != Step::Done)
            return step;
        if (*c.p == '>') {
            ++c.p;
            emptyRoot = false;
            break;
        }
        if (*c.p == '/') {
            if (const Step step = literal(c, "/>"); step != Step::Done)
                return step;
            emptyRoot = true;
            break;
        }
        // No white space was skipped, so the attribute touches what precedes it. This also
        // declines a root whose name merely begins with "DB".
        if (c.p == before)
            return Step::Decline;
        const char* nameStart = c.p;
        while (c.p < c.end && !isSpace(*c.p) && *c.p != '=' && *c.p != '>' && *c.p != '/')
            ++c.p;
        const std::string_view name(nameStart, std::size_t(c.p - nameStart));
        if (const Step step = skipSpace(c); step != Step::Done)
            return step;
        if (const Step step = literal(c, "="); step != Step::Done)
            return step;
        if (const Step step = skipSpace(c); step != Step::Done)
            return step;
        // The byte is there because skipSpace returned Done. The value may use either quote, and
        // characterData then stops at the same one.
        const char quote = *c.p++;
        if (quote != '"' && quote != '\'')
            return Step::Decline;
        if (const Step step = characterData(c, quote, scratch); step != Step::Done)
            return step;
        ++c.p;
        // Each attribute is taken once; a second one of the same name, like any unknown one, falls
        // through to Decline. The schema location itself is not compared with anything.
        if (name == "xmlns:xsi" && !namespaceDeclared && scratch == instanceNamespace)
            namespaceDeclared = true;
        else if (name == "xsi:noNamespaceSchemaLocation" && !locationGiven)
            locationGiven = true;
        else
            return Step::Decline;
    }
    // The location's xsi prefix needs its declaration. This is checked after the loop because the
    // two attributes may come in either order.
    return locationGiven && !namespaceDeclared ? Step::Decline : Step::Done;
}

struct RecordText
{
    // One RecordText serves all records of a parse, so each field must be overwritten or cleared
    // for every record.
    std::string fields[fieldCount];
    // The record's bytes as the serializer would write them: two spaces before the start tag
    // and a line end after the end tag belong to them.
    const char* start = nullptr;
    // Like start, points into the window and holds until the next fill. Either one is null when
    // the bytes around the record are not laid out that way; the record is still read, but its
    // bytes get no span.
    const char* stop = nullptr;
};

// One "DBDocument" with its thirteen children in order, or the end tag of "DB" (rootEnded).
Step record(Cursor& c, RecordText& text, bool& rootEnded)
{
    const char* itemStart = c.p;
    if (const Step step = skipSpace(c); step != Step::Done)
        return step;
    // With a single byte at hand this test is skipped, and startTag below asks for more. Setting
    // rootEnded ahead of endTag does no harm, since a new try sees the same two bytes and comes
    // here again.
    if (c.end - c.p >= 2 && c.p[1] == '/') {
        rootEnded = true;
        return endTag(c, "DB");
    }
    // The distance from itemStart makes sure that both spaces belong to this record's own lead-in.
    // After "\n  " the cursor is three bytes on, and start lies two bytes back, right behind the
    // line end of the record before.
    text.start = c.p - itemStart >= 2 && c.p[-1] == ' ' && c.p[-2] == ' ' ? c.p - 2 : nullptr;
    bool empty = false;
    if (const Step step = startTag(c, "DBDocument", empty); step != Step::Done || empty)
        return empty ? Step::Decline : step;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (const Step step = skipSpace(c); step != Step::Done)
            return step;
        if (const Step step = startTag(c, fieldNames[i], empty); step != Step::Done)
            return step;
        if (empty) {
            // Otherwise the previous record's text would show up in this one.
            text.fields[i].clear();
            continue;
        }
        if (const Step step = characterData(c, '<', text.fields[i]); step != Step::Done)
            return step;
        // Text ends at any "<", so a child element, a comment or a CDATA section inside a field
        // fails here and declines the file.
        if (const Step step = endTag(c, fieldNames[i]); step != Step::Done)
            return step;
    }
    if (const Step step = skipSpace(c); step != Step::Done)
        return step;
    if (const Step step = endTag(c, "DBDocument"); step != Step::Done)
        return step;
    // The line end after the record is part of its bytes.
    if (c.p == c.end)
        return Step::More;
    // The line end is counted in stop but left unconsumed; the next record's white space takes it.
    // So stop of one record equals start of the next when both are laid out as usual, and their
    // spans touch.
    text.stop = *c.p == '\n' ? c.p + 1 : nullptr;
    return Step::Done;
}

// Does not check the length of text: makeDate tests the size first, and its order of conditions
// keeps every index in range.
bool digitsAt(const std::string& text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

int digitValue(const std::string& text, std::size_t from, std::size_t count)
{
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// The usual forms, "CCYY-MM-DD" with no designator, "Z", a lone sign or "±hh:mm", give the
// values the binding's own reading gives; every other text goes to the binding, as in readDB.
std::unique_ptr<xml_schema::date> makeDate(const std::string& text)
{
    const std::size_t size = text.size();
    // The sizes stand for the accepted forms: 10 for "2024-05-31", 11 with one more character such
    // as "Z", 16 with a zone such as "+02:00".
    if ((size == 10 || size == 11 || size == 16) && digitsAt(text, 0, 4) && text[4] == '-' &&
        digitsAt(text, 5, 2) && text[7] == '-' && digitsAt(text, 8, 2)) {
        const int year = digitValue(text, 0, 4);
        const auto month = static_cast<unsigned short>(digitValue(text, 5, 2));
        const auto day = static_cast<unsigned short>(digitValue(text, 8, 2));
        const char sign = size > 10 ? text[10] : 0;
        if (size == 10 || (size == 11 && (sign == '+' || sign == '-')))
            return std::make_unique<xml_schema::date>(year, month, day);
        if (size == 11 && sign == 'Z')
            return std::make_unique<xml_schema::date>(year, month, day, short(0), short(0));
        if (size == 16 && (sign == '+' || sign == '-') && digitsAt(text, 11, 2) && text[13] == ':' &&
            digitsAt(text, 14, 2)) {
            const auto hours = short(digitValue(text, 11, 2));
            const auto minutes = short(digitValue(text, 14, 2));
            // The sign goes to both parts: "-05:30" becomes hours -5 and minutes -30.
            return sign == '-'
                       ? std::make_unique<xml_schema::date>(year, month, day, short(-hours), short(-minutes))
                       : std::make_unique<xml_schema::date>(year, month, day, hours, minutes);
        }
    }
    if (!readsAsDate(std::string_view(text)))
        return std::make_unique<xml_schema::date>(0, 0, 0);
    return std::make_unique<xml_schema::date>(text, nullptr, 0, nullptr);
}

// Optional minus and up to 18 digits, then for a decimal a point and up to 30 digits: read
// here exactly as the binding's stream reading reads them. Other texts go to the binding.
bool plainNumber(const std::string& text, bool fraction)
{
    // Walks over sign, integer digits and fraction by index. "-12.50" passes as a decimal with two
    // digits on each side; "-", "5." and "+5" do not pass and take the binding's way.
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t integerStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    const std::size_t integerDigits = i - integerStart;
    // The largest value of 18 digits, 999999999999999999, fits into 64 bits, so makeStatus can
    // ignore what from_chars returns.
    if (integerDigits == 0 || integerDigits > 18)
        return false;
    if (i == text.size())
        return true;
    if (!fraction || text[i] != '.')
        return false;
    const std::size_t fractionStart = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    return i == text.size() && i > fractionStart && i - fractionStart <= 30;
}

long long makeStatus(const std::string& text)
{
    if (!readsAsNumber(std::string_view(text)))
        return 0;
    if (!plainNumber(text, false))
        return DBDocument::Status_traits::create(text, nullptr, 0, nullptr);
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool makeBoolean(const std::string& text)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return DBDocument::IsReceived_traits::create(text, nullptr, 0, nullptr);
}

double makeAmount(const std::string& text)
{
    if (!plainNumber(text, true))
        return DBDocument::Amount_traits::create(text, nullptr, 0, nullptr);
    double value = 0;
    // from_chars reads the point the same way under every locale. The digit limits of plainNumber
    // keep the value well inside the range of a double.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::unique_ptr<DBDocument> makeRecord(const RecordText& text)
{
    // Copies the field into a string of its own, so the RecordText can be filled again for the
    // next record.
    const auto string = [&](std::size_t field) {
        return std::make_unique<xml_schema::string>(text.fields[field]);
    };
    auto record = std::make_unique<DBDocument>();
    record->setUUID(string(0));
    record->setID(string(1));
    record->setUBLFile(string(2));
    record->setPDFFile(string(3));
    record->setInDate(makeDate(text.fields[4]));
    record->setDate(makeDate(text.fields[5]));
    record->setIdentifier(string(6));
    record->setSenderName(string(7));
    record->setReceiverName(string(8));
    record->setStatus(makeStatus(text.fields[9]));
    record->setIsReceived(makeBoolean(text.fields[10]));
    record->setSendError(string(11));
    record->setAmount(makeAmount(text.fields[12]));
    return record;
}

// The file's bytes through a window that moves on as they are parsed.
class Window
{
public:
    explicit Window(int fd) : m_fd(fd), m_buffer(chunkSize) {}

    bool atEnd() const { return m_eof; }
    const QString& error() const { return m_error; }
    Cursor cursor() const { return {m_buffer.data() + m_begin, m_buffer.data() + m_end}; }
    void consume(const char* upTo) { m_begin = std::size_t(upTo - m_buffer.data()); }
    // Counts from where the descriptor stood when the window was made. That is a place in the file
    // when reading began at its start, as it does for StoreFile::read, which later copies from
    // these offsets.
    std::uint64_t offsetOf(const char* byte) const
    {
        return m_offset + std::uint64_t(byte - m_buffer.data());
    }

    // Reads on, keeping the bytes not yet consumed; false when reading failed.
    bool fill()
    {
        // Moves the unparsed bytes to the front, and m_offset on by the same amount, so that
        // offsetOf stays right for them. Every Cursor and RecordText pointer taken earlier is
        // stale from here on.
        if (m_begin > 0) {
            std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_offset += m_begin;
            m_begin = 0;
        }
        // Reached with a full buffer when one step's bytes fill it all: a record of 1.5 MiB grows
        // it from 1 to 2 MiB. There must be room before the read, as a read of zero bytes returns
        // 0 and would pass for the end of the file.
        if (m_end == m_buffer.size())
            m_buffer.resize(m_buffer.size() * 2);
        ssize_t got;
        do
            got = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        m_eof = got == 0;
        m_end += std::size_t(got);
        return true;
    }

private:
    int m_fd;
    std::vector<char> m_buffer;
    // The bytes from m_begin up to m_end are read but not yet consumed.
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    // Position of the buffer's first byte, counted from where reading began.
    std::uint64_t m_offset = 0;
    bool m_eof = false;
    QString m_error;
};

} // namespace

namespace {

// Parses the file from the descriptor's position, handing each record as it is made to
// onRecord with its text and the window it was read through.
template <typename OnRecord> StoreReader::Outcome parse(int fd, QString& error, OnRecord&& onRecord)
{
    using Outcome = StoreReader::Outcome;
    Window window(fd);
    // Runs one parsing step, reading on while it needs more bytes.
    const auto run = [&](auto&& step) {
        for (;;) {
            Cursor c = window.cursor();
            const Step taken = step(c);
            if (taken == Step::Done) {
                // Consuming just on Done is what lets an unfinished step start over from its first
                // byte.
                window.consume(c.p);
                return Outcome::Read;
            }
            // A file that ends inside a step is not well-formed: the standard reader says so.
            if (taken == Step::Decline || window.atEnd())
                return Outcome::Declined;
            if (!window.fill()) {
                error = window.error();
                return Outcome::Failed;
            }
        }
    };

    std::string scratch;
    bool emptyRoot = false;
    if (const Outcome outcome = run([&](Cursor& c) { return prologue(c, emptyRoot, scratch); });
        outcome != Outcome::Read)
        return outcome;
    RecordText text;
    bool rootEnded = emptyRoot;
    while (!rootEnded) {
        const Outcome outcome = run([&](Cursor& c) {
            const Step step = record(c, text, rootEnded);
            // A record is made and handed on in the try that completes it, so each goes out once
            // however often the step was repeated. The window has not moved since, so text.start
            // and text.stop still hold for onRecord.
            if (step == Step::Done && !rootEnded)
                onRecord(makeRecord(text), text, window);
            return step;
        });
        if (outcome != Outcome::Read)
            return outcome;
    }
    // Nothing but white space may follow the root element.
    for (;;) {
        Cursor c = window.cursor();
        // Done means that some other byte follows, such as a comment after the root. More means
        // that all the bytes at hand were white space; they are consumed and the next ones looked
        // at.
        if (skipSpace(c) == Step::Done)
            return Outcome::Declined;
        window.consume(c.p);
        if (window.atEnd())
            break;
        if (!window.fill()) {
            error = window.error();
            return Outcome::Failed;
        }
    }
    return Outcome::Read;
}

} // namespace

StoreReader::Outcome StoreReader::read(int fd, std::unique_ptr<DB>& db, std::vector<Span>& spans,
                                       QString& error)
{
    // Collected aside, because a file may be declined after many good records. db and spans change
    // only when the whole file was read, so the caller can go on to another reader with both as
    // they were.
    auto records = std::make_unique<DB>();
    std::vector<Span> found;
    std::string written;
    const Outcome outcome =
        parse(fd, error, [&](std::unique_ptr<DBDocument> made, const RecordText& text, const Window& window) {
            auto& sequence = records->getDBDocument();
            sequence.push_back(std::move(made));
            // Bytes the writer would write again unchanged can be copied instead.
            if (text.start && text.stop) {
                written.clear();
                const std::string_view bytes(text.start, std::size_t(text.stop - text.start));
                // Comparing with the writer's real output, not just the layout, keeps out records
                // whose values are right but written differently, for example with another form of
                // a number. Those get no span and are written anew later.
                if (RecordWriter::append(written, sequence.back()) && written == bytes)
                    found.push_back({sequence.size() - 1, window.offsetOf(text.start), bytes.size()});
            }
        });
    if (outcome == Outcome::Read) {
        db = std::move(records);
        spans = std::move(found);
    }
    return outcome;
}

// Keeps no records: each one is released when the callback returns, so a reference to it must not
// be held longer. The callback may have seen records before the outcome turns out to be Declined
// or Failed, and the caller has to allow for that.
StoreReader::Outcome StoreReader::scan(int fd, const std::function<void(const DBDocument&)>& each,
                                       QString& error)
{
    return parse(fd, error,
                 [&](std::unique_ptr<DBDocument> made, const RecordText&, const Window&) { each(*made); });
}

} // namespace Halvek::Invoicer
