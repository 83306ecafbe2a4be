#pragma once

#include <QByteArray>

#include <cwchar>

// The MIME charset name under which the program's texts that are not UTF-8 are labelled.
class LocaleCharset
{
public:
    // The name for the character set of the current LC_CTYPE locale.
    static QByteArray mimeName();
    // The MIME name for a codeset as the C library reports it (nl_langinfo(CODESET)).
    static QByteArray mimeNameOf(const QByteArray& codeset);
    // Byte length of the character at data in charset (UTF-8 by its own rule, other multi-byte
    // charsets through the locale); a byte that starts no character counts alone.
    static int characterLength(const char* data, qsizetype left, const QByteArray& charset,
                               std::mbstate_t& state);
};
