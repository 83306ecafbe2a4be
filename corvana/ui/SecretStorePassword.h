#pragma once

#include "delivery/RelayPassword.h"

// The mail server's password as the desktop's secret store keeps it for the preferences' user.
class SecretStorePassword : public Halvek::Invoicer::RelayPassword
{
public:
    bool password(const QString& host, const QString& user, QString& password, QString& error) override;
};
