// Sending the Outbox as corvana-cli does, through the engine with a real store and the own mailer,
// to real servers on loopback; the accounting link is a fake whose invoices are our fixtures.
#include "FakeConnection.h"
#include "LogLines.h"
#include "LoopbackMail.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "cli/OutboxSend.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "delivery/SMTPEmailSender.h"
#include "document/Document.h"
#include "engine/Engine.h"
#include "store/XMLDBManager.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace Halvek::Invoicer;
using Halvek::Invoicer::Testing::FakeConnection;
using Halvek::Invoicer::Testing::logLines;

namespace {

// The accounting system's invoices, by transaction id, as UBL fixtures.
class OutboxConnection : public FakeConnection
{
public:
    // fetchInvoices() hands these out in list order, and the tests expect sends and log lines in
    // that same order.
    QList<QPair<QString, QString>> invoices; // transaction id, fixture
    QString vanishing; // the transaction whose UBL file is gone once its invoice has been read
    QString broken;    // the transaction whose UBL file is no invoice once its invoice has been read
    // Holds the throwaway copy that stands in for a fixture, so that deleting the vanishing UBL
    // file never touches the fixture itself.
    QTemporaryDir copies;

    // Ignores the date and reads every fixture into a new Document on each call. An invoice that
    // was already sent is therefore handed out again, and it is up to the engine and its store to
    // keep it out of the Outbox. No pointer is kept here.
    QList<Document*> fetchInvoices(const QDate&) override
    {
        QList<Document*> fetched;
        for (const auto& [id, fixture] : invoices) {
            QString path = testData(QStringLiteral("delivery/") + fixture);
            if (id == vanishing) {
                const QString copy = copies.filePath(fixture);
                // QFile::copy() refuses to overwrite, so a copy left under this name has to go
                // first. With none there, remove() just returns false.
                QFile::remove(copy);
                QFile::copy(path, copy);
                path = copy;
            }
            Document* document = Document::fromFile(path);
            // The file goes only after fromFile() has read it. The document still knows its number
            // and recipient, but rendering finds no UBL to work from.
            if (id == vanishing)
                QFile::remove(path);
            if (!document)
                continue;
            // Swapping the file after parsing keeps the number INV-101 for the log, while whatever
            // opens the UBL later finds something that is no invoice.
            if (id == broken)
                document->setUBLFile(testData(QStringLiteral("verifier/not-an-invoice.xml")));
            // The tests select and compare by this id, so it is set from the list instead of
            // relying on what the fixture contains.
            document->setId(id);
            document->setIsReceived(false);
            fetched << document;
        }
        return fetched;
    }
};

// Only reads the documents; the caller still has to delete them.
QStringList ids(const QList<Document*>& documents)
{
    QStringList list;
    for (const Document* document : documents)
        list << document->id();
    return list;
}

// The recipients of the messages the sink stored from `first` on, in arrival order.
QStringList recipients(const QStringList& messages, qsizetype first)
{
    // Reads the envelope, so it shows where the mailer really delivered, whatever the message
    // headers say. A message with several recipients adds one entry for each.
    QStringList list;
    for (qsizetype i = first; i < messages.size(); ++i) {
        for (const QJsonValue& to : envelopeOf(messages.at(i)).value(QStringLiteral("rcpt_tos")).toArray())
            list << to.toString();
    }
    return list;
}

// The files attached to the PDF of the first attachment of a stored message.
QList<QByteArray> ublOfMessage(const QString& eml)
{
    const QJsonArray parts = inspectMessage(eml).value(QStringLiteral("parts")).toArray();
    // A message of any other shape gives an empty list, so the caller's comparison fails with a
    // readable difference instead of at(1) running past the end.
    if (parts.size() != 2)
        return {};
    return pdfAttachments(partPayload(parts.at(1))).values();
}

} // namespace

// The mail sink, connection, sender and store are shared by all tests, while each test builds its
// own Engine over them, calls init(), sends, and ends with shutdown(). Because the sink keeps its
// messages, a test notes the count first and looks only at what came after.
class TestCliSend : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase()
    {
        // Both customer domains name the same mail host with preference 10, and that host resolves
        // to 127.0.0.1. Mail to either domain thus goes through a real MX lookup and still ends on
        // loopback.
        m_mail = std::make_unique<LoopbackMail>(
            QStringList{QStringLiteral("--mx-host=fenwick.customer.test,mx.customer.test,10"),
                        QStringLiteral("--mx-host=harrow.customer.test,mx.customer.test,10"),
                        QStringLiteral("--host-record=mx.customer.test,127.0.0.1")});
        // start() returns the reason for a failure and an empty string on success. A failure here
        // makes Qt Test skip all the tests that need the servers.
        const QString mailFailure = m_mail->start();
        QVERIFY2(mailFailure.isEmpty(), qPrintable(mailFailure));
    }

    void init()
    {
        // Qt Test calls init() before each test. The log is one instance for the whole process, so
        // without clearing it the exact comparisons would also see lines of the previous test.
        ResultLog::instance().clear();
        // Removes what earlier tests stored; otherwise an id such as TXN-101, once sent, would be
        // missing from the Outbox of the next test.
        QDir(Utils::dataLocation()).removeRecursively();
        // Set anew each time because withoutCompanyAddressNothingGoesOut() empties it.
        m_connection.ownMail = QStringLiteral("billing@supplier.test");
        m_connection.invoices = {
            {QStringLiteral("TXN-101"), QStringLiteral("outbox-to-fenwick.xml")},
            {QStringLiteral("TXN-102"), QStringLiteral("outbox-to-harrow.xml")},
            {QStringLiteral("TXN-103"), QStringLiteral("outbox-without-customer-mail.xml")}};
    }

    void sendAllOnceEach()
    {
        // The engine gets pointers to members of this class, so it does not own them and must end
        // before they do.
        Engine engine(&m_connection, &m_sender, &m_store);
        QVERIFY(engine.init());
        const qsizetype before = m_mail->messages().size();

        // An empty id list with true takes the whole Outbox. The result is false although two
        // invoices go out, because one failure, here INV-103, is enough.
        QVERIFY(!sendOutbox(engine, QStringList(), true));
        // The lines come in Outbox order. A leading 1 marks an invoice that was sent, a leading 3
        // one that was not.
        QCOMPARE(logLines(), QStringList({QStringLiteral("1 Sent invoice INV-101 (document TXN-101)."),
                                          QStringLiteral("1 Sent invoice INV-102 (document TXN-102)."),
                                          QStringLiteral("3 Invoice INV-103 was not sent: the invoice has no "
                                                         "recipient address.")}));
        QCOMPARE(recipients(m_mail->messages(), before),
                 QStringList({QStringLiteral("accounts@fenwick.customer.test"),
                              QStringLiteral("ap@harrow.customer.test")}));
        // Each PDF was made ahead of its send, from the document's own UBL.
        QCOMPARE(ublOfMessage(m_mail->messages().at(before)),
                 QList<QByteArray>{readAll(testData(QStringLiteral("delivery/outbox-to-fenwick.xml")))});
        QCOMPARE(ublOfMessage(m_mail->messages().at(before + 1)),
                 QList<QByteArray>{readAll(testData(QStringLiteral("delivery/outbox-to-harrow.xml")))});
        // The lists from sentDocuments() and outboxDocuments() hold documents that the test must
        // delete itself.
        QList<Document*> sent = engine.sentDocuments();
        QCOMPARE(ids(sent), QStringList({QStringLiteral("TXN-101"), QStringLiteral("TXN-102")}));
        qDeleteAll(sent);
        QList<Document*> outbox = engine.outboxDocuments();
        // A refused invoice stays in the Outbox, so it can be sent once its recipient is known.
        QCOMPARE(ids(outbox), QStringList(QStringLiteral("TXN-103")));
        qDeleteAll(outbox);

        // The commit wrote the store: a second run on a fresh store sends nothing again.
        engine.shutdown();
        ResultLog::instance().clear();
        // A new store and sender carry nothing over in memory. The connection still offers all
        // three invoices, so only what is on disk can tell that TXN-101 and TXN-102 are done.
        XMLDBManager store;
        SMTPEmailSender sender(nullptr);
        Engine again(&m_connection, &sender, &store);
        QVERIFY(again.init());
        QVERIFY(!sendOutbox(again, QStringList(), true));
        QCOMPARE(logLines(), QStringList(QStringLiteral(
                                 "3 Invoice INV-103 was not sent: the invoice has no recipient address.")));
        // Still the two messages of the first run.
        QCOMPARE(m_mail->messages().size(), before + 2);
        again.shutdown();
    }

    void sendByIds()
    {
        Engine engine(&m_connection, &m_sender, &m_store);
        QVERIFY(engine.init());
        const qsizetype before = m_mail->messages().size();
        // Named twice, and in other letter case: sent once.
        QVERIFY(!sendOutbox(
            engine, {QStringLiteral("TXN-102"), QStringLiteral("txn-102"), QStringLiteral("TXN-9")}, false));
        // TXN-9 was named last but is reported first: ids are looked up before anything is sent.
        // One unknown id makes the result false, yet does not hold back TXN-102.
        QCOMPARE(logLines(), QStringList({QStringLiteral("3 There is no document TXN-9 in the Outbox."),
                                          QStringLiteral("1 Sent invoice INV-102 (document TXN-102).")}));
        QCOMPARE(recipients(m_mail->messages(), before),
                 QStringList(QStringLiteral("ap@harrow.customer.test")));

        ResultLog::instance().clear();
        // True needs every named invoice to be sent, as here with just one.
        QVERIFY(sendOutbox(engine, {QStringLiteral("TXN-101")}, false));
        QCOMPARE(logLines(), QStringList(QStringLiteral("1 Sent invoice INV-101 (document TXN-101).")));
        // Sent already: no longer in the Outbox.
        ResultLog::instance().clear();
        QVERIFY(!sendOutbox(engine, {QStringLiteral("TXN-101")}, false));
        QCOMPARE(logLines(), QStringList(QStringLiteral("3 There is no document TXN-101 in the Outbox.")));
        QCOMPARE(m_mail->messages().size(), before + 2);
        engine.shutdown();
    }

    // A PDF that cannot be made ahead is tried again by its own send, which reports it there.
    void failedRenderIsReportedAtItsSend()
    {
        // Set before the engine exists, so that every fetch it makes returns TXN-101 without its
        // file.
        m_connection.vanishing = QStringLiteral("TXN-101");
        Engine engine(&m_connection, &m_sender, &m_store);
        QVERIFY(engine.init());
        const qsizetype before = m_mail->messages().size();
        QVERIFY(!sendOutbox(engine, {QStringLiteral("TXN-101"), QStringLiteral("TXN-102")}, false));
        // init() does not reset this field, so the test does it for the ones that follow.
        m_connection.vanishing.clear();
        const QStringList logged = logLines();
        // Two lines for INV-101, the render error and the refusal, then one for INV-102, which the
        // failure before it does not stop.
        QCOMPARE(logged.size(), 3);
        // Only the start is compared, because the rest of the message depends on the renderer.
        QVERIFY2(logged.at(0).startsWith(QStringLiteral("3 Unable to generate PDF file.")),
                 qPrintable(logged.at(0)));
        QCOMPARE(logged.at(1), QStringLiteral("3 Invoice INV-101 was not sent: its PDF could not be made."));
        QCOMPARE(logged.at(2), QStringLiteral("1 Sent invoice INV-102 (document TXN-102)."));
        QCOMPARE(recipients(m_mail->messages(), before),
                 QStringList(QStringLiteral("ap@harrow.customer.test")));
        engine.shutdown();
    }

    // An invoice that breaks the rules of the output format is not sent; the others are.
    void invoiceBreakingItsFormatIsNotSent()
    {
        m_connection.broken = QStringLiteral("TXN-101");
        Engine engine(&m_connection, &m_sender, &m_store);
        QVERIFY(engine.init());
        const qsizetype before = m_mail->messages().size();
        QVERIFY(!sendOutbox(engine, {QStringLiteral("TXN-101"), QStringLiteral("TXN-102")}, false));
        m_connection.broken.clear();
        const QStringList logged = logLines();
        QCOMPARE(logged.size(), 3);
        // A summary with the number of broken rules comes first, followed by a line for each one
        // giving the rule and its place. Here that is one rule, syntax, at the document root.
        QCOMPARE(logged.at(0), QStringLiteral("3 Invoice INV-101 is not sent: it breaks 1 rule of Corvana's "
                                              "arithmetic checks."));
        QVERIFY2(logged.at(1).startsWith(QStringLiteral("3 Invoice INV-101 breaks rule syntax at /: ")),
                 qPrintable(logged.at(1)));
        QCOMPARE(logged.at(2), QStringLiteral("1 Sent invoice INV-102 (document TXN-102)."));
        QCOMPARE(recipients(m_mail->messages(), before),
                 QStringList(QStringLiteral("ap@harrow.customer.test")));
        QList<Document*> outbox = engine.outboxDocuments();
        // TXN-101 remains because it was refused, TXN-103 because it was never named.
        QCOMPARE(ids(outbox), QStringList({QStringLiteral("TXN-101"), QStringLiteral("TXN-103")}));
        qDeleteAll(outbox);
        engine.shutdown();
    }

    void withoutCompanyAddressNothingGoesOut()
    {
        m_connection.ownMail.clear();
        Engine engine(&m_connection, &m_sender, &m_store);
        QVERIFY(engine.init());
        const qsizetype before = m_mail->messages().size();
        // TXN-101 has a customer address and goes out in other tests, so the missing company
        // address is the only reason left to refuse it.
        QVERIFY(!sendOutbox(engine, {QStringLiteral("TXN-101")}, false));
        QCOMPARE(logLines(), QStringList(QStringLiteral(
                                 "3 Invoice INV-101 was not sent: the company has no e-mail address.")));
        QCOMPARE(m_mail->messages().size(), before);
        engine.shutdown();
    }

private:
    // Members are built in order of declaration and destroyed in reverse. These come after m_home,
    // so they live entirely within its folders and environment.
    std::unique_ptr<LoopbackMail> m_mail;
    OutboxConnection m_connection;
    SMTPEmailSender m_sender{nullptr};
    XMLDBManager m_store;
};

// Runs with a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestCliSend)
#include "test_cli_send.moc"
