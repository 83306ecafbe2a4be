#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of releases. The publisher signs an installer together with the version it
// is offered as and the argument it is started with (skyrig-sign); the updater starts it only when
// the signature verifies against the public key of its local settings. Keys and signatures travel
// as base64 text in the INI files.
//
// What is signed is one canonical form of the three, streamed through Ed25519ph (the installer
// can be large): a context line, then version, parameters and installer bytes, each preceded by
// its length as 8 bytes big-endian. The lengths keep the fields apart, so no text can be moved
// from one field into the next under the same signature.
class UpdateSignature
{
public:
    struct KeyPair
    {
        QByteArray publicKey;
        QByteArray secretKey;
    };

    struct Release
    {
        QString installerPath;
        QString version;
        QString params;
    };

    static KeyPair generateKeyPair();
    // The base64 signature of the release, or an empty text with *error set.
    static QString sign(const Release& release, const QByteArray& secretKey, QString* error);
    // True only when both texts decode to a key and a signature of the right size and the
    // signature covers exactly this installer, version and parameters.
    static bool verify(const Release& release, const QString& publicKey, const QString& signature);
    // Decodes a base64 key or signature; empty unless it is well formed and of the given size.
    static QByteArray decode(const QString& text, qsizetype size);
};
