// skyrig-sign, the publisher's command: its key file and the lines it prints for the settings and
// the web configuration, checked against the updater's own verification.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <skyrig/UpdateSignature.h>

namespace {

// What one run of the command left behind. An exitCode of -1 stands for a run that did not start,
// timed out or crashed; the tests expect 0, 1 or 2, so it matches none of them.
struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the command to its end, waiting up to 10 seconds. The arguments go over as a list without a
// shell, so an empty string still arrives as an argument of its own, which the calls with empty
// parameters rely on.
Result signTool(const QStringList& arguments)
{
    QProcess process;
    process.start(qEnvironmentVariable("SKYRIG_SIGN"), arguments);
    Result result;
    // False for a program that cannot be started too; err is then left empty.
    if (!process.waitForFinished(10000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Trimmed of the line end, so that what follows the name and = is the bare value.
    result.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    result.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return result;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestSkyrigSign : public QObject
{
    Q_OBJECT

private slots:
    void signedInstallerVerifies();
    void secretKeyStaysPrivate();
    void usageErrors_data();
    void usageErrors();
};

void TestSkyrigSign::signedInstallerVerifies()
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("publisher.key"));
    const Result keygen = signTool({QStringLiteral("keygen"), key});
    QCOMPARE(keygen.exitCode, 0);
    QVERIFY(keygen.out.startsWith(QLatin1String("public_key=")));
    // public_key= has 11 characters; the rest is the value as the settings would hold it.
    const QString publicKey = keygen.out.mid(11);

    const QString installer = dir.filePath(QStringLiteral("setup"));
    writeFile(installer, QByteArray(100000, 'x'));
    // The same record feeds both sides: its fields go to the command line and the whole of it to
    // verify(), so both work on equal values.
    const UpdateSignature::Release release{installer, QStringLiteral("2.1.0.12"), QStringLiteral("/quiet")};
    const Result signed_ =
        signTool({QStringLiteral("sign"), key, installer, release.version, release.params});
    QCOMPARE(signed_.exitCode, 0);
    QVERIFY(signed_.out.startsWith(QLatin1String("signature=")));
    const QString signature = signed_.out.mid(10);
    QVERIFY(UpdateSignature::verify(release, publicKey, signature));

    // One byte changed, one byte more, or another publisher's key: no longer verified.
    QByteArray changed(100000, 'x');
    changed[50000] = 'y';
    writeFile(installer, changed);
    QVERIFY(!UpdateSignature::verify(release, publicKey, signature));
    writeFile(installer, QByteArray(100001, 'x'));
    QVERIFY(!UpdateSignature::verify(release, publicKey, signature));
    // With the first bytes back the same signature holds again, so the refusals above came from
    // the content and not from the file having been rewritten.
    writeFile(installer, QByteArray(100000, 'x'));
    QVERIFY(UpdateSignature::verify(release, publicKey, signature));
    const Result other = signTool({QStringLiteral("keygen"), dir.filePath(QStringLiteral("other.key"))});
    QVERIFY(!UpdateSignature::verify(release, other.out.mid(11), signature));

    // The version and the parameters are signed with the bytes; a character moved from one
    // field to the other is a change too.
    QVERIFY(!UpdateSignature::verify({installer, QStringLiteral("2.1.0.13"), release.params}, publicKey,
                                     signature));
    QVERIFY(!UpdateSignature::verify({installer, release.version, QStringLiteral("/quieT")}, publicKey,
                                     signature));
    QVERIFY(!UpdateSignature::verify({installer, QStringLiteral("2.1.0.12/"), QStringLiteral("quiet")},
                                     publicKey, signature));
    QVERIFY(!UpdateSignature::verify({installer, release.version, QString()}, publicKey, signature));

    // An empty installer and empty parameters can be signed too.
    writeFile(installer, QByteArray());
    const Result empty = signTool({QStringLiteral("sign"), key, installer, QStringLiteral("3.0"), QString()});
    QCOMPARE(empty.exitCode, 0);
    QVERIFY(
        UpdateSignature::verify({installer, QStringLiteral("3.0"), QString()}, publicKey, empty.out.mid(10)));
}

void TestSkyrigSign::secretKeyStaysPrivate()
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("publisher.key"));
    QCOMPARE(signTool({QStringLiteral("keygen"), key}).exitCode, 0);
    // Masks out the owner's read and write bits, which Qt reports under both the Owner and the
    // User names; a bit that remains, such as group read or execute, fails the comparison.
    QCOMPARE(QFile::permissions(key) &
                 ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
             QFile::Permissions());
    QFile file(key);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();

    // A second keygen never replaces the key in use.
    const Result again = signTool({QStringLiteral("keygen"), key});
    // 1 is the code for work that failed, 2 in usageErrors_data() the one for a wrong command
    // line.
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(key), qPrintable(again.err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), original);
    file.close();

    // A key file others can read is refused rather than used.
    QVERIFY(QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString installer = dir.filePath(QStringLiteral("setup"));
    writeFile(installer, "#!/bin/sh\n");
    const Result refused =
        signTool({QStringLiteral("sign"), key, installer, QStringLiteral("2.0"), QString()});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QLatin1String("chmod 600")), qPrintable(refused.err));
    // Nothing goes to standard output, so a refusal cannot be taken for a signature line.
    QCOMPARE(refused.out, QString());
}

void TestSkyrigSign::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Rows with too few arguments expect 2 and the usage text, before the named files matter: k
    // and i do not have to exist.
    QTest::newRow("no command") << QStringList() << 2 << "usage:";
    QTest::newRow("sign without installer")
        << QStringList{QStringLiteral("sign"), QStringLiteral("k")} << 2 << "usage:";
    // The installer alone is no longer what is signed.
    QTest::newRow("sign without version and parameters")
        << QStringList{QStringLiteral("sign"), QStringLiteral("k"), QStringLiteral("i")} << 2 << "usage:";
    QTest::newRow("sign without parameters") << QStringList{QStringLiteral("sign"), QStringLiteral("k"),
                                                            QStringLiteral("i"), QStringLiteral("2.0")}
                                             << 2 << "usage:";
    // The last argument is empty but present, so the count is right and the run gets as far as
    // reading the key. Neither file exists; the message expected is the one about the key.
    QTest::newRow("missing key file")
        << QStringList{QStringLiteral("sign"), QStringLiteral("/nonexistent/k"),
                       QStringLiteral("/nonexistent/i"), QStringLiteral("2.0"), QString()}
        << 1 << "cannot read \"/nonexistent/k\"";
    QTest::newRow("keygen into a missing folder")
        << QStringList{QStringLiteral("keygen"), QStringLiteral("/nonexistent/k")} << 1
        << "cannot create \"/nonexistent/k\"";
}

void TestSkyrigSign::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Result result = signTool(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(result.out, QString());
}

// No window is needed to run a command, so a QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(TestSkyrigSign)
#include "test_skyrig_sign.moc"
