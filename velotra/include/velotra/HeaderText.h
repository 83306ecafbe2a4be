#pragma once

#include <QByteArray>

// Header field texts: keeping outside text from breaking the header and encoding 8-bit text as
// RFC 2047 encoded words in the message charset.
class HeaderText
{
public:
    enum class Encoding
    {
        None,
        QuotedPrintable,
        Base64
    };

    // A CR, LF or NUL would end the field early and let the text add header fields of its own.
    static QByteArray withoutLineBreaks(QByteArray text);
    // An unstructured field body (the subject): as it is when plain ASCII, else encoded words.
    static QByteArray unstructured(const QByteArray& text, const QByteArray& charset);
    // A display name: encoded words when not plain ASCII, a quoted string when it holds characters
    // that an address parser would take for address syntax (an address as display name has "@").
    static QByteArray phrase(const QByteArray& text, const QByteArray& charset);
    // A quoted string, as parameter values are written.
    static QByteArray quoted(const QByteArray& text);

    static Encoding encodingFor(const QByteArray& text, const QByteArray& charset);
    // Encoded words of at most 75 characters, joined by continuation lines (CR LF TAB).
    static QByteArray encodedWords(const QByteArray& text, const QByteArray& charset, Encoding encoding);
};
