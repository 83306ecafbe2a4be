#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 detached signatures of installers. The publisher signs an installer with the secret key
// (skyrig-sign); the updater runs it only when the signature verifies against the public key of
// its local settings. Keys and signatures travel as base64 text in the INI files.
class UpdateSignature
{
public:
    struct KeyPair
    {
        QByteArray publicKey;
        QByteArray secretKey;
    };

    static KeyPair generateKeyPair();
    // The base64 signature of the file's bytes, or an empty text with *error set.
    static QString signFile(const QString& path, const QByteArray& secretKey, QString* error);
    // True only when both texts decode to a key and a signature of the right size and the
    // signature covers exactly the file's bytes.
    static bool verifyFile(const QString& path, const QString& publicKey, const QString& signature);
    // Decodes a base64 key or signature; empty unless it is well formed and of the given size.
    static QByteArray decode(const QString& text, qsizetype size);
};
