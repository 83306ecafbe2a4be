#include "UpdateSignature.h"

#include <QFile>
#include <sodium.h>

namespace {

bool sodiumReady()
{
    return sodium_init() >= 0;
}

// Installers can be large: the signature is computed over the mapped file, never a copy.
class MappedFile
{
public:
    explicit MappedFile(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return;
        m_size = m_file.size();
        m_data = m_size == 0 ? m_empty : m_file.map(0, m_size);
    }

    bool isValid() const { return m_data != nullptr; }
    const unsigned char* data() const { return m_data; }
    unsigned long long size() const { return static_cast<unsigned long long>(m_size); }
    QString errorString() const { return m_file.errorString(); }

private:
    QFile m_file;
    qint64 m_size = 0;
    unsigned char m_empty[1] = {};
    const unsigned char* m_data = nullptr;
};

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

QString UpdateSignature::signFile(const QString& path, const QByteArray& secretKey, QString* error)
{
    if (!sodiumReady()) {
        *error = QStringLiteral("the signature library cannot start");
        return {};
    }
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES) {
        *error = QStringLiteral("the secret key has the wrong size");
        return {};
    }
    const MappedFile file(path);
    if (!file.isValid()) {
        *error = QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
        return {};
    }
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, file.data(),
                         file.size(), reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return QString::fromLatin1(signature.toBase64());
}

bool UpdateSignature::verifyFile(const QString& path, const QString& publicKey, const QString& signature)
{
    const QByteArray key = decode(publicKey, crypto_sign_PUBLICKEYBYTES);
    const QByteArray sig = decode(signature, crypto_sign_BYTES);
    if (key.isEmpty() || sig.isEmpty() || !sodiumReady())
        return false;
    const MappedFile file(path);
    if (!file.isValid())
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.constData()), file.data(),
                                       file.size(),
                                       reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

QByteArray UpdateSignature::decode(const QString& text, qsizetype size)
{
    const auto result =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != size)
        return {};
    return result.decoded;
}
