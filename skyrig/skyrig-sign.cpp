// skyrig-sign: the publisher's side of signed updates.
//   skyrig-sign keygen SECRET-KEY-FILE
//       makes a key pair, prints the settings line
//   skyrig-sign sign SECRET-KEY-FILE INSTALLER VERSION PARAMS
//       signs the installer as that version started with that argument (empty for none), prints
//       the web configuration line
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <skyrig/UpdateSignature.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << "usage: skyrig-sign keygen SECRET-KEY-FILE\n"
             "       skyrig-sign sign SECRET-KEY-FILE INSTALLER VERSION PARAMS\n";
    return 2;
}

int fail(const QString& message)
{
    err() << "skyrig-sign: " << message << '\n';
    return 1;
}

// The secret key file is created here or not at all: an existing file (perhaps the key in use) is
// never overwritten, and only its owner may read it.
int keygen(const QString& path)
{
    UpdateSignature::KeyPair pair = UpdateSignature::generateKeyPair();
    if (pair.secretKey.isEmpty())
        return fail(QStringLiteral("the signature library cannot start"));
    const QByteArray encoded = pair.secretKey.toBase64() + '\n';
    sodium_memzero(pair.secretKey.data(), size_t(pair.secretKey.size()));
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return fail(QStringLiteral("cannot create \"%1\": %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    const bool written = ::write(fd, encoded.constData(), size_t(encoded.size())) == encoded.size();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(name.constData());
        return fail(QStringLiteral("cannot write \"%1\"").arg(path));
    }
    QTextStream(stdout) << "public_key=" << QString::fromLatin1(pair.publicKey.toBase64()) << '\n';
    return 0;
}

int sign(const QString& keyPath, const UpdateSignature::Release& release)
{
    QFile keyFile(keyPath);
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read \"%1\": %2").arg(keyPath, keyFile.errorString()));
    if (keyFile.permissions() & (QFile::ReadGroup | QFile::ReadOther))
        return fail(
            QStringLiteral("\"%1\" can be read by others; keep it to its owner (chmod 600)").arg(keyPath));
    QByteArray text = keyFile.readAll();
    QByteArray secretKey = UpdateSignature::decode(QString::fromLatin1(text), crypto_sign_SECRETKEYBYTES);
    sodium_memzero(text.data(), size_t(text.size()));
    if (secretKey.isEmpty())
        return fail(QStringLiteral("\"%1\" holds no secret key").arg(keyPath));
    QString error;
    const QString signature = UpdateSignature::sign(release, secretKey, &error);
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    if (signature.isEmpty())
        return fail(error);
    QTextStream(stdout) << "signature=" << signature << '\n';
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == QLatin1String("keygen"))
        return keygen(args.at(1));
    if (args.size() == 5 && args.at(0) == QLatin1String("sign"))
        return sign(args.at(1), {args.at(2), args.at(3), args.at(4)});
    return usage();
}
