#include <QByteArrayView>

#include <arpa/inet.h>
#include <velotra/Mailbox.h>

namespace {

bool isLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isAtext(char c)
{
    return isLetterOrDigit(c) || QByteArrayView("!#$%&'*+-/=?^_`{|}~").contains(c);
}

// Atom *("." Atom): no empty atom, so no leading, trailing or doubled dot.
bool isDotString(QByteArrayView text)
{
    if (text.isEmpty() || text.front() == '.' || text.back() == '.')
        return false;
    char previous = '\0';
    for (const char c : text) {
        if (c == '.' ? previous == '.' : !isAtext(c))
            return false;
        previous = c;
    }
    return true;
}

// DQUOTE *(qtextSMTP / "\" any printable) DQUOTE; blanks and specials are fine inside.
bool isQuotedString(QByteArrayView text)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text.at(i));
        if (c == '\\') {
            ++i;
            const auto escaped = static_cast<unsigned char>(text.at(i));
            if (i + 1 >= text.size() || escaped < 32 || escaped > 126)
                return false;
        } else if (c < 32 || c > 126 || c == '"') {
            return false;
        }
    }
    return true;
}

// sub-domain *("." sub-domain), each a letter or digit, then letters, digits and hyphens ending
// in a letter or digit.
bool isDomain(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    qsizetype labelStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) != '.') {
            if (!isLetterOrDigit(text.at(i)) && text.at(i) != '-')
                return false;
            continue;
        }
        if (i == labelStart || text.at(labelStart) == '-' || text.at(i - 1) == '-')
            return false;
        labelStart = i + 1;
    }
    return true;
}

bool isAddressLiteral(QByteArrayView text)
{
    if (text.size() < 3 || text.front() != '[' || text.back() != ']')
        return false;
    const QByteArray inner = text.sliced(1, text.size() - 2).toByteArray();
    unsigned char address[16];
    if (inner.startsWith("IPv6:"))
        return inet_pton(AF_INET6, inner.constData() + 5, address) == 1;
    return inet_pton(AF_INET, inner.constData(), address) == 1;
}

} // namespace

bool Mailbox::isValid(const QByteArray& address)
{
    // A quoted local part may hold an at sign itself; the domain never does.
    const qsizetype at = address.lastIndexOf('@');
    if (at <= 0)
        return false;
    const QByteArrayView local = QByteArrayView(address).first(at);
    const QByteArrayView domain = QByteArrayView(address).sliced(at + 1);
    const bool localOk = local.front() == '"' ? isQuotedString(local) : isDotString(local);
    return localOk && (isDomain(domain) || isAddressLiteral(domain));
}
