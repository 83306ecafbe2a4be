// Received EN 16931 invoices through the engine: UBL and CII twins file alike, CII files of the
// public corpus import, credit notes count against what is owed, and a refusal says why.
#include "FakeConnection.h"
#include "RecordingSender.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "cli/InvoiceShow.h"
#include "core/ResultLog.h"
#include "document/Document.h"
#include "document/PDFManager.h"
#include "engine/Engine.h"
#include "store/XMLDBManager.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Halvek::Invoicer;
using Halvek::Invoicer::Testing::FakeConnection;
using Halvek::Invoicer::Testing::RecordingSender;

namespace {

// What the Inbox shows of a document and the store keeps, apart from what each import makes
// afresh (UUID, entry time, file paths).
struct InboxRow
{
    // Positions follow rowOf: 0 id, 1 identifier, 2 date, 3 sender, 4 receiver, 5 amount, 6
    // status. The list stays empty unless the import left exactly one document in the Inbox, and
    // the tests read an empty list as a refusal.
    QStringList fields;
    // Bytes of the file behind heldUBLFile(), held in memory so that they outlive the next wipe of
    // the store.
    QByteArray storedCopy;
    // Texts of the log entries in order, joined without a separator, so a startsWith check looks
    // at the first entry.
    QString log;
};

// Tests pick fields by index, so a new one belongs at the end. The amount has at most 15
// significant digits and no trailing zeros: 0.1 + 0.2 becomes 0.3 and -12.10 becomes -12.1, which
// lets two documents be compared as text.
QStringList rowOf(const Document* document)
{
    return {document->id(),
            document->identifier(),
            document->date().toString(Qt::ISODate),
            document->senderName(),
            document->receiverName(),
            QString::number(document->amount(), 'g', 15),
            QString::number(document->status())};
}

// One import into an empty store of its own, through the engine as the program runs it.
InboxRow importAlone(const QString& path)
{
    // Done before the store below is constructed, so no live store loses its files and nothing
    // from an earlier import shows up in the Inbox.
    QDir(XMLDBManager::dataDirectory()).removeRecursively();
    // The log is one instance for the whole process. Without this, messages from earlier rows
    // would come first in row.log.
    ResultLog::instance().clear();
    FakeConnection connection;
    XMLDBManager store;
    // The engine gets a bare pointer to the sender, so the sender is deleted only after the block
    // below has destroyed the engine. The connection and the store, declared earlier, outlive it
    // too.
    RecordingSender* sender = new RecordingSender;
    InboxRow row;
    {
        Engine engine(&connection, sender, &store);
        // A failed start gives a row with neither fields nor log, which fails the tests that
        // expect a document as well as those that expect a refusal text.
        if (!engine.init())
            return row;
        engine.beginTransaction();
        // The returned object is not looked at; what counts is the Inbox and the log. Deleting a
        // null pointer does nothing, so a refused file needs no branch here.
        delete engine.importFile(path);
        engine.commit();
        const QList<Document*> inbox = engine.inboxDocuments();
        // None means the file was refused, and more than one means a single file was filed several
        // times. Either way the fields stay empty.
        if (inbox.size() == 1) {
            row.fields = rowOf(inbox.first());
            row.storedCopy = readAll(inbox.first()->heldUBLFile());
        }
        // The caller owns the listed documents; they go before the engine shuts down.
        qDeleteAll(inbox);
        for (const ResultEntry& entry : ResultLog::instance().entries())
            row.log += entry.text;
        engine.shutdown();
    }
    delete sender;
    return row;
}

// Gives path stems without the syntax suffix, so that the test can append either one. A UBL file
// without its CII counterpart is left out.
QStringList twinPairs()
{
    QStringList pairs;
    const QDir twins(sharedData(QStringLiteral("corpus/twins")));
    for (const QString& ubl : twins.entryList({QStringLiteral("*_ubl.xml")}, QDir::Files, QDir::Name)) {
        // Cuts the 8 characters of the suffix: 01.01a-INVOICE_ubl.xml gives 01.01a-INVOICE.
        const QString stem = ubl.chopped(int(qstrlen("_ubl.xml")));
        if (twins.exists(stem + QStringLiteral("_uncefact.xml")))
            pairs << twins.filePath(stem);
    }
    return pairs;
}

// On failure the whole line comes back as a single element, so a size check fails with the message
// at hand and value(1) is empty instead of naming a syntax. On success the tests rely on index 1
// for the syntax, 3 for the number, 13 for the amount due and 14 for the number of lines.
QStringList showFields(const QString& path)
{
    bool ok = false;
    const QString line = showLine(path, ok);
    return ok ? line.split(QLatin1Char('\t')) : QStringList({line});
}

} // namespace

// Qt Test calls initTestCase first, then each test slot once per row of the slot with the same
// name and the suffix _data. Rows do not build on each other, because importAlone starts from an
// empty store each time.
class TestEngineReceive : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Holds input files that a test writes itself; the directory is removed along with the test
    // object.
    QTemporaryDir m_files;

private slots:
    void initTestCase()
    {
        // Qt builds its per-application paths from these two names, so they are set before any
        // test asks for a data directory.
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        QVERIFY(m_files.isValid());
    }

    void twinsShowAndFileAlike_data()
    {
        SKIP_WITHOUT_SHARED("corpus/twins");
        QTest::addColumn<QString>("stem");
        const QStringList pairs = twinPairs();
        // Keeps a half-copied corpus from passing with only a few rows.
        QVERIFY(pairs.size() >= 10);
        for (const QString& stem : pairs)
            QTest::newRow(qPrintable(QFileInfo(stem).fileName())) << stem;
    }

    void twinsShowAndFileAlike()
    {
        QFETCH(QString, stem);
        const QString ubl = stem + QStringLiteral("_ubl.xml");
        const QString cii = stem + QStringLiteral("_uncefact.xml");
        const QStringList ublLine = showFields(ubl);
        const QStringList ciiLine = showFields(cii);
        // The sizes are checked first because at() must not be called with an index past the end.
        QCOMPARE(ublLine.size(), 15);
        QCOMPARE(ciiLine.size(), 15);
        QCOMPARE(ublLine.at(1), QStringLiteral("ubl-invoice"));
        QCOMPARE(ciiLine.at(1), QStringLiteral("cii"));
        // Field 1 names the syntax and differs by design, so the comparison starts at index 2 and
        // covers the remaining 13 fields.
        QCOMPARE(ciiLine.mid(2), ublLine.mid(2));
        // A real invoice: number, date, seller, amount due and lines are there.
        for (int term : {3, 4, 7, 13, 14})
            QVERIFY2(!ublLine.at(term).isEmpty(), qPrintable(ublLine.join(QLatin1Char('|'))));

        // Each import wipes the store, so the second twin never meets the first.
        const InboxRow fromUbl = importAlone(ubl);
        const InboxRow fromCii = importAlone(cii);
        QVERIFY2(!fromUbl.fields.isEmpty(), qPrintable(fromUbl.log));
        QVERIFY2(!fromCii.fields.isEmpty(), qPrintable(fromCii.log));
        QCOMPARE(fromCii.fields, fromUbl.fields);
        // The store keeps the file as received, and the log names its digest.
        QCOMPARE(fromCii.storedCopy, readAll(cii));
        QCOMPARE(fromUbl.storedCopy, readAll(ubl));
        QVERIFY2(fromCii.log.contains(sha256(cii)), qPrintable(fromCii.log));
    }

    void ciiCorpusImports_data()
    {
        SKIP_WITHOUT_SHARED("corpus/cii");
        QTest::addColumn<QString>("path");
        QDirIterator it(sharedData(QStringLiteral("corpus/cii")), {QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // QDirIterator promises no order; sorting keeps the rows the same from run to run.
        files.sort();
        QVERIFY(files.size() >= 20);
        // The folder is part of the row name, which tells files of the same name in different
        // folders apart.
        for (const QString& file : files)
            QTest::newRow(
                qPrintable(QFileInfo(file).dir().dirName() + QLatin1Char('/') + QFileInfo(file).fileName()))
                << file;
    }

    void ciiCorpusImports()
    {
        QFETCH(QString, path);
        const InboxRow row = importAlone(path);
        // A file with "invalid" in its name may be refused but need not be. If it was filed, it
        // has to pass the same checks as the others below.
        if (QFileInfo(path).fileName().contains(QLatin1String("invalid"), Qt::CaseInsensitive) &&
            row.fields.isEmpty()) {
            // The log holds the path HTML-escaped, so a name with an ampersand only matches after
            // the same escaping.
            QVERIFY2(
                row.log.startsWith(
                    QStringLiteral("Cannot import file %1. There is no UBL: ").arg(path.toHtmlEscaped())),
                qPrintable(row.log));
            // The wording around the path takes 38 characters, so more than 40 beyond the path
            // means a reason of at least three characters.
            QVERIFY2(row.log.size() > path.toHtmlEscaped().size() + 40, qPrintable(row.log));
            return;
        }
        QVERIFY2(!row.fields.isEmpty(), qPrintable(row.log));
        QVERIFY(!row.fields.at(0).isEmpty());
        QVERIFY(!row.fields.at(3).isEmpty());
        QCOMPARE(row.storedCopy, readAll(path));
    }

    // The amount column holds the Inbox form with its sign; the test cuts the sign off for the
    // show line, so -12.1 is expected there as 12.1.
    void creditNotesCountAgainstWhatIsOwed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("syntax");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("amount");
        QTest::newRow("UBL 2.1 credit note")
            << testData(QStringLiteral("receive/ubl-credit-note.xml")) << "ubl-creditnote"
            << "CN-5501"
            << "-12.1";
        QTest::newRow("CII type code 381")
            << testData(QStringLiteral("receive/cii-credit-note-381.xml")) << "cii"
            << "GS-2026-0042"
            << "-95.2";
    }

    void creditNotesCountAgainstWhatIsOwed()
    {
        QFETCH(QString, path);
        QFETCH(QString, syntax);
        QFETCH(QString, id);
        QFETCH(QString, amount);
        const QStringList line = showFields(path);
        // value() gives an empty string when show failed and there is only one field, so the
        // comparison fails without reading past the end.
        QCOMPARE(line.value(1), syntax);
        // show gives what the document says; only the Inbox turns the credit into a negative amount.
        QCOMPARE(line.value(13), amount.mid(1));
        QCOMPARE(line.value(14), QStringLiteral("1"));

        // The test owns the document; the smart pointer frees it even when a failed check returns
        // early.
        std::unique_ptr<Document> document(Document::fromFile(path));
        QVERIFY(document);
        QVERIFY(document->invoice()->isCreditNote());
        // The quantity stays positive in both syntaxes. The credit shows in the document's kind
        // and in the sign of amount(), not in its lines.
        QCOMPARE(document->invoice()->getInvoiceLine(0)->getInvoicedQuantity()->getValue(),
                 syntax == QLatin1String("cii") ? 1.0 : 2.0);
        if (syntax == QLatin1String("cii")) {
            // The invoice it credits (BT-25, BT-26) comes along.
            Halvek::Ostrel::Common::DocumentReference* credited =
                document->invoice()->getBillingReference(0)->getInvoiceDocumentReference();
            QCOMPARE(credited->getID()->getValue(), std::wstring(L"RE-2026-0017"));
            QCOMPARE(credited->getIssueDate()->getMonth(), 1);
        }

        const InboxRow row = importAlone(path);
        QVERIFY2(!row.fields.isEmpty(), qPrintable(row.log));
        QCOMPARE(row.fields.at(0), id);
        QCOMPARE(row.fields.at(5), amount);
    }

    // The UBL corpus's credit notes file with the amount they credit taken off.
    void corpusCreditNotesAreNegative_data()
    {
        SKIP_WITHOUT_SHARED("corpus/ubl");
        QTest::addColumn<QString>("path");
        QDirIterator it(sharedData(QStringLiteral("corpus/ubl")), {QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext()) {
            const QString file = it.next();
            // Only the direct parent folder counts; a file in a subfolder of creditnote is not
            // picked up.
            if (QFileInfo(file).dir().dirName() == QLatin1String("creditnote"))
                files << file;
        }
        files.sort();
        QVERIFY(files.size() >= 5);
        for (const QString& file : files)
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
    }

    void corpusCreditNotesAreNegative()
    {
        QFETCH(QString, path);
        QString reason;
        QString warning;
        std::unique_ptr<Document> document(Document::fromFile(path, reason, warning));
        QVERIFY2(document, qPrintable(reason));
        QVERIFY(document->invoice()->isCreditNote());
        const double payable = document->invoice()->getLegalMonetaryTotal()->getPayableAmount()->getValue();
        // The document states a positive figure and amount() turns it round: a payable amount of
        // 12.1 gives -12.1.
        QCOMPARE(document->amount(), -payable);
        QCOMPARE(showFields(path).value(1), QStringLiteral("ubl-creditnote"));
    }

    void refusalsSayWhy_data()
    {
        // Reasons are written here in plain text; the test escapes them as the log does.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        const auto fixture = [](const char* name) {
            return testData(QStringLiteral("receive/") + QLatin1String(name));
        };
        // Read as YYYYMMDD, 20261312 is day 12 of month 13.
        QTest::newRow("issue date") << fixture("cii-issue-date-not-a-date.xml")
                                    << "ram:IssueDateTime: '20261312' is not a date of format 102 (YYYYMMDD)";
        // A decimal comma is refused rather than read as 95 or 9520.
        QTest::newRow("amount") << fixture("cii-amount-not-a-number.xml")
                                << "ram:DuePayableAmount: '95,20' is not a decimal number";
        QTest::newRow("no number") << fixture("cii-without-number.xml")
                                   << "the document has no invoice number (ram:ID)";
        QTest::newRow("external entity") << fixture("cii-with-external-entity.xml")
                                         << "the document has a document type declaration (DTD)";
    }

    void refusalsSayWhy()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        const InboxRow row = importAlone(path);
        QVERIFY(row.fields.isEmpty());
        // toHtmlEscaped leaves single quotes alone, so the quoted values in the reasons match as
        // written. Text may follow the reason, hence startsWith.
        QVERIFY2(row.log.startsWith(QStringLiteral("Cannot import file %1. There is no UBL: %2")
                                        .arg(path.toHtmlEscaped(), reason.toHtmlEscaped())),
                 qPrintable(row.log));
        // On Linux /etc/passwd starts with this text, so finding it would mean that a file's
        // content had reached the message.
        QVERIFY(!row.log.contains(QLatin1String("root:")));
    }

    // The reader of the UBL files sets the limits; CII parses through the same door.
    void ciiMeetsTheReaderLimits()
    {
        // The root and 300 nested elements make 301 levels, above the limit of 256. Every element
        // is closed again, so depth is the only ground for refusal.
        QByteArray deep = "<rsm:CrossIndustryInvoice "
                          "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">";
        for (int i = 0; i < 300; ++i)
            deep += "<rsm:ExchangedDocument>";
        for (int i = 0; i < 300; ++i)
            deep += "</rsm:ExchangedDocument>";
        deep += "</rsm:CrossIndustryInvoice>";
        const QString path = m_files.filePath(QStringLiteral("deep.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(deep);
        // Closing flushes QFile's buffer; showLine opens the file by path and needs all of it on
        // disk.
        file.close();
        // Starts as true so that the check below proves showLine cleared it.
        bool ok = true;
        QVERIFY(showLine(path, ok).endsWith(
            QLatin1String("\terror\telements are nested deeper than 256 levels")));
        QVERIFY(!ok);

        QByteArray mislabelled = readAll(testData(QStringLiteral("receive/cii-credit-note-381.xml")));
        // replace() changes nothing when the text is not found, so the fixture has to keep this
        // declaration and the item name below word for word.
        mislabelled.replace("encoding=\"UTF-8\"", "encoding=\"US-ASCII\"");
        // C3 BC is the UTF-8 form of ü, and both bytes lie outside ASCII. The literal is split
        // because a hex escape takes in every hex digit that follows, and the c of "ckgabe" is
        // one.
        mislabelled.replace("Returned hedge trimmer", "R\xC3\xBC"
                                                      "ckgabe Heckenschere");
        const QString ascii = m_files.filePath(QStringLiteral("mislabelled.xml"));
        QFile labelled(ascii);
        QVERIFY(labelled.open(QIODevice::WriteOnly));
        labelled.write(mislabelled);
        labelled.close();
        QVERIFY(showLine(ascii, ok).endsWith(
            QLatin1String("\terror\tthe document declares the encoding US-ASCII but holds other bytes")));

        // A schema location is never followed: nothing listens on the port it names, and the
        // file reads as if it named none.
        const QStringList named =
            showFields(testData(QStringLiteral("receive/cii-naming-a-schema-location.xml")));
        QCOMPARE(named.value(1), QStringLiteral("cii"));
        QCOMPARE(named.value(3), QStringLiteral("GS-2026-0042"));
    }

    // The renderer reads UBL: a CII invoice is rendered from its UBL form, with the same content.
    void ciiInvoiceRendersItsContent()
    {
        SKIP_WITHOUT_SHARED("corpus/twins");
        // A missing corpus skips this test, but a missing pdftotext fails it.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed");
        std::unique_ptr<Document> document(
            Document::fromFile(sharedData(QStringLiteral("corpus/twins/01.01a-INVOICE_uncefact.xml"))));
        QVERIFY(document);
        const QString pdf = document->ensurePdf();
        // An empty path means that rendering failed; the first log entry then explains the
        // failure, and value(0) copes with an empty log.
        QVERIFY2(!pdf.isEmpty(), qPrintable(ResultLog::instance().entries().value(0).text));
        QProcess process;
        // The dash sends the text to standard output instead of a file.
        process.start(pdftotext, {pdf, QStringLiteral("-")});
        QVERIFY(process.waitForFinished(30000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        // The PDF shows two decimals, 336.90, where plainAmount would give 336.9.
        for (const char* expected : {"123456XX", "[Seller name]", "Zeitschrift", "336.90"})
            QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(text));
        QFile::remove(pdf);
    }

    // An absent term is an empty field, never a made-up zero.
    void absentTermsAreEmptyFields()
    {
        const QStringList line = showFields(testData(QStringLiteral("receive/cii-without-tax-figures.xml")));
        QCOMPARE(line.size(), 15);
        QCOMPARE(line.at(2), QString());  // BT-24
        QCOMPARE(line.at(11), QString()); // BT-110
        // Blank fields are decided term by term: this total is still shown although the one before
        // it is absent.
        QCOMPARE(line.at(12), QStringLiteral("95.2"));
    }

    // A PDF is shown by the invoice it carries: the amount due is the one its XML states.
    void pdfsShowTheirInvoice_data()
    {
        SKIP_WITHOUT_SHARED("corpus/pdf-hybrid");
        QTest::addColumn<QString>("path");
        QStringList files;
        // entryList gives an empty list for a folder that does not exist, so the second folder may
        // be missing as long as enough files remain.
        for (const char* folder : {"corpus/pdf-hybrid", "corpus/pdf"}) {
            const QDir dir(sharedData(QLatin1String(folder)));
            for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
                files << dir.filePath(name);
        }
        QVERIFY(files.size() >= 10);
        for (const QString& file : files)
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
    }

    void pdfsShowTheirInvoice()
    {
        QFETCH(QString, path);
        bool ok = false;
        // Split here and not through showFields, which would return an error line in one piece and
        // hide its reason field.
        const QStringList line = showLine(path, ok).split(QLatin1Char('\t'));
        // Decides what to expect: when no XML comes out of the PDF, show has to report an error
        // with a reason.
        const QString xml = extractUBL(path);
        if (xml.isEmpty()) {
            QVERIFY(!ok);
            QCOMPARE(line.value(1), QStringLiteral("error"));
            QVERIFY(!line.value(2).isEmpty());
            return;
        }
        QProcess xpath;
        // local-name() ignores prefixes, so one expression covers CII and UBL, and [1] takes the
        // first match in document order. string() of no match is empty, which is how an unstated
        // amount is told from zero.
        xpath.start(QStringLiteral("xmllint"),
                    {QStringLiteral("--xpath"),
                     QStringLiteral("string((//*[local-name()='DuePayableAmount' or "
                                    "local-name()='PayableAmount'])[1])"),
                     xml});
        QVERIFY(xpath.waitForFinished(30000));
        const QString stated = QString::fromUtf8(xpath.readAllStandardOutput()).trimmed();
        // What the extraction left: the file, and the folder it may have unpacked into.
        QFile::remove(xml);
        const QString folder = QFileInfo(xml).absolutePath();
        if (QDir::cleanPath(QFileInfo(folder).absolutePath()) == QDir::cleanPath(QDir::tempPath()))
            QDir(folder).removeRecursively();
        // Checked after the cleanup, because a failed check returns at once and would leave the
        // extracted files behind.
        QVERIFY2(ok, qPrintable(line.join(QLatin1Char('|'))));
        // An amount due the XML does not state stays empty.
        QCOMPARE(line.value(13), stated.isEmpty() ? QString() : plainAmount(stated.toDouble()));
    }

    void amountsArePlainDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("trailing zero") << 100.50 << "100.5";
        QTest::newRow("whole") << 100.00 << "100";
        QTest::newRow("negative") << -12.25 << "-12.25";
        QTest::newRow("zero") << 0.0 << "0";
        // The sign of a negative zero must not reach the reader.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("small") << 0.001 << "0.001";
        QTest::newRow("no exponent when large") << 1e21 << "1000000000000000000000";
        // This sum needs 17 significant digits to read back as the same double; rowOf with its 15
        // would give 0.3.
        QTest::newRow("shortest form that reads back") << 0.1 + 0.2 << "0.30000000000000004";
    }

    void amountsArePlainDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(plainAmount(value), shown);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEngineReceive)
#include "test_engine_receive.moc"
