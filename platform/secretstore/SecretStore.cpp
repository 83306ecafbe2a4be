#include "secretstore/SecretStore.h"

#include <libsecret/secret.h>

namespace SecretStore {

namespace {

const SecretSchema* mailServerSchema()
{
    static const SecretSchema schema = {"com.halvek.Corvana.MailServer",
                                        SECRET_SCHEMA_NONE,
                                        {{"host", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

QString takeError(GError* error)
{
    const QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

} // namespace

bool lookup(const QString& host, const QString& user, QString& password, QString& error)
{
    GError* failure = nullptr;
    const QByteArray hostText = host.toUtf8();
    const QByteArray userText = user.toUtf8();
    gchar* secret = secret_password_lookup_sync(mailServerSchema(), nullptr, &failure, "host",
                                                hostText.constData(), "user", userText.constData(), nullptr);
    if (failure) {
        error = takeError(failure);
        return false;
    }
    password = secret ? QString::fromUtf8(secret) : QString();
    // The store's own free wipes the secret's memory.
    secret_password_free(secret);
    return true;
}

bool save(const QString& host, const QString& user, const QString& password, QString& error)
{
    GError* failure = nullptr;
    const QByteArray hostText = host.toUtf8();
    const QByteArray userText = user.toUtf8();
    if (password.isEmpty()) {
        secret_password_clear_sync(mailServerSchema(), nullptr, &failure, "host", hostText.constData(),
                                   "user", userText.constData(), nullptr);
    } else {
        const QByteArray label = "Corvana: mail server " + hostText;
        QByteArray secret = password.toUtf8();
        secret_password_store_sync(mailServerSchema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                   secret.constData(), nullptr, &failure, "host", hostText.constData(),
                                   "user", userText.constData(), nullptr);
        secret.fill('\0');
    }
    if (failure) {
        error = takeError(failure);
        return false;
    }
    return true;
}

} // namespace SecretStore
