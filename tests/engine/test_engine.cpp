// The processing engine over the real XML store and real Documents read from UBL files; the
// accounting system and the mail delivery are stood in for through their interfaces.
#include "EnvironmentGuard.h"
#include "FakeConnection.h"
#include "FileSizeLimit.h"
#include "RecordingSender.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "WatchedFifo.h"
#include "accounting/Connection.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "delivery/Sender.h"
#include "document/Document.h"
#include "document/PDFManager.h"
#include "engine/Engine.h"
#include "store/XMLDBManager.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

using namespace Halvek::Invoicer;
using namespace Halvek::Invoicer::Testing;

namespace {

QString fixture(const QString& name)
{
    return testData(QStringLiteral("store/") + name);
}

// Keeps the order of the list and leaves the documents alive. The caller still has to delete what
// the engine handed out.
QStringList ids(const QList<Document*>& documents)
{
    QStringList list;
    for (const Document* document : documents)
        list << document->id();
    return list;
}

// Reads the process-wide log afresh on every call, so an expression that calls it twice sees
// whatever was logged in between.
QList<ResultEntry> logEntries()
{
    return ResultLog::instance().entries();
}

// Points the temporary directory at an empty folder of its own while in scope, so what a test
// leaves there is seen apart from what others do in theirs.
class TemporaryFolder
{
public:
    // The guard is given the folder's path in the encoding of the local file system, because an
    // environment variable holds bytes, not a QString.
    TemporaryFolder() : m_tmpdir("TMPDIR", QFile::encodeName(m_folder.path())) {}

    QStringList entries() const
    {
        // Hidden entries count too: a leftover whose name starts with a dot would otherwise go
        // unnoticed.
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    // Declared before the guard on purpose. Members are built in this order, so the folder exists
    // when its path goes into TMPDIR, and they are destroyed in reverse, so the guard goes before
    // the folder is deleted.
    QTemporaryDir m_folder;
    EnvironmentGuard m_tmpdir;
};

} // namespace

// Drives one Engine per test through its public calls (init, import, upload, send, commit) and
// then looks at four places for the effect: the documents the engine lists, the files in the
// store, the calls the sender recorded and the entries of the result log. The fake connection and
// the recording sender are steered through their fields, such as uploadResult or result. Because
// the log is a singleton and the data directory is on disk, both are reset before a test runs.
class TestEngine : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    // Qt derives its default settings and per-application data locations from these two names, so
    // they are set before the first test touches either.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        // When this fails, Qt Test runs none of the tests, which would otherwise write their files
        // to an invalid folder.
        QVERIFY(m_files.isValid());
    }

    // Qt Test calls this before each test function and, for a data-driven one, before each row, so
    // a row never sees the documents or log entries of the row before.
    void init()
    {
        // The directory goes before the store object is made, so the store starts without
        // documents from an earlier test.
        QDir(XMLDBManager::dataDirectory()).removeRecursively();
        ResultLog::instance().clear();
        m_connection = std::make_unique<FakeConnection>();
        m_store = std::make_unique<XMLDBManager>();
        // A plain pointer, because setSender() deletes the sender it replaces; a smart pointer
        // here would delete that one a second time.
        m_sender = new RecordingSender;
        // The engine is handed bare pointers to the three objects above, so they have to outlive
        // it.
        m_engine = std::make_unique<Engine>(m_connection.get(), m_sender, m_store.get());
    }

    void cleanup()
    {
        // The engine goes first because it holds pointers to the other three. The sender is then
        // deleted by hand, and m_sender has to name the one the engine used last.
        m_engine.reset();
        delete m_sender;
        m_store.reset();
        m_connection.reset();
    }

    // A successful init() leaves the link up and the store open but has ended its session again.
    // The store's folder is the data directory plus the company name the connection reports.
    // shutdown() then undoes both the link and the open store.
    void initOpensTheCompanyStore()
    {
        QVERIFY(m_engine->init());
        QVERIFY(m_store->isOpen());
        QVERIFY(m_connection->isConnected());
        QVERIFY(!m_connection->isSessionOpen());
        QCOMPARE(m_store->databasePath(), XMLDBManager::dataDirectory() + QStringLiteral("/Fenwick Joinery"));
        m_engine->shutdown();
        QVERIFY(!m_store->isOpen());
        QVERIFY(!m_connection->isConnected());
    }

    void initFailsBeforeTheStoreOpens_data()
    {
        QTest::addColumn<bool>("connects");
        QTest::addColumn<bool>("opensSession");
        // The session would succeed in this row, so the missing link is the only thing that can
        // make init() fail.
        QTest::newRow("no link") << false << true;
        QTest::newRow("no session") << true << false;
    }

    // Pins the order inside init(): link, session, company name, store. A failure in either of the
    // first two steps has to stop it before the name is asked for, which the call counter at zero
    // shows.
    void initFailsBeforeTheStoreOpens()
    {
        QFETCH(bool, connects);
        QFETCH(bool, opensSession);
        m_connection->connectResult = connects;
        m_connection->sessionResult = opensSession;
        QVERIFY(!m_engine->init());
        QVERIFY(!m_store->isOpen());
        QCOMPARE(m_connection->companyNameCalls, 0);
    }

    // An exception from the connection must not leave init(): it becomes a false result and a
    // single error entry.
    void initReportsExceptions()
    {
        m_connection->throwOnCompanyName = true;
        QVERIFY(!m_engine->init());
        QVERIFY(!m_store->isOpen());
        QCOMPARE(logEntries().size(), 1);
        QCOMPARE(logEntries().first().kind, int(KindError));
        // The log holds rich text, so the angle brackets of the exception's message have to arrive
        // as entities.
        QCOMPARE(logEntries().first().text, QStringLiteral("company file &lt;locked&gt;"));
        QVERIFY(m_connection->isSessionOpen()); // not ended on failure
    }

    void initReportsADataDirectoryThatCannotBeMade()
    {
        const QString directory = XMLDBManager::dataDirectory();
        // The path has to be free before the blocking file can be created; removeRecursively()
        // also returns true when there is no such directory.
        QVERIFY(QDir(directory).removeRecursively());
        {
            // Opening for writing creates an empty file where the directory belongs, and no
            // directory can be made at a path a file occupies. The block closes the file before
            // init() runs.
            QFile blocker(directory);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QVERIFY(!m_engine->init());
        // Taken away before the comparisons, because a failing one returns from the function at
        // once. A file left at this path would survive the removeRecursively() in init(), which
        // acts on directories only, and would disturb the tests that follow.
        QFile::remove(directory);
        QCOMPARE(logEntries().size(), 1);
        QCOMPARE(logEntries().first().text, QStringLiteral("Halvek: Can't create DB directory."));
    }

    // The second import comes before the commit, so the duplicate has to be recognised against the
    // batch still in progress and not only against what was already written. The refusal does not
    // spoil the batch: commit() succeeds and the Inbox holds the invoice once.
    void importTwiceInOneBatchIsRefused()
    {
        QVERIFY(m_engine->init());
        const QString path = fixture(QStringLiteral("invoice-with-contacts.xml"));
        m_engine->beginTransaction();
        std::unique_ptr<Document> first(m_engine->importFile(path));
        QVERIFY(first);
        // Importing alone leaves a document pending.
        QCOMPARE(first->status(), int(Document::StatusPending));
        QVERIFY(first->isReceived());
        QVERIFY(!m_engine->importFile(path));
        QVERIFY(m_engine->commit());
        // Exactly one entry per import, in the order of the calls: the success as a message with
        // the file's checksum, then the refusal as an error.
        QCOMPARE(logEntries().size(), 2);
        QCOMPARE(logEntries().at(0).kind, int(KindMessage));
        QCOMPARE(logEntries().at(0).text,
                 QStringLiteral("Successfuly imported file: %1 (SHA-256 %2)").arg(path, sha256(path)));
        QCOMPARE(logEntries().at(1).kind, int(KindError));
        QCOMPARE(logEntries().at(1).text,
                 QStringLiteral("Cannot import file %1. The file already in the Inbox.").arg(path));
        QCOMPARE(ids(m_engine->inboxDocuments()), QStringList(QStringLiteral("INV-7")));
    }

    void importOfAnUploadedInvoiceIsRefused_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("same file") << "invoice-with-contacts.xml";
        // Differs only in the letter case of its ID: the store would match it and move the
        // Received record back to the Inbox, so the import refuses it too.
        QTest::newRow("ID in other case") << "same-invoice-lower-case-id.xml";
    }

    // Uploading moves the invoice from the Inbox to the received documents, and an import is
    // checked against those as well. The wording differs from that for a duplicate in the Inbox:
    // "already imported" instead of "already in the Inbox".
    void importOfAnUploadedInvoiceIsRefused()
    {
        QFETCH(QString, second);
        QVERIFY(m_engine->init());
        std::unique_ptr<Document> document(
            m_engine->importFile(fixture(QStringLiteral("invoice-with-contacts.xml"))));
        QVERIFY(document);
        // The upload is wrapped in an open connection, as a caller with several documents would do
        // around the whole series.
        m_engine->openConnection();
        m_engine->uploadDocument(document.get());
        m_engine->closeConnection();
        QCOMPARE(ids(m_engine->receivedDocuments()), QStringList(QStringLiteral("INV-7")));
        // Drops the entries of the first import and the upload, so the count below covers the
        // second import alone.
        ResultLog::instance().clear();

        const QString path = fixture(second);
        QVERIFY(!m_engine->importFile(path));
        QCOMPARE(logEntries().size(), 1);
        QCOMPARE(logEntries().first().text,
                 QStringLiteral("Cannot import file %1. The file already imported.").arg(path));
        // Both lists are checked, since a wrongly accepted import could show up as a new Inbox
        // entry or as the received one moved back.
        QVERIFY(m_engine->inboxDocuments().isEmpty());
        QCOMPARE(ids(m_engine->receivedDocuments()), QStringList(QStringLiteral("INV-7")));
    }

    // When the accounting system turns an upload down, the document stays in the Inbox for another
    // try and does not appear among the received ones.
    void failedUploadLeavesTheInbox()
    {
        QVERIFY(m_engine->init());
        std::unique_ptr<Document> document(
            m_engine->importFile(fixture(QStringLiteral("invoice-with-contacts.xml"))));
        m_connection->uploadResult = false;
        m_engine->uploadDocument(document.get());
        QCOMPARE(ids(m_engine->inboxDocuments()), QStringList(QStringLiteral("INV-7")));
        QVERIFY(m_engine->receivedDocuments().isEmpty());
    }

    void fileWithoutUblIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        // Empty content does not mean an empty file: the test then copies a fixture instead, a
        // blank PDF for "scan.pdf" and the order document for the other name.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The reason names the root element as {namespace}name. An element without a namespace
        // therefore shows as {}OrderList in a row below. The angle brackets in this file name,
        // like the ampersand in "notes&more.txt", exercise the escaping of the path.
        QTest::newRow("order, not an invoice")
            << "order <1>.xml" << QByteArray()
            << ": its root element is {urn:oasis:names:specification:ubl:schema:xsd:Order-2}Order.";
        QTest::newRow("not XML at all")
            << "notes&more.txt" << QByteArray("just words\n") << ": not well-formed XML at line 1, column 1.";
        QTest::newRow("XML without a namespace")
            << "list.xml" << QByteArray("<OrderList/>") << ": its root element is {}OrderList.";
        QTest::newRow("PDF without attachment")
            << "scan.pdf" << QByteArray() << ": the PDF carries no invoice; it has no attachments.";
        QTest::newRow("damaged PDF") << "torn.pdf" << QByteArray("%PDF-1.4\n1 0 obj <<")
                                     << ": the PDF is damaged.";
    }

    // A file that yields no invoice is refused with one error that says what was found instead,
    // and nothing reaches the Inbox.
    void fileWithoutUblIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QVERIFY(m_engine->init());
        const QString path = m_files.filePath(name);
        // The folder is shared by the tests of this class, and QFile::copy() refuses to overwrite,
        // so a file of the same name has to go first.
        QFile::remove(path);
        // Asked first because this row has empty content too and would otherwise fall into the
        // branch that copies the order document.
        if (name == QLatin1String("scan.pdf")) {
            QVERIFY(QFile::copy(
                qEnvironmentVariable("CORVANA_TEST_DATA") + QStringLiteral("/core/blank-page.pdf"), path));
        } else if (content.isEmpty()) {
            QVERIFY(QFile::copy(fixture(QStringLiteral("not-an-invoice.xml")), path));
        } else {
            // The file object is local to this branch, so its destructor flushes and closes it
            // before importFile() reads the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QVERIFY(!m_engine->importFile(path));
        QCOMPARE(logEntries().size(), 1);
        QCOMPARE(logEntries().first().kind, int(KindError));
        // The path goes into rich text escaped.
        QCOMPARE(logEntries().first().text,
                 QStringLiteral("Cannot import file %1. There is no UBL").arg(path.toHtmlEscaped()) + reason);
        QVERIFY(m_engine->inboxDocuments().isEmpty());
    }

    // The rules an imported invoice breaks follow its import message, fatal ones as errors; the
    // invoice is kept all the same. One that claims no EN 16931 customization gets only the
    // arithmetic checks.
    void importLogsTheRulesTheInvoiceBreaks_data()
    {
        QTest::addColumn<QByteArrayList>("changes"); // what to replace, and by what, in turns
        QTest::addColumn<QStringList>("entries");
        const QString invoice = QStringLiteral("Invoice INV-2027-0042 breaks rule ");
        QTest::newRow("complete") << QByteArrayList() << QStringList();
        // Without the seller's VAT identifier the standard-rated parts of the invoice each break a
        // rule: two lines give BR-S-02 twice and the document-level allowance gives BR-S-03 once,
        // so three errors are expected after the import message.
        QTest::newRow("standard rate without seller VAT identifier")
            << QByteArrayList({"<cbc:CompanyID>NL123456789B01</cbc:CompanyID>", ""})
            << QStringList({QStringLiteral("error\t") + invoice +
                                QStringLiteral("BR-S-02 at /Invoice/cac:InvoiceLine[1]: "),
                            QStringLiteral("error\t") + invoice +
                                QStringLiteral("BR-S-02 at /Invoice/cac:InvoiceLine[2]: "),
                            QStringLiteral("error\t") + invoice +
                                QStringLiteral("BR-S-03 at /Invoice/cac:AllowanceCharge: ")});
        // Two pairs of changes. The first takes out the customization, so only the arithmetic
        // checks run; the second lowers a price from 50.00 to 49.99, so a line no longer adds up.
        // That is reported as one warning, not an error.
        QTest::newRow("no customization, a line off by a cent")
            << QByteArrayList({"<cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID>", "",
                               "<cbc:PriceAmount currencyID=\"EUR\">50.00",
                               "<cbc:PriceAmount currencyID=\"EUR\">49.99"})
            << QStringList({QStringLiteral("warning\t") + invoice +
                            QStringLiteral("CORVANA-LINE at /Invoice/cac:InvoiceLine[1]: ")});
    }

    // Edits a complete invoice in memory, imports the result and compares the whole log with the
    // expected findings. The commit and the Inbox check show that broken rules do not keep an
    // invoice out.
    void importLogsTheRulesTheInvoiceBreaks()
    {
        QFETCH(QByteArrayList, changes);
        QFETCH(QStringList, entries);
        QVERIFY(m_engine->init());
        QByteArray data = readAll(testData(QStringLiteral("verifier/complete-invoice.xml")));
        // Walks the list in pairs: four entries give the steps i = 0 and i = 2, an empty list
        // gives none. The bound i + 1 keeps the second half of the pair inside the list.
        for (int i = 0; i + 1 < changes.size(); i += 2) {
            // replace() does nothing when the text is absent. Without this check a reworded
            // fixture would leave the invoice unchanged and the row would test something else than
            // its name says.
            QVERIFY(data.contains(changes.at(i)));
            data.replace(changes.at(i), changes.at(i + 1));
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("invoice.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
        // Closing flushes the buffered bytes; both importFile() and the checksum below read the
        // file from disk.
        file.close();
        std::unique_ptr<Document> document(m_engine->importFile(path));
        QVERIFY(document);
        QVERIFY(m_engine->commit());
        QCOMPARE(ids(m_engine->inboxDocuments()), QStringList(QStringLiteral("INV-2027-0042")));
        const QList<ResultEntry> log = logEntries();
        // An exact count: the import message plus the findings listed in the row. An additional
        // finding fails the test, as a missing one does.
        QCOMPARE(log.size(), entries.size() + 1);
        QCOMPARE(log.at(0).text,
                 QStringLiteral("Successfuly imported file: %1 (SHA-256 %2)").arg(path, sha256(path)));
        for (int i = 0; i < entries.size(); ++i) {
            const ResultEntry& entry = log.at(i + 1);
            // Kind and text are joined into one string, for example "error", a tab and the
            // message, so that one comparison covers both and a failure prints both.
            const QString shown =
                (entry.kind == KindError ? QStringLiteral("error\t") : QStringLiteral("warning\t")) +
                entry.text;
            // Only the beginning is compared, up to the colon after the location; the explanation
            // of the rule that follows may be worded freely.
            QVERIFY2(shown.startsWith(entries.at(i)), qPrintable(shown));
        }
    }

    // A pipe or a device would hold the import (and the window's thread) in open() or in an
    // endless read: only a regular file is opened.
    void whatIsNoRegularFileIsRefusedWithoutOpeningIt_data()
    {
        // kind of file, and its name in the test's folder (a device: its path)
        QTest::addColumn<QStringList>("file");
        // The brackets in the name check that this refusal escapes the path as well.
        QTest::newRow("pipe") << QStringList{QStringLiteral("pipe"), QStringLiteral("in <1>.xml")};
        // The refusal has to be the same whichever extension the name carries.
        QTest::newRow("pipe named as a PDF") << QStringList{QStringLiteral("pipe"), QStringLiteral("in.pdf")};
        QTest::newRow("folder") << QStringList{QStringLiteral("folder"), QStringLiteral("folder.xml")};
        QTest::newRow("device") << QStringList{QStringLiteral("device"), QStringLiteral("/dev/null")};
    }

    // Every kind gets the same error and leaves the Inbox empty. For the pipes a watcher also
    // tells whether the import opened them.
    void whatIsNoRegularFileIsRefusedWithoutOpeningIt()
    {
        QFETCH(QStringList, file);
        const QString kind = file.at(0);
        const QString name = file.at(1);
        QVERIFY(m_engine->init());
        // A device is used at its real path; the other kinds are created under the test's own
        // folder.
        const QString path = kind == QLatin1String("device") ? name : m_files.filePath(name);
        std::unique_ptr<WatchedFifo> fifo;
        if (kind == QLatin1String("pipe")) {
            fifo = std::make_unique<WatchedFifo>(path);
            QVERIFY(fifo->isValid());
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        }
        QVERIFY(!m_engine->importFile(path));
        // The pointer is empty for the folder and the device, for which there is nothing to watch.
        QVERIFY2(!fifo || !fifo->readerWasStuck(), "the import opened the pipe");
        QCOMPARE(logEntries().size(), 1);
        QCOMPARE(logEntries().first().kind, int(KindError));
        QCOMPARE(
            logEntries().first().text,
            QStringLiteral("Cannot import file %1. It is not a regular file.").arg(path.toHtmlEscaped()));
        QVERIFY(m_engine->inboxDocuments().isEmpty());
    }

    // Removing a document also has to delete the store's copy of its file; once that is committed,
    // the same file counts as new.
    void removedDocumentCanBeImportedAgain()
    {
        QVERIFY(m_engine->init());
        const QString path = fixture(QStringLiteral("invoice-with-contacts.xml"));
        std::unique_ptr<Document> first(m_engine->importFile(path));
        QVERIFY(first);
        // Remembered as a string before the removal, since the path is needed afterwards to look
        // for the file.
        const QString copy = first->heldUBLFile();
        QCOMPARE(QFileInfo(copy).absolutePath(), XMLDBManager::filesDirectory());
        m_engine->removeDocument(first.get());
        QVERIFY(m_engine->commit());
        QVERIFY(!QFile::exists(copy));
        std::unique_ptr<Document> again(m_engine->importFile(path));
        QVERIFY(again);
        // The second import stores the file under the same path as the first.
        QVERIFY(QFile::exists(copy));
        QCOMPARE(m_engine->inboxDocuments().size(), 1);
    }

    // An invoice the reader takes but a store file cannot hold is refused on its own; the rest of
    // the batch is kept and the commit writes it.
    void unstorableTextIsRefusedAndTheBatchKept()
    {
        QVERIFY(m_engine->init());
        // XML 1.1 admits control characters, written as character references, that XML 1.0 forbids
        // outright. Such a supplier name can therefore be read but not written into an XML 1.0
        // file.
        const QString hostile = fixture(QStringLiteral("xml-1.1-control-character-in-supplier-name.xml"));
        m_engine->beginTransaction();
        std::unique_ptr<Document> refused(m_engine->importFile(hostile));
        std::unique_ptr<Document> kept(
            m_engine->importFile(fixture(QStringLiteral("invoice-with-contacts.xml"))));
        QVERIFY(!refused);
        QVERIFY(kept);
        // The refused invoice comes first in the batch, so this also shows that the import after
        // it and the commit are not affected.
        QVERIFY(m_engine->commit());
        QCOMPARE(logEntries().size(), 2);
        QCOMPARE(logEntries().first().kind, int(KindError));
        // Only the start is compared; the reason after the path is left open.
        QVERIFY2(logEntries().first().text.startsWith(
                     QStringLiteral("Cannot import file %1. ").arg(hostile.toHtmlEscaped())),
                 qPrintable(logEntries().first().text));
        // One file, that of the kept invoice: the refused one leaves no copy behind, not even a
        // hidden temporary one.
        QCOMPARE(QDir(XMLDBManager::filesDirectory()).entryList(QDir::Files | QDir::Hidden),
                 QStringList(QStringLiteral("4a6e0c2b-51f3-4d8e-9b7a-0c1d2e3f4a5b.xml")));
        // Ends the engine's hold on the store so that a second manager can open it and read what
        // the commit really wrote to disk.
        m_engine->shutdown();
        XMLDBManager reread;
        reread.open(QStringLiteral("Fenwick Joinery"));
        QCOMPARE(ids(reread.documents(true, 1)), QStringList(QStringLiteral("INV-7")));
    }

    // A copy into the store that fails is that file's error, never "imported".
    void fullDiskWhileCopyingRefusesTheFile()
    {
        QVERIFY(m_engine->init());
        const QString path = fixture(QStringLiteral("invoice-with-contacts.xml"));
        {
            // Caps the size of files written at 100 bytes, less than the invoice needs, so the
            // copy breaks off partway. The block lifts the limit again before the test goes on.
            const FileSizeLimit full(100);
            QVERIFY(!std::unique_ptr<Document>(m_engine->importFile(path)));
        }
        QCOMPARE(logEntries().size(), 1);
        QCOMPARE(logEntries().first().kind, int(KindError));
        // The text names %1 twice and arg() fills in both places, so the path appears at the start
        // and again in the reason. The reason ends with the system's own message for EFBIG, the
        // error a write beyond the size limit gives.
        QCOMPARE(
            logEntries().first().text,
            QStringLiteral("Cannot import file %1. %1 could not be copied into the document database: %2.")
                .arg(path.toHtmlEscaped(), QString::fromLocal8Bit(std::strerror(EFBIG))));
        QVERIFY(m_engine->inboxDocuments().isEmpty());
        // The part that was copied before the failure must be gone too.
        QCOMPARE(QDir(XMLDBManager::filesDirectory()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // A refused file leaves nothing behind that would make the next commit fail.
        QVERIFY(m_engine->commit());
    }

    void pdfImportLeavesNothingUnpacked_data()
    {
        QTest::addColumn<QString>("attachment");
        QTest::addColumn<bool>("twice");
        QTest::newRow("imported") << "invoice-with-contacts.xml" << false;
        QTest::newRow("refused, already in the Inbox") << "invoice-with-contacts.xml" << true;
        QTest::newRow("attachment is no invoice") << "not-an-invoice.xml" << false;
        // The null string stands for a PDF without any attachment and is recognised by isEmpty()
        // below.
        QTest::newRow("no attachment") << QString() << false;
    }

    // An import from a PDF unpacks the attached invoice into a temporary file. Whatever the
    // outcome, that file must be gone once the returned Document is deleted.
    void pdfImportLeavesNothingUnpacked()
    {
        QFETCH(QString, attachment);
        QFETCH(bool, twice);
        QVERIFY(m_engine->init());
        const QString pdf = m_files.filePath(QStringLiteral("carrying.pdf"));
        // Neither QFile::copy() nor QFile::rename() replaces an existing file, and the rows share
        // this name.
        QFile::remove(pdf);
        const QString blank = testData(QStringLiteral("core/blank-page.pdf"));
        if (attachment.isEmpty()) {
            QVERIFY(QFile::copy(blank, pdf));
        } else {
            // attachFile() returns the path of a new PDF, or an empty string when it fails; the
            // new file is then moved to the name the import uses.
            const QString made = PDFManager::attachFile(blank, fixture(attachment));
            QVERIFY(!made.isEmpty());
            QVERIFY(QFile::rename(made, pdf));
        }
        const bool isInvoice = attachment == QLatin1String("invoice-with-contacts.xml");

        // Set up only after the PDF has been made, so that temporary files from attachFile() are
        // not counted against the import.
        const TemporaryFolder temporary;
        std::unique_ptr<Document> first(m_engine->importFile(pdf));
        QCOMPARE(bool(first), isInvoice);
        // Imported again while the first Document is still alive, so the refusal has to clean up
        // its own unpacked file.
        if (twice)
            QVERIFY(!std::unique_ptr<Document>(m_engine->importFile(pdf)));
        // The stored copy has to match the attachment byte for byte, not merely hold the same
        // invoice.
        if (first)
            QCOMPARE(readAll(first->heldUBLFile()), readAll(fixture(attachment)));
        // The invoice taken out of the PDF goes with its Document; the store has its copy.
        first.reset();
        QCOMPARE(temporary.entries(), QStringList());
    }

    // Looking for duplicates loads documents from the store. They must be freed after each import,
    // or a long series would pile them up as children of the store object.
    void importReleasesTheListsItChecks()
    {
        QVERIFY(m_engine->init());
        const QString corpus =
            qEnvironmentVariable("CORVANA_SHARED_DIR") + QStringLiteral("/corpus/ubl/oasis-ubl");
        // Without the variable the path starts at the root, does not exist, and the test is
        // skipped, not failed.
        if (!QDir(corpus).exists())
            QSKIP("CORVANA_SHARED_DIR holds no UBL corpus");
        const QStringList files = QDir(corpus).entryList({QStringLiteral("*.xml")}, QDir::Files);
        int imported = 0;
        for (const QString& name : files) {
            std::unique_ptr<Document> document(m_engine->importFile(corpus + QLatin1Char('/') + name));
            imported += document ? 1 : 0;
            QVERIFY(m_store->findChildren<Document*>().isEmpty());
        }
        // Guards against passing emptily: with no files, or none accepted, the check inside the
        // loop would prove nothing.
        QVERIFY(imported > 0);
        // Each accepted file has its own entry in the Inbox, so none replaced another.
        QCOMPARE(m_engine->inboxDocuments().size(), imported);
    }

    // The Outbox is what the accounting system reports minus what was already sent, matched
    // without regard to letter case and one for one. INV-7 was sent once and inv-7 is fetched
    // twice, so one of the two drops out and the other stays.
    void outboxDropsOneFetchedInvoicePerSentOne()
    {
        QVERIFY(m_engine->init());
        std::unique_ptr<Document> sent(
            Document::fromFile(fixture(QStringLiteral("invoice-with-contacts.xml"))));
        QVERIFY(sent);
        sent->setIsReceived(false);
        QCOMPARE(m_engine->sendDocument(sent.get()), int(Sender::ResultSent));
        // The caller owns the documents of this list, and of the Outbox below, and deletes them.
        const QList<Document*> filed = m_engine->sentDocuments();
        QCOMPARE(ids(filed), QStringList(QStringLiteral("INV-7")));
        qDeleteAll(filed);

        m_connection->invoiceIds = {QStringLiteral("INV-1"), QStringLiteral("inv-7"), QStringLiteral("inv-7"),
                                    QStringLiteral("INV-8")};
        const QList<Document*> outbox = m_engine->outboxDocuments();
        QCOMPARE(ids(outbox),
                 QStringList({QStringLiteral("INV-1"), QStringLiteral("inv-7"), QStringLiteral("INV-8")}));
        // The fetch starts two calendar months before today: on 15 May that is 15 March.
        QCOMPARE(m_connection->fetchedFrom, QDate::currentDate().addMonths(-2));
        QVERIFY(!m_connection->isSessionOpen());
        // The sent documents loaded for the comparison have been freed, and the ones returned do
        // not belong to the store.
        QVERIFY(m_store->findChildren<Document*>().isEmpty());
        qDeleteAll(outbox);
    }

    // The store refuses a sent invoice (its PDF cannot be copied in): the customer has it, so it
    // stays out of the Outbox and is filed at a later commit once the store takes it.
    void sentInvoiceTheStoreRefusedIsFiledLater()
    {
        QVERIFY(m_engine->init());
        QTemporaryDir files;
        const QString pdf = files.filePath(QStringLiteral("rendered.pdf"));
        std::unique_ptr<Document> sent(
            Document::fromFile(fixture(QStringLiteral("invoice-with-contacts.xml"))));
        QVERIFY(sent);
        sent->setIsReceived(false);
        // The path is set but no file is there yet, which is what makes the store refuse the
        // document.
        sent->setPDFFile(pdf);
        ResultLog::instance().clear();
        // Delivery decides the result: the invoice is out, so the call reports it as sent even
        // though filing failed, and the log carries the warning.
        QCOMPARE(m_engine->sendDocument(sent.get()), int(Sender::ResultSent));
        QCOMPARE(sent->status(), int(Document::StatusProcessed));
        QCOMPARE(ResultLog::instance().entries().size(), 1);
        QVERIFY(ResultLog::instance().entries().first().text.startsWith(
            QStringLiteral("Invoice INV-7 was sent, but it could not be filed in the Sent folder:")));
        // The Document is gone before filing is tried again, so the engine has to keep for itself
        // what it needs for the later commit.
        sent.reset();
        QVERIFY(m_engine->sentDocuments().isEmpty());

        m_connection->invoiceIds = {QStringLiteral("INV-1"), QStringLiteral("inv-7")};
        QList<Document*> outbox = m_engine->outboxDocuments();
        // The invoice is not in the Sent folder, yet inv-7 is held back, so the Outbox also takes
        // the unfiled ones into account.
        QCOMPARE(ids(outbox), QStringList(QStringLiteral("INV-1")));
        qDeleteAll(outbox);

        // Still refused: kept, and said again.
        ResultLog::instance().clear();
        // The commit succeeds although the invoice is refused again; the refusal shows only as a
        // new log entry.
        QVERIFY(m_engine->commit());
        QCOMPARE(ResultLog::instance().entries().size(), 1);
        QVERIFY(m_engine->sentDocuments().isEmpty());

        QFile file(pdf);
        // Now there is a file to copy, so the next commit can file the invoice and has nothing to
        // report.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0);
        file.close();
        ResultLog::instance().clear();
        QVERIFY(m_engine->commit());
        QCOMPARE(ResultLog::instance().entries().size(), 0);
        const QList<Document*> filed = m_engine->sentDocuments();
        QCOMPARE(ids(filed), QStringList(QStringLiteral("INV-7")));
        qDeleteAll(filed);
        // Same result as before the filing, but now the filed record is what keeps inv-7 out.
        outbox = m_engine->outboxDocuments();
        QCOMPARE(ids(outbox), QStringList(QStringLiteral("INV-1")));
        qDeleteAll(outbox);
    }

    // The sender records a call as from|to|id. The first address is the one the connection gives
    // as its own, the second the customer's.
    void sentInvoiceIsFiledWithItsAddresses()
    {
        QVERIFY(m_engine->init());
        m_connection->ownMail = QStringLiteral("office@fenwick.example");
        std::unique_ptr<Document> document(
            Document::fromFile(fixture(QStringLiteral("invoice-with-contacts.xml"))));
        document->setIsReceived(false);
        QCOMPARE(m_engine->sendDocument(document.get()), int(Sender::ResultSent));
        QCOMPARE(m_sender->calls,
                 QStringList(QStringLiteral("office@fenwick.example|accounts@fenwick.example|INV-7")));
        QCOMPARE(document->status(), int(Document::StatusProcessed));
        QCOMPARE(ids(m_engine->sentDocuments()), QStringList(QStringLiteral("INV-7")));
    }

    // Missing addresses do not stop the sending: both parts stay empty, giving "||INV-9", and it
    // is left to the sender what to do about them.
    void sendWithoutAddressesPassesEmptyOnes()
    {
        QVERIFY(m_engine->init());
        Document document; // no invoice, no UBL file
        document.setId(QStringLiteral("INV-9"));
        QCOMPARE(m_engine->sendDocument(&document), int(Sender::ResultSent));
        QCOMPARE(m_sender->calls, QStringList(QStringLiteral("||INV-9")));
    }

    // Before it goes out an invoice is held to the rules of the output format: the plain UBL 2.0
    // to the arithmetic checks, whose findings are warnings and let it go, the EN 16931 formats
    // to their rule sets; a file that is no invoice at all is fatal. One with a fatal finding
    // reaches no sender, and the log says why.
    void sendChecksTheInvoiceAgainstItsFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("log"); // how the entries start, all errors
        const QString breaking =
            QStringLiteral("verifier/seller-without-vat-id-and-a-line-off-by-a-cent.xml");
        const QString refused = QStringLiteral("Invoice INV-9 is not sent: it breaks ");
        const QString rule = QStringLiteral("Invoice INV-9 breaks rule ");
        // The empty list means no entries at all: the arithmetic finding lets the invoice go and
        // is not logged on sending.
        QTest::newRow("UBL 2.0, arithmetic warning only")
            << QStringLiteral("ubl20") << breaking << int(Sender::ResultSent) << QStringList();
        QTest::newRow("UBL 2.0, no invoice")
            << QStringLiteral("ubl20") << QStringLiteral("verifier/not-an-invoice.xml")
            << int(Sender::ResultFailed)
            << QStringList({refused + QStringLiteral("1 rule of Corvana's arithmetic checks."),
                            rule + QStringLiteral("syntax at /: ")});
        // The first entry is given without its number of broken rules; the test checks its ending
        // against the rule set's name instead.
        QTest::newRow("Peppol BIS 3, seller without VAT identifier")
            << QStringLiteral("peppol-bis3") << breaking << int(Sender::ResultFailed)
            << QStringList({refused, rule + QStringLiteral("BR-S-02 at /Invoice/cac:InvoiceLine[1]: ")});
        QTest::newRow("XRechnung, seller without VAT identifier")
            << QStringLiteral("xrechnung-ubl") << breaking << int(Sender::ResultFailed)
            << QStringList({refused, rule + QStringLiteral("BR-S-02 at /Invoice/cac:InvoiceLine[1]: ")});
    }

    // Sends the same kind of document under different output formats and checks four effects
    // together: the result, whether the sender was called, whether the invoice was filed and what
    // was logged.
    void sendChecksTheInvoiceAgainstItsFormat()
    {
        QFETCH(QString, format);
        QFETCH(QString, file);
        QFETCH(int, result);
        QFETCH(QStringList, log);
        QVERIFY(m_engine->init());
        CorvanaSettings::setEInvoiceFormat(format);
        Document document;
        document.setId(QStringLiteral("INV-9"));
        document.setIdentifier(QStringLiteral("INV-9"));
        document.setUBLFile(testData(file));
        const int sent = m_engine->sendDocument(&document);
        // The format is a global setting. It is put back before the first comparison, because a
        // failing one returns at once and would leave the format to later tests.
        CorvanaSettings::setEInvoiceFormat(QStringLiteral("ubl20"));
        QCOMPARE(sent, result);
        QCOMPARE(m_sender->calls.size(), result == Sender::ResultSent ? 1 : 0);
        QCOMPARE(ids(m_engine->sentDocuments()),
                 result == Sender::ResultSent ? QStringList(QStringLiteral("INV-9")) : QStringList());
        const QList<ResultEntry> entries = logEntries();
        if (log.isEmpty()) {
            QVERIFY(entries.isEmpty());
            return;
        }
        // The refusal names the rule set of the format, then each fatal finding follows.
        QVERIFY(entries.size() >= log.size());
        // Picks the name the refusal has to end with; for xrechnung-ubl, for example, " of
        // XRechnung.". Any format other than the two named falls to the arithmetic checks.
        const QString title =
            format == QLatin1String("peppol-bis3")     ? QStringLiteral("Peppol BIS Billing 3.0")
            : format == QLatin1String("xrechnung-ubl") ? QStringLiteral("XRechnung")
                                                       : QStringLiteral("Corvana's arithmetic checks");
        QVERIFY2(entries.first().text.endsWith(QStringLiteral(" of %1.").arg(title)),
                 qPrintable(entries.first().text));
        for (const ResultEntry& entry : entries)
            QCOMPARE(entry.kind, KindError);
        for (int i = 0; i < log.size(); ++i)
            QVERIFY2(entries.at(i).text.startsWith(log.at(i)), qPrintable(entries.at(i).text));
    }

    // The check of a received document is made once for its stored file and made again when
    // that file changes.
    void receivedCheckFollowsTheStoredFile()
    {
        QVERIFY(m_engine->init());
        // The returned Document is not needed, only its stored form. Deleting it shows that the
        // check below works on a document read back from the store.
        delete m_engine->importFile(
            testData(QStringLiteral("verifier/seller-without-vat-id-and-a-line-off-by-a-cent.xml")));
        QVERIFY(m_engine->commit());
        QList<Document*> inbox = m_engine->inboxDocuments();
        QCOMPARE(inbox.size(), 1);
        InvoiceCheck check = m_engine->receivedCheck(inbox.first());
        QCOMPARE(check.rules, QStringLiteral("EN 16931"));
        // The same tally as in the import rows above: three fatal findings for the missing VAT
        // identifier and one warning for the line off by a cent.
        QCOMPARE(check.fatal, 3);
        QCOMPARE(check.warnings, 1);
        QCOMPARE(check.brokenRules(), QStringLiteral("3 rules of EN 16931"));
        // Taken before the list is deleted, as the path is still needed to exchange the file.
        const QString stored = inbox.first()->heldUBLFile();
        qDeleteAll(inbox);

        // QFile::copy() does not overwrite, so the stored file is removed first. The path stays
        // the same and only the content changes, which the engine has to notice instead of
        // repeating its earlier answer.
        QFile::remove(stored);
        QVERIFY(QFile::copy(testData(QStringLiteral("verifier/complete-invoice.xml")), stored));
        inbox = m_engine->inboxDocuments();
        check = m_engine->receivedCheck(inbox.first());
        QCOMPARE(check.fatal, 0);
        QCOMPARE(check.warnings, 0);
        // Without any finding the summary is a single word, not two zero counts.
        QCOMPARE(check.counts(), QStringLiteral("passed"));
        qDeleteAll(inbox);

        Document unfiled; // no file: nothing to check
        QVERIFY(!m_engine->receivedCheck(&unfiled).isChecked());
    }

    void unsentInvoiceStoresNothing_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("cancelled") << int(Sender::ResultCancelled);
        QTest::newRow("cancel all") << int(Sender::ResultCancelAll);
        QTest::newRow("failed") << int(Sender::ResultFailed);
    }

    // Whatever the sender reports short of success is handed back unchanged, the document stays
    // pending, and neither the lists nor the files on disk gain an entry.
    void unsentInvoiceStoresNothing()
    {
        QFETCH(int, result);
        QVERIFY(m_engine->init());
        m_sender->result = result;
        std::unique_ptr<Document> document(
            Document::fromFile(fixture(QStringLiteral("invoice-with-contacts.xml"))));
        document->setIsReceived(false);
        QCOMPARE(m_engine->sendDocument(document.get()), result);
        QCOMPARE(document->status(), int(Document::StatusPending));
        QVERIFY(m_engine->sentDocuments().isEmpty());
        QVERIFY(m_engine->commit());
        m_store->close(); // a store is open in one place at a time
        // A fresh manager reads from disk, so it would also find something the commit wrote that
        // the engine's own list did not show. Both sent and received documents are looked at.
        XMLDBManager reread;
        reread.open(QStringLiteral("Fenwick Joinery"));
        QVERIFY(reread.documents(false, 2).isEmpty());
        QVERIFY(reread.documents(true, 1).isEmpty());
    }

    // Works without init(): the batch calls are passed straight on to the sender and need neither
    // store nor connection.
    void batchCallsReachTheSender()
    {
        m_engine->beginBatch();
        QVERIFY(m_sender->isBatch());
        m_engine->endBatch();
        QVERIFY(!m_sender->isBatch());
    }

    void setSenderDeletesTheOldOne()
    {
        // A QPointer turns null when its object is destroyed, which makes the deletion visible
        // without touching the dead object.
        QPointer<RecordingSender> old = m_sender;
        // m_sender has to move on to the new object: setSender() deletes the old one, and
        // cleanup() deletes whatever m_sender points to.
        m_sender = new RecordingSender;
        m_engine->setSender(m_sender);
        QVERIFY(old.isNull());
        QVERIFY(m_engine->init());
        Document document;
        document.setId(QStringLiteral("INV-2"));
        m_engine->sendDocument(&document);
        // The call reached the replacement, so the engine does not hold on to the earlier sender.
        QCOMPARE(m_sender->calls.size(), 1);
    }

private:
    // Lives as long as the test object, so files from one test or row are still there for the
    // next. Tests that reuse a name remove the file first.
    QTemporaryDir m_files;
    std::unique_ptr<FakeConnection> m_connection;
    std::unique_ptr<XMLDBManager> m_store;
    // Deleted either by setSender(), when a test replaces it, or by cleanup().
    RecordingSender* m_sender = nullptr;
    // Declared after the objects it points to, so it would be destroyed before them even if
    // cleanup() had not run.
    std::unique_ptr<Engine> m_engine;
};

// Runs the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
