// The PDF attachments read in process and the choice of the invoice among them, on real PDFs
// (ours and the third-party hybrids, read in place) and on PDFs built to break the reader.
#include "TestFiles.h"
#include "document/Document.h"
#include "document/InvoiceChoice.h"
#include "document/PDFManager.h"
#include "document/PdfAttachments.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Halvek::Invoicer::Document;
using Halvek::Invoicer::InvoiceChoice;
using Halvek::Invoicer::PdfAttachment;
using Halvek::Invoicer::PdfAttachments;
using Halvek::Invoicer::PdfContent;
using Halvek::Invoicer::PDFManager;

namespace {

// Runs qpdf as a second, independent reader whose answers the corpus test takes as the expected
// ones. Only standard output comes back, so whatever qpdf says on standard error stays out of the
// bytes compared.
QByteArray qpdf(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("qpdf"), arguments);
    // The wait has to come before the read: readAllStandardOutput gives only what has arrived so
    // far, and a large attachment arrives in many pieces.
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

// A one-page PDF whose only attachment is the stream given, its dictionary entries as written.
QByteArray pdfWithAttachment(const QByteArray& name, const QByteArray& streamEntries, const QByteArray& data)
{
    // The name goes into PDF literal strings as it stands, so a row must use one without
    // parentheses or backslashes. It is written twice, as the key in the name tree and as the /F
    // entry of the file specification, and both must agree for the attachment to have one name.
    QByteArray pdf = "%PDF-1.7\n";
    pdf += "1 0 obj << /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(" + name +
           ") 4 0 R] >> >> >> endobj\n";
    pdf += "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n";
    pdf += "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj\n";
    pdf += "4 0 obj << /Type /Filespec /F (" + name + ") /EF << /F 5 0 R >> >> endobj\n";
    // /Length counts the bytes as stored. The data is not encoded here, so a caller that names a
    // /Filter in the stream entries passes data already in that form.
    pdf += "5 0 obj << /Type /EmbeddedFile /Length " + QByteArray::number(data.size()) + " " + streamEntries +
           " >>\nstream\n" + data + "\nendstream endobj\n";
    // No cross-reference table: the reader rebuilds it, as it must for many real files.
    pdf += "trailer << /Root 1 0 R >>\n%%EOF\n";
    return pdf;
}

// A bare root element is enough for these tests, because the choice rests on what the root is. The
// two CII roots differ in both local name and namespace, which is how ZUGFeRD 1.0 is told from the
// later syntax.
const QByteArray ciiRoot = "<rsm:CrossIndustryInvoice "
                           "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\"/>";
const QByteArray zugferd1Root =
    "<rsm:CrossIndustryDocument xmlns:rsm=\"urn:ferd:CrossIndustryDocument:invoice:1p0\"/>";
// The three UBL roots follow one naming pattern, yet only Invoice and CreditNote may be chosen;
// Order has to be turned down although it is sound UBL.
const QByteArray ublRoot = "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"/>";
const QByteArray creditNoteRoot =
    "<CreditNote xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2\"/>";
const QByteArray orderRoot = "<Order xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Order-2\"/>";

} // namespace

// QTest keeps the values of a data column in QVariant, so the list type must be declared as a
// metatype before addColumn and QFETCH use it further down.
Q_DECLARE_METATYPE(QList<PdfAttachment>)

class TestPdfAttachments : public QObject
{
    Q_OBJECT

private slots:
    // Every attachment of every corpus PDF, by name and byte for byte as qpdf gives it.
    void corpusAttachmentsAreListedWhole()
    {
        SKIP_WITHOUT_SHARED("corpus/pdf-hybrid");
        QStringList pdfs;
        for (const QString& folder : {QStringLiteral("corpus/pdf"), QStringLiteral("corpus/pdf-hybrid")}) {
            const QDir dir(sharedData(folder));
            for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files))
                pdfs << dir.filePath(name);
        }
        // Guards against an empty pass: a missing folder gives an empty list from QDir, and the
        // loop below would then succeed without having compared anything.
        QVERIFY(pdfs.size() >= 15);
        for (const QString& pdf : pdfs) {
            PdfContent content;
            QString error;
            QVERIFY2(PdfAttachments::read(pdf, content, error), qPrintable(pdf + QLatin1Char(' ') + error));
            QStringList expected;
            // qpdf prints one line per attachment with the name before an arrow, so "factur-x.xml
            // -> 12,0" gives "factur-x.xml". Lines without the arrow, such as the empty one split
            // leaves after the last line break, are passed over.
            for (const QByteArray& line : qpdf({QStringLiteral("--list-attachments"), pdf}).split('\n'))
                if (line.contains(" -> "))
                    expected << QString::fromUtf8(line.left(line.indexOf(" -> ")));
            QStringList names;
            for (const PdfAttachment& attachment : content.attachments) {
                names << attachment.name;
                // The name found in process is handed to qpdf as the key to look up, so this
                // compares the bytes and also requires the name to be the one qpdf knows the
                // attachment by.
                QCOMPARE(attachment.bytes,
                         qpdf({QStringLiteral("--show-attachment=") + attachment.name, pdf}));
            }
            // Comparing lists, not sets, makes the order count too: the reader must list the
            // attachments in the order qpdf does.
            QCOMPARE(names, expected);
        }
    }

    void corpusInvoiceIsChosen_data()
    {
        // The column "chosen" is the name of the attachment to be picked, or a null string when
        // none may be. In that case kind is -1 and is not compared, and "refusal" holds the whole
        // message expected.
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("refusal");
        // The return type is spelled out so that the concatenation becomes a QString here, even
        // where Qt's string builder makes operator+ return a proxy that refers to its operands.
        const auto hybrid = [](const char* name) -> QString {
            return QStringLiteral("corpus/pdf-hybrid/") + QLatin1String(name);
        };
        const auto plain = [](const char* name) -> QString {
            return QStringLiteral("corpus/pdf/") + QLatin1String(name);
        };
        QTest::newRow("CII beside a picture and a PDF")
            << plain("horstoeko-zugferd__pdf_zf_en16931_2.pdf") << "factur-x.xml" << int(InvoiceChoice::Cii)
            << QString();
        QTest::newRow("UBL 2.1") << plain("oca-edi__AzureInterior.pdf") << "UBL-Invoice-2.1.xml"
                                 << int(InvoiceChoice::UblInvoice) << QString();
        // A quotation is UBL as well, so recognising the UBL family is not enough to accept an
        // attachment. The refusal has to say what the file is, not just that nothing was found.
        QTest::newRow("quotation")
            << plain("oca-edi__quote-PO00004.pdf") << QString() << -1
            << "the PDF carries no invoice; its attachments are UBL-Quotation-2.1.xml (a UBL "
               "Quotation, not an invoice)";
        QTest::newRow("Factur-X minimum") << hybrid("horstoeko-zugferd__pdf_fx_minimum_1.pdf")
                                          << "factur-x.xml" << int(InvoiceChoice::Cii) << QString();
        QTest::newRow("XRechnung in a PDF") << hybrid("mustangproject__validXRechnung.pdf") << "factur-x.xml"
                                            << int(InvoiceChoice::Cii) << QString();
        // The read itself must succeed here: the test fails on any read error before the choice is
        // made, so the reader has to recover the objects despite the damage.
        QTest::newRow("damaged cross-references") << hybrid("oca-edi__Facture_FR_BASIC.pdf") << "factur-x.xml"
                                                  << int(InvoiceChoice::Cii) << QString();
        QTest::newRow("ZUGFeRD 1.0") << hybrid("oca-edi__ZUGFeRD_1p0_COMFORT_Einfach.pdf")
                                     << "ZUGFeRD-invoice.xml" << int(InvoiceChoice::CiiZugferd1) << QString();
        QTest::newRow("Order-X")
            << hybrid("mustangproject__ORDER-X_EX01_ORDER_FULL_DATA-COMFORT.pdf") << QString() << -1
            << "the PDF carries no invoice; its attachments are order-x.xml (an order, not an "
               "invoice)";
        // The read succeeds on this file whatever its name suggests; the refusal comes from the
        // choice, which is given an empty list.
        QTest::newRow("no attachment") << hybrid("horstoeko-zugferd__pdf_invalid.pdf") << QString() << -1
                                       << "the PDF carries no invoice; it has no attachments";
    }

    void corpusInvoiceIsChosen()
    {
        QFETCH(QString, pdf);
        QFETCH(QString, chosen);
        QFETCH(int, kind);
        QFETCH(QString, refusal);
        SKIP_WITHOUT_SHARED(pdf);
        PdfContent content;
        QString error;
        QVERIFY2(PdfAttachments::read(sharedData(pdf), content, error), qPrintable(error));
        // A starting value only. The kind is compared further down just when an index was
        // returned, so it carries no meaning after a refusal.
        InvoiceChoice::Kind found = InvoiceChoice::NotXml;
        QString reason;
        const int index = InvoiceChoice::choose(content.attachments, found, reason);
        // A negative index stands for "no invoice" and must not reach at(), which requires a valid
        // position. The null string put in its place matches the empty "chosen" of the refusal
        // rows.
        QCOMPARE(index < 0 ? QString() : content.attachments.at(index).name, chosen);
        if (index >= 0)
            QCOMPARE(int(found), kind);
        // Compared for the accepted rows as well: a successful choice has to leave the reason
        // empty.
        QCOMPARE(reason, refusal);
        // The same PDF is then opened the way the application does it, to check that
        // Document::fromFile passes the text of the choice on unchanged. The unique_ptr takes the
        // raw pointer so that a document returned against expectation is still deleted.
        if (!refusal.isEmpty()) {
            QString refused;
            QString warning;
            QVERIFY(!std::unique_ptr<Document>(Document::fromFile(sharedData(pdf), refused, warning)));
            QCOMPARE(refused, refusal);
        }
    }

    void choiceAmongInvoices_data()
    {
        // Same columns as the corpus rows, but with attachments made in memory, so that their
        // order and names can be set freely and no PDF is involved.
        QTest::addColumn<QList<PdfAttachment>>("attachments");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("refusal");
        // The older syntax stands first in the list on purpose: taking the first invoice found
        // would return index 0, while the row expects index 1. The next row puts an order first
        // for the same reason.
        QTest::newRow("CII D16B over ZUGFeRD 1.0")
            << QList<PdfAttachment>{{QStringLiteral("ZUGFeRD-invoice.xml"), zugferd1Root},
                                    {QStringLiteral("factur-x.xml"), ciiRoot}}
            << "factur-x.xml" << int(InvoiceChoice::Cii) << QString();
        QTest::newRow("UBL beside an order") << QList<PdfAttachment>{{QStringLiteral("order.xml"), orderRoot},
                                                                     {QStringLiteral("INV-1.xml"), ublRoot}}
                                             << "INV-1.xml" << int(InvoiceChoice::UblInvoice) << QString();
        QTest::newRow("credit note") << QList<PdfAttachment>{{QStringLiteral("credit.xml"), creditNoteRoot}}
                                     << "credit.xml" << int(InvoiceChoice::UblCreditNote) << QString();
        // Both attachments have identical content, so only the name can decide. The file name
        // known from hybrid invoices wins at index 1 over the unknown name at index 0.
        QTest::newRow("same syntax twice: the hybrid's own name")
            << QList<PdfAttachment>{{QStringLiteral("copy.xml"), ciiRoot},
                                    {QStringLiteral("xrechnung.xml"), ciiRoot}}
            << "xrechnung.xml" << int(InvoiceChoice::Cii) << QString();
        // The document type declaration stands before the root element and names an outside file.
        // The classification has to get past it and still recognise the UBL root that follows.
        QTest::newRow("document type named, nothing loaded")
            << QList<PdfAttachment>{{QStringLiteral("a.xml"),
                                     "<!DOCTYPE Invoice SYSTEM \"http://127.0.0.1:9/x.dtd\">" + ublRoot}}
            << "a.xml" << int(InvoiceChoice::UblInvoice) << QString();
        // The refusal names each attachment in list order with what it was taken for. A root that
        // is XML but of no known kind is shown with its namespace in braces, so <notes
        // xmlns="urn:x"/> becomes "{urn:x}notes".
        QTest::newRow("nothing but an order and a picture")
            << QList<PdfAttachment>{{QStringLiteral("order.xml"), orderRoot},
                                    {QStringLiteral("logo.png"), QByteArray("\x89PNG\r\n\x1a\n", 8)},
                                    {QStringLiteral("notes.xml"), QByteArray("<notes xmlns=\"urn:x\"/>")}}
            << QString() << -1
            << "the PDF carries no invoice; its attachments are order.xml (an order, not an invoice), "
               "logo.png (not "
               "XML), notes.xml ({urn:x}notes, not an invoice)";
    }

    void choiceAmongInvoices()
    {
        QFETCH(QList<PdfAttachment>, attachments);
        QFETCH(QString, chosen);
        QFETCH(int, kind);
        QFETCH(QString, refusal);
        InvoiceChoice::Kind found = InvoiceChoice::NotXml;
        QString reason;
        const int index = InvoiceChoice::choose(attachments, found, reason);
        QCOMPARE(index < 0 ? QString() : attachments.at(index).name, chosen);
        if (index >= 0)
            QCOMPARE(int(found), kind);
        QCOMPARE(reason, refusal);
    }

    // The marks a hybrid invoice should carry in its metadata, as the corpus shows them: a PDF/A
    // part and the hybrid schema, or neither (the PDF that is no archivable hybrid).
    void marksAreRead_data()
    {
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<bool>("pdfa");
        QTest::addColumn<bool>("hybrid");
        QTest::newRow("Factur-X") << "corpus/pdf-hybrid/horstoeko-zugferd__pdf_fx_minimum_1.pdf" << true
                                  << true;
        QTest::newRow("ZUGFeRD 1.0") << "corpus/pdf-hybrid/oca-edi__ZUGFeRD_1p0_COMFORT_Einfach.pdf" << true
                                     << true;
        // An invoice can be read from a PDF that has neither mark, so missing marks must come back
        // as false and not as a read error.
        QTest::newRow("UBL in a plain PDF") << "corpus/pdf/oca-edi__AzureInterior.pdf" << false << false;
    }

    void marksAreRead()
    {
        QFETCH(QString, pdf);
        QFETCH(bool, pdfa);
        QFETCH(bool, hybrid);
        SKIP_WITHOUT_SHARED(pdf);
        PdfContent content;
        QString error;
        QVERIFY2(PdfAttachments::read(sharedData(pdf), content, error), qPrintable(error));
        // Both marks come from the same read() that lists the attachments; there is no separate
        // call for the metadata.
        QCOMPARE(content.pdfaMark, pdfa);
        QCOMPARE(content.hybridMark, hybrid);
    }

    // A UBL invoice in a PDF of ours is no hybrid that should carry marks: taken without a warning.
    void ownPdfImportsWithoutWarning()
    {
        // attachFile leaves its input alone and returns the path of a new PDF, empty on failure.
        // The test owns that file and removes it at the end.
        const QString pdf = PDFManager::attachFile(testData(QStringLiteral("delivery/one-blank-page.pdf")),
                                                   testData(QStringLiteral("delivery/invoice.xml")));
        QVERIFY(!pdf.isEmpty());
        QString refusal;
        QString warning;
        // fromFile returns a raw pointer that the caller owns, or null with the refusal filled in.
        // That is why the refusal serves as the failure message on the next line.
        std::unique_ptr<Document> document(Document::fromFile(pdf, refusal, warning));
        QVERIFY2(document, qPrintable(refusal));
        QCOMPARE(warning, QString());
        QCOMPARE(document->id(), QStringLiteral("INV-2041"));
        // The path is copied out while the document lives, because it is needed once more after
        // reset() to see that the file has gone.
        const QString extracted = document->heldUBLFile();
        QCOMPARE(readAll(extracted), readAll(testData(QStringLiteral("delivery/invoice.xml"))));
        document.reset();
        QVERIFY(!QFileInfo::exists(extracted)); // the Document's own file goes with it
        QFile::remove(pdf);
    }

    // PDFs built to hurt the reader: each is refused with a reason, nothing crashes.
    void hostilePdfsAreRefused_data()
    {
        // An empty reason marks the one row that must be read without an error; the others give
        // the exact message expected.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray ubl = readAll(testData(QStringLiteral("delivery/invoice.xml")));
        // 40 MiB of zeros in a few kilobytes: more than an attachment may hold once decoded.
        const QByteArray bomb = qCompress(QByteArray(40 * 1024 * 1024, '0'), 9).mid(4);
        // The control for the rows built by the same helper: since this PDF is read, a refusal of
        // the next two comes from their stream and not from the missing cross-reference table.
        QTest::newRow("sound, without cross-references")
            << pdfWithAttachment("invoice.xml", QByteArray(), ubl) << QString();
        // FlateDecode expects a bare zlib stream, which is why the four length bytes that
        // qCompress puts in front were cut off. The stored stream is tiny and passes any check on
        // file size; only counting the decoded bytes, 40 MiB against a limit of 32 MB, reveals it.
        QTest::newRow("compression bomb") << pdfWithAttachment("bomb.xml", "/Filter /FlateDecode", bomb)
                                          << "the attachment bomb.xml is larger than 32 MB";
        // The PDF around the stream is sound, so the message blames the attachment by name and not
        // the file as a whole.
        QTest::newRow("broken compression")
            << pdfWithAttachment("broken.xml", "/Filter /FlateDecode", "not deflated at all")
            << "the attachment broken.xml cannot be read";
        QTest::newRow("not a PDF") << QByteArray("<Invoice/>") << "the PDF is damaged";
        QTest::newRow("empty") << QByteArray() << "the PDF is damaged";
        // The first 200 bytes keep the header but lose the end of the file, where a PDF has its
        // trailer. Unlike the built PDFs, which lack only the table, this one leaves too little to
        // rebuild.
        QTest::newRow("cut short")
            << readAll(testData(QStringLiteral("delivery/one-blank-page.pdf"))).left(200)
            << "the PDF is damaged";
        QTest::newRow("damaged fixture")
            << readAll(testData(QStringLiteral("delivery/damaged.pdf"))) << "the PDF is damaged";
    }

    void hostilePdfsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hostile.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out what QFile still holds in its buffer; the reader opens the file by
        // path and would otherwise find it short or empty.
        file.close();
        PdfContent content;
        QString error;
        // The return value has to agree with the message: true exactly when the row expects no
        // reason.
        QCOMPARE(PdfAttachments::read(path, content, error), reason.isEmpty());
        QCOMPARE(error, reason);
        // first() needs a non-empty list, which the successful row provides with its single
        // attachment. After a refusal the list must be empty, so that a caller cannot go on with
        // part of a result.
        if (reason.isEmpty())
            QCOMPARE(content.attachments.first().bytes,
                     readAll(testData(QStringLiteral("delivery/invoice.xml"))));
        else
            QVERIFY(content.attachments.isEmpty());
    }
};

// Nothing here needs a display, so the main function made by this macro creates only a
// QCoreApplication. The moc file is included after it because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestPdfAttachments)
#include "test_pdfattachments.moc"
