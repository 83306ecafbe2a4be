// Velotra through the user's own mail server: aiosmtpd on loopback with STARTTLS or TLS from the
// start and a login, its certificate issued by an authority made for the run.

#include "SmtpSink.h"
#include "VelotraRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace VelotraRun;

namespace {

// Nothing listens there: the relay mode must not look up mail exchangers at all.
const QByteArray deadNameServer = QByteArrayLiteral("127.0.0.1:9");
// Server and client share this value: the sink is started with it and the client reads it from
// standard input. relay() also searches both output streams for it.
const QByteArray password = QByteArrayLiteral("c0rrect horse");

// Asks for port 0, so the system picks an unused one. The listening socket closes when the
// function returns, which leaves the number for the sink to bind. Zero means that listening
// failed, and callers check for it before going on.
quint16 freePort()
{
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

// Hands a stored message to a Python script and returns the JSON object the script prints. If the
// script takes over 30 seconds or exits with a code other than 0, the object holds "error" with
// its standard error text instead, so callers look for that key first.
QJsonObject inspect(const QString& path)
{
    QProcess python;
    python.start(SmtpSink::python(), {SmtpSink::script(QStringLiteral("inspect_message.py")), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QJsonObject{{QStringLiteral("error"), QString::fromLocal8Bit(python.readAllStandardError())}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Reads the JSON file that lies beside a stored message under the same base name. If it cannot be
// opened the object is empty, its flags read as false, and the checks in relay() fail.
QJsonObject envelope(const QString& eml)
{
    QFile file(QString(eml).replace(QStringLiteral(".eml"), QStringLiteral(".json")));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

} // namespace

class TestVelotraRelay : public QObject
{
    Q_OBJECT

private slots:
    void relay_data();
    void relay();
    void headersAndAttachmentName();
};

// The exit code of a row also decides how many messages the sink must hold afterwards: one for 0,
// none for anything else.
void TestVelotraRelay::relay_data()
{
    QTest::addColumn<QStringList>("serverOptions");
    QTest::addColumn<QStringList>("options"); // PORT stands for the server's port
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("trustAuthority"); // SSL_CERT_FILE names the run's authority
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");

    // These are options of the server; relayOptions further down are those of the client. The same
    // name and password stand in both, so a row fails at the login only where it changes one side.
    const QStringList login{QStringLiteral("--login"), QStringLiteral("anna"), QString::fromLatin1(password)};
    const QStringList starttls = QStringList{QStringLiteral("--starttls")} + login;
    const QStringList tls = QStringList{QStringLiteral("--tls")} + login;
    const QStringList relayOptions{QStringLiteral("--relay"),         QStringLiteral("localhost"),
                                   QStringLiteral("--relay-port"),    QStringLiteral("PORT"),
                                   QStringLiteral("--user"),          QStringLiteral("anna"),
                                   QStringLiteral("--password-stdin")};
    // The client reads the password as a line, so the input ends with a line feed.
    const QByteArray right = password + '\n';

    QTest::newRow("STARTTLS and login") << starttls << relayOptions << right << true << 0 << success;
    QTest::newRow("TLS from the start")
        << tls << relayOptions + QStringList{QStringLiteral("--security"), QStringLiteral("tls")} << right
        << true << 0 << success;
    // mid(2) drops the leading "--relay localhost" and keeps the rest, so only the host changes.
    // The certificate has to name the address as well as the host name for this to pass.
    QTest::newRow("address literal named by the certificate")
        << starttls
        << QStringList{QStringLiteral("--relay"), QStringLiteral("127.0.0.1")} + relayOptions.mid(2) << right
        << true << 0 << success;
    QTest::newRow("LOGIN where PLAIN is not offered")
        << starttls + QStringList{QStringLiteral("--login-mechanism-only")} << relayOptions << right << true
        << 0 << success;
    // One extra character at the end: a client that cut the password short would log in here and
    // fail the row.
    QTest::newRow("wrong password") << starttls << relayOptions << QByteArray("c0rrect horse!\n") << true << 1
                                    << QByteArray("The mail server refused the login.\n");
    QTest::newRow("authority not trusted")
        << starttls << relayOptions << right << false << 1
        << QByteArray(
               "The mail server's certificate is not trusted: unable to get local issuer certificate.\n");
    // The authority is trusted in this row, so the chain is good and only the comparison of names
    // can refuse: the certificate names mail.elsewhere.test, the client asked for localhost.
    QTest::newRow("certificate for another host")
        << QStringList{QStringLiteral("--cert-name"), QStringLiteral("mail.elsewhere.test")} + starttls
        << relayOptions << right << true << 1
        << QByteArray("The mail server's certificate is not trusted: hostname mismatch.\n");
    // No --security option is given, so this also pins the default: without STARTTLS the client
    // gives up instead of going on in the clear.
    QTest::newRow("server without STARTTLS")
        << QStringList() << relayOptions << right << true << 1
        << QByteArray("The mail server does not offer an encrypted connection (STARTTLS).\n");
    // The password would cross the network in the clear: nothing is even connected.
    QTest::newRow("login without encryption")
        << QStringList() << relayOptions + QStringList{QStringLiteral("--security"), QStringLiteral("none")}
        << right << true << 1
        << QByteArray("The login is sent only over an encrypted connection; choose STARTTLS or TLS for the "
                      "mail server.\n");
    // mid(0, 4) keeps the relay host and port and drops --user with its name and --password-stdin,
    // so there is no password to read and the input is empty.
    QTest::newRow("server wants a login that is not given")
        << starttls << relayOptions.mid(0, 4) << QByteArray() << true << 1 << notSent;
}

void TestVelotraRelay::relay()
{
    QFETCH(QStringList, serverOptions);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(bool, trustAuthority);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);

    SmtpSink sink;
    // The port must be known before the server starts, because the sink is told which one to use
    // and the client gets the same number in its arguments.
    const quint16 port = freePort();
    QVERIFY(port != 0);
    const QString started = sink.start(QStringLiteral("127.0.0.1"), port, serverOptions);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // The search is case-sensitive, so "PORT" becomes the number while the option "--relay-port"
    // stays as it is.
    options.replaceInStrings(QStringLiteral("PORT"), QString::number(port));

    QProcessEnvironment environment;
    // The system's trusted authorities do not know the run's own.
    environment.insert(QStringLiteral("SSL_CERT_FILE"),
                       trustAuthority ? sink.authorityFile() : QStringLiteral("/dev/null"));
    // OpenSSL looks for authorities in a file and in a directory. Pointing the directory at
    // nothing leaves the file as the only source, so the row alone decides whether the certificate
    // is trusted.
    environment.insert(QStringLiteral("SSL_CERT_DIR"), QStringLiteral("/nonexistent"));
    const Run result =
        run(options + QStringList{QStringLiteral("Acme Ltd"), QStringLiteral("sales@acme.test"),
                                  QStringLiteral("bob@customer.test"), QStringLiteral("Invoice 7"),
                                  QStringLiteral("-t"), QStringLiteral("Dear customer,")},
            deadNameServer, 9, environment, input);
    // Checked first, since the output and exit code of a process that did not finish say nothing
    // about the row.
    QVERIFY(result.finished);
    QCOMPARE(result.out, out);
    QCOMPARE(result.exitCode, exitCode);
    // Holds for every row, failures included. The wrong password begins with the right one, so
    // echoing it in an error message would be caught here too.
    QVERIFY(!result.out.contains(password) && !result.err.contains(password));
    const QStringList messages = sink.messages();
    // A refused run must leave nothing on the server, not just report an error.
    QCOMPARE(messages.size(), exitCode == 0 ? 1 : 0);
    if (exitCode == 0) {
        const QJsonObject seen = envelope(messages.first());
        // These flags come from the server's record of the session, so they show how the message
        // really arrived and not what the client says of itself.
        QVERIFY(seen.value(QStringLiteral("encrypted")).toBool());
        QVERIFY(seen.value(QStringLiteral("authenticated")).toBool());
        QCOMPARE(seen.value(QStringLiteral("mail_from")).toString(), QStringLiteral("sales@acme.test"));
    }
}

void TestVelotraRelay::headersAndAttachmentName()
{
    SmtpSink sink;
    const quint16 port = freePort();
    QVERIFY(port != 0);
    const QString started = sink.start(QStringLiteral("127.0.0.1"), port,
                                       {QStringLiteral("--starttls"), QStringLiteral("--login"),
                                        QStringLiteral("anna"), QString::fromLatin1(password)});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QTemporaryDir dir;
    QFile pdf(dir.filePath(QStringLiteral("Corvana.XHutnP.pdf")));
    // Closing the file below flushes it to disk before the other process opens it by name.
    QVERIFY(pdf.open(QIODevice::WriteOnly) && pdf.write("%PDF-1.4\n") > 0);
    pdf.close();

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("SSL_CERT_FILE"), sink.authorityFile());
    // The name of the file on disk differs from the one given with --attachment-name, so the check
    // on the parts below can tell which of the two reached the message.
    const QStringList arguments{QStringLiteral("--relay"),
                                QStringLiteral("localhost"),
                                QStringLiteral("--relay-port"),
                                QString::number(port),
                                QStringLiteral("--user"),
                                QStringLiteral("anna"),
                                QStringLiteral("--password-stdin"),
                                QStringLiteral("--reply-to"),
                                QStringLiteral("office@acme.test"),
                                QStringLiteral("--attachment-name"),
                                QStringLiteral("Invoice-2026-117.pdf"),
                                QStringLiteral("--"),
                                QStringLiteral("--Acme Ltd"),
                                QStringLiteral("sales@acme.test"),
                                QStringLiteral("bob@customer.test"),
                                QStringLiteral("Invoice 2026-117 from Acme Ltd"),
                                QStringLiteral("-t"),
                                QStringLiteral("Dear customer,"),
                                pdf.fileName()};
    // Both rounds use identical arguments, so a Message-ID that differs between them must have
    // been made for the single message and not derived from its content.
    for (int round = 0; round < 2; ++round) {
        const Run result = run(arguments, deadNameServer, 9, environment, password + '\n');
        QCOMPARE(result.out, success);
    }
    const QStringList messages = sink.messages();
    QCOMPARE(messages.size(), 2);
    QStringList ids;
    for (const QString& eml : messages) {
        const QJsonObject seen = inspect(eml);
        // Stops with the script's own error text; otherwise the comparisons below would fail on
        // empty values and hide the cause.
        QVERIFY2(!seen.contains(QStringLiteral("error")),
                 qPrintable(seen.value(QStringLiteral("error")).toString()));
        const QJsonObject raw = seen.value(QStringLiteral("raw_headers")).toObject();
        // "--" ended the options, so a display name that looks like one is taken as it is.
        QCOMPARE(seen.value(QStringLiteral("from_display_name")).toString(), QStringLiteral("--Acme Ltd"));
        QCOMPARE(raw.value(QStringLiteral("Reply-To")).toString(), QStringLiteral("<office@acme.test>"));
        QCOMPARE(seen.value(QStringLiteral("subject")).toString(),
                 QStringLiteral("Invoice 2026-117 from Acme Ltd"));
        const QString id = raw.value(QStringLiteral("Message-ID")).toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^<[0-9a-f]{32}@acme\\.test>$")).match(id).hasMatch(),
                 qPrintable(id));
        ids << id;
        QVERIFY(raw.contains(QStringLiteral("Date")));
        const QJsonArray parts = seen.value(QStringLiteral("parts")).toArray();
        // The text comes first and the attachment second, so index 1 below is the PDF.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(1).toObject().value(QStringLiteral("filename")).toString(),
                 QStringLiteral("Invoice-2026-117.pdf"));
    }
    // Both indexes exist, because exactly two messages were required above and each adds one id.
    QVERIFY(ids.at(0) != ids.at(1));
}

QTEST_GUILESS_MAIN(TestVelotraRelay)
#include "test_velotra_relay.moc"
