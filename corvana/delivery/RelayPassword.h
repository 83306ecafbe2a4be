#pragma once

#include <QString>

namespace Halvek::Invoicer {

// Where the own mailer's sender finds the password of the user's mail server. The program asks
// the desktop's secret store; the delivery layer only knows this interface.
class RelayPassword
{
public:
    virtual ~RelayPassword() = default;
    // False with a reason the user can act on when no password can be had.
    virtual bool password(const QString& host, const QString& user, QString& password, QString& error) = 0;
};

} // namespace Halvek::Invoicer
