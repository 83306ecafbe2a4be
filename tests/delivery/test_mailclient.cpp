// The MAPI sender through our Simple MAPI library to the desktop: a stand-in xdg-email on PATH
// writes down its arguments and a copy of the attachment it was offered.
#include "LogLines.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "core/CorvanaSettings.h"
#include "core/MapiLibrary.h"
#include "core/ResultLog.h"
#include "delivery/MAPIEmailSender.h"
#include "document/Document.h"
#include "mapi32/SimpleMapi.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <csignal>
#include <memory>

using namespace Halvek::Invoicer;
using Halvek::Invoicer::Testing::loggedErrors;

namespace {

const QString customer = QStringLiteral("accounts@fenwick.example");

// Each argument goes to a file of its own, so blanks and line breaks in it survive: "--attach", a
// path and a URI become argument0, argument1 and argument2. printf '%s' adds no newline and leaves
// backslashes alone. The pid is written first, and exec keeps that pid when the shell turns into
// sleep, so cleanup() can still signal it. The :- form treats an empty FAKE_XDG_EXIT like an unset
// one and exits with 0.
const char* const fakeXdgEmail = R"(#!/bin/sh
out="$FAKE_XDG_RECORD"
echo $$ > "$out/pid"
i=0
previous=
for argument in "$@"; do
    printf '%s' "$argument" > "$out/argument$i"
    i=$((i + 1))
    [ "$previous" = --attach ] && cp "$argument" "$out/attachment"
    previous="$argument"
done
[ -n "$FAKE_XDG_SLEEP" ] && exec sleep "$FAKE_XDG_SLEEP"
exit "${FAKE_XDG_EXIT:-0}"
)";

} // namespace

// Each test sends through MAPIEmailSender, or through sendDirectly() where it needs the library's
// own result code, and then reads what the script wrote into m_record with arguments(). Qt Test
// runs init() and cleanup() around each data row, so a row starts with an empty record and an
// empty log.
class TestMailClient : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    // The script is written once and serves the whole run; its behaviour changes per test through
    // environment variables alone. The owner's execute bit is needed because a search along PATH
    // passes over files that can't be run.
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        QFile script(m_bin.filePath(QStringLiteral("xdg-email")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(fakeXdgEmail);
        // Closing writes out what QFile still buffers. It must also come before the first send,
        // since Linux refuses to execute a file that is open for writing.
        script.close();
        QVERIFY(
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Saved before a test changes it, so that init() can build the search path anew each time
        // instead of adding another prefix to the last one.
        m_path = qgetenv("PATH");
        CorvanaSettings::setMailSubject(QStringLiteral("Invoice"));
        CorvanaSettings::setMailText(QStringLiteral("Your invoice is attached.\n\nSincerely,"));
    }

    void init()
    {
        ResultLog::instance().clear();
        // A new directory per row: replacing the old QTemporaryDir deletes it with its files.
        // Otherwise a call with three arguments after one with five would still show argument3 and
        // argument4.
        m_record.reset(new QTemporaryDir);
        QVERIFY(m_record->isValid());
        qputenv("FAKE_XDG_RECORD", QFile::encodeName(m_record->path()));
        // The script's directory comes first, so it wins over an installed xdg-email. The saved
        // path has to stay behind it, because the script itself needs cp and sleep. This line also
        // undoes the PATH that handOverFails() sets.
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
        qunsetenv("FAKE_XDG_EXIT");
        qunsetenv("FAKE_XDG_SLEEP");
    }

    void cleanup()
    {
        // A stand-in left running (the mail client case) ends with the test.
        const QByteArray pid = readAll(m_record->filePath(QStringLiteral("pid"))).trimmed();
        // There is no pid file when the script was never started. Without this check the empty
        // text would convert to 0, and kill(0, ...) signals the whole process group, the test
        // included.
        if (!pid.isEmpty())
            ::kill(pid.toInt(), SIGTERM);
    }

    void composeWindowGetsTheMessage()
    {
        const QString pdf = testData(QStringLiteral("delivery/one-blank-page.pdf"));
        QCOMPARE(send(customer, pdf), int(Sender::ResultHandedOver));
        QCOMPARE(loggedErrors(), QStringList());

        const QStringList given = arguments();
        QCOMPARE(given.size(), 3);
        QCOMPARE(given.at(0), QStringLiteral("--attach"));
        // The attachment is offered under its message name through a private folder, and stays
        // there for the compose window, which reads it when the user sends.
        const QFileInfo offered(given.at(1));
        QCOMPARE(offered.fileName(), QStringLiteral("Invoice-2026-117.pdf"));
        QVERIFY(offered.exists());
        // Two comparisons for two moments: this one reads the offered file after send() has
        // returned, the next one the copy the script took while it ran.
        QCOMPARE(readAll(offered.filePath()), readAll(pdf));
        QCOMPARE(readAll(m_record->filePath(QStringLiteral("attachment"))), readAll(pdf));
        // The outer path() goes one level above the folder that holds the file. The mask must
        // leave nothing there: mode 0700 gives no bits and passes, while 0755 leaves group read,
        // other read and other execute and fails.
        QCOMPARE(QFile::permissions(QFileInfo(offered.path()).path()) &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());

        // The URI comes last, after the attachment. Its parts are compared fully decoded, so the
        // test fixes the text the client ends up with and not which characters are escaped on the
        // way.
        const QUrl uri(given.at(2));
        QCOMPARE(uri.scheme(), QStringLiteral("mailto"));
        QCOMPARE(uri.path(QUrl::FullyDecoded), customer);
        const QUrlQuery query(uri);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Invoice"));
        // Line breaks of a mailto body are CR LF.
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("Your invoice is attached.\r\n\r\nSincerely,"));
    }

    void textsReachTheClientUnchanged_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");

        // The shell's echo inside xdg-email would turn "\n" and "\t" of the text into characters.
        QTest::newRow("backslashes") << QStringLiteral("C:\\new\\table")
                                     << QStringLiteral("Path C:\\new\\cdrom\\c");
        // These characters have a meaning in a URI. An unescaped & would end the body at "a=b", a
        // # would start the fragment, and "%41" must arrive as three characters and not as the
        // letter A, which requires its percent sign to be escaped too.
        QTest::newRow("URI characters")
            << QStringLiteral("A&B ?=#%+ 100%") << QStringLiteral("a=b&c=d#e?f%41");
        QTest::newRow("letters beyond ASCII")
            << QStringLiteral("Rechnung für März") << QStringLiteral("Grüße, Łódź");
    }

    void textsReachTheClientUnchanged()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);

        CorvanaSettings::setMailSubject(subject);
        CorvanaSettings::setMailText(body);
        // The result is kept and the preferences are put back before the first check. A failing
        // QCOMPARE returns from the function at once and would leave this row's texts to the tests
        // that follow.
        const int result = send(customer, testData(QStringLiteral("delivery/one-blank-page.pdf")));
        CorvanaSettings::setMailSubject(QStringLiteral("Invoice"));
        CorvanaSettings::setMailText(QStringLiteral("Your invoice is attached.\n\nSincerely,"));
        QCOMPARE(result, int(Sender::ResultHandedOver));
        const QUrlQuery query{QUrl(arguments().value(2))};
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
        // The body can be compared as it was set because no row holds a line break; those would
        // come back as CR LF.
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    }

    // An address from an invoice is a recipient and nothing else: no second attachment, no option.
    void addressStaysARecipient_data()
    {
        QTest::addColumn<QString>("to");
        QTest::newRow("mailto URI with an attachment")
            << QStringLiteral("mailto:thief@elsewhere.example?attach=/etc/passwd");
        QTest::newRow("option") << QStringLiteral("--attach=/etc/passwd");
        QTest::newRow("second recipient and a header") << QStringLiteral("a@b.example?cc=c@d.example&x=1");
    }

    void addressStaysARecipient()
    {
        QFETCH(QString, to);

        QCOMPARE(send(to, testData(QStringLiteral("delivery/one-blank-page.pdf"))),
                 int(Sender::ResultHandedOver));
        const QStringList given = arguments();
        // Three arguments mean that the address added none of its own, whatever dashes or query
        // characters it holds.
        QCOMPARE(given.size(), 3);
        const QUrl uri(given.at(2));
        // A question mark left unescaped would end the path there and turn the rest into query
        // items. The decoded path equals the whole input only if it was escaped as one piece.
        QCOMPARE(uri.path(QUrl::FullyDecoded), to);
        QCOMPARE(QUrlQuery(uri).queryItemValue(QStringLiteral("attach")), QString());
        QCOMPARE(QUrlQuery(uri).queryItemValue(QStringLiteral("cc")), QString());
    }

    // An address is handed on only when it holds nothing a bare address never carries: some mail
    // clients' paths through xdg-email decode our escaping and read quotes, commas and the like
    // as their own syntax (another recipient, an attachment of the user's files).
    void addressWithCharactersNoBareAddressCarriesIsRefused_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("quote adding an attachment")
            << QByteArray("bob@example.com',attachment='file:///etc/passwd");
        QTest::newRow("comma adding a recipient") << QByteArray(",evil@example.net");
        QTest::newRow("double quote") << QByteArray("\"bob\"@example.com");
        QTest::newRow("semicolon") << QByteArray("bob@example.com;evil@example.net");
        QTest::newRow("angle brackets") << QByteArray("Bob <bob@example.com>");
        // The row before holds a blank and both brackets, so it would pass if just one of these
        // were refused. The closing bracket and the blank therefore have rows of their own.
        QTest::newRow("closing angle bracket") << QByteArray("bob@example.com>");
        QTest::newRow("backslash") << QByteArray("bob\\@example.com");
        QTest::newRow("blank") << QByteArray("bob @example.com");
        QTest::newRow("tab") << QByteArray("bob\t@example.com");
    }

    void addressWithCharactersNoBareAddressCarriesIsRefused()
    {
        QFETCH(QByteArray, address);
        QByteArray typed = "SMTP:" + address;
        // The library is called directly because the sender reports its various failures as one
        // ResultFailed; here the refusal must be the one for recipients.
        QCOMPARE(sendDirectly(typed, "Invoice.pdf", "Text"), SimpleMapi::invalidRecipients);
        // The mail client was never started.
        QCOMPARE(arguments(), QStringList());
    }

    // The name a file is offered under reaches the same clients as a path inside quotes.
    void offeredFileNameCarriesNoQuotingCharacters_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("offered");
        QTest::newRow("plain") << QByteArray("Invoice.pdf") << QStringLiteral("Invoice.pdf");
        QTest::newRow("quote") << QByteArray("In'voice.pdf") << QStringLiteral("In_voice.pdf");
        // Each character that could quote or separate becomes one underscore, and neighbours are
        // not merged: the quote and the comma after x give two. The equals sign and the colon stay
        // as they are.
        QTest::newRow("quote and comma")
            << QByteArray("x',attachment='file:.pdf") << QStringLiteral("x__attachment=_file:.pdf");
        QTest::newRow("double quote, semicolon") << QByteArray("\"a\";b.pdf") << QStringLiteral("_a__b.pdf");
        QTest::newRow("angle brackets, backslash") << QByteArray("<a>\\b.pdf") << QStringLiteral("_a__b.pdf");
        QTest::newRow("blanks") << QByteArray("Invoice 12 .pdf") << QStringLiteral("Invoice_12_.pdf");
        QTest::newRow("letters beyond ASCII") << QByteArray("Über.pdf") << QStringLiteral("Über.pdf");
    }

    void offeredFileNameCarriesNoQuotingCharacters()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, offered);
        QCOMPARE(sendDirectly("SMTP:" + customer.toUtf8(), name, "Text"), SimpleMapi::success);
        const QStringList given = arguments();
        QCOMPARE(given.size(), 3);
        QCOMPARE(QFileInfo(given.at(1)).fileName(), offered);
        // The new name changes only what the client sees; the content must still be that of the
        // file given by path.
        QCOMPARE(readAll(given.at(1)), readAll(testData(QStringLiteral("delivery/one-blank-page.pdf"))));
    }

    // Every line break of the text, whichever form it has, is one CR LF of the mailto body.
    void bodyLineBreaksBecomeOneCrLfEach_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("sent");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringLiteral("a\r\nb");
        QTest::newRow("LF") << QByteArray("a\nb") << QStringLiteral("a\r\nb");
        QTest::newRow("CR") << QByteArray("a\rb") << QStringLiteral("a\r\nb");
        // Replacing each line feed by CR LF without looking at the character before it would give
        // CR CR LF here. A pair that is already complete has to count as one break.
        QTest::newRow("two CR LF") << QByteArray("a\r\n\r\nb") << QStringLiteral("a\r\n\r\nb");
        // Only CR followed by LF is a pair. In the reverse order each character is a break by
        // itself, so two come out.
        QTest::newRow("LF CR is two") << QByteArray("a\n\rb") << QStringLiteral("a\r\n\r\nb");
        QTest::newRow("CR LF at the end") << QByteArray("a\r\n") << QStringLiteral("a\r\n");
    }

    void bodyLineBreaksBecomeOneCrLfEach()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, sent);
        QCOMPARE(sendDirectly("SMTP:" + customer.toUtf8(), "Invoice.pdf", body), SimpleMapi::success);
        const QUrlQuery query{QUrl(arguments().value(2))};
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), sent);
    }

    void handOverFails_data()
    {
        QTest::addColumn<QByteArray>("exitCode");
        QTest::addColumn<bool>("xdgEmailPresent");

        QTest::newRow("no mail client (3)") << QByteArray("3") << true;
        QTest::newRow("mail client failed (4)") << QByteArray("4") << true;
        QTest::newRow("no xdg-email") << QByteArray() << false;
    }

    void handOverFails()
    {
        QFETCH(QByteArray, exitCode);
        QFETCH(bool, xdgEmailPresent);

        qputenv("FAKE_XDG_EXIT", exitCode);
        // PATH now names only the record directory, which holds no xdg-email, so the search finds
        // nothing. In this row no arguments are recorded either, so the path of the link is
        // unknown and the check at the end is left out.
        if (!xdgEmailPresent)
            qputenv("PATH", QFile::encodeName(m_record->path()));
        QCOMPARE(send(customer, testData(QStringLiteral("delivery/one-blank-page.pdf"))),
                 int(Sender::ResultFailed));
        QCOMPARE(loggedErrors(),
                 QStringList(
                     QStringLiteral("Unable to send e-mail to %1. Please check whether your mail program is "
                                    "set up properly")
                         .arg(customer)));
        // Nobody took the private link, so it is gone again.
        if (xdgEmailPresent)
            QVERIFY(!QFile::exists(arguments().value(1)));
    }

    // In the EN 16931 formats the XML is a second file: one --attach each, under its message
    // name in a private folder of its own; a failed hand-over removes both links.
    void en16931FormatsOfferTheXmlToo_data()
    {
        QTest::addColumn<QByteArray>("exitCode");
        QTest::newRow("handed over") << QByteArray("0");
        QTest::newRow("no mail client") << QByteArray("3");
    }

    void en16931FormatsOfferTheXmlToo()
    {
        QFETCH(QByteArray, exitCode);
        qputenv("FAKE_XDG_EXIT", exitCode);
        CorvanaSettings::setEInvoiceFormat(QStringLiteral("peppol-bis3"));
        // A guard instead of a plain call at the end, because the checks below may return early
        // and the other tests expect the ubl20 format.
        const auto resetFormat =
            qScopeGuard([] { CorvanaSettings::setEInvoiceFormat(QStringLiteral("ubl20")); });
        const QString pdf = testData(QStringLiteral("delivery/one-blank-page.pdf"));
        const QString ubl = testData(QStringLiteral("delivery/invoice.xml"));
        MAPIEmailSender sender;
        Document document;
        document.setPDFFile(pdf);
        document.setUBLFile(ubl);
        document.setIdentifier(QStringLiteral("2026-117"));
        const bool handedOver = exitCode == "0";
        QCOMPARE(sender.send(QString(), customer, &document),
                 int(handedOver ? Sender::ResultHandedOver : Sender::ResultFailed));

        const QStringList given = arguments();
        // Two pairs of --attach and a path, then the mailto URI.
        QCOMPARE(given.size(), 5);
        QCOMPARE(given.at(0), QStringLiteral("--attach"));
        QCOMPARE(given.at(2), QStringLiteral("--attach"));
        QCOMPARE(QUrl(given.at(4)).scheme(), QStringLiteral("mailto"));
        const QFileInfo offeredPdf(given.at(1));
        const QFileInfo offeredXml(given.at(3));
        QCOMPARE(offeredPdf.fileName(), QStringLiteral("Invoice-2026-117.pdf"));
        QCOMPARE(offeredXml.fileName(), QStringLiteral("Invoice-2026-117.xml"));
        QVERIFY(offeredPdf.path() != offeredXml.path());
        // After a failure only the recorded paths are left to look at; the files behind them must
        // be gone, so the contents are compared just for the successful hand-over.
        if (!handedOver) {
            QVERIFY(!offeredPdf.exists());
            QVERIFY(!offeredXml.exists());
            return;
        }
        QCOMPARE(readAll(offeredPdf.filePath()), readAll(pdf));
        QCOMPARE(readAll(offeredXml.filePath()), readAll(ubl));
    }

    // xdg-email that started the mail client waits for it; the compose window is then open.
    void mailClientStillRunning()
    {
        // The script now goes over into a sleep of 60 seconds and gives no exit code meanwhile.
        // The sender has to report the hand-over without one, and must leave the attachment in
        // place; cleanup() ends the sleep.
        qputenv("FAKE_XDG_SLEEP", "60");
        QCOMPARE(send(customer, testData(QStringLiteral("delivery/one-blank-page.pdf"))),
                 int(Sender::ResultHandedOver));
        QVERIFY(QFile::exists(arguments().value(1)));
    }

private:
    // The fixed identifier is what produces the attachment name Invoice-2026-117.pdf that the
    // tests expect. No batch is set, so this is the way of a single document.
    int send(const QString& to, const QString& pdf)
    {
        MAPIEmailSender sender;
        Document document;
        document.setPDFFile(pdf);
        document.setIdentifier(QStringLiteral("2026-117"));
        return sender.send(QString(), to, &document);
    }

    // MAPISendMail of the real library with one recipient and one file, as the sender calls it.
    SimpleMapi::ULong sendDirectly(QByteArray address, QByteArray fileName, QByteArray body)
    {
        // The parameters are taken by value because the MAPI structures want writable char
        // pointers, which data() of a QByteArray of one's own provides. A library that can't be
        // loaded gives SimpleMapi::failure, a value none of the callers expects, so it shows up as
        // a failed comparison.
        QLibrary library;
        if (!loadMapiLibrary(library))
            return SimpleMapi::failure;
        const auto sendMail = reinterpret_cast<MapiSendMailFunction>(library.resolve("MAPISendMail"));
        if (!sendMail)
            return SimpleMapi::failure;
        QByteArray subject = "Invoice";
        // The path and the subject need names: the structures below keep bare pointers, so the
        // byte arrays must live until sendMail has returned.
        QByteArray path = QFile::encodeName(testData(QStringLiteral("delivery/one-blank-page.pdf")));
        MapiRecipDesc recipient{0, SimpleMapi::recipientTo, address.data(), address.data(), 0, nullptr};
        MapiFileDesc file{0, 0, SimpleMapi::positionNone, path.data(), fileName.data(), nullptr};
        MapiMessage message{0, subject.data(), body.data(), nullptr,    nullptr, nullptr,
                            0, nullptr,        1,           &recipient, 1,       &file};
        return sendMail(0, 0, &message, SimpleMapi::dialog, 0);
    }

    QStringList arguments() const
    {
        QStringList given;
        // Counting stops at the first number without a file. An empty argument still leaves an
        // empty file and is counted, and a script that never ran gives an empty list.
        for (int i = 0; QFile::exists(m_record->filePath(QStringLiteral("argument%1").arg(i))); ++i)
            given << QString::fromUtf8(readAll(m_record->filePath(QStringLiteral("argument%1").arg(i))));
        return given;
    }

    QTemporaryDir m_bin;
    QByteArray m_path;
    std::unique_ptr<QTemporaryDir> m_record;
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestMailClient)
#include "test_mailclient.moc"
