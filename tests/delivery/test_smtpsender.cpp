// The SMTP sender with the real mailer against real servers on loopback (dnsmasq for the exchanger,
// aiosmtpd for what arrives, read back with Python's email package), the review answered by the
// test, and stand-in mailers for the faults that a real one shows only rarely.
#include "EnvironmentGuard.h"
#include "LogLines.h"
#include "LoopbackMail.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "delivery/EmailReview.h"
#include "delivery/RelayPassword.h"
#include "delivery/SMTPEmailSender.h"
#include "document/Document.h"
#include "document/PDFManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>

using namespace Halvek::Invoicer;
using Halvek::Invoicer::Testing::loggedErrors;

namespace {

const QString company = QStringLiteral("sales@supplier.test");
// The domain must be the one that initTestCase() gives a mail exchanger, or the real mailer finds
// no server for it.
const QString customer = QStringLiteral("accounts@customer.test");
// The rows of reviewShownByTheRule() have columns of the same names, which hide this constant and
// the next; the test reaches them there as ::subject and ::body.
const QString subject = QStringLiteral("Invoice");
const QString body = QStringLiteral("Your invoice is attached.\n\nSincerely,");

// Answers the review as the test says and remembers what it was shown.
class AnsweringReview : public EmailReview
{
public:
    int outcome = Send;
    bool edit = false;
    // Replaces the whole draft, and only when edit is set. A test that changes one field therefore
    // has to fill in the other three as well.
    EmailDraft edited;
    QList<EmailDraft> shown;
    QList<bool> batches;

    int review(EmailDraft& draft, bool batch) override
    {
        // Copied before the edit, so shown holds what the sender offered and not what the test
        // made of it.
        shown << draft;
        batches << batch;
        if (edit)
            draft = edited;
        return outcome;
    }
};

// The text part as written: its lines end in CR LF on the wire, and the last one ends the part.
QString textOf(const QJsonValue& part)
{
    QString text = QString::fromUtf8(partPayload(part));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Only one line feed is taken off, the one that closes the part. A text that ends in an empty
    // line of its own keeps it, and the comparison would notice if it were lost.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// Signal 0 delivers nothing and only asks whether the process could be signalled. An error other
// than ESRCH, such as EPERM for a process of another user, still means that it exists. A child
// that has ended but was not waited for counts as existing too.
bool processExists(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

// The tests choose the mailer through CORVANA_APP_DIR: init() points it at the real application
// directory, and a test that wants a script switches to a directory made by standInMailer(). Real
// deliveries are read back from m_mail, which keeps its messages for the whole run, so tests
// compare counts before and after or look at the last message. With a script, the file "arguments"
// in m_files tells whether and how the mailer was called.
class TestSmtpSender : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase();
    void init();

    void deliveredAsTheRecipientReadsIt_data();
    void deliveredAsTheRecipientReadsIt();
    void reviewShownByTheRule_data();
    void reviewShownByTheRule();
    void editsReachTheMailer();
    void cancelled_data();
    void cancelled();
    void mailerArguments_data();
    void mailerArguments();
    void refusedBeforeTheMailer_data();
    void refusedBeforeTheMailer();
    void noPdfNoMail();
    void noXmlNoMailInTheEn16931Formats();
    void mailerFaults_data();
    void mailerFaults();
    void mailerThatCannotStart();
    void mailerThatDoesNotFinishIsEnded();
    void eventsAreServedWhileTheMailerRuns();
    void mailServerPassword_data();
    void mailServerPassword();

private:
    // A Document whose PDF is the one rendered at the start (so that most cases skip the renderer).
    std::unique_ptr<Document> renderedDocument() const;
    // An application directory whose "Velotra" is the shell script given.
    QString standInMailer(const QByteArray& script);

    std::unique_ptr<LoopbackMail> m_mail;
    QTemporaryDir m_files;
    // One file shared by every document that renderedDocument() makes. It has to outlive them all,
    // so no test may change or remove it.
    QString m_pdf;
    QString m_realAppDir;
    // Gives each script a directory of its own, app1, app2 and so on, so that none overwrites an
    // earlier one.
    int m_standIns = 0;
};

void TestSmtpSender::initTestCase()
{
    QVERIFY(m_files.isValid());
    // Read before a test replaces the variable; init() needs it to get back to the real mailer and
    // renderer.
    m_realAppDir = qEnvironmentVariable("CORVANA_APP_DIR");
    // The first entry names the mail exchanger of the customer's domain with preference 10, the
    // second gives that exchanger the loopback address. Both are needed for the mailer to get from
    // the address to the server.
    m_mail = std::make_unique<LoopbackMail>(
        QStringList{QStringLiteral("--mx-host=customer.test,mx.customer.test,10"),
                    QStringLiteral("--host-record=mx.customer.test,127.0.0.1")});
    // An empty text means that the servers are up; otherwise it says why not and becomes the
    // message of the failed test.
    const QString mailFailure = m_mail->start();
    QVERIFY2(mailFailure.isEmpty(), qPrintable(mailFailure));
    // The mailer is started with the program's environment, as a script can start corvana-cli.
    CorvanaSettings::setMailSubject(subject);
    CorvanaSettings::setMailText(body);

    // Rendered once for the whole run; a Document would remove its rendering when it goes.
    m_pdf = generatePDF(testData(QStringLiteral("delivery/invoice.xml")));
    QVERIFY2(!m_pdf.isEmpty(), "the renderer made no PDF");
}

void TestSmtpSender::init()
{
    ResultLog::instance().clear();
    // Undone here and not at the end of each test, because a failing check leaves a test early and
    // would otherwise pass its script on to the next one.
    qputenv("CORVANA_APP_DIR", QFile::encodeName(m_realAppDir));
    qputenv("STAND_IN_RECORD", QFile::encodeName(m_files.filePath(QStringLiteral("arguments"))));
    // The tests for refusals take the absence of this file as proof that no mailer was started, so
    // a record of an earlier row must not survive.
    QFile::remove(m_files.filePath(QStringLiteral("arguments")));
}

// Has an identifier and a PDF but no XML and no sender name; a test that needs those sets them
// itself.
std::unique_ptr<Document> TestSmtpSender::renderedDocument() const
{
    auto document = std::make_unique<Document>();
    document->setIdentifier(QStringLiteral("INV-2041"));
    document->setPDFFile(m_pdf);
    return document;
}

// The directory holds the mailer and nothing else. In particular there is no renderer in it, so a
// document sent from here needs a finished PDF, unless the failure to make one is what the test
// wants. An empty result means that the script could not be written.
QString TestSmtpSender::standInMailer(const QByteArray& script)
{
    const QString dir = m_files.filePath(QStringLiteral("app%1").arg(++m_standIns));
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/Velotra"));
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + script) < 0)
        return QString();
    // Must be closed before it is run: that writes out the buffer, and Linux does not execute a
    // file that is still open for writing.
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

void TestSmtpSender::deliveredAsTheRecipientReadsIt_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("xmlName"); // empty: the XML travels only inside the PDF
    QTest::newRow("ubl20") << QStringLiteral("ubl20") << QString();
    QTest::newRow("peppol-bis3") << QStringLiteral("peppol-bis3") << QStringLiteral("Invoice-INV-2041.xml");
    QTest::newRow("xrechnung-ubl") << QStringLiteral("xrechnung-ubl")
                                   << QStringLiteral("Invoice-INV-2041.xml");
}

void TestSmtpSender::deliveredAsTheRecipientReadsIt()
{
    QFETCH(QString, format);
    QFETCH(QString, xmlName);
    CorvanaSettings::setEInvoiceFormat(format);
    const auto resetFormat = qScopeGuard([] { CorvanaSettings::setEInvoiceFormat(QStringLiteral("ubl20")); });
    // Messages of earlier tests and rows remain with the server, so the number before the send is
    // the base for "exactly one more".
    const qsizetype before = m_mail->messages().size();
    AnsweringReview review;
    SMTPEmailSender sender(&review);
    // A document with only the XML, unlike renderedDocument(): the PDF is made during the send,
    // and the way from the invoice data to the mailbox is tested in one go.
    Document document;
    document.setIdentifier(QStringLiteral("INV-2041"));
    const QString ubl = testData(QStringLiteral("delivery/invoice.xml"));
    document.setUBLFile(ubl);

    QCOMPARE(sender.send(company, customer, &document), int(Sender::ResultSent));
    QCOMPARE(loggedErrors(), QStringList());
    // A single document is always reviewed first, filled in from the preferences.
    QCOMPARE(review.shown.size(), 1);
    QCOMPARE(review.batches, QList<bool>{false});
    QCOMPARE(review.shown.first().from, company);
    QCOMPARE(review.shown.first().to, customer);
    QCOMPARE(review.shown.first().subject, subject);
    QCOMPARE(review.shown.first().body, body);

    const QStringList messages = m_mail->messages();
    QCOMPARE(messages.size(), before + 1);
    const QJsonObject message = inspectMessage(messages.last());
    QCOMPARE(message.value(QStringLiteral("error")).toString(), QString());
    QCOMPARE(message.value(QStringLiteral("defects")).toArray(), QJsonArray());
    QCOMPARE(message.value(QStringLiteral("subject")).toString(), subject);
    QCOMPARE(message.value(QStringLiteral("from_address")).toString(), company);
    QCOMPARE(message.value(QStringLiteral("to")).toString(), customer);
    // SMTP carries the addresses twice, in the envelope that decides the delivery and in the
    // header that the reader sees. Both are checked, since one can be right without the other.
    const QJsonObject sent = envelopeOf(messages.last());
    QCOMPARE(sent.value(QStringLiteral("mail_from")).toString(), company);
    QCOMPARE(sent.value(QStringLiteral("rcpt_tos")).toArray(), QJsonArray{customer});

    const QJsonArray parts = message.value(QStringLiteral("parts")).toArray();
    // The text and the PDF, and the XML as a third part in the formats that send it separately.
    QCOMPARE(parts.size(), xmlName.isEmpty() ? 2 : 3);
    QCOMPARE(parts.at(0).toObject().value(QStringLiteral("content_type")).toString(),
             QStringLiteral("text/plain"));
    QCOMPARE(textOf(parts.at(0)), body);
    const QJsonObject pdfPart = parts.at(1).toObject();
    QCOMPARE(pdfPart.value(QStringLiteral("disposition")).toString(), QStringLiteral("attachment"));
    QCOMPARE(pdfPart.value(QStringLiteral("content_type")).toString(), QStringLiteral("application/pdf"));
    QCOMPARE(pdfPart.value(QStringLiteral("filename")).toString(), QStringLiteral("Invoice-INV-2041.pdf"));
    const QByteArray pdf = partPayload(parts.at(1));
    // First the received bytes against the document's PDF, then the single file embedded in that
    // PDF against the XML it was made from, so a change on either step is found.
    QCOMPARE(pdf, readAll(document.ensurePdf()));
    const QMap<QString, QByteArray> attached = pdfAttachments(pdf);
    QCOMPARE(attached.size(), 1);
    QCOMPARE(attached.first(), readAll(ubl));
    if (xmlName.isEmpty())
        return;
    // Receivers book the invoice from the XML beside the PDF, the same bytes as the PDF carries.
    const QJsonObject xmlPart = parts.at(2).toObject();
    QCOMPARE(xmlPart.value(QStringLiteral("disposition")).toString(), QStringLiteral("attachment"));
    QCOMPARE(xmlPart.value(QStringLiteral("content_type")).toString(), QStringLiteral("application/xml"));
    QCOMPARE(xmlPart.value(QStringLiteral("filename")).toString(), xmlName);
    QCOMPARE(partPayload(parts.at(2)), readAll(ubl));
}

void TestSmtpSender::reviewShownByTheRule_data()
{
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    // The rule the rows spell out: a single message is shown in any case, a batch message only if
    // one of its four fields is empty. Each of the last four rows empties a different field, so a
    // check that forgets one fails in its row.
    QTest::addColumn<bool>("shown");

    QTest::newRow("single, complete") << false << company << customer << subject << body << true;
    QTest::newRow("batch, complete") << true << company << customer << subject << body << false;
    QTest::newRow("batch, no company address") << true << QString() << customer << subject << body << true;
    QTest::newRow("batch, no recipient") << true << company << QString() << subject << body << true;
    QTest::newRow("batch, empty subject") << true << company << customer << QString() << body << true;
    QTest::newRow("batch, empty text") << true << company << customer << subject << QString() << true;
}

void TestSmtpSender::reviewShownByTheRule()
{
    QFETCH(bool, batch);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(bool, shown);

    CorvanaSettings::setMailSubject(subject);
    CorvanaSettings::setMailText(body);
    AnsweringReview review;
    // The user completes what was missing.
    review.edit = true;
    // The complete values, with the :: names because the plain ones are the row's columns here. In
    // the row that shows no review they are never used, and the message goes out as given.
    review.edited = {company, customer, ::subject, ::body};
    SMTPEmailSender sender(&review);
    if (batch)
        sender.setBatch();
    const qsizetype before = m_mail->messages().size();
    auto document = renderedDocument();
    // The preferences are restored between the send and the first check, since a check that fails
    // returns at once and would leave an empty subject or text behind.
    const int result = sender.send(from, to, document.get());
    CorvanaSettings::setMailSubject(::subject);
    CorvanaSettings::setMailText(::body);

    QCOMPARE(result, int(Sender::ResultSent));
    QCOMPARE(review.shown.size(), shown ? 1 : 0);
    if (shown) {
        QCOMPARE(review.batches, QList<bool>{batch});
        QCOMPARE(review.shown.first().from, from);
        QCOMPARE(review.shown.first().to, to);
        QCOMPARE(review.shown.first().subject, subject);
        QCOMPARE(review.shown.first().body, body);
    }
    QCOMPARE(m_mail->messages().size(), before + 1);
    const QJsonObject message = inspectMessage(m_mail->messages().last());
    // Whatever was empty in the row, the message that arrives has the completed values.
    QCOMPARE(message.value(QStringLiteral("subject")).toString(), ::subject);
    QCOMPARE(message.value(QStringLiteral("to")).toString(), customer);
}

void TestSmtpSender::editsReachTheMailer()
{
    AnsweringReview review;
    review.edit = true;
    // All four fields differ from what send() is given and from the preferences, so a field taken
    // from the old draft can't pass unnoticed.
    review.edited = {QStringLiteral("billing@supplier.test"), QStringLiteral("other@customer.test"),
                     QStringLiteral("Invoice INV-2041, corrected"),
                     QStringLiteral("Dear Ms Byrne,\n\nthe corrected invoice.")};
    SMTPEmailSender sender(&review);
    auto document = renderedDocument();
    QCOMPARE(sender.send(company, customer, document.get()), int(Sender::ResultSent));

    const QJsonObject message = inspectMessage(m_mail->messages().last());
    QCOMPARE(message.value(QStringLiteral("from_address")).toString(), review.edited.from);
    QCOMPARE(message.value(QStringLiteral("to")).toString(), review.edited.to);
    QCOMPARE(message.value(QStringLiteral("subject")).toString(), review.edited.subject);
    QCOMPARE(textOf(message.value(QStringLiteral("parts")).toArray().at(0)), review.edited.body);
    // The edited recipient must be in the envelope too; with the header alone corrected, the mail
    // would still go to the first address.
    QCOMPARE(envelopeOf(m_mail->messages().last()).value(QStringLiteral("rcpt_tos")).toArray(),
             QJsonArray{review.edited.to});
}

void TestSmtpSender::cancelled_data()
{
    QTest::addColumn<bool>("batch");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("result");

    QTest::newRow("cancel") << false << int(EmailReview::Cancelled) << int(Sender::ResultCancelled);
    QTest::newRow("cancel in a batch") << true << int(EmailReview::Cancelled) << int(Sender::ResultCancelled);
    QTest::newRow("cancel all") << true << int(EmailReview::CancelAll) << int(Sender::ResultCancelAll);
}

void TestSmtpSender::cancelled()
{
    QFETCH(bool, batch);
    QFETCH(int, outcome);
    QFETCH(int, result);

    AnsweringReview review;
    review.outcome = outcome;
    SMTPEmailSender sender(&review);
    if (batch)
        sender.setBatch();
    // The script exists only to leave a record if it is called, which must not happen here.
    qputenv("CORVANA_APP_DIR",
            QFile::encodeName(standInMailer("printf '%s\\0' \"$@\" > \"$STAND_IN_RECORD\"\n")));
    Document document;
    // Only the XML is set and no PDF. That makes the last check meaningful: a PDF held by the
    // document afterwards could only come from rendering.
    document.setUBLFile(testData(QStringLiteral("delivery/invoice.xml")));
    // In a batch the review comes up for a message without a recipient.
    QCOMPARE(sender.send(company, batch ? QString() : customer, &document), result);
    QCOMPARE(review.shown.size(), 1);
    // No entry of any kind, not just no error: cancelling is the user's choice and leaves the log
    // empty.
    QCOMPARE(ResultLog::instance().entries().size(), 0);
    QVERIFY(!QFile::exists(m_files.filePath(QStringLiteral("arguments"))));
    // Nothing was rendered for a message that does not go out.
    QCOMPARE(document.heldPDFFile(), QString());
}

void TestSmtpSender::mailerArguments_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("withXml");
    QTest::newRow("ubl20: the PDF alone") << QStringLiteral("ubl20") << false;
    QTest::newRow("peppol-bis3: the XML too") << QStringLiteral("peppol-bis3") << true;
}

void TestSmtpSender::mailerArguments()
{
    QFETCH(QString, format);
    QFETCH(bool, withXml);
    CorvanaSettings::setEInvoiceFormat(format);
    const auto resetFormat = qScopeGuard([] { CorvanaSettings::setEInvoiceFormat(QStringLiteral("ubl20")); });
    // printf repeats its format for each argument and puts a zero byte after each one. Arguments
    // can't contain that byte, so the borders stay clear even when the message text holds line
    // breaks.
    qputenv("CORVANA_APP_DIR",
            QFile::encodeName(standInMailer("printf '%s\\0' \"$@\" > \"$STAND_IN_RECORD\"\n")));
    // Quotes, a dollar sign, backquotes and leading blanks would change if the text passed through
    // a shell on its way. It must arrive as one argument, character by character.
    const QString text = QStringLiteral("Line one \"quoted\"\n  Line two; $HOME `x`\n\nEnd");
    // %1 and %2 are filled in once: a name holding "%1" stays as it is.
    CorvanaSettings::setMailSubject(QStringLiteral("Invoice '%1' & more from %2, 100%"));
    CorvanaSettings::setMailText(text + QStringLiteral("\n%2"));
    SMTPEmailSender sender(nullptr);
    sender.setBatch();
    auto document = renderedDocument();
    // The slash and the blank are replaced in the attachment's name, giving INV_2041_A, but the
    // subject shows the identifier unchanged.
    document->setIdentifier(QStringLiteral("INV/2041 A"));
    document->setSenderName(QStringLiteral("Brightwater %1 Ltd"));
    const QString ubl = testData(QStringLiteral("delivery/invoice.xml"));
    document->setUBLFile(ubl);
    const int result = sender.send(company, customer, document.get());
    CorvanaSettings::setMailSubject(subject);
    CorvanaSettings::setMailText(body);
    QCOMPARE(result, int(Sender::ResultSent));

    QByteArray recorded = readAll(m_files.filePath(QStringLiteral("arguments")));
    QVERIFY(recorded.endsWith('\0'));
    // The last argument also ends in a zero byte. Without taking it off, split() would add an
    // empty argument that was never passed.
    recorded.chop(1);
    QStringList arguments;
    for (const QByteArray& argument : recorded.split('\0'))
        arguments << QString::fromUtf8(argument);
    // Options first, ended by "--", so that no text of the message is read as one.
    QStringList options{QStringLiteral("--reply-to"), company, QStringLiteral("--attachment-name"),
                        QStringLiteral("Invoice-INV_2041_A.pdf")};
    // Path and offered name travel in one argument, joined by an equals sign. In the ubl20 row the
    // document has its XML as well, and the option must still be absent.
    if (withXml)
        options << QStringLiteral("--attach") << ubl + QStringLiteral("=Invoice-INV_2041_A.xml");
    QCOMPARE(arguments,
             options +
                 QStringList({QStringLiteral("--"), QStringLiteral("Brightwater %1 Ltd"), company, customer,
                              QStringLiteral("Invoice 'INV/2041 A' & more from Brightwater %1 Ltd, 100%"),
                              QStringLiteral("-t"), text + QStringLiteral("\nBrightwater %1 Ltd"), m_pdf}));
}

void TestSmtpSender::refusedBeforeTheMailer_data()
{
    QTest::addColumn<bool>("withReview");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // A null text means that the review changes nothing; an empty one that is not null means that
    // the user cleared the recipient. The row with QStringLiteral("") depends on this difference.
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("error");

    const QString lineBreak =
        QStringLiteral("Invoice INV-2041 was not sent: an e-mail address holds a line break.");
    QTest::newRow("line break in the sender")
        << true << true << QStringLiteral("sales@supplier.test>\r\nRCPT TO:<x@elsewhere.test") << customer
        << QString() << lineBreak;
    QTest::newRow("line break in the recipient")
        << true << true << company << QStringLiteral("accounts@customer.test\nBcc: x@elsewhere.test")
        << QString() << lineBreak;
    // The addresses passed to send() are fine and the break comes in through the review, so the
    // check has to look at the draft after the review and not only before it.
    QTest::newRow("line break typed in the review")
        << true << false << company << customer << QStringLiteral("accounts@customer.test\r\nX: y")
        << lineBreak;
    QTest::newRow("recipient left empty in the review")
        << true << false << company << customer << QStringLiteral("")
        << QStringLiteral("Invoice INV-2041 was not sent: the invoice has no recipient address.");
    QTest::newRow("batch without review, no recipient")
        << false << true << company << QString() << QString()
        << QStringLiteral("Invoice INV-2041 was not sent: the invoice has no recipient address.");
    QTest::newRow("batch without review, no company address")
        << false << true << QString() << customer << QString()
        << QStringLiteral("Invoice INV-2041 was not sent: the company has no e-mail address.");
    // Refused although nothing is lacking: without a review only a batch may send.
    QTest::newRow("single without review")
        << false << false << company << customer << QString()
        << QStringLiteral(
               "Invoice INV-2041 was not sent: a single message is always reviewed in the send dialog.");
}

void TestSmtpSender::refusedBeforeTheMailer()
{
    QFETCH(bool, withReview);
    QFETCH(bool, batch);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, edited);
    QFETCH(QString, error);

    qputenv("CORVANA_APP_DIR",
            QFile::encodeName(standInMailer("printf '%s\\0' \"$@\" > \"$STAND_IN_RECORD\"\n")));
    AnsweringReview review;
    // Must be isNull() and not isEmpty(), or the cleared recipient would count as no edit and the
    // message would go out to the original address.
    if (!edited.isNull()) {
        review.edit = true;
        review.edited = {from, edited, subject, body};
    }
    SMTPEmailSender sender(withReview ? &review : nullptr);
    if (batch)
        sender.setBatch();
    // The PDF is there already, so the addresses or the way of sending are the only things left
    // that can stop the message.
    auto document = renderedDocument();
    QCOMPARE(sender.send(from, to, document.get()), int(Sender::ResultFailed));
    QCOMPARE(loggedErrors(), QStringList(error));
    QVERIFY(!QFile::exists(m_files.filePath(QStringLiteral("arguments"))));
}

void TestSmtpSender::noPdfNoMail()
{
    qputenv("CORVANA_APP_DIR",
            QFile::encodeName(standInMailer("printf '%s\\0' \"$@\" > \"$STAND_IN_RECORD\"\n")));
    // The renderer of the stand-in directory is missing, as a broken installation would have it.
    SMTPEmailSender sender(nullptr);
    sender.setBatch();
    Document document;
    document.setIdentifier(QStringLiteral("INV-2041"));
    document.setUBLFile(testData(QStringLiteral("delivery/invoice.xml")));
    QCOMPARE(sender.send(company, customer, &document), int(Sender::ResultFailed));
    // Only the last entry is compared, because errors of the renderer may come before it. With an
    // empty log the index is -1, for which value() gives an empty text, and the comparison fails
    // without reading outside the list.
    QCOMPARE(loggedErrors().value(loggedErrors().size() - 1),
             QStringLiteral("Invoice INV-2041 was not sent: its PDF could not be made."));
    QVERIFY(!QFile::exists(m_files.filePath(QStringLiteral("arguments"))));

    // With the real renderer and a UBL file that is gone, the renderer's own error comes first.
    ResultLog::instance().clear();
    qputenv("CORVANA_APP_DIR", QFile::encodeName(m_realAppDir));
    const qsizetype before = m_mail->messages().size();
    Document gone;
    gone.setIdentifier(QStringLiteral("INV-9"));
    gone.setUBLFile(m_files.filePath(QStringLiteral("no-such-invoice.xml")));
    QCOMPARE(sender.send(company, customer, &gone), int(Sender::ResultFailed));
    const QStringList logged = loggedErrors();
    // Exactly two: what the renderer says about the file, then the sender's line that names the
    // invoice. The second tells the user which invoice was affected, the first why.
    QCOMPARE(logged.size(), 2);
    QVERIFY2(logged.first().startsWith(QStringLiteral("Unable to generate PDF file.")),
             qPrintable(logged.first()));
    QCOMPARE(logged.last(), QStringLiteral("Invoice INV-9 was not sent: its PDF could not be made."));
    QCOMPARE(m_mail->messages().size(), before);
}

void TestSmtpSender::noXmlNoMailInTheEn16931Formats()
{
    qputenv("CORVANA_APP_DIR",
            QFile::encodeName(standInMailer("printf '%s\\0' \"$@\" > \"$STAND_IN_RECORD\"\n")));
    // In ubl20 the same kind of document is sent, as other tests here show; only this format makes
    // the lack of XML a reason to stop.
    CorvanaSettings::setEInvoiceFormat(QStringLiteral("peppol-bis3"));
    const auto resetFormat = qScopeGuard([] { CorvanaSettings::setEInvoiceFormat(QStringLiteral("ubl20")); });
    SMTPEmailSender sender(nullptr);
    sender.setBatch();
    // A PDF but neither a UBL file nor an invoice to write one from.
    auto document = renderedDocument();
    QCOMPARE(sender.send(company, customer, document.get()), int(Sender::ResultFailed));
    QCOMPARE(loggedErrors(),
             QStringList(QStringLiteral("Invoice INV-2041 was not sent: its XML could not be written.")));
    QVERIFY(!QFile::exists(m_files.filePath(QStringLiteral("arguments"))));
}

void TestSmtpSender::mailerFaults_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: the real mailer; "-": none at all
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("error");

    QTest::newRow("mailer missing") << QByteArray("-") << customer
                                    << QStringLiteral("SMTP tool does not exists.");
    // Runs the real mailer against a domain for which no exchanger is set up, so its own words
    // reach the log, with the line feed at the end.
    QTest::newRow("mailer fails with its output")
        << QByteArray() << QStringLiteral("bob@nowhere.test") << QStringLiteral("Can't connect to domain.\n");
    // Output of the mailer is foreign text, so < > and & are written as entities: "<b>" becomes
    // "&lt;b&gt;" and is shown as characters, not taken as markup.
    QTest::newRow("output is escaped for the log")
        << QByteArray("echo '<b>Error</b> & more'; exit 1\n") << customer
        << QStringLiteral("&lt;b&gt;Error&lt;/b&gt; &amp; more\n");
    QTest::newRow("only standard error") << QByteArray("echo 'Error opening attachment file.' >&2; exit 1\n")
                                         << customer << QStringLiteral("Error opening attachment file.\n");
    // When nothing was printed on either channel, the exit code is all there is to report.
    QTest::newRow("silent failure") << QByteArray("exit 5\n") << customer
                                    << QStringLiteral("The SMTP tool ended with exit code 5.");
    // The shell kills itself with a signal after printing. The crash message replaces the output,
    // which may have been cut off in the middle.
    QTest::newRow("crash")
        << QByteArray("echo 'half a line'; kill -SEGV $$\n") << customer
        << QStringLiteral("The SMTP tool crashed while sending the e-mail to %1.").arg(customer);
}

void TestSmtpSender::mailerFaults()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, to);
    QFETCH(QString, error);

    // This directory is never created, so there is no mailer to find. An empty script changes
    // nothing and leaves the real directory that init() has set.
    if (script == "-")
        qputenv("CORVANA_APP_DIR", QFile::encodeName(m_files.filePath(QStringLiteral("empty"))));
    else if (!script.isEmpty())
        qputenv("CORVANA_APP_DIR", QFile::encodeName(standInMailer(script)));
    SMTPEmailSender sender(nullptr);
    sender.setBatch();
    auto document = renderedDocument();
    QCOMPARE(sender.send(company, to, document.get()), int(Sender::ResultFailed));
    QCOMPARE(loggedErrors(), QStringList(error));
}

void TestSmtpSender::mailerThatCannotStart()
{
    // There, but not a program this user may run.
    const QString dir = standInMailer("exit 0\n");
    // standInMailer() makes the script executable, so the right is taken away again afterwards.
    // The file is still found, and the failure comes from starting it, which has a message
    // different from that for an absent tool.
    QVERIFY(QFile::setPermissions(dir + QStringLiteral("/Velotra"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    qputenv("CORVANA_APP_DIR", QFile::encodeName(dir));
    SMTPEmailSender sender(nullptr);
    sender.setBatch();
    auto document = renderedDocument();
    QCOMPARE(sender.send(company, customer, document.get()), int(Sender::ResultFailed));
    const QStringList logged = loggedErrors();
    QCOMPARE(logged.size(), 1);
    // Only the beginning is fixed; what follows depends on the system's reason.
    QVERIFY2(logged.first().startsWith(QStringLiteral("The SMTP tool could not be started: ")),
             qPrintable(logged.first()));
}

void TestSmtpSender::mailerThatDoesNotFinishIsEnded()
{
    const QString pidFile = m_files.filePath(QStringLiteral("mailer.pid"));
    // exec turns the shell into sleep under the same pid, so the number in the file is that of the
    // process the sender has to stop. The 120 seconds lie well above the limit of 30, so a pass
    // can't come from the sleep ending by itself. The test takes as long as that limit.
    qputenv("CORVANA_APP_DIR", QFile::encodeName(standInMailer("echo $$ > '" + QFile::encodeName(pidFile) +
                                                               "'\nexec sleep 120\n")));
    SMTPEmailSender sender(nullptr);
    sender.setBatch();
    auto document = renderedDocument();
    QCOMPARE(sender.send(company, customer, document.get()), int(Sender::ResultFailed));
    QCOMPARE(loggedErrors(),
             QStringList(QStringLiteral("The SMTP tool did not finish within 30 seconds and was "
                                        "stopped; the e-mail to %1 may not have been delivered.")
                             .arg(customer)));
    const qint64 pid = readAll(pidFile).trimmed().toLongLong();
    // Checked first because 0, the result of an empty or unreadable file, would make kill() ask
    // about the test's own process group and find it alive.
    QVERIFY(pid > 0);
    // Holds only if the sender has both stopped the process and waited for its end.
    QVERIFY(!processExists(pid));
}

QTEST_GUILESS_MAIN(TestSmtpSender)
#include "test_smtpsender.moc"

void TestSmtpSender::eventsAreServedWhileTheMailerRuns()
{
    // The mailer waits for a file that only a timer of this program makes: it ends only when the
    // event loop runs while the sender waits for it.
    const QString marker = m_files.filePath(QStringLiteral("marker"));
    qputenv("STAND_IN_MARKER", QFile::encodeName(marker));
    qputenv("CORVANA_APP_DIR",
            QFile::encodeName(standInMailer("while [ ! -e \"$STAND_IN_MARKER\" ]; do sleep 0.01; done\n")));
    // A timer of 0 milliseconds fires once the event loop runs, and here that happens inside
    // send(). The capture by reference is valid for the same reason: marker outlives that call.
    QTimer::singleShot(0, [&marker] {
        QFile file(marker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    });
    SMTPEmailSender sender(nullptr);
    sender.setBatch();
    auto document = renderedDocument();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(sender.send(company, customer, document.get()), int(Sender::ResultSent));
    // Below the 30 seconds after which the sender stops a mailer, so the success must come from
    // the marker.
    QVERIFY(clock.elapsed() < 20000);
    // The directory lasts for the whole run, and a marker left there would let the script end at
    // once the next time.
    QFile::remove(marker);
}

namespace {

class KeptPassword : public RelayPassword
{
public:
    QString kept;
    QString failure;
    QStringList asked; // "host|user"
    // Three answers are possible: a password; success with an empty password, when none is kept;
    // and false with the reason in error, when the store can't be read. The sender has to tell the
    // last two apart, since they lead to different messages.
    bool password(const QString& host, const QString& user, QString& password, QString& error) override
    {
        asked << host + QLatin1Char('|') + user;
        password = kept;
        error = failure;
        return failure.isEmpty();
    }
};

} // namespace

void TestSmtpSender::mailServerPassword_data()
{
    QTest::addColumn<QString>("environment"); // CORVANA_SMTP_PASSWORD
    QTest::addColumn<QString>("kept");        // what the secret store holds
    QTest::addColumn<QString>("failure");     // why the secret store cannot be asked
    QTest::addColumn<QByteArray>("input");    // the mailer's standard input; empty: not started
    QTest::addColumn<QString>("error");

    // Both sources have a password here and the one from the environment must win; the test also
    // checks that the store was not even asked.
    QTest::newRow("from the environment") << QStringLiteral("env s3cret") << QStringLiteral("kept s3cret")
                                          << QString() << QByteArray("env s3cret\n") << QString();
    QTest::newRow("from the secret store") << QString() << QStringLiteral("kept s3cret") << QString()
                                           << QByteArray("kept s3cret\n") << QString();
    // No password means no attempt: the mailer is not started, and the user is told which server
    // lacks one.
    QTest::newRow("none kept") << QString() << QString() << QString() << QByteArray()
                               << QStringLiteral(
                                      "Invoice INV-2041 was not sent: no password is kept for the mail "
                                      "server smtp.acme.test; enter it in the preferences.");
    QTest::newRow("store unavailable")
        << QString() << QString() << QStringLiteral("no Secret Service") << QByteArray()
        << QStringLiteral(
               "Invoice INV-2041 was not sent: the password of the mail server could not be read: no "
               "Secret Service.");
}

void TestSmtpSender::mailServerPassword()
{
    QFETCH(QString, environment);
    QFETCH(QString, kept);
    QFETCH(QString, failure);
    QFETCH(QByteArray, input);
    QFETCH(QString, error);

    // The script records its arguments first and then its standard input. cat reads until the end
    // of the input, so the sender must close the channel after writing the password, or the script
    // would not finish.
    qputenv("CORVANA_APP_DIR",
            QFile::encodeName(standInMailer(
                "printf '%s\\0' \"$@\" > \"$STAND_IN_RECORD\"\ncat > \"$STAND_IN_RECORD.in\"\n")));
    // Set in every row, if need be to an empty value, which must count as no password: in the
    // second row the store is asked although the variable exists.
    EnvironmentGuard variable("CORVANA_SMTP_PASSWORD", environment.toUtf8());
    CorvanaSettings::setRelayHost(QStringLiteral("smtp.acme.test"));
    CorvanaSettings::setRelaySecurity(QStringLiteral("tls"));
    CorvanaSettings::setRelayPort(2465);
    CorvanaSettings::setRelayUser(QStringLiteral("anna"));
    KeptPassword passwords;
    passwords.kept = kept;
    passwords.failure = failure;
    SMTPEmailSender sender(nullptr);
    sender.setRelayPassword(&passwords);
    sender.setBatch();
    auto document = renderedDocument();
    const int result = sender.send(company, customer, document.get());
    // Removed before the first check, so that a failure doesn't leave the relay in the settings,
    // where later sends would go through it.
    QSettings().remove(QStringLiteral("Preferences/Relay"));
    const QByteArray given = readAll(m_files.filePath(QStringLiteral("arguments.in")));
    // init() removes only the file with the arguments. The input has to go here, or a row in which
    // the mailer never starts would read that of the row before.
    QFile::remove(m_files.filePath(QStringLiteral("arguments.in")));
    QCOMPARE(given, input);

    if (!error.isEmpty()) {
        QCOMPARE(result, int(Sender::ResultFailed));
        QCOMPARE(loggedErrors(), QStringList(error));
        QVERIFY(!QFile::exists(m_files.filePath(QStringLiteral("arguments"))));
        return;
    }
    QCOMPARE(result, int(Sender::ResultSent));
    // The store is asked once, for this host and user, and only when the environment has no
    // password.
    QCOMPARE(passwords.asked,
             environment.isEmpty() ? QStringList(QStringLiteral("smtp.acme.test|anna")) : QStringList());
    const QByteArray arguments = readAll(m_files.filePath(QStringLiteral("arguments")));
    const QList<QByteArray> options{"--relay",          "smtp.acme.test", "--security", "tls",
                                    "--relay-port",     "2465",           "--user",     "anna",
                                    "--password-stdin", "--reply-to"};
    // Joined with zero bytes like the record itself, and with one at the end, so that the last
    // option is compared as a whole argument and not as the start of a longer one.
    QVERIFY(arguments.startsWith(QByteArray(QByteArrayList(options).join('\0') + '\0')));
    // The password never stands on the command line, which every user of the machine can read.
    QVERIFY(!arguments.contains("s3cret"));
}
