/*
 * Checks how Document is read from an XML file, a PDF or an invoice in memory, how it produces its
 * UBL and PDF files on request, and when its temporary files disappear. Tests build their own
 * Document objects and share the scratch folder m_dir. Several of them compare listings of the
 * system temporary folder taken before and after a step, so they rely on nothing else changing
 * that folder meanwhile.
 */
#include "TestFiles.h"
#include "TestHome.h"
#include "document/Document.h"
#include "document/PDFManager.h"

#include <ostrel/Invoice.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Halvek::Invoicer::Document;
using Halvek::Invoicer::PDFManager;

namespace {

QString fixture(const QString& name)
{
    return testData(QStringLiteral("core/") + name);
}

} // namespace

// Qt Test runs the private slots as tests, initTestCase first. A slot ending in _data fills the
// table for its namesake, which then runs once per row.
class TestDocument : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    // QTemporaryDir reports a failed creation only through isValid. A failure here stops the whole
    // run, so later tests use m_dir unchecked.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void fromXmlFileReadsTheListFields()
    {
        // fromFile hands over a raw pointer that the caller owns, null on failure. QVERIFY leaves
        // the test at once, so the calls below never dereference null.
        std::unique_ptr<Document> document(
            Document::fromFile(fixture(QStringLiteral("invoice-with-uuid.xml"))));
        QVERIFY(document);
        QCOMPARE(document->id(), QStringLiteral("INV-1042"));
        QCOMPARE(document->identifier(), document->id());
        QCOMPARE(document->uuid(), QStringLiteral("7d2f5c1e-9a4b-4c3d-8e2f-1a2b3c4d5e6f"));
        QCOMPARE(document->date(), QDate(2026, 11, 27));
        QCOMPARE(document->senderName(), QStringLiteral("Millbrook Supply Co."));
        QCOMPARE(document->receiverName(), QStringLiteral("Harbor Street Bakery"));
        // QCOMPARE compares doubles with a relative tolerance, so 1250.40 needs no exact binary
        // form.
        QCOMPARE(document->amount(), 1250.40);
        QCOMPARE(document->status(), int(Document::StatusPending));
        QVERIFY(document->isReceived());
        // inDate is the moment of reading, not the date in the invoice; the minute allows for a
        // slow run.
        QVERIFY(document->inDate().secsTo(QDateTime::currentDateTime()) < 60);
        QCOMPARE(document->ensurePdf().isEmpty(), false); // asked for: rendered now, not the UBL itself
        QVERIFY(document->invoice());
    }

    void partyNameRule_data()
    {
        // The rows follow the order of fallback: a name wins, an identification stands in for it,
        // and with neither the sender is empty while loading still succeeds.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sender");
        QTest::newRow("first PartyName") << "invoice-with-uuid.xml"
                                         << "Millbrook Supply Co.";
        QTest::newRow("first PartyIdentification") << "supplier-identified-only.xml"
                                                   << "123";
        QTest::newRow("neither") << "supplier-without-name-or-identification.xml"
                                 << "";
    }

    void partyNameRule()
    {
        QFETCH(QString, file);
        QFETCH(QString, sender);
        std::unique_ptr<Document> document(Document::fromFile(fixture(file)));
        QVERIFY(document);
        QCOMPARE(document->senderName(), sender);
    }

    void ublFileOfAFileIsThatFile()
    {
        const QString copy = m_dir.filePath(QStringLiteral("invoice.txt"));
        QVERIFY(QFile::copy(fixture(QStringLiteral("invoice-with-uuid.xml")), copy));
        std::unique_ptr<Document> document(Document::fromFile(copy));
        QVERIFY2(document, "any suffix other than pdf is read as XML");
        // Listed after loading and just before ensureUbl, so the comparison shows that this call
        // writes no file when the source already is UBL.
        const QStringList before = QDir::temp().entryList(QDir::Files);
        // Paths come back with native separators: on Windows C:/x/invoice.txt is returned with
        // backslashes, elsewhere it is unchanged.
        QCOMPARE(document->ensureUbl(), QDir::toNativeSeparators(copy));
        QCOMPARE(QDir::temp().entryList(QDir::Files), before);
    }

    void pdfInCapitalsIsHandledAsPdf()
    {
        const QString pdf = PDFManager::attachFile(fixture(QStringLiteral("blank-page.pdf")),
                                                   fixture(QStringLiteral("invoice-with-uuid.xml")));
        QVERIFY2(!pdf.isEmpty(), "the invoice was attached");
        const QString upper = m_dir.filePath(QStringLiteral("Received Invoice.PDF"));
        // Moving the PDF into m_dir also means it is deleted with that folder.
        QVERIFY(QFile::rename(pdf, upper));

        std::unique_ptr<Document> document(Document::fromFile(upper));
        QVERIFY(document);
        QCOMPARE(document->id(), QStringLiteral("INV-1042"));
        QCOMPARE(document->ensurePdf(), QDir::toNativeSeparators(upper));
        // The invoice inside a PDF has to be given out as a separate file, which must exist on
        // disk.
        QVERIFY(document->ensureUbl() != upper);
        QVERIFY(QFile::exists(document->ensureUbl()));
    }

    void unusableFilesGiveNone_data()
    {
        QTest::addColumn<QString>("path");
        // The rows fail for different reasons: a PDF with no invoice inside, a path with nothing
        // there, and a document of another kind. The result is null in each case.
        QTest::newRow("pdf without UBL") << fixture(QStringLiteral("blank-page.pdf"));
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("absent.xml"));
        QTest::newRow("an order, not an invoice") << fixture(QStringLiteral("order-not-invoice.xml"));
    }

    void unusableFilesGiveNone()
    {
        QFETCH(QString, path);
        QVERIFY(!Document::fromFile(path));
    }

    void fromInvoiceOfAnIncompleteInvoiceLeavesItWithTheCaller()
    {
        auto* invoice = new Halvek::Ostrel::Invoice;
        // Ownership moves only on success. A null result leaves the invoice with the caller, so
        // taking it anyway would make the delete below a double free.
        QVERIFY(!Document::fromInvoice(invoice));
        delete invoice; // still ours: fromInvoice must not have taken it
        QVERIFY(!Document::fromInvoice(nullptr));
    }

    void ublFileIsWrittenFromTheInvoiceOnce()
    {
        Halvek::Ostrel::Invoice* invoice =
            Halvek::Invoicer::loadInvoice(fixture(QStringLiteral("supplier-identified-only.xml")));
        QVERIFY(invoice);
        // From here the Document owns the invoice, so the test doesn't delete it.
        std::unique_ptr<Document> document(Document::fromInvoice(invoice));
        QVERIFY(document);
        const QString written = document->ensureUbl();
        QVERIFY(written.endsWith(QLatin1String(".xml")));
        // A second call must return the same path instead of writing another file.
        QCOMPARE(document->ensureUbl(), written);
        // Reading the file back proves it is complete UBL: the identification 123 still serves as
        // the sender name after the round trip.
        std::unique_ptr<Document> again(Document::fromFile(written));
        QVERIFY(again);
        QCOMPARE(again->id(), QStringLiteral("INV-2001"));
        QCOMPARE(again->senderName(), QStringLiteral("123"));
    }

    // The UBL and PDF a Document writes to the temporary folder are its own and go with it; the
    // files it was given (a received file, the store's copies) are never removed.
    void temporaryFilesGoWithTheDocument()
    {
        // Folders and hidden entries are listed too, so a leftover of either kind is noticed.
        const auto temporaryEntries = [] {
            return QDir::temp().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList before = temporaryEntries();
        std::unique_ptr<Document> document(Document::fromInvoice(
            Halvek::Invoicer::loadInvoice(fixture(QStringLiteral("supplier-identified-only.xml")))));
        QVERIFY(document);
        const QString ubl = document->ensureUbl();
        const QString pdf = document->ensurePdf();
        QVERIFY(QFileInfo(ubl).isFile() && QFileInfo(pdf).isFile());
        // Without this check the final comparison would also pass if nothing had ever been written
        // to the folder.
        QVERIFY(temporaryEntries() != before);
        // As the store does once it holds its copies.
        const QString keptUbl = m_dir.filePath(QStringLiteral("kept.xml"));
        const QString keptPdf = m_dir.filePath(QStringLiteral("kept.pdf"));
        // m_dir existed before the first listing and entryList doesn't descend into folders, so
        // these copies leave the comparison unaffected.
        QVERIFY(QFile::copy(ubl, keptUbl) && QFile::copy(pdf, keptPdf));
        // After these two calls the Document names the kept copies, yet it must still remove the
        // temporary files it wrote earlier.
        document->setUBLFile(keptUbl);
        document->setPDFFile(keptPdf);
        document.reset();
        QCOMPARE(temporaryEntries(), before);
        QVERIFY(QFile::exists(keptUbl) && QFile::exists(keptPdf));

        // A Document of a received file renders a PDF of its own, and keeps the file it was made of.
        document.reset(Document::fromFile(keptUbl));
        QVERIFY(document);
        QVERIFY(!document->ensurePdf().isEmpty());
        document.reset();
        QCOMPARE(temporaryEntries(), before);
        QVERIFY(QFile::exists(keptUbl));
    }

    // A clone names the same files (the engine keeps one of a sent invoice it could not file
    // yet): the temporary ones stay until the last Document naming them goes. That holds for the
    // UBL file a Document writes and for the invoice read out of a received PDF alike.
    void aCloneKeepsTheTemporaryFilesItShares_data()
    {
        QTest::addColumn<bool>("fromPdf");
        QTest::newRow("written UBL file") << false;
        QTest::newRow("invoice of a PDF") << true;
    }

    void aCloneKeepsTheTemporaryFilesItShares()
    {
        QFETCH(bool, fromPdf);
        std::unique_ptr<Document> document;
        QString pdf;
        if (fromPdf) {
            pdf = PDFManager::attachFile(fixture(QStringLiteral("blank-page.pdf")),
                                         fixture(QStringLiteral("invoice-with-uuid.xml")));
            QVERIFY2(!pdf.isEmpty(), "the invoice was attached");
            document.reset(Document::fromFile(pdf));
        } else {
            document.reset(Document::fromInvoice(
                Halvek::Invoicer::loadInvoice(fixture(QStringLiteral("supplier-identified-only.xml")))));
        }
        QVERIFY(document);
        const QString ubl = document->ensureUbl();
        QVERIFY(QFile::exists(ubl));
        // Cloned after ensureUbl, so both objects name a file that already exists. Its holders
        // then go from two to one to none, and only the last step may delete it.
        std::unique_ptr<Document> clone = document->clone();
        document.reset();
        QVERIFY(QFile::exists(ubl));
        QCOMPARE(clone->ensureUbl(), ubl);
        QVERIFY(clone->invoice());
        clone.reset();
        QVERIFY(!QFile::exists(ubl));
        if (fromPdf) {
            QVERIFY2(QFile::exists(pdf), "the received PDF is never removed");
            // The PDF made by attachFile belongs to the test, so it is removed by hand.
            QFile::remove(pdf);
        }
    }

    void invoiceIsLoadedLazily()
    {
        Document document;
        // This null answer must not be remembered: once a UBL file is set, the next call has to
        // load it.
        QVERIFY(!document.invoice());
        document.setUBLFile(fixture(QStringLiteral("invoice-with-uuid.xml")));
        QVERIFY(document.invoice());
        QCOMPARE(QString::fromStdWString(document.invoice()->getID()->getValue()),
                 QStringLiteral("INV-1042"));
    }

    void pathsKeepForwardSlashes()
    {
        Document document;
        document.setPDFFile(QStringLiteral("/tmp/a/b.pdf"));
        // The test never creates this file; a path that was set is returned without rendering
        // anything.
        QCOMPARE(document.ensurePdf(), QDir::toNativeSeparators(QStringLiteral("/tmp/a/b.pdf")));
    }

    void uuidIsMadeOnceInTheCanonicalForm()
    {
        Document document;
        const QString uuid = document.uuid();
        // Lower-case hex in groups of 8, 4, 4, 4 and 12 without braces; the third group starts
        // with version 4, the fourth with variant 8, 9, a or b.
        static const QRegularExpression form(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QVERIFY2(form.match(uuid).hasMatch(), qPrintable(uuid));
        QCOMPARE(document.uuid(), uuid);
        // A separate Document must get a different value, so the uuid can't be a shared constant.
        QVERIFY(Document().uuid() != uuid);
    }

    void equalityIgnoresCase()
    {
        // Only the ids are set: A-1 equals a-1, while A-2 differs from both.
        Document a, b, c;
        a.setId(QStringLiteral("A-1"));
        b.setId(QStringLiteral("a-1"));
        c.setId(QStringLiteral("A-2"));
        QVERIFY(a == b);
        QVERIFY(!a.differs(b));
        QVERIFY(a.differs(c));
        QVERIFY(a != c);
    }

private:
    // Deleted with its contents when the test object goes. Tests share it, and QFile::copy refuses
    // to overwrite, so each needs file names of its own; absent.xml must never be created here.
    QTemporaryDir m_dir;
};

// Starts a QCoreApplication without a GUI, so rendering a PDF has to work without one. The moc
// include below is needed because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TestDocument)
#include "test_document.moc"
