#pragma once

#include <QByteArray>

// The syntax of an address that goes into MAIL FROM, RCPT TO and the address fields: one RFC 5321
// mailbox, local part "@" domain. Anything more (a second address, SMTP parameters, header text)
// would be taken by the server or the reader as something the user never wrote.
class Mailbox
{
public:
    // A dot-string or quoted-string local part, then a domain of letters, digits and hyphens or an
    // IPv4 or IPv6 address literal; 7-bit only, as nothing here announces SMTPUTF8.
    static bool isValid(const QByteArray& address);
};
