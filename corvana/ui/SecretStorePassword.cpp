/*
 * Caches nothing: every call asks SecretStore::lookup again and returns its result unchanged.
 */
#include "ui/SecretStorePassword.h"

#include "secretstore/SecretStore.h"

bool SecretStorePassword::password(const QString& host, const QString& user, QString& password,
                                   QString& error)
{
    return SecretStore::lookup(host, user, password, error);
}
