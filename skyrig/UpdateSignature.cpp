#include <QFile>
#include <QtEndian>

#include <skyrig/UpdateSignature.h>
#include <sodium.h>

namespace {

bool sodiumReady()
{
    // sodium_init returns 1 when the library is already initialised, so calling this before each
    // operation is fine.
    return sodium_init() >= 0;
}

void addBytes(crypto_sign_state& state, const char* data, qint64 size)
{
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(data),
                       static_cast<unsigned long long>(size));
}

void addLength(crypto_sign_state& state, qint64 length)
{
    unsigned char bigEndian[8];
    // A fixed width and byte order give the same hash on every platform: length 5 becomes seven
    // zero bytes and then 5.
    qToBigEndian(static_cast<quint64>(length), bigEndian);
    crypto_sign_update(&state, bigEndian, sizeof bigEndian);
}

void addField(crypto_sign_state& state, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The length prefix keeps neighbouring fields apart: without it "1.2" followed by "3" would
    // hash like "1." followed by "23". It counts UTF-8 bytes, not characters.
    addLength(state, bytes.size());
    addBytes(state, bytes.constData(), bytes.size());
}

// Feeds the canonical form of the release into state; false with *error when the installer
// cannot be read whole.
bool addRelease(crypto_sign_state& state, const UpdateSignature::Release& release, QString* error)
{
    QFile installer(release.installerPath);
    if (!installer.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read \"%1\": %2").arg(release.installerPath, installer.errorString());
        return false;
    }
    // Names what the signature is for: a signature made for anything else never verifies here.
    constexpr char context[] = "Skyrig release signature 1\n";
    crypto_sign_init(&state);
    // The terminating null of the literal is left out.
    addBytes(state, context, sizeof context - 1);
    addField(state, release.version);
    addField(state, release.params);
    const qint64 size = installer.size();
    addLength(state, size);
    constexpr qint64 readSliceBytes = 1024 * 1024;
    QByteArray slice(readSliceBytes, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        // A read may return less than a full slice, so only the n bytes received are hashed and
        // counted.
        const qint64 n = installer.read(slice.data(), slice.size());
        if (n < 0) {
            *error =
                QStringLiteral("cannot read \"%1\": %2").arg(release.installerPath, installer.errorString());
            return false;
        }
        if (n == 0)
            break;
        addBytes(state, slice.constData(), n);
        total += n;
    }
    // A file that changed its size while it was read does not match the length signed above.
    if (total != size) {
        *error = QStringLiteral("\"%1\" changed while it was read").arg(release.installerPath);
        return false;
    }
    return true;
}

} // namespace

UpdateSignature::KeyPair UpdateSignature::generateKeyPair()
{
    KeyPair pair;
    if (!sodiumReady())
        return pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

QString UpdateSignature::sign(const Release& release, const QByteArray& secretKey, QString* error)
{
    if (!sodiumReady()) {
        *error = QStringLiteral("the signature library cannot start");
        return {};
    }
    // libsodium gets a bare pointer without a length, so a shorter key would be read past its end.
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES) {
        *error = QStringLiteral("the secret key has the wrong size");
        return {};
    }
    crypto_sign_state state;
    if (!addRelease(state, release, error))
        return {};
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_final_create(&state, reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return QString::fromLatin1(signature.toBase64());
}

bool UpdateSignature::verify(const Release& release, const QString& publicKey, const QString& signature)
{
    const QByteArray key = decode(publicKey, crypto_sign_PUBLICKEYBYTES);
    QByteArray sig = decode(signature, crypto_sign_BYTES);
    // decode returns an empty array for bad Base64 or a wrong size, so this covers both.
    if (key.isEmpty() || sig.isEmpty() || !sodiumReady())
        return false;
    crypto_sign_state state;
    QString error;
    // The reason for a failed read is dropped; the caller only sees false.
    if (!addRelease(state, release, &error))
        return false;
    return crypto_sign_final_verify(&state, reinterpret_cast<unsigned char*>(sig.data()),
                                    reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

QByteArray UpdateSignature::decode(const QString& text, qsizetype size)
{
    // Characters outside Latin-1 turn into "?", which is not Base64, so decoding aborts on them
    // too.
    const auto result =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != size)
        return {};
    return result.decoded;
}
