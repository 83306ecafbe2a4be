#pragma once

#include <QString>

// Passwords kept in the desktop's secret store (the Secret Service, through libsecret), one per
// mail server and user, never in a file of the program's own.
namespace SecretStore {

// False with the store's reason when it cannot be asked; true with an empty password when it
// holds none for this server and user.
bool lookup(const QString& host, const QString& user, QString& password, QString& error);
// Replaces the password kept for this server and user; an empty one removes it.
bool save(const QString& host, const QString& user, const QString& password, QString& error);

} // namespace SecretStore
