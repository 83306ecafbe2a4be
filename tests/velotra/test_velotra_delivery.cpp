// Velotra run as the main program runs it, against real servers on loopback: dnsmasq for the MX
// records, aiosmtpd for what a real server receives (read back with Python's email package) and a
// scripted peer for the faults.

#include "DnsServer.h"
#include "ScriptedSmtpPeer.h"
#include "SmtpSink.h"
#include "VelotraRun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <velotra/MimeMessage.h>

using Script = ScriptedSmtpPeer::Script;
using namespace VelotraRun;

namespace {

// Compared byte for byte with standard output, including the line feeds at both ends, so a change
// to the program's usage line has to be repeated here.
const QByteArray usage = QByteArrayLiteral(
    "\nVelotra from_name from_addr to_addr subject msgflag msgTxt_or_pathToMsgTxtFile attache_file\n");
// Nothing listens there: a program that wrongly goes to the network learns nothing.
const QByteArray deadNameServer = QByteArrayLiteral("127.0.0.1:9");

// Runs the inspection script over one stored message and returns the JSON object it prints. A
// script that times out or exits with a code other than 0 gives an object whose single key "error"
// holds its standard error, so a caller can test for that key first. Output that is no JSON object
// gives an empty object, and later lookups in it then read as empty values.
QJsonObject inspect(const QString& path)
{
    QProcess python;
    python.start(SmtpSink::python(), {SmtpSink::script(QStringLiteral("inspect_message.py")), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QJsonObject{{QStringLiteral("error"), QString::fromLocal8Bit(python.readAllStandardError())}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Base64 carries the part's body through JSON, whose strings hold text and not arbitrary bytes.
// Decoded, it can be compared exactly, zero bytes and line ends included. A part without the key
// gives an empty array.
QByteArray payload(const QJsonObject& part)
{
    return QByteArray::fromBase64(part.value(QStringLiteral("payload")).toString().toLatin1());
}

// 37 and 256 share no factor, so i * 37 % 256 takes each of the 256 values once before it repeats:
// 0, 37, 74, 111, 148, 185, 222, then 259 % 256 = 3. A size of 256 or more therefore holds every
// byte value, among them zero, CR, LF and those above 127. The product has to fit an int, which it
// does for i up to 58,040,098.
QByteArray allByteValues(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 37 % 256);
    return bytes;
}

// Keeps order and length: an entry that is no string becomes an empty string and is not skipped,
// so that it shows when the list is compared with the expected one.
QStringList toStrings(const QJsonArray& array)
{
    QStringList list;
    for (const QJsonValue& value : array)
        list << value.toString();
    return list;
}

} // namespace

// Each test slot has a _data() function that Qt Test calls first to fill a table; the test then
// runs once per row and fetches the columns by name. Servers and peers are local variables of the
// tests, so a row starts with fresh ones and they end with it. Only the folder m_files is shared
// between rows and tests.
class TestVelotraDelivery : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void invalidAddressIsRefusedBeforeConnecting_data();
    void invalidAddressIsRefusedBeforeConnecting();
    void realServerReceivesTheMessage_data();
    void realServerReceivesTheMessage();
    void exchangerChoice_data();
    void exchangerChoice();
    void faults_data();
    void faults();
    void largeAttachment_data();
    void largeAttachment();
    void textsInALatin1Locale_data();
    void textsInALatin1Locale();

private:
    // Lives as long as the test object and is removed with it. Rows reuse file names in it;
    // opening with WriteOnly truncates, so nothing of an earlier row's content remains. The locale
    // built by textsInALatin1Locale() stays for the next row.
    QTemporaryDir m_files;
};

// Rows that have to fail before any mail goes out. A wrong number of arguments is answered with
// the usage on standard output, a file that cannot be used with an error on standard error; the
// other stream stays empty in both cases.
void TestVelotraDelivery::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // The smallest complete call. The rows cut, extend or replace it by position, so its order
    // matters: index 4 is the text flag, index 5 the text or, with -f, the path of its file.
    const QStringList six{QStringLiteral("sales@acme.test"),
                          QStringLiteral("sales@acme.test"),
                          QStringLiteral("bob@customer.test"),
                          QStringLiteral("Invoice"),
                          QStringLiteral("-t"),
                          QStringLiteral("Dear customer")};
    // The usage names seven arguments and the last may be left out, so 5 and 8 are the nearest
    // counts outside the accepted 6 and 7.
    QTest::newRow("5 arguments") << six.mid(0, 5) << usage << QByteArray();
    QTest::newRow("8 arguments") << six + QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}
                                 << usage << QByteArray();
    QStringList missingText = six;
    missingText[4] = QStringLiteral("-f");
    missingText[5] = QStringLiteral("/nonexistent/velotra/message.txt");
    QTest::newRow("-f with a missing file")
        << missingText << QByteArray() << QByteArray("Error opening the message file.\n");
    QTest::newRow("missing attachment")
        << six + QStringList{QStringLiteral("/nonexistent/velotra/invoice.pdf")} << QByteArray()
        << QByteArray("Error opening attachment file.\n");
    // Neither a device nor a pipe ever ends; a file over the limit would be refused by the server.
    QTest::newRow("attachment is a device") << six + QStringList{QStringLiteral("/dev/zero")} << QByteArray()
                                            << QByteArray("Error opening attachment file.\n");
    const QString fifo = m_files.filePath(QStringLiteral("invoice-fifo.pdf"));
    // mkfifo() fails when the name exists, so this needs a folder without that pipe. Nobody ever
    // opens the pipe for writing: a program that opened it for a blocking read would hang until
    // run() ends it after 45 seconds.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QTest::newRow("attachment is a pipe")
        << six + QStringList{fifo} << QByteArray() << QByteArray("Error opening attachment file.\n");
    QFile large(m_files.filePath(QStringLiteral("over-the-limit.pdf")));
    // resize() sets the length without the test writing the bytes, which costs hardly any disk
    // space where the file system supports sparse files. One byte over is the smallest size that
    // must be refused; largeAttachment() covers a file of exactly the limit.
    QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(MimeMessage::maxAttachmentBytes + 1));
    QTest::newRow("attachment over the limit") << six + QStringList{large.fileName()} << QByteArray()
                                               << QByteArray("Error opening attachment file.\n");
    // A further attachment is checked like the positional one, and the limit holds for all together.
    const QStringList further{QStringLiteral("--attach"),
                              QStringLiteral("/nonexistent/velotra/invoice.xml=a.xml"), QStringLiteral("--")};
    // The six positional arguments name no attachment, so this error can only come from the file
    // given with --attach. The options before "--" do not count towards the six, otherwise the
    // usage would be printed.
    QTest::newRow("missing further attachment")
        << further + six << QByteArray() << QByteArray("Error opening attachment file.\n");
    QFile half(m_files.filePath(QStringLiteral("half-the-limit.pdf")));
    // Passes alone but not twice: if the limit were 100, each file would have 51 bytes and both
    // together 102. The rounding down of an odd limit does no harm, as 101 / 2 + 1 is 51 as well.
    // The row below names this one file both as the further and as the positional attachment.
    QVERIFY(half.open(QIODevice::WriteOnly) && half.resize(MimeMessage::maxAttachmentBytes / 2 + 1));
    QTest::newRow("attachments over the limit together")
        << QStringList{QStringLiteral("--attach"), half.fileName() + QStringLiteral("=Invoice.xml"),
                       QStringLiteral("--")} +
               six + QStringList{half.fileName()}
        << QByteArray() << QByteArray("Error opening attachment file.\n");
}

void TestVelotraDelivery::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    // No row may get as far as the network, so nothing is set up behind the name server or the
    // port. Exit code 1 is common to the program's failures; it is the exact text on both streams
    // that tells one cause from another.
    const Run result = run(arguments, deadNameServer, 2525);
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, out);
    QCOMPARE(result.err, err);
}

// Each row spoils one of the two addresses and leaves the other usable, so that a refusal points
// to the address the row is about.
void TestVelotraDelivery::invalidAddressIsRefusedBeforeConnecting_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    // SMTP commands are single lines, so a line break inside an address would split one command
    // into two. CR LF, a bare line feed and a bare CR are tried in separate rows, because a check
    // for one of them need not catch the others.
    QTest::newRow("sender") << QStringLiteral("sales@acme.test>\r\nRCPT TO:<victim@elsewhere.test")
                            << QStringLiteral("bob@customer.test");
    QTest::newRow("recipient") << QStringLiteral("sales@acme.test")
                               << QStringLiteral("bob@customer.test\nRCPT TO:<victim@elsewhere.test>");
    // Inside MAIL FROM the rest would be read as SMTP parameters of the sender's choosing.
    QTest::newRow("sender with parameters")
        << QStringLiteral("a@b.example> SIZE=1 AUTH=<x@b.example") << QStringLiteral("bob@customer.test");
    QTest::newRow("recipient with a blank")
        << QStringLiteral("sales@acme.test") << QStringLiteral("bob smith@customer.test");
    // One RCPT TO names one mailbox, so a list separated by commas is no valid recipient, even
    // though each of its entries would be.
    QTest::newRow("two recipients") << QStringLiteral("sales@acme.test")
                                    << QStringLiteral("bob@customer.test,victim@elsewhere.test");
    QTest::newRow("recipient without at sign")
        << QStringLiteral("sales@acme.test") << QStringLiteral("customer.test");
    // A null QString still reaches the program as an argument, an empty one. The count stays at
    // six, so the row tests the address check and not the usage.
    QTest::newRow("no sender") << QString() << QStringLiteral("bob@customer.test");
    QTest::newRow("bare CR in sender") << QStringLiteral("sales@acme.test>\rRCPT TO:<victim@elsewhere.test")
                                       << QStringLiteral("bob@customer.test");
    QTest::newRow("bare CR in recipient")
        << QStringLiteral("sales@acme.test")
        << QStringLiteral("bob@customer.test\rRCPT TO:<victim@elsewhere.test>");
}

void TestVelotraDelivery::invalidAddressIsRefusedBeforeConnecting()
{
    QFETCH(QString, from);
    QFETCH(QString, to);

    ScriptedSmtpPeer peer;
    QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
    // The recipient's domain resolves and a peer listens behind it, so a connection would succeed
    // if the program tried one. That gives the count of zero connections at the end its meaning.
    DnsServer dns(exchangers(QStringLiteral("customer.test"), {{"mx.customer.test", "127.0.0.1"}}));
    const QString failure = dns.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const Run result =
        run({from, from, to, QStringLiteral("Invoice"), QStringLiteral("-t"), QStringLiteral("x")},
            dns.address(), peer.port());
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 1);
    // The text expected is the one for an unsent mail, not noDomain, which the program prints when
    // it finds no exchanger to talk to.
    QCOMPARE(result.out, notSent);
    QCOMPARE(peer.connections(), 0);
}

// Each row holds a command line with markers, the files to create for it and what a mail reader
// must find in the stored message. The envelope, the recipient and the subject have no columns of
// their own: the test takes them from the positional arguments.
void TestVelotraDelivery::realServerReceivesTheMessage_data()
{
    // Options may come first, ended by "--". @TEXT@ stands for the text file, @ATTACHMENT@ and
    // @ATTACHMENT2@ for the attachment files in the order given.
    QTest::addColumn<QStringList>("arguments");
    // The rows stream their values in exactly this order of columns. Qt Test stops at a value
    // whose type differs from its column's, but neighbours of one type, such as the three lists
    // attachmentFiles, attachmentNames and headerNames, can be swapped without such a stop.
    QTest::addColumn<QByteArray>("textFile");
    QTest::addColumn<QStringList>("attachmentFiles");
    QTest::addColumn<QStringList>("attachmentNames"); // as the reader sees them, in order
    QTest::addColumn<QStringList>("headerNames");
    // "Q" or "B" is the encoding expected in the raw Subject header; an empty value means that the
    // subject is sent as plain text or that there is none.
    QTest::addColumn<QString>("subjectEncoding");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QStringList>("partTypes");
    QTest::addColumn<QByteArray>("text"); // the text part as a reader gets it

    // In the order in which the message has to carry them, since the test compares the whole list.
    // Rows with an empty subject spell out their own list, because Subject then drops out between
    // From and To.
    const QStringList envelopeHead{QStringLiteral("Date"),       QStringLiteral("From"),
                                   QStringLiteral("Subject"),    QStringLiteral("To"),
                                   QStringLiteral("Message-ID"), QStringLiteral("X-Priority")};
    const QString from = QStringLiteral("sales@acme.test");
    const QString to = QStringLiteral("bob@customer.test");

    // The main program's own call: the sender address is also the display name.
    QTest::newRow("text and attachment")
        << QStringList{from,
                       from,
                       to,
                       QStringLiteral("Invoice 2026-117 for M\u00fcller"),
                       QStringLiteral("-t"),
                       QStringLiteral(".Dear customer,\r\n.\r\nsee the invoice.\r\n..twice"),
                       QStringLiteral("@ATTACHMENT@")}
        << QByteArray() << QStringList{QStringLiteral("invoice.pdf")}
        << QStringList{QStringLiteral("invoice.pdf")}
        << envelopeHead + QStringList{QStringLiteral("MIME-Version"), QStringLiteral("Content-Type")}
        << QStringLiteral("Q") << from
        << QStringList{QStringLiteral("text/plain"), QStringLiteral("application/pdf")}
        << QByteArray(".Dear customer,\r\n.\r\nsee the invoice.\r\n..twice\r\n");
    // The main program's call in the EN 16931 formats: the invoice's XML travels beside its PDF,
    // both under the names the program gives them.
    QTest::newRow("PDF and XML renamed")
        << QStringList{QStringLiteral("--attachment-name"),
                       QStringLiteral("Invoice-2026-117.pdf"),
                       QStringLiteral("--attach"),
                       QStringLiteral("@ATTACHMENT2@=Invoice-2026-117.xml"),
                       QStringLiteral("--"),
                       QStringLiteral("Acme Sales"),
                       from,
                       to,
                       QStringLiteral("Invoice 2026-117"),
                       QStringLiteral("-t"),
                       QStringLiteral("See the invoice."),
                       QStringLiteral("@ATTACHMENT@")}
        << QByteArray()
        << QStringList{QStringLiteral("Corvana.a1B2c3.pdf"), QStringLiteral("Corvana.d4E5f6.xml")}
        << QStringList{QStringLiteral("Invoice-2026-117.pdf"), QStringLiteral("Invoice-2026-117.xml")}
        << envelopeHead + QStringList{QStringLiteral("MIME-Version"), QStringLiteral("Content-Type")}
        << QString() << QStringLiteral("Acme Sales")
        << QStringList{QStringLiteral("text/plain"), QStringLiteral("application/pdf"),
                       QStringLiteral("application/xml")}
        << QByteArray("See the invoice.\r\n");
    // Without an attachment the text is the only part and needs no multipart wrapper, so
    // Content-Transfer-Encoding stands among the message's own headers. The Cyrillic subject
    // expects B where the mostly ASCII one of the first row expects Q: a Cyrillic letter has two
    // bytes in UTF-8, which take six characters in Q but fewer than three in B.
    QTest::newRow("exactly six arguments")
        << QStringList{QStringLiteral("\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432"),
                       from,
                       to,
                       QStringLiteral(
                           "\u0421\u0447\u0451\u0442 \u043d\u0430 \u043e\u043f\u043b\u0430\u0442\u0443"),
                       QStringLiteral("-t"),
                       QStringLiteral("Text only")}
        << QByteArray() << QStringList() << QStringList()
        << envelopeHead + QStringList{QStringLiteral("MIME-Version"), QStringLiteral("Content-Type"),
                                      QStringLiteral("Content-Transfer-Encoding")}
        << QStringLiteral("B")
        << QStringLiteral("\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432")
        << QStringList{QStringLiteral("text/plain")} << QByteArray("Text only\r\n");
    // With -x the sixth argument is dropped although it holds a text. The attachment is then the
    // message itself, which puts its Content-Disposition among the top headers. The empty name and
    // subject have to give no display name and no Subject header, and the unknown extension the
    // general type application/octet-stream.
    QTest::newRow("-x gives an attachment-only message")
        << QStringList{QString(),
                       from,
                       to,
                       QString(),
                       QStringLiteral("-x"),
                       QStringLiteral("ignored"),
                       QStringLiteral("@ATTACHMENT@")}
        << QByteArray() << QStringList{QStringLiteral("ledger.velotraunknown")}
        << QStringList{QStringLiteral("ledger.velotraunknown")}
        << QStringList{QStringLiteral("Date"),
                       QStringLiteral("From"),
                       QStringLiteral("To"),
                       QStringLiteral("Message-ID"),
                       QStringLiteral("X-Priority"),
                       QStringLiteral("MIME-Version"),
                       QStringLiteral("Content-Type"),
                       QStringLiteral("Content-Transfer-Encoding"),
                       QStringLiteral("Content-Disposition")}
        << QString() << QString() << QStringList{QStringLiteral("application/octet-stream")} << QByteArray();
    // The type comes from the extension; a name without one is not guessed from as a whole.
    QTest::newRow("attachment without extension")
        << QStringList{QString(),
                       from,
                       to,
                       QString(),
                       QStringLiteral("-x"),
                       QString(),
                       QStringLiteral("@ATTACHMENT@")}
        << QByteArray() << QStringList{QStringLiteral("README")} << QStringList{QStringLiteral("README")}
        << QStringList{QStringLiteral("Date"),
                       QStringLiteral("From"),
                       QStringLiteral("To"),
                       QStringLiteral("Message-ID"),
                       QStringLiteral("X-Priority"),
                       QStringLiteral("MIME-Version"),
                       QStringLiteral("Content-Type"),
                       QStringLiteral("Content-Transfer-Encoding"),
                       QStringLiteral("Content-Disposition")}
        << QString() << QString() << QStringList{QStringLiteral("application/octet-stream")} << QByteArray();
    // Longer than the 998 characters a mail line may hold before its CR LF. The expected text has
    // it broken after 998, which leaves 502 for the next line.
    const QByteArray longLine(1500, 'w');
    // Bare line feeds in the file have to arrive as CR LF. The file already ends its last line, so
    // no further line end is added, unlike with the argument texts of the other rows. The line
    // starting with a dot has to keep exactly one: SMTP doubles it on the way and the server takes
    // the extra one off again.
    QTest::newRow("text from a file")
        << QStringList{QStringLiteral("Acme Sales"),
                       from,
                       to,
                       QStringLiteral("Invoice"),
                       QStringLiteral("-f"),
                       QStringLiteral("@TEXT@")}
        << "Dear customer,\n.after a bare line feed\n" + longLine + "\n"
        << QStringList() << QStringList()
        << envelopeHead + QStringList{QStringLiteral("MIME-Version"), QStringLiteral("Content-Type"),
                                      QStringLiteral("Content-Transfer-Encoding")}
        << QString() << QStringLiteral("Acme Sales") << QStringList{QStringLiteral("text/plain")}
        << "Dear customer,\r\n.after a bare line feed\r\n" + longLine.left(998) + "\r\n" + longLine.mid(998) +
               "\r\n";
    // Six arguments with -x leave neither a text nor an attachment. The message then consists of
    // envelopeHead alone, without any MIME header, and the reader reports no parts.
    QTest::newRow("no part at all") << QStringList{QStringLiteral("Acme Sales"),
                                                   from,
                                                   to,
                                                   QStringLiteral("Invoice"),
                                                   QStringLiteral("-x"),
                                                   QStringLiteral("ignored")}
                                    << QByteArray() << QStringList() << QStringList() << envelopeHead
                                    << QString() << QStringLiteral("Acme Sales") << QStringList()
                                    << QByteArray();
    // Two attachments and no text still make a multipart message; a further attachment without
    // a name is shown under its file's.
    QTest::newRow("-x with two attachments")
        << QStringList{QStringLiteral("--attach"),
                       QStringLiteral("@ATTACHMENT2@"),
                       QStringLiteral("--"),
                       QString(),
                       from,
                       to,
                       QStringLiteral("Ledgers"),
                       QStringLiteral("-x"),
                       QString(),
                       QStringLiteral("@ATTACHMENT@")}
        << QByteArray() << QStringList{QStringLiteral("ledger.pdf"), QStringLiteral("ledger.xml")}
        << QStringList{QStringLiteral("ledger.pdf"), QStringLiteral("ledger.xml")}
        << envelopeHead + QStringList{QStringLiteral("MIME-Version"), QStringLiteral("Content-Type")}
        << QString() << QString()
        << QStringList{QStringLiteral("application/pdf"), QStringLiteral("application/xml")} << QByteArray();
}

// Creates the row's files, puts their paths in place of the markers and sends the mail to a real
// server. What arrived is then checked in three steps: the envelope the server recorded, the
// headers, and the parts with their decoded content.
void TestVelotraDelivery::realServerReceivesTheMessage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, textFile);
    QFETCH(QStringList, attachmentFiles);
    QFETCH(QStringList, attachmentNames);
    QFETCH(QStringList, headerNames);
    QFETCH(QString, subjectEncoding);
    QFETCH(QString, displayName);
    QFETCH(QStringList, partTypes);
    QFETCH(QByteArray, text);

    QVERIFY(m_files.isValid());
    // Each attachment of its own length, so that one sent in another's place shows.
    QList<QByteArray> contents;
    for (qsizetype i = 0; i < attachmentFiles.size(); ++i) {
        // The first file gets 3001 bytes, the second 4001. Divided by three they leave 1 and 2, so
        // the base64 of the first ends in "==" and that of the second in "=", and both forms of
        // padding are decoded below.
        contents << allByteValues(3001 + 1000 * int(i));
        // Declared inside the loop, so that the file is closed and its content flushed at the end
        // of each turn, before the program reads it.
        QFile file(m_files.filePath(attachmentFiles[i]));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents.last());
    }
    // Written for every row, and empty where the row has no text file; only a row with @TEXT@ in
    // its arguments refers to it.
    QFile message(m_files.filePath(QStringLiteral("message.txt")));
    QVERIFY(message.open(QIODevice::WriteOnly));
    message.write(textFile);
    message.close();
    // value() gives an empty string where a row has fewer files; such a row does not contain the
    // marker, so nothing is replaced. A marker may be only a piece of an argument, as in
    // "@ATTACHMENT2@=Invoice-2026-117.xml". The digit before the closing sign keeps the shorter
    // marker from matching inside the longer one.
    arguments.replaceInStrings(QStringLiteral("@ATTACHMENT2@"), m_files.filePath(attachmentFiles.value(1)));
    arguments.replaceInStrings(QStringLiteral("@ATTACHMENT@"), m_files.filePath(attachmentFiles.value(0)));
    arguments.replaceInStrings(QStringLiteral("@TEXT@"), message.fileName());
    // The positional arguments: from name, from address, to address, subject, ...
    const QStringList positional = arguments.mid(arguments.indexOf(QStringLiteral("--")) + 1);

    // The sink binds the port itself, just below. 0 would mean that no port was found free on both
    // loopback addresses.
    const quint16 port = sharedFreePort();
    QVERIFY(port != 0);
    SmtpSink sink;
    QString failure = sink.start(QStringLiteral("127.0.0.1"), port);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    DnsServer dns(exchangers(QStringLiteral("customer.test"), {{"mx.customer.test", "127.0.0.1"}}));
    failure = dns.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const Run result = run(arguments, dns.address(), port);
    QVERIFY(result.finished);
    // The output is compared before the exit code, because a failed comparison ends the test and
    // the program's own text says more than a number.
    QCOMPARE(result.out, success);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);

    const QStringList stored = sink.messages();
    QCOMPARE(stored.size(), 1);
    // replace() changes the string it is called on, so it works on a copy; the path of the .eml
    // file is still needed for inspect().
    QFile envelopeFile(QString(stored.first()).replace(QStringLiteral(".eml"), QStringLiteral(".json")));
    QVERIFY(envelopeFile.open(QIODevice::ReadOnly));
    const QJsonObject envelope = QJsonDocument::fromJson(envelopeFile.readAll()).object();
    // This is what the server was told in MAIL FROM and RCPT TO, independent of the From and To
    // headers checked further down. The positional list begins after "--"; without one, indexOf()
    // gives -1 and mid(0) the whole list. Index 1 is thus the sender's address in either form of
    // call.
    QCOMPARE(envelope.value(QStringLiteral("mail_from")).toString(), positional[1]);
    QCOMPARE(toStrings(envelope.value(QStringLiteral("rcpt_tos")).toArray()), QStringList{positional[2]});

    const QJsonObject seen = inspect(stored.first());
    // Checked before anything else is read from the object: after a failed script all other values
    // would be empty, and the script's own message would be lost behind a misleading comparison.
    QVERIFY2(!seen.contains(QStringLiteral("error")),
             qPrintable(seen.value(QStringLiteral("error")).toString()));
    QCOMPARE(toStrings(seen.value(QStringLiteral("header_names")).toArray()), headerNames);
    QCOMPARE(toStrings(seen.value(QStringLiteral("defects")).toArray()), QStringList());
    QCOMPARE(toStrings(seen.value(QStringLiteral("from_defects")).toArray()), QStringList());
    QCOMPARE(seen.value(QStringLiteral("from_display_name")).toString(), displayName);
    QCOMPARE(seen.value(QStringLiteral("from_address")).toString(), positional[1]);
    QCOMPARE(seen.value(QStringLiteral("to")).toString(), positional[2]);
    // 5 hours and 30 minutes are 330 minutes. run() sets TZ to VLT-5:30, and since POSIX counts
    // offsets west of Greenwich as positive, the minus sign means east, which mail headers write
    // as +0530.
    QCOMPARE(seen.value(QStringLiteral("date_offset_minutes")).toInt(), 330);
    const QJsonObject raw = seen.value(QStringLiteral("raw_headers")).toObject();
    QCOMPARE(raw.value(QStringLiteral("X-Priority")).toString(), QStringLiteral("3"));
    QCOMPARE(raw.value(QStringLiteral("To")).toString(), QStringLiteral("<%1>").arg(positional[2]));
    // The time of sending cannot be foreseen, so only the form is checked, with the zone as the
    // one fixed value. The day of the month may have one digit or two.
    QVERIFY(QRegularExpression(
                QStringLiteral("^[A-Z][a-z]{2}, \\d{1,2} [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d \\+0530$"))
                .match(raw.value(QStringLiteral("Date")).toString())
                .hasMatch());
    // Where a row expects no Subject header there is nothing to compare. Otherwise the decoded
    // subject and the raw one are both checked, because decoding alone would not show whether a
    // plain subject had been encoded without need or the wrong encoding chosen.
    if (headerNames.contains(QStringLiteral("Subject"))) {
        QCOMPARE(seen.value(QStringLiteral("subject")).toString(), positional[3]);
        const QString rawSubject = raw.value(QStringLiteral("Subject")).toString();
        // An encoded word begins with its charset and encoding, for example =?utf-8?Q?. Only that
        // beginning is compared, which leaves open how the rest is spelled or folded.
        if (subjectEncoding.isEmpty())
            QCOMPARE(rawSubject, positional[3]);
        else
            QVERIFY2(rawSubject.startsWith(QStringLiteral("=?utf-8?%1?").arg(subjectEncoding)),
                     qPrintable(rawSubject));
    }
    // The line of 1500 characters in the row "text from a file" would fail here if it were sent in
    // one piece.
    QVERIFY(seen.value(QStringLiteral("longest_line")).toInt() <= 998);
    QCOMPARE(seen.value(QStringLiteral("bare_line_feeds")).toInt(), 0);

    const QJsonArray parts = seen.value(QStringLiteral("parts")).toArray();
    QStringList types;
    for (const QJsonValue& part : parts)
        types << part.toObject().value(QStringLiteral("content_type")).toString();
    // The order counts as well: the text comes first, then the positional attachment, then the one
    // given with --attach, although that option stands earlier on the command line.
    QCOMPARE(types, partTypes);
    // A message with a single part or none is sent without a multipart wrapper and has no boundary
    // to match.
    if (parts.size() > 1) {
        QVERIFY(seen.value(QStringLiteral("multipart")).toBool());
        QVERIFY(QRegularExpression(QStringLiteral("^------=_Next_Part_\\d{10}\\.\\d{3}$"))
                    .match(seen.value(QStringLiteral("boundary")).toString())
                    .hasMatch());
    }
    // Counts the parts that are not text and serves as the index into attachmentNames and
    // contents, which follow the same order.
    qsizetype attached = 0;
    for (const QJsonValue& value : parts) {
        const QJsonObject part = value.toObject();
        const QJsonObject params = part.value(QStringLiteral("params")).toObject();
        // Every text/plain part is taken for the message text. A row that attached a plain text
        // file would have its attachment compared with text here, so the rows use files of other
        // types.
        if (part.value(QStringLiteral("content_type")).toString() == QLatin1String("text/plain")) {
            QCOMPARE(payload(part), text);
            QCOMPARE(params.value(QStringLiteral("charset")).toString(), QStringLiteral("utf-8"));
            QCOMPARE(part.value(QStringLiteral("transfer_encoding")).toString(), QStringLiteral("8bit"));
            continue;
        }
        // Has to come before the lists are indexed: a surplus part fails here and does not read
        // past their end.
        QVERIFY(attached < attachmentNames.size());
        QCOMPARE(part.value(QStringLiteral("transfer_encoding")).toString(), QStringLiteral("base64"));
        QCOMPARE(part.value(QStringLiteral("disposition")).toString(), QStringLiteral("attachment"));
        QCOMPARE(part.value(QStringLiteral("filename")).toString(), attachmentNames[attached]);
        // The name has to be present twice, as the attachment's filename and as the name parameter
        // of the part, and in both places it is the name the reader should see, not that of the
        // file on disk.
        QCOMPARE(params.value(QStringLiteral("name")).toString(), attachmentNames[attached]);
        QCOMPARE(payload(part), contents[attached]);
        ++attached;
    }
    // The other direction: with an attachment missing, the loop would simply end early without a
    // failed check.
    QCOMPARE(attached, attachmentNames.size());
}

// Each row holds the options for dnsmasq, a recipient and which of the two peers has to be
// contacted. With v4Used and v6Used both false, the program must not connect at all.
void TestVelotraDelivery::exchangerChoice_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<bool>("v4Used");
    QTest::addColumn<bool>("v6Used");

    // The backup (preference 20, on ::1) comes first in the answer and is used as it answers.
    QStringList backupFirst{QStringLiteral("--mx-host=two.test,mx-primary.two.test,10"),
                            QStringLiteral("--host-record=mx-primary.two.test,127.0.0.1"),
                            QStringLiteral("--mx-host=two.test,mx-backup.two.test,20"),
                            QStringLiteral("--host-record=mx-backup.two.test,::1")};
    // The options are written out because exchangers() gives the first host of the answer the best
    // preference as well, and here the two have to differ. As dnsmasq reverses the order of its
    // options, the primary is written first to come last in the answer.
    QTest::newRow("backup first in the answer")
        << backupFirst << QStringLiteral("bob@two.test") << success << false << true;
    // Inside quotes a blank belongs to the local part and is accepted; the same blank without
    // quotes is refused in invalidAddressIsRefusedBeforeConnecting().
    QTest::newRow("quoted local part with a blank")
        << backupFirst << QStringLiteral("\"bob smith\"@two.test") << success << false << true;
    // The domain starts after the last at sign, not after the first: split at the first one, the
    // program would look up home"@two.test and find nothing.
    QTest::newRow("quoted local part with an at sign")
        << backupFirst << QStringLiteral("\"bob@home\"@two.test") << success << false << true;
    // The IPv4 peer listens at this very address, so a fallback from the missing MX record to the
    // address record would reach it. The row expects no connection and therefore no such fallback.
    QTest::newRow("address record but no MX")
        << QStringList{QStringLiteral("--host-record=aonly.test,127.0.0.1")}
        << QStringLiteral("bob@aonly.test") << noDomain << false << false;
    QTest::newRow("unknown domain") << backupFirst << QStringLiteral("bob@unknown.test") << noDomain << false
                                    << false;
    // Here the MX record exists but the host it names has no address, so there is nothing to
    // connect to. The outcome is the same as for a domain without any record.
    QTest::newRow("exchanger name unknown")
        << QStringList{QStringLiteral("--mx-host=lost.test,mx.nowhere.test,10")}
        << QStringLiteral("bob@lost.test") << noDomain << false << false;
}

void TestVelotraDelivery::exchangerChoice()
{
    QFETCH(QStringList, records);
    QFETCH(QString, to);
    QFETCH(QByteArray, out);
    QFETCH(bool, v4Used);
    QFETCH(bool, v6Used);

    const quint16 port = sharedFreePort();
    QVERIFY(port != 0);
    // Both peers use one port number, because the program is told only one SMTP port. Which
    // loopback address was contacted shows which exchanger was chosen.
    ScriptedSmtpPeer v4;
    ScriptedSmtpPeer v6;
    QVERIFY(v4.listen(QHostAddress::LocalHost, port));
    QVERIFY(v6.listen(QHostAddress::LocalHostIPv6, port));
    DnsServer dns(records);
    const QString failure = dns.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const Run result = run({QStringLiteral("Acme"), QStringLiteral("sales@acme.test"), to,
                            QStringLiteral("Invoice"), QStringLiteral("-t"), QStringLiteral("Dear customer")},
                           dns.address(), port);
    QVERIFY(result.finished);
    QCOMPARE(result.out, out);
    QCOMPARE(result.exitCode, out == success ? 0 : 1);
    // Compared as used or not used, so the number of connections to a peer is left open.
    QCOMPARE(v4.connections() > 0, v4Used);
    QCOMPARE(v6.connections() > 0, v6Used);
    // The recipient has to arrive as it was given, quotes included; taking them off would leave an
    // address that is no longer valid.
    if (v6Used)
        QVERIFY(v6.commands().contains("RCPT TO:<" + to.toLatin1() + ">"));
}

// The script steers the first exchanger, the second one runs with an empty script. firstVerbs
// shows how far the dialogue with the first came, secondUsed whether the program went on to the
// next. The rows draw one line: a failure up to the reply to HELO leads to the next exchanger,
// while one from MAIL onwards ends the attempt.
void TestVelotraDelivery::faults_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<bool>("firstListens");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArrayList>("firstVerbs");
    QTest::addColumn<bool>("secondUsed");

    // The commands of a complete dialogue; the peer records the dot that ends the data as a
    // command of its own.
    const QByteArrayList whole{"HELO", "MAIL", "RCPT", "DATA", "."};
    QTest::newRow("greeting 554: next exchanger")
        << Script{{"GREETING", "554 not here"}} << true << success << QByteArrayList() << true;
    QTest::newRow("HELO refused: next exchanger")
        << Script{{"HELO", "501 who are you"}} << true << success << QByteArrayList{"HELO"} << true;
    // The script does not matter here: the first peer never listens, so the connection to its
    // address is refused.
    QTest::newRow("first exchanger not listening")
        << Script() << false << success << QByteArrayList() << true;
    // The empty reply is never sent, so the program has to give up by itself. The list of verbs is
    // empty because the client may not speak before it is greeted.
    QTest::newRow("greeting stalls: next exchanger")
        << Script{{"GREETING", ""}} << true << success << QByteArrayList() << true;
    // A hyphen after the code announces another line, a blank marks the last. All lines have to be
    // read before the next command goes out; if the first were taken for the whole reply, the rest
    // would be read as the answers to later commands.
    QTest::newRow("multi-line replies") << Script{{"GREETING", "220-peer.test\n220-welcome\n220 ready"},
                                                  {"HELO", "250-peer.test\n250-SIZE 1000000\n250 HELP"},
                                                  {"END", "250-queued\n250 as 42"}}
                                        << true << success << whole << false;
    // A last line may consist of the code alone, so there need not be a fourth character that
    // tells it from a continued one.
    QTest::newRow("code alone on its line") << Script{{"MAIL", "250"}} << true << success << whole << false;
    // A reply is judged by every line and by its whole code, not by the first three characters.
    QTest::newRow("greeting continued by a refusal: next exchanger")
        << Script{{"GREETING", "220-peer.test\n554 go away"}} << true << success << QByteArrayList() << true;
    QTest::newRow("four-digit code after HELO: next exchanger")
        << Script{{"HELO", "2501 peer.test"}} << true << success << QByteArrayList{"HELO"} << true;
    // The same malformed code as in the row before, but one step later: the program no longer
    // turns to the second exchanger and reports the mail as not sent.
    QTest::newRow("four-digit code after MAIL")
        << Script{{"MAIL", "2501 sender ok"}} << true << notSent << QByteArrayList{"HELO", "MAIL"} << false;
    // Lines that disagree are no clear refusal: the program stops without RSET, whereas the
    // consistent 550 further down is followed by one.
    QTest::newRow("recipient 250 continued by 550")
        << Script{{"RCPT", "250-recipient ok\n550 no such user"}} << true << notSent
        << QByteArrayList{"HELO", "MAIL", "RCPT"} << false;
    // 251 is a positive reply too, so the dialogue goes on as after 250.
    QTest::newRow("recipient 251 accepted")
        << Script{{"RCPT", "251 will forward"}} << true << success << whole << false;
    // No RSET follows, as a refused MAIL has opened no transaction that could be reset.
    QTest::newRow("sender refused") << Script{{"MAIL", "553 not you"}} << true << notSent
                                    << QByteArrayList{"HELO", "MAIL"} << false;
    // Both lines carry the same code, which makes this a proper refusal. MAIL had been accepted,
    // so RSET clears the transaction it opened. The second exchanger is not asked.
    QTest::newRow("recipient 550: final") << Script{{"RCPT", "550-no such\n550 user here"}} << true << notSent
                                          << QByteArrayList{"HELO", "MAIL", "RCPT", "RSET"} << false;
    // In SMTP a code starting with 4 is a temporary failure, yet the run treats it like 550: no
    // second attempt and no other exchanger.
    QTest::newRow("recipient 450 counts as refusal")
        << Script{{"RCPT", "450 try later"}} << true << notSent
        << QByteArrayList{"HELO", "MAIL", "RCPT", "RSET"} << false;
    QTest::newRow("DATA refused") << Script{{"DATA", "554 no data"}} << true << notSent
                                  << QByteArrayList{"HELO", "MAIL", "RCPT", "DATA", "RSET"} << false;
    // The refusal comes only after the dot, so the whole dialogue is on record. The transaction is
    // over by then and needs no RSET. Since the server has clearly said no, the outcome is notSent
    // and not unconfirmed.
    QTest::newRow("message refused") << Script{{"END", "554 rejected"}} << true << notSent << whole << false;
    // The peer takes MAIL and stays silent. The program has to stop waiting by itself and must not
    // repeat the mail at the second exchanger.
    QTest::newRow("stall after the greeting")
        << Script{{"MAIL", ""}} << true << notSent << QByteArrayList{"HELO", "MAIL"} << false;
    // The short message and its final dot left in one write: the peer had all of it.
    QTest::newRow("dropped after the data, before its reply")
        << Script{{"DROP", "50"}} << true << unconfirmed << QByteArrayList{"HELO", "MAIL", "RCPT", "DATA"}
        << false;
}

void TestVelotraDelivery::faults()
{
    QFETCH(Script, script);
    QFETCH(bool, firstListens);
    QFETCH(QByteArray, out);
    QFETCH(QByteArrayList, firstVerbs);
    QFETCH(bool, secondUsed);

    const quint16 port = sharedFreePort();
    QVERIFY(port != 0);
    ScriptedSmtpPeer first(script);
    ScriptedSmtpPeer second;
    // Left unbound in one row to give a refused connection; the second peer listens in all of
    // them, so that a wrong switch to it shows.
    if (firstListens)
        QVERIFY(first.listen(QHostAddress::LocalHost, port));
    QVERIFY(second.listen(QHostAddress::LocalHostIPv6, port));
    // The first host is both first in the answer and best by preference, so the program starts
    // with it whichever of the two it goes by.
    DnsServer dns(exchangers(QStringLiteral("faults.test"),
                             {{"mx-first.faults.test", "127.0.0.1"}, {"mx-second.faults.test", "::1"}}));
    const QString failure = dns.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const Run result = run({QStringLiteral("sales@acme.test"), QStringLiteral("sales@acme.test"),
                            QStringLiteral("bob@faults.test"), QStringLiteral("Invoice 117"),
                            QStringLiteral("-t"), QStringLiteral("Dear customer")},
                           dns.address(), port);
    QVERIFY(result.finished);
    QCOMPARE(result.out, out);
    // Exit code 0 belongs to success alone; an unconfirmed mail counts as a failure too.
    QCOMPARE(result.exitCode, out == success ? 0 : 1);
    // Each reply is awaited a bounded time; a stalled peer ends the run well within the 30 seconds
    // the main program waits.
    QVERIFY2(result.elapsedMs < 25000, qPrintable(QString::number(result.elapsedMs)));
    // The whole list is compared, so a command too many, such as a repeated MAIL or a QUIT, fails
    // as well as one too few.
    QCOMPARE(first.verbs(), firstVerbs);
    QCOMPARE(second.connections() > 0, secondUsed);

    // The peer that should have had the last word. It is a reference, since a QObject cannot be
    // copied.
    ScriptedSmtpPeer& used = secondUsed ? second : first;
    if (out == success) {
        // Also checked for the second exchanger: after a switch the dialogue has to start again
        // from HELO and run to its end.
        QCOMPARE(used.verbs(), (QByteArrayList{"HELO", "MAIL", "RCPT", "DATA", "."}));
        // The program greets with the name of its host. The test runs on the same machine and so
        // gets the same name.
        QCOMPARE(used.commands().at(0), "HELO " + QSysInfo::machineHostName().toLatin1());
        QCOMPARE(used.commands().at(1), QByteArray("MAIL FROM:<sales@acme.test>"));
        QCOMPARE(used.commands().at(2), QByteArray("RCPT TO:<bob@faults.test>"));
        // The CR LF on both sides makes sure that this is a complete header line and not a piece
        // of another one.
        QVERIFY(used.data().contains("\r\nSubject: Invoice 117\r\n"));
        QVERIFY(used.data().endsWith("Dear customer\r\n"));
    }
    // No QUIT: the connection is shut down and closed by the program.
    QTRY_COMPARE_WITH_TIMEOUT(used.closedByClient(), used.connections(), 5000);
}

// The two rows differ in where the data ends. In the second the connection drops while the
// attachment is still being sent, so the final dot never went out and the mail is certainly not
// delivered: notSent, where the drop after a short message in faults() gives unconfirmed.
void TestVelotraDelivery::largeAttachment_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QByteArray>("out");

    QTest::newRow("at the limit: sent") << Script() << success;
    // Long before the end of the data: the rest of the message cannot be written.
    QTest::newRow("dropped during the attachment") << Script{{"DROP", "100000"}} << notSent;
}

void TestVelotraDelivery::largeAttachment()
{
    QFETCH(Script, script);
    QFETCH(QByteArray, out);

    QVERIFY(m_files.isValid());
    QFile file(m_files.filePath(QStringLiteral("at-the-limit.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Comparing the number of bytes written catches a full disk here, before a short file could
    // pass for one at the limit.
    QCOMPARE(file.write(allByteValues(int(MimeMessage::maxAttachmentBytes))),
             MimeMessage::maxAttachmentBytes);
    file.close();
    ScriptedSmtpPeer peer(script);
    QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
    DnsServer dns(exchangers(QStringLiteral("customer.test"), {{"mx.customer.test", "127.0.0.1"}}));
    const QString failure = dns.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // -x keeps the attachment as the only part. The body is then nothing but its base64, without
    // boundaries or part headers, and its length can be computed.
    const Run result = run({QStringLiteral("sales@acme.test"), QStringLiteral("sales@acme.test"),
                            QStringLiteral("bob@customer.test"), QStringLiteral("Invoice"),
                            QStringLiteral("-x"), QString(), file.fileName()},
                           dns.address(), peer.port());
    QVERIFY(result.finished);
    QCOMPARE(result.out, out);
    // After the drop the peer holds only a piece of the message, so there is no length to check.
    if (out != success)
        return;
    // Base64 of every byte, in lines of 57 bytes each ended by CR LF.
    const QByteArray data = peer.data();
    // The first empty line ends the headers; the 4 skips the two CR LF that form it.
    const qsizetype body = data.indexOf("\r\n\r\n") + 4;
    const qint64 size = MimeMessage::maxAttachmentBytes;
    // Every three bytes, the last group filled up, become four characters, and every 57 bytes
    // begun make a line with two more for its CR LF. For 58 bytes that is 60 / 3 * 4 = 80
    // characters and 114 / 57 = 2 lines, 84 in all: one line of 76 + 2 and one of 4 + 2.
    QCOMPARE(data.size() - body, (size + 2) / 3 * 4 + (size + 56) / 57 * 2);
}

// The main program hands its texts over in UTF-8 whatever the locale; a text file may still be in
// the locale's own encoding. Each is labelled with what it is.
void TestVelotraDelivery::textsInALatin1Locale_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QByteArray>("text"); // the argument, or the file's bytes with -f
    QTest::addColumn<QString>("charset");

    // The same word in both rows, seven bytes in UTF-8 and five in Latin-1. The literal is split
    // before the "e" because that letter is also a hexadecimal digit and would otherwise be read
    // as part of the escape.
    QTest::newRow("UTF-8 text argument") << QStringLiteral("-t")
                                         << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                       "e")
                                         << "utf-8";
    // The byte 0xfc occurs nowhere in valid UTF-8, so this file cannot pass for it. The bytes are
    // to be sent as they are, under the locale's charset.
    QTest::newRow("Latin-1 text file") << QStringLiteral("-f")
                                       << QByteArray("Gr\xfc\xdf"
                                                     "e")
                                       << "iso-8859-1";
}

void TestVelotraDelivery::textsInALatin1Locale()
{
    QFETCH(QString, flag);
    QFETCH(QByteArray, text);
    QFETCH(QString, charset);

    QVERIFY(m_files.isValid());
    const QString locales = m_files.filePath(QStringLiteral("locales"));
    const QString locale = QStringLiteral("de_DE.ISO-8859-1");
    // Built by the first row that needs it and found again by the next, as m_files outlives the
    // rows. Without the locale's source the test is skipped, since nothing could be built.
    if (!QFile::exists(locales + QLatin1Char('/') + locale)) {
        if (!QFile::exists(QStringLiteral("/usr/share/i18n/locales/de_DE")))
            QSKIP("no locale sources to build an ISO-8859-1 locale from (scripts/setup installs locales)");
        QVERIFY(QDir().mkpath(locales));
        QProcess localedef;
        // The slash in the target makes localedef write the locale into that folder and not into
        // the system's archive, so no special rights are needed.
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("ISO-8859-1"), locales + QLatin1Char('/') + locale});
        QVERIFY(localedef.waitForFinished(60000));
        QVERIFY2(localedef.exitCode() == 0, localedef.readAllStandardError().constData());
    }
    QFile textFile(m_files.filePath(QStringLiteral("latin1-text.txt")));
    QVERIFY(textFile.open(QIODevice::WriteOnly));
    textFile.write(text);
    textFile.close();
    QFile attachment(m_files.filePath(QStringLiteral("invoice.pdf")));
    QVERIFY(attachment.open(QIODevice::WriteOnly));
    attachment.write("%PDF-1.4\n");
    attachment.close();

    const quint16 port = sharedFreePort();
    QVERIFY(port != 0);
    SmtpSink sink;
    QString failure = sink.start(QStringLiteral("127.0.0.1"), port);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    DnsServer dns(exchangers(QStringLiteral("customer.test"), {{"mx.customer.test", "127.0.0.1"}}));
    failure = dns.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QProcessEnvironment environment;
    // LOCPATH tells the C library where to look for the locale just built. LC_ALL replaces the
    // C.UTF-8 set by run(), which inserts the caller's environment last. Both are needed: without
    // LOCPATH the name in LC_ALL would not lead to the folder in m_files.
    environment.insert(QStringLiteral("LOCPATH"), locales);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    // Name and subject hold umlauts, each two bytes in UTF-8. Read in the locale's Latin-1, every
    // one of them would turn into two characters, and the comparisons with the stored message
    // would fail.
    const QString name = QStringLiteral("J\u00f6rg M\u00fcller");
    const QString subject = QStringLiteral("Rechnung f\u00fcr J\u00f6rg");
    const Run result = run(
        {name, QStringLiteral("sales@acme.test"), QStringLiteral("bob@customer.test"), subject, flag,
         flag == QLatin1String("-t") ? QString::fromUtf8(text) : textFile.fileName(), attachment.fileName()},
        dns.address(), port, environment);
    QVERIFY(result.finished);
    QCOMPARE(result.out, success);

    const QStringList stored = sink.messages();
    QCOMPARE(stored.size(), 1);
    const QJsonObject seen = inspect(stored.first());
    QCOMPARE(seen.value(QStringLiteral("from_display_name")).toString(), name);
    QCOMPARE(seen.value(QStringLiteral("subject")).toString(), subject);
    const QJsonArray parts = seen.value(QStringLiteral("parts")).toArray();
    QCOMPARE(parts.size(), 2);
    const QJsonObject textPart = parts.at(0).toObject();
    // The bytes are the same as those handed over, with only the missing last line end added.
    // Nothing is converted between the encodings in either row; the charset checked next is what
    // differs.
    QCOMPARE(payload(textPart), text + "\r\n");
    QCOMPARE(textPart.value(QStringLiteral("params")).toObject().value(QStringLiteral("charset")).toString(),
             charset);
}

// Runs the tests under a QCoreApplication: the event loop the scripted peers depend on is there,
// and no display is needed.
QTEST_GUILESS_MAIN(TestVelotraDelivery)
#include "test_velotra_delivery.moc"
