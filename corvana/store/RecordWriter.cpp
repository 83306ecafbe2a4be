#include "store/RecordWriter.h"

#include "store/XmlChars.h"

#include <DBSchema.hxx>
#include <charconv>
#include <cmath>

namespace Halvek::Invoicer {

namespace {

// Bytes of text content the serializer does not copy as they are: markup characters, the
// carriage return (written as a character reference), control characters (which it refuses)
// and every byte of a multi-byte sequence (checked one sequence at a time).
constexpr bool plainByte(unsigned char byte)
{
    return byte >= 0x20 ? byte < 0x80 && byte != '&' && byte != '<' && byte != '>'
                        : byte == '\t' || byte == '\n';
}

struct PlainTable
{
    bool plain[256];
    constexpr PlainTable() : plain()
    {
        for (int byte = 0; byte < 256; ++byte)
            plain[byte] = plainByte(static_cast<unsigned char>(byte));
    }
};

constexpr PlainTable plainTable;

// White space alone with a line break in it makes the serializer indent the next element its own
// way (no line end, fewer spaces): such texts are left to the binding.
bool breaksIndentation(const std::string& value)
{
    bool lineBreak = false;
    for (const char c : value) {
        if (c == '\n' || c == '\r')
            lineBreak = true;
        else if (c != ' ' && c != '\t')
            return false;
    }
    return lineBreak;
}

bool appendText(std::string& out, const std::string& value)
{
    if (breaksIndentation(value))
        return false;
    const auto* text = reinterpret_cast<const unsigned char*>(value.data());
    const auto* end = text + value.size();
    while (text < end) {
        const unsigned char* run = text;
        while (text < end && plainTable.plain[*text])
            ++text;
        out.append(reinterpret_cast<const char*>(run), std::size_t(text - run));
        if (text == end)
            break;
        switch (*text) {
        case '&':
            out += "&amp;";
            ++text;
            continue;
        case '<':
            out += "&lt;";
            ++text;
            continue;
        case '>':
            out += "&gt;";
            ++text;
            continue;
        case '\r':
            out += "&#xD;";
            ++text;
            continue;
        default:
            break;
        }
        // The binding's transcoder reads malformed sequences its own way; they are left to it.
        const std::size_t length = XmlChars::sequenceLength(*text);
        if (length == 0 || std::size_t(end - text) < length || !XmlChars::wellFormed(text, length))
            return false;
        out.append(reinterpret_cast<const char*>(text), length);
        text += length;
    }
    return true;
}

void appendTextElement(std::string& out, const char* name, const std::string& value, bool& ok)
{
    out += "    <";
    out += name;
    if (value.empty()) {
        out += "/>\n";
        return;
    }
    out += '>';
    ok = ok && appendText(out, value);
    out += "</";
    out += name;
    out += ">\n";
}

void appendDigits(std::string& out, long long value, int width)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    for (int pad = width - int(result.ptr - digits); pad > 0; --pad)
        out += '0';
    out.append(digits, std::size_t(result.ptr - digits));
}

// Year, month and day as the serializer writes them, then the time-zone designator: "Z" for a
// zone of 0:00, otherwise the sign and, within -14:59 to +14:59, the hours and minutes.
bool appendDate(std::string& out, const xml_schema::date& date)
{
    // A month or day out of range makes the serializer write no text, and a negative year comes
    // out padded on the wrong side of its sign; both are the binding's to write.
    if (date.year() < 0 || date.month() >= 13 || date.day() >= 32)
        return false;
    appendDigits(out, date.year(), 4);
    out += '-';
    appendDigits(out, date.month(), 2);
    out += '-';
    appendDigits(out, date.day(), 2);
    if (!date.zone_present())
        return true;
    short hours = date.zone_hours();
    short minutes = date.zone_minutes();
    if (hours == 0 && minutes == 0) {
        out += 'Z';
        return true;
    }
    if (hours < 0 || minutes < 0) {
        hours = short(-hours);
        minutes = short(-minutes);
        out += '-';
    } else {
        out += '+';
    }
    if (hours >= 0 && hours <= 14 && minutes >= 0 && minutes <= 59) {
        appendDigits(out, hours, 2);
        out += ':';
        appendDigits(out, minutes, 2);
    }
    return true;
}

void appendDateElement(std::string& out, const char* name, const xml_schema::date& date, bool& ok)
{
    out += "    <";
    out += name;
    out += '>';
    ok = ok && appendDate(out, date);
    out += "</";
    out += name;
    out += ">\n";
}

// Fixed notation with 15 digits after the point, trailing zeros and a trailing point removed:
// what the binding's decimal serialization makes of a double in the classic locale.
bool appendAmount(std::string& out, double amount)
{
    if (!std::isfinite(amount))
        return false;
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, amount, std::chars_format::fixed, 15);
    if (result.ec != std::errc())
        return false;
    const char* end = result.ptr;
    while (end > text && end[-1] == '0')
        --end;
    if (end > text && end[-1] == '.')
        --end;
    out.append(text, std::size_t(end - text));
    return true;
}

} // namespace

bool RecordWriter::append(std::string& out, const DBDocument& record)
{
    const std::size_t start = out.size();
    bool ok = true;
    out += "  <DBDocument>\n";
    appendTextElement(out, "UUID", record.getUUID(), ok);
    appendTextElement(out, "ID", record.getID(), ok);
    appendTextElement(out, "UBLFile", record.getUBLFile(), ok);
    appendTextElement(out, "PDFFile", record.getPDFFile(), ok);
    appendDateElement(out, "InDate", record.getInDate(), ok);
    appendDateElement(out, "Date", record.getDate(), ok);
    appendTextElement(out, "Identifier", record.getIdentifier(), ok);
    appendTextElement(out, "SenderName", record.getSenderName(), ok);
    appendTextElement(out, "ReceiverName", record.getReceiverName(), ok);
    out += "    <Status>";
    appendDigits(out, record.getStatus(), 0);
    out += "</Status>\n    <IsReceived>";
    out += record.getIsReceived() ? "true" : "false";
    out += "</IsReceived>\n";
    appendTextElement(out, "SendError", record.getSendError(), ok);
    out += "    <Amount>";
    ok = ok && appendAmount(out, record.getAmount());
    out += "</Amount>\n  </DBDocument>\n";
    if (!ok)
        out.resize(start);
    return ok;
}

} // namespace Halvek::Invoicer
