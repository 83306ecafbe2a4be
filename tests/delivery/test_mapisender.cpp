// The MAPI sender through the real loader, which finds a recording stand-in for the Simple MAPI
// library in the application directory.
#include "EnvironmentGuard.h"
#include "LogLines.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "delivery/MAPIEmailSender.h"
#include "document/Document.h"

#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Halvek::Invoicer;
using Halvek::Invoicer::Testing::loggedErrors;

namespace {

const QString customer = QStringLiteral("accounts@fenwick.example");

// What the stand-in was handed, by key; empty when it was not called.
QMap<QString, QString> readRecord(const QString& path)
{
    QMap<QString, QString> record;
    const QString content = QString::fromUtf8(readAll(path));
    // The record has one line per entry, a key and a value with a tab between. Splitting at line
    // feeds first is possible because a line break inside a value is written as a backslash and an
    // n.
    for (const QString& line : content.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Only the first tab separates; any further one belongs to the value.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        QString value;
        const QString escaped = line.mid(tab + 1);
        // Undone in one pass from left to right, so that an escaped backslash is used up together
        // with its partner. Two backslashes followed by n give one backslash and the letter n;
        // replacing the pairs one kind after the other could make a line break of them.
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            // A backslash with nothing behind it is kept as an ordinary character, which also
            // keeps at(++i) within the text.
            if (escaped.at(i) == QLatin1Char('\\') && i + 1 < escaped.size()) {
                const QChar next = escaped.at(++i);
                value += next == QLatin1Char('n')   ? QLatin1Char('\n')
                         : next == QLatin1Char('r') ? QLatin1Char('\r')
                                                    : next;
            } else {
                value += escaped.at(i);
            }
        }
        record.insert(line.left(tab), value);
    }
    return record;
}

} // namespace

// The sender fills in the MAPI message, the library found through CORVANA_APP_DIR writes it to
// recordPath(), and the tests compare that record or check that there is none. Qt Test runs the
// slots in the order of their declaration, which missingLibrary() depends on: it has to stay ahead
// of the tests that load the library.
class TestMapiSender : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        // The directory comes from the build as a macro. It holds for the whole run; only
        // missingLibrary() puts another one in its place for a while.
        qputenv("CORVANA_APP_DIR", MAPI_RECORDING_DIR);
        // Letters beyond ASCII and line breaks, so that the comparison of the record also covers
        // the encoding and the escaping.
        CorvanaSettings::setMailSubject(QStringLiteral("Rechnung für März"));
        CorvanaSettings::setMailText(QStringLiteral("First line\nSecond line\n\nThanks"));
    }

    void init()
    {
        ResultLog::instance().clear();
        // With the old record removed, a record found after a send stems from that send, and none
        // at all means that the library was not called.
        QFile::remove(recordPath());
        qputenv("MAPI_STAND_IN_RECORD", QFile::encodeName(recordPath()));
        // Set by resultsOfTheMailClient() alone. The tests that reach the library without it count
        // on a successful answer.
        qunsetenv("MAPI_STAND_IN_RESULT");
    }

    // First: once loaded, the library stays in the process and the loader's bare name finds it.
    void missingLibrary()
    {
        // Declared before the guard, so it is destroyed after it: the directory still exists for
        // as long as the guard's value is in force.
        QTemporaryDir empty;
        const EnvironmentGuard appDir("CORVANA_APP_DIR", QFile::encodeName(empty.path()));
        MAPIEmailSender sender;
        Document document;
        document.setPDFFile(testData(QStringLiteral("delivery/one-blank-page.pdf")));
        const int result = sender.send(QString(), customer, &document);
        QCOMPARE(result, int(Sender::ResultFailed));
        // The loader's message has to stand alone, without the general advice to check the mail
        // program that follows a failure reported by the library.
        QCOMPARE(loggedErrors(), QStringList(QStringLiteral("Can't load Mapi.dll")));
    }

    void messageAsTheMailClientGetsIt_data()
    {
        QTest::addColumn<bool>("batch");
        // Kept as text because the record is text. The compose window is asked for with 8 and a
        // batch sends with 0.
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("withXml");
        QTest::newRow("single document: compose window")
            << false << QStringLiteral("8") << QStringLiteral("ubl20") << false;
        QTest::newRow("batch: no window") << true << QStringLiteral("0") << QStringLiteral("ubl20") << false;
        QTest::newRow("peppol-bis3: the XML too")
            << false << QStringLiteral("8") << QStringLiteral("peppol-bis3") << true;
        QTest::newRow("xrechnung-ubl batch: the XML too")
            << true << QStringLiteral("0") << QStringLiteral("xrechnung-ubl") << true;
    }

    void messageAsTheMailClientGetsIt()
    {
        QFETCH(bool, batch);
        QFETCH(QString, flags);
        QFETCH(QString, format);
        QFETCH(bool, withXml);
        CorvanaSettings::setEInvoiceFormat(format);
        const auto resetFormat =
            qScopeGuard([] { CorvanaSettings::setEInvoiceFormat(QStringLiteral("ubl20")); });

        MAPIEmailSender sender;
        if (batch)
            sender.setBatch();
        Document document;
        const QString pdf = testData(QStringLiteral("delivery/one-blank-page.pdf"));
        document.setPDFFile(pdf);
        const QString ubl = testData(QStringLiteral("delivery/invoice.xml"));
        // The XML file is set in every row, also for ubl20. That shows that the format decides
        // whether it is attached, not its mere presence.
        document.setUBLFile(ubl);
        // The name the customer sees carries the number, a slash made safe for a file name.
        document.setIdentifier(QStringLiteral("2026/117"));
        QCOMPARE(sender.send(QStringLiteral("sales@quarrylane.example"), customer, &document),
                 int(Sender::ResultHandedOver));
        QCOMPARE(loggedErrors(), QStringList());

        const QMap<QString, QString> record = readRecord(recordPath());
        // The whole record is listed, so a field that is added, lost or renamed fails the
        // comparison as well. The note text keeps its plain line feeds at this point: the sender
        // passes the text on as it was set. The slash of 2026/117 turns into an underscore in the
        // file name, which would otherwise name a directory.
        QMap<QString, QString> expected{
            {QStringLiteral("session"), QStringLiteral("0")},
            {QStringLiteral("uiParam"), QStringLiteral("0")},
            {QStringLiteral("flags"), flags},
            {QStringLiteral("reserved"), QStringLiteral("0")},
            {QStringLiteral("subject"), QStringLiteral("Rechnung für März")},
            {QStringLiteral("noteText"), QStringLiteral("First line\nSecond line\n\nThanks")},
            {QStringLiteral("messageType"), QStringLiteral("(none)")},
            {QStringLiteral("dateReceived"), QStringLiteral("(none)")},
            {QStringLiteral("conversationID"), QStringLiteral("(none)")},
            {QStringLiteral("messageFlags"), QStringLiteral("0")},
            // The mail client sends from its own account: the sender address goes nowhere.
            {QStringLiteral("originator"), QStringLiteral("0")},
            {QStringLiteral("recipients"), QStringLiteral("1")},
            {QStringLiteral("recipient0.class"), QStringLiteral("1")},
            {QStringLiteral("recipient0.name"), customer},
            {QStringLiteral("recipient0.address"), QStringLiteral("SMTP:") + customer},
            {QStringLiteral("files"), QStringLiteral("1")},
            {QStringLiteral("file0.flags"), QStringLiteral("0")},
            {QStringLiteral("file0.position"), QStringLiteral("-1")},
            {QStringLiteral("file0.path"), pdf},
            {QStringLiteral("file0.name"), QStringLiteral("Invoice-2026_117.pdf")},
            {QStringLiteral("file0.type"), QStringLiteral("0")},
            {QStringLiteral("file0.exists"), QStringLiteral("1")},
        };
        if (withXml) {
            // Inserting under a key that exists replaces its value, so "files" changes from 1 to 2
            // and no second entry arises.
            expected.insert(QStringLiteral("files"), QStringLiteral("2"));
            // This overload takes a whole map and adds its entries to those already there.
            expected.insert({
                {QStringLiteral("file1.flags"), QStringLiteral("0")},
                {QStringLiteral("file1.position"), QStringLiteral("-1")},
                {QStringLiteral("file1.path"), ubl},
                {QStringLiteral("file1.name"), QStringLiteral("Invoice-2026_117.xml")},
                {QStringLiteral("file1.type"), QStringLiteral("0")},
                {QStringLiteral("file1.exists"), QStringLiteral("1")},
            });
        }
        QCOMPARE(record, expected);
    }

    void resultsOfTheMailClient_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("logged");

        // One text for each kind of failure: whatever code the library gives, the user reads the
        // same advice with the recipient filled in.
        const QStringList outlook{
            QStringLiteral(
                "Unable to send e-mail to %1. Please check whether your mail program is set up properly")
                .arg(customer)};
        QTest::newRow("success") << QByteArray("0") << int(Sender::ResultHandedOver) << QStringList();
        // Closing the compose window is the user's decision, so it has a result of its own and
        // logs no error.
        QTest::newRow("user abort") << QByteArray("1") << int(Sender::ResultCancelled) << QStringList();
        QTest::newRow("failure") << QByteArray("2") << int(Sender::ResultFailed) << outlook;
        // The two codes after the general failure guard against a mapping that knows only 0, 1 and
        // 2; other codes must count as failures too.
        QTest::newRow("attachment not found") << QByteArray("11") << int(Sender::ResultFailed) << outlook;
        QTest::newRow("invalid recipients") << QByteArray("25") << int(Sender::ResultFailed) << outlook;
    }

    void resultsOfTheMailClient()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, result);
        QFETCH(QStringList, logged);

        // Read by the recording library as the code to return. init() removes it before the next
        // row.
        qputenv("MAPI_STAND_IN_RESULT", answer);
        MAPIEmailSender sender;
        Document document;
        document.setPDFFile(testData(QStringLiteral("delivery/one-blank-page.pdf")));
        QCOMPARE(sender.send(QString(), customer, &document), result);
        QCOMPARE(loggedErrors(), logged);
    }

    // What the mail client must never be handed: it would show it, or send it unseen in a batch.
    void refusedBeforeTheMailClient_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("withPdf");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("error");

        QTest::newRow("line feed in the recipient")
            << false << QStringLiteral("accounts@fenwick.example\nBcc: all@elsewhere.example") << true
            << QStringLiteral("ubl20")
            << QStringLiteral("Invoice INV-7 was not sent: the recipient address holds a line break.");
        // This row runs as a batch and the one before as a single document, so the check on line
        // breaks is seen to hold in both modes and for both characters.
        QTest::newRow("carriage return in the recipient")
            << true << QStringLiteral("accounts@fenwick.example\rX: y") << true << QStringLiteral("ubl20")
            << QStringLiteral("Invoice INV-7 was not sent: the recipient address holds a line break.");
        // Refused only because nobody would see the message before it goes.
        // emptyRecipientWithTheComposeWindow() shows the same empty address accepted for a single
        // document.
        QTest::newRow("empty recipient in a batch")
            << true << QString() << true << QStringLiteral("ubl20")
            << QStringLiteral("Invoice INV-7 was not sent: the invoice has no recipient address.");
        QTest::newRow("no PDF") << false << customer << false << QStringLiteral("ubl20")
                                << QStringLiteral("Invoice INV-7 was not sent: its PDF could not be made.");
        // A PDF, but no UBL file and no invoice to write one from.
        QTest::newRow("no XML in peppol-bis3")
            << false << customer << true << QStringLiteral("peppol-bis3")
            << QStringLiteral("Invoice INV-7 was not sent: its XML could not be written.");
    }

    void refusedBeforeTheMailClient()
    {
        QFETCH(bool, batch);
        QFETCH(QString, to);
        QFETCH(bool, withPdf);
        QFETCH(QString, format);
        QFETCH(QString, error);
        CorvanaSettings::setEInvoiceFormat(format);
        const auto resetFormat =
            qScopeGuard([] { CorvanaSettings::setEInvoiceFormat(QStringLiteral("ubl20")); });

        MAPIEmailSender sender;
        if (batch)
            sender.setBatch();
        Document document;
        // The identifier begins each expected error, so the user can tell which invoice of a batch
        // stayed behind.
        document.setIdentifier(QStringLiteral("INV-7"));
        // Without a PDF the document still gets its XML, so there is something to render from and
        // the failure lies in the rendering alone.
        if (withPdf)
            document.setPDFFile(testData(QStringLiteral("delivery/one-blank-page.pdf")));
        else // there is no renderer in this application directory
            document.setUBLFile(testData(QStringLiteral("delivery/invoice.xml")));
        QCOMPARE(sender.send(QString(), to, &document), int(Sender::ResultFailed));
        // The list is compared as a whole: one error per refusal, and no second one from a later
        // step.
        QCOMPARE(loggedErrors(), QStringList(error));
        QVERIFY(!QFile::exists(recordPath()));
    }

    // With the compose window the user fills in a missing recipient.
    void emptyRecipientWithTheComposeWindow()
    {
        MAPIEmailSender sender;
        Document document;
        document.setPDFFile(testData(QStringLiteral("delivery/one-blank-page.pdf")));
        QCOMPARE(sender.send(QString(), QString(), &document), int(Sender::ResultHandedOver));
        const QMap<QString, QString> record = readRecord(recordPath());
        QCOMPARE(record.value(QStringLiteral("flags")), QStringLiteral("8"));
        // The prefix is set in front of the address even when that is empty, so the library
        // receives "SMTP:" and nothing after it.
        QCOMPARE(record.value(QStringLiteral("recipient0.address")), QStringLiteral("SMTP:"));
    }

private:
    QString recordPath() const { return m_files.filePath(QStringLiteral("record.txt")); }

    // Lives as long as the test object, so the record's path is the same in every test; init()
    // takes care of the file in it.
    QTemporaryDir m_files;
};

QTEST_GUILESS_MAIN(TestMapiSender)
#include "test_mapisender.moc"
