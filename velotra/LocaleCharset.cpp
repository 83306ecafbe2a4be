#include <QStringBuilder>

#include <langinfo.h>
#include <velotra/LocaleCharset.h>

QByteArray LocaleCharset::mimeName()
{
    return mimeNameOf(QByteArray(nl_langinfo(CODESET)));
}

QByteArray LocaleCharset::mimeNameOf(const QByteArray& codeset)
{
    if (codeset.isEmpty())
        return QByteArrayLiteral("iso-8859-1");
    // The C and POSIX locales report plain ASCII. The texts still arrive in UTF-8 then: Qt 6
    // programs, the main program among them, hand their arguments over in UTF-8 whatever the
    // locale, and ASCII is a subset of it.
    if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII")
        return QByteArrayLiteral("utf-8");
    // glibc names Windows code pages "CPnnnn"; MIME knows them as "windows-nnnn".
    if (codeset.size() == 6 && codeset.startsWith("CP12"))
        return "windows-" + codeset.mid(2);
    for (const char c : codeset) {
        const bool tokenChar = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                               c == '-' || c == '_' || c == '.' || c == ':';
        if (!tokenChar)
            return QByteArrayLiteral("iso-8859-1");
    }
    return codeset.toLower();
}

int LocaleCharset::characterLength(const char* data, qsizetype left, const QByteArray& charset,
                                   std::mbstate_t& state)
{
    const auto lead = static_cast<unsigned char>(*data);
    if (lead < 0x80)
        return 1;
    if (charset == "utf-8") {
        const int expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        int length = 1;
        while (length < expected && length < left &&
               (static_cast<unsigned char>(data[length]) & 0xC0) == 0x80)
            ++length;
        return length;
    }
    const std::size_t n = std::mbrlen(data, static_cast<std::size_t>(left), &state);
    if (n >= 1 && n <= static_cast<std::size_t>(left))
        return static_cast<int>(n);
    state = std::mbstate_t{};
    return 1;
}
