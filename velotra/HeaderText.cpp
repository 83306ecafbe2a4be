#include <QStringBuilder>

#include <vector>
#include <velotra/HeaderText.h>
#include <velotra/LocaleCharset.h>

namespace {

// The plainly written ASCII text longer than this is encoded, which also splits it into lines
// that stay under the 998-character line limit.
constexpr qsizetype plainTextLimit = 900;

// Byte lengths of the characters of text, so that no encoded word splits a character.
std::vector<int> characterLengths(const QByteArray& text, const QByteArray& charset)
{
    std::vector<int> lengths;
    // One state serves the whole pass, because in a multi-byte locale charset the meaning of a
    // byte can depend on those before it.
    std::mbstate_t state{};
    for (qsizetype i = 0; i < text.size();) {
        // The length is at least 1 and at most what is left, so the loop ends and the lengths add
        // up to the size of the text.
        const int length =
            LocaleCharset::characterLength(text.constData() + i, text.size() - i, charset, state);
        lengths.push_back(length);
        i += length;
    }
    return lengths;
}

bool needsEncoding(const char* c, int length)
{
    const auto b = static_cast<unsigned char>(*c);
    return length > 1 || b >= 0x7F || (b < 0x20 && b != '\t');
}

// A space becomes "_", so a real underscore has to be written as =5F. The UTF-8 bytes C3 A9 become
// =C3=A9. The literal set is narrow enough for display names as well as subjects.
QByteArray qEncoded(const char* c, int length)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (int k = 0; k < length; ++k) {
        const auto b = static_cast<unsigned char>(c[k]);
        const bool literal = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                             b == '!' || b == '*' || b == '+' || b == '-' || b == '/';
        if (literal) {
            out += static_cast<char>(b);
        } else if (b == ' ') {
            out += '_';
        } else {
            out += '=';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

} // namespace

// Replaces byte for byte, so the length stays the same and a CR LF pair leaves two spaces.
QByteArray HeaderText::withoutLineBreaks(QByteArray text)
{
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    }
    return text;
}

HeaderText::Encoding HeaderText::encodingFor(const QByteArray& text, const QByteArray& charset)
{
    const std::vector<int> lengths = characterLengths(text, charset);
    // Counts characters, not bytes. Of 25 characters, 4 to encode give 400 against 400 and stay
    // quoted-printable; 5 give 500 and switch to base64. Empty text counts 0 and needs no
    // encoding.
    qsizetype encoded = 0;
    qsizetype at = 0;
    for (const int length : lengths) {
        if (needsEncoding(text.constData() + at, length))
            ++encoded;
        at += length;
    }
    if (encoded == 0)
        return Encoding::None;
    // More than 16 percent of the characters: base64 is the shorter form.
    return encoded * 100 > static_cast<qsizetype>(lengths.size()) * 16 ? Encoding::Base64
                                                                       : Encoding::QuotedPrintable;
}

QByteArray HeaderText::encodedWords(const QByteArray& text, const QByteArray& charset, Encoding encoding)
{
    const bool base64 = encoding == Encoding::Base64;
    const QByteArray prefix = "=?" + charset + (base64 ? "?B?" : "?Q?");
    const QByteArray suffix = QByteArrayLiteral("?=");
    constexpr qsizetype encodedWordLimit = 75;
    // For utf-8 the prefix takes 10 characters and the suffix 2, which leaves 63. Base64 grows in
    // steps of 4, so a word holds up to 45 raw bytes (60 characters); a 46th would need 64.
    const qsizetype budget = encodedWordLimit - prefix.size() - suffix.size();

    QByteArray out;
    QByteArray pending; // raw bytes for base64, encoded text for quoted-printable
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        // Mail readers drop the white space between neighbouring encoded words, so the line break
        // adds nothing to the text shown.
        if (!out.isEmpty())
            out += "\r\n\t";
        out += prefix;
        out += base64 ? pending.toBase64() : pending;
        out += suffix;
        pending.clear();
    };
    qsizetype at = 0;
    for (const int length : characterLengths(text, charset)) {
        const char* c = text.constData() + at;
        at += length;
        // Base64 is computed over a whole word at flush, so its raw bytes are collected until
        // then.
        const QByteArray piece = base64 ? QByteArray(c, length) : qEncoded(c, length);
        const qsizetype grown =
            base64 ? (pending.size() + piece.size() + 2) / 3 * 4 : pending.size() + piece.size();
        // Flushing before the append moves the character as a whole into the next word.
        if (grown > budget)
            flush();
        pending += piece;
    }
    flush();
    return out;
}

QByteArray HeaderText::unstructured(const QByteArray& text, const QByteArray& charset)
{
    const Encoding encoding = encodingFor(text, charset);
    if (encoding == Encoding::None)
        return text.size() > plainTextLimit ? encodedWords(text, charset, Encoding::QuotedPrintable) : text;
    return encodedWords(text, charset, encoding);
}

QByteArray HeaderText::phrase(const QByteArray& text, const QByteArray& charset)
{
    // Encoding is settled before quoting, because an encoded word inside a quoted string would not
    // be decoded.
    const Encoding encoding = encodingFor(text, charset);
    if (encoding != Encoding::None || text.size() > plainTextLimit)
        return encodedWords(text, charset, encoding == Encoding::None ? Encoding::QuotedPrintable : encoding);
    for (const char c : text) {
        // A space is not in this set: Ann Lee stays as it is, while Lee, Ann is quoted for its
        // comma.
        if (QByteArrayView("()<>[]:;@\\,.\"").contains(c))
            return quoted(text);
    }
    return text;
}

QByteArray HeaderText::quoted(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        // Unescaped, a quote would end the string early and a backslash would swallow the
        // character after it.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}
