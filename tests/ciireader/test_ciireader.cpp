// The CII reader's UBL form is real UBL: every invoice of the corpus read from CII, and a credit
// note built through the model, validate against the UBL 2.1 schemas once written, and what the
// syntaxes share reads alike term by term.
#include "TestFiles.h"

#include <ciireader/InvoiceFile.h>
#include <ostrel/Invoice.h>

#include <QDate>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Halvek;
using namespace Halvek::Ostrel::Common;

namespace {

// xmllint --nonet against a UBL 2.1 main schema; the output when it fails.
QString schemaErrors(const QString& file, const char* schema)
{
    QProcess process;
    // The arguments go in as a list, so no shell splits them and a path with spaces needs no
    // quoting. With --nonet, whatever the main schema imports has to resolve on disk, and --noout
    // keeps the parsed document from being echoed.
    process.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"),
                   sharedData(QStringLiteral("ubl/xsd-2.1/maindoc/")) + QLatin1String(schema), file});
    // The limit is in milliseconds, so one minute. waitForFinished also returns false when the
    // program could not be started, so that case gives the same text as a timeout.
    if (!process.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    // The exit code decides, not the presence of output: xmllint reports on standard error even
    // when a file validates, so testing that stream for emptiness would fail good files.
    return process.exitCode() == 0 ? QString() : QString::fromUtf8(process.readAllStandardError());
}

// Resolves a name below the test's own receive folder. Callers use these files without a
// SKIP_WITHOUT_SHARED guard, unlike the paths built with sharedData.
QString pathOf(const char* relative)
{
    return testData(QStringLiteral("receive/") + QLatin1String(relative));
}

// BT-106 against the sum of the line net amounts (BT-131), to the cent; empty when they agree.
QString lineTotalMismatch(Ostrel::Invoice& invoice)
{
    // Presence is asked before each optional element is fetched, and a missing total counts as a
    // mismatch, so an invoice without BT-106 cannot pass by having nothing to compare.
    if (!invoice.isLegalMonetaryTotalSet() || !invoice.getLegalMonetaryTotal()->isLineExtensionAmountSet())
        return QStringLiteral("no sum of line net amounts (BT-106)");
    const double stated = invoice.getLegalMonetaryTotal()->getLineExtensionAmount()->getValue();
    double lines = 0;
    for (int i = 0; i < invoice.getInvoiceLineCount(); ++i) {
        InvoiceLine* line = invoice.getInvoiceLine(i);
        if (line->isLineExtensionAmountSet())
            lines += line->getLineExtensionAmount()->getValue();
    }
    // Both sides are rounded to whole cents because sums of doubles drift: lines of 0.10 and 0.20
    // add up to 0.30000000000000004, which differs from 0.30 as a double, yet both become 30 here.
    if (qRound64(lines * 100) == qRound64(stated * 100))
        return QString();
    return QStringLiteral("%1 lines sum to %2, BT-106 is %3")
        .arg(invoice.getInvoiceLineCount())
        .arg(lines, 0, 'f', 2)
        .arg(stated, 0, 'f', 2);
}

} // namespace

// Qt Test runs initTestCase first, then the other private slots in order of declaration. A slot
// named with _data fills the table for the slot of the same name, which then runs once per row.
// The slots share just the temporary directory, which is removed along with the object, so written
// files do not outlive the run.
class TestCiiReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_temp;

private slots:
    // A failure here stops the whole run before any test function, so a missing xmllint shows up
    // once with its reason and not as a schema failure on each row.
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty(),
                 "xmllint (libxml2-utils) is needed");
    }

    void writtenFormValidates_data()
    {
        SKIP_WITHOUT_SHARED(QStringLiteral("ubl/xsd-2.1"));
        SKIP_WITHOUT_SHARED(QStringLiteral("corpus/cii"));
        QTest::addColumn<QString>("path");
        QStringList files;
        // The twins folder has no guard of its own: iterating a folder that does not exist yields
        // nothing, so its absence just means fewer rows.
        for (const char* folder : {"corpus/cii", "corpus/twins"}) {
            QDirIterator it(sharedData(QLatin1String(folder)), {QStringLiteral("*.xml")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                // The twins folder holds each invoice in both syntaxes. 01.15a-INVOICE_ubl.xml is
                // left out and 01.15a-INVOICE_uncefact.xml stays, since the test insists that the
                // file was recognised as CII.
                if (!file.endsWith(QLatin1String("_ubl.xml")))
                    files << file;
            }
        }
        files << pathOf("cii-credit-note-381.xml");
        // QDirIterator promises no order, so sorting the full paths keeps the rows in the same
        // sequence from one run to the next.
        files.sort();
        for (const QString& file : files)
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
    }

    void writtenFormValidates()
    {
        QFETCH(QString, path);
        Ostrel::Invoice invoice;
        CiiReader::Syntax syntax;
        try {
            // The syntax is detected from the file and returned, while the content lands in the
            // invoice passed in. A refusal arrives as ReadError; the word looked for below may
            // stand anywhere in the path, in a folder name as well as the file name, and the row
            // then ends as passed.
            syntax = CiiReader::readInvoiceFile(path.toStdString(), invoice);
        } catch (const Ostrel::ReadError& error) {
            // Only a file its publisher calls invalid may be refused.
            QVERIFY2(path.contains(QLatin1String("invalid")), error.what());
            return;
        }
        QVERIFY(syntax == CiiReader::Syntax::Cii || syntax == CiiReader::Syntax::CiiZugferd1);
        // Each row writes to the same name and replaces the previous row's file, so validation has
        // to follow the write within the same row.
        const QString out = m_temp.filePath(QStringLiteral("written.xml"));
        invoice.Write(out.toStdString());
        // UBL has separate main schemas for the Invoice and CreditNote root elements. The choice
        // follows the kind the reader gave the model, so a credit note read as a plain invoice
        // would be checked against the invoice schema.
        const QString errors =
            schemaErrors(out, invoice.isCreditNote() ? "UBL-CreditNote-2.1.xsd" : "UBL-Invoice-2.1.xsd");
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }

    // A credit note built through the model is a UBL 2.1 CreditNote: its type code and lines
    // take the credit note's names and places.
    void creditNoteBuiltThroughTheModel()
    {
        SKIP_WITHOUT_SHARED(QStringLiteral("ubl/xsd-2.1"));
        Ostrel::Invoice note(Ostrel::Invoice::Kind::CreditNote);
        QVERIFY(note.isCreditNote());
        // The setters below run out of UBL order: the line's amount before its ID, the payable
        // amount before the prepaid one, the payment account before the means code, the note's own
        // ID near the end. UBL types are sequences, so validation succeeds only if Write puts the
        // elements in schema order itself. Keep the calls shuffled when extending this.
        note.addInvoiceLine(new InvoiceLine());
        InvoiceLine* line = note.getInvoiceLine(0);
        line->setLineExtensionAmount(Amount(10, L"EUR"));
        // The model has one quantity accessor for both kinds of document; on a credit note it must
        // come out as CreditedQuantity, which is checked below.
        line->setInvoicedQuantity(Quantity(2, L"C62"));
        line->setID(Identifier(L"1"));
        line->setItem(Item());
        line->getItem()->setName(Name(L"Seed trays"));
        note.setLegalMonetaryTotal(MonetaryTotal());
        // The amounts need not add up (a line of 10, an allowance of 1, 12.1 payable), because an
        // XSD checks structure and value types, not sums.
        note.getLegalMonetaryTotal()->setPayableAmount(Amount(12.1, L"EUR"));
        note.getLegalMonetaryTotal()->setPrepaidAmount(Amount(0, L"EUR"));
        // The CreditNote schema demands both a customer and a supplier party, so the customer is
        // present even though nothing is filled in.
        note.setAccountingCustomerParty(CustomerParty());
        note.getAccountingCustomerParty()->setParty(Party());
        note.setAccountingSupplierParty(SupplierParty());
        note.getAccountingSupplierParty()->setParty(Party());
        note.getAccountingSupplierParty()->getParty()->setEndpointID(Identifier(L"0088:5790000435975"));
        note.getAccountingSupplierParty()->getParty()->getEndpointID()->setSchemeID(L"0088");
        note.setTypeCode(Code(L"381"));
        note.setIssueDate(Date(2026, 3, 2));
        note.setID(Identifier(L"CN-1"));
        note.setCustomizationID(Identifier(L"urn:cen.eu:en16931:2017"));
        note.setBuyerReference(Text(L"PO-77"));
        note.addPaymentMeans(new PaymentMeans());
        note.getPaymentMeans(0)->setPayeeFinancialAccount(FinancialAccount());
        note.getPaymentMeans(0)->getPayeeFinancialAccount()->setID(Identifier(L"BE71096123456769"));
        note.getPaymentMeans(0)->setPaymentMeansCode(Code(L"58"));
        note.addAllowanceCharge(new AllowanceCharge());
        note.getAllowanceCharge(0)->setAmount(Amount(1, L"EUR"));
        note.getAllowanceCharge(0)->setChargeIndicator(false);

        const QString out = m_temp.filePath(QStringLiteral("credit-note.xml"));
        note.Write(out.toStdString());
        const QString errors = schemaErrors(out, "UBL-CreditNote-2.1.xsd");
        // The written document is appended to the message because the temporary directory is gone
        // after the run and the errors alone would refer to lines nobody can look up.
        QVERIFY2(errors.isEmpty(), qPrintable(errors + QString::fromUtf8(readAll(out))));
        const QByteArray written = readAll(out);
        QVERIFY(written.contains("<cbc:CreditedQuantity unitCode=\"C62\">2</cbc:CreditedQuantity>"));
        QVERIFY(written.contains("<cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode>"));
        // A plain byte search, so the name is caught in opening and closing tags alike, whatever
        // the prefix.
        QVERIFY(!written.contains("InvoiceLine"));

        // Built without a kind, so isCreditNote can turn true below only because the reader took
        // it from the file.
        Ostrel::Invoice back;
        QCOMPARE(CiiReader::readInvoiceFile(out.toStdString(), back), CiiReader::Syntax::UblCreditNote);
        QVERIFY(back.isCreditNote());
        QCOMPARE(back.getInvoiceLineCount(), 1);
        QCOMPARE(back.getInvoiceLine(0)->getInvoicedQuantity()->getValue(), 2.0);
        QCOMPARE(back.getAccountingSupplierParty()->getParty()->getEndpointID()->getSchemeID(),
                 std::wstring(L"0088"));
        QVERIFY(!back.getAllowanceCharge(0)->getChargeIndicator());
        QCOMPARE(back.getPaymentMeans(0)->getPayeeFinancialAccount()->getID()->getValue(),
                 std::wstring(L"BE71096123456769"));
    }

    // An EXTENDED invoice's line hierarchy: the group line (its amount the sum of its sub-lines)
    // and the line given for information are not lines of the invoice; the detail lines and the
    // ordinary line are, and they alone make BT-106.
    void groupLeavesItsDetailLines()
    {
        Ostrel::Invoice invoice;
        CiiReader::readInvoiceFile(pathOf("cii-extended-group-with-detail-lines.xml").toStdString(), invoice);
        QStringList ids;
        for (int i = 0; i < invoice.getInvoiceLineCount(); ++i)
            ids << QString::fromStdWString(invoice.getInvoiceLine(i)->getID()->getValue());
        QCOMPARE(ids, (QStringList{QStringLiteral("1.1"), QStringLiteral("1.2"), QStringLiteral("2")}));
        QCOMPARE(invoice.getInvoiceLine(0)->getItem()->getName()->getValue(), std::wstring(L"Natural stone"));
        // Keeping a group line would count its amount twice: a group of 30 over details of 10 and
        // 20 would sum to 60 against a BT-106 of 30.
        const QString mismatch = lineTotalMismatch(invoice);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Every EXTENDED invoice of the corpus, sub-lines or not: its lines as read make BT-106.
    void extendedLinesMakeTheLineTotal_data()
    {
        SKIP_WITHOUT_SHARED(QStringLiteral("corpus/cii"));
        QTest::addColumn<QString>("path");
        for (const char* folder : {"corpus/cii", "corpus/twins"}) {
            QDirIterator it(sharedData(QLatin1String(folder)), {QStringLiteral("*.xml")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                // The profile is known only from the content, so each file is read here once to
                // decide on a row and again in the test. That first successful read is also why
                // the test can read without catching ReadError.
                Ostrel::Invoice invoice;
                try {
                    const CiiReader::Syntax syntax = CiiReader::readInvoiceFile(file.toStdString(), invoice);
                    // UBL twins drop out by detected syntax, so no file name filter is needed
                    // here.
                    if (syntax != CiiReader::Syntax::Cii && syntax != CiiReader::Syntax::CiiZugferd1)
                        continue;
                } catch (const Ostrel::ReadError&) {
                    continue; // refusals are writtenFormValidates' subject
                }
                if (invoice.isCustomizationIDSet() &&
                    QString::fromStdWString(invoice.getCustomizationID()->getValue())
                        .contains(QLatin1String("extended"), Qt::CaseInsensitive))
                    QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
            }
        }
    }

    void extendedLinesMakeTheLineTotal()
    {
        QFETCH(QString, path);
        Ostrel::Invoice invoice;
        CiiReader::readInvoiceFile(path.toStdString(), invoice);
        const QString mismatch = lineTotalMismatch(invoice);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The deliver-to name (BT-70), the line periods (BG-26) and the gross prices (BT-147/148) of
    // every twin pair read alike.
    void twinDeliveryAndLineDetailsReadAlike_data()
    {
        SKIP_WITHOUT_SHARED(QStringLiteral("corpus/twins"));
        QTest::addColumn<QString>("ubl");
        QTest::addColumn<QString>("cii");
        QDirIterator it(sharedData(QStringLiteral("corpus/twins")), {QStringLiteral("*_ubl.xml")},
                        QDir::Files);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString& ubl : files) {
            QString cii = ubl;
            // The partner's name is derived from the UBL one: 01.15a-INVOICE_ubl.xml gives
            // 01.15a-INVOICE_uncefact.xml. A UBL file without such a partner gets no row.
            cii.replace(QLatin1String("_ubl.xml"), QLatin1String("_uncefact.xml"));
            if (QFileInfo::exists(cii))
                QTest::newRow(qPrintable(QFileInfo(ubl).fileName())) << ubl << cii;
        }
    }

    void twinDeliveryAndLineDetailsReadAlike()
    {
        QFETCH(QString, ubl);
        QFETCH(QString, cii);
        Ostrel::Invoice expected;
        Ostrel::Invoice actual;
        CiiReader::readInvoiceFile(ubl.toStdString(), expected);
        CiiReader::readInvoiceFile(cii.toStdString(), actual);
        // A missing delivery, party or name all become an empty string, so two absences agree
        // while a name present on one side alone fails.
        const auto deliverTo = [](Ostrel::Invoice& invoice) {
            if (invoice.getDeliveryCount() == 0 || !invoice.getDelivery(0)->isDeliveryPartySet())
                return std::wstring();
            Party* party = invoice.getDelivery(0)->getDeliveryParty();
            return party->getPartyNameCount() > 0 ? party->getPartyName(0)->getName()->getValue()
                                                  : std::wstring();
        };
        QCOMPARE(deliverTo(actual), deliverTo(expected));
        // Each entry carries its line index, as in "0: 2026-03-01 - 2026-03-31", so the same
        // period attached to a different line is a difference. Lines without a period add nothing,
        // and an open start or end stays blank.
        const auto periods = [](Ostrel::Invoice& invoice) {
            QStringList out;
            for (int i = 0; i < invoice.getInvoiceLineCount(); ++i) {
                InvoiceLine* line = invoice.getInvoiceLine(i);
                if (!line->isInvoicePeriodSet())
                    continue;
                Period* period = line->getInvoicePeriod();
                const auto day = [](Date* date) {
                    return QDate(date->getYear(), date->getMonth(), date->getDay()).toString(Qt::ISODate);
                };
                out << QStringLiteral("%1: %2 - %3")
                           .arg(i)
                           .arg(period->isStartDateSet() ? day(period->getStartDate()) : QString())
                           .arg(period->isEndDateSet() ? day(period->getEndDate()) : QString());
            }
            return out;
        };
        QCOMPARE(periods(actual), periods(expected));
        // The discount sits in the price's allowance, whose base amount is the gross price: 2 off
        // a gross price of 12 on the first line reads "0: allowance 2 of 12". A base of -1 marks
        // one that is not set, so it differs from a real zero.
        const auto grossPrices = [](Ostrel::Invoice& invoice) {
            QStringList out;
            for (int i = 0; i < invoice.getInvoiceLineCount(); ++i) {
                InvoiceLine* line = invoice.getInvoiceLine(i);
                if (!line->isPriceSet() || !line->getPrice()->isAllowanceChargeSet())
                    continue;
                AllowanceCharge* discount = line->getPrice()->getAllowanceCharge();
                out << QStringLiteral("%1: %2 %3 of %4")
                           .arg(i)
                           .arg(discount->getChargeIndicator() ? QLatin1String("charge")
                                                               : QLatin1String("allowance"))
                           .arg(discount->getAmount()->getValue())
                           .arg(discount->isBaseAmountSet() ? discount->getBaseAmount()->getValue() : -1.0);
            }
            return out;
        };
        QCOMPARE(grossPrices(actual), grossPrices(expected));
    }

    // The terms EN 16931 binds in both syntaxes arrive where the UBL twin has them.
    void twinTermsReadAlike()
    {
        SKIP_WITHOUT_SHARED(QStringLiteral("corpus/twins"));
        Ostrel::Invoice ubl;
        Ostrel::Invoice cii;
        CiiReader::readInvoiceFile(
            sharedData(QStringLiteral("corpus/twins/01.15a-INVOICE_ubl.xml")).toStdString(), ubl);
        CiiReader::readInvoiceFile(
            sharedData(QStringLiteral("corpus/twins/01.15a-INVOICE_uncefact.xml")).toStdString(), cii);
        // The getters are chained without presence checks here and below, which relies on this
        // particular pair carrying these terms. Another pair would need the isSet tests used in
        // the slots above.
        const auto account = [](Ostrel::Invoice& invoice) {
            return invoice.getPaymentMeans(0)->getPayeeFinancialAccount()->getID()->getValue();
        };
        QCOMPARE(account(cii), account(ubl));
        const auto bic = [](Ostrel::Invoice& invoice) {
            return invoice.getPaymentMeans(0)
                ->getPayeeFinancialAccount()
                ->getFinancialInstitutionBranch()
                ->getID()
                ->getValue();
        };
        QCOMPARE(bic(cii), bic(ubl));
        QCOMPARE(cii.getPaymentMeans(0)->getPaymentMeansCode()->getValue(),
                 ubl.getPaymentMeans(0)->getPaymentMeansCode()->getValue());
        QCOMPARE(cii.getBuyerReference()->getValue(), ubl.getBuyerReference()->getValue());
        // The literal pins the real order number; comparing the twins alone would also pass if
        // both were misread in the same way.
        QCOMPARE(cii.getOrderReference()->getID()->getValue(), std::wstring(L"10520"));
        QCOMPARE(cii.getOrderReference()->getID()->getValue(), ubl.getOrderReference()->getID()->getValue());
        const auto vat = [](Ostrel::Invoice& invoice) {
            return invoice.getAccountingSupplierParty()
                ->getParty()
                ->getPartyTaxScheme(0)
                ->getCompanyID()
                ->getValue();
        };
        QCOMPARE(vat(cii), vat(ubl));
        // The counts must agree before the loop, which indexes the CII side by the UBL count.
        // Subtotals are matched by position, so their order has to be the same too.
        QCOMPARE(cii.getTaxTotal(0)->getTaxSubtotalCount(), ubl.getTaxTotal(0)->getTaxSubtotalCount());
        for (int i = 0; i < ubl.getTaxTotal(0)->getTaxSubtotalCount(); ++i) {
            TaxSubtotal* expected = ubl.getTaxTotal(0)->getTaxSubtotal(i);
            TaxSubtotal* actual = cii.getTaxTotal(0)->getTaxSubtotal(i);
            QCOMPARE(actual->getTaxableAmount()->getValue(), expected->getTaxableAmount()->getValue());
            QCOMPARE(actual->getTaxAmount()->getValue(), expected->getTaxAmount()->getValue());
            QCOMPARE(actual->getTaxCategory()->getID()->getValue(),
                     expected->getTaxCategory()->getID()->getValue());
            QCOMPARE(actual->getTaxCategory()->getPercent()->getValue(),
                     expected->getTaxCategory()->getPercent()->getValue());
        }
        for (int i = 0; i < ubl.getInvoiceLineCount(); ++i) {
            InvoiceLine* expected = ubl.getInvoiceLine(i);
            InvoiceLine* actual = cii.getInvoiceLine(i);
            // Lines are paired by position, and the ID is compared first so that a shifted line is
            // reported as such and not as a wrong quantity or price.
            QCOMPARE(actual->getID()->getValue(), expected->getID()->getValue());
            QCOMPARE(actual->getInvoicedQuantity()->getValue(), expected->getInvoicedQuantity()->getValue());
            QCOMPARE(actual->getInvoicedQuantity()->getUnitCode(),
                     expected->getInvoicedQuantity()->getUnitCode());
            QCOMPARE(actual->getLineExtensionAmount()->getValue(),
                     expected->getLineExtensionAmount()->getValue());
            QCOMPARE(actual->getItem()->getName()->getValue(), expected->getItem()->getName()->getValue());
            QCOMPARE(actual->getPrice()->getPriceAmount()->getValue(),
                     expected->getPrice()->getPriceAmount()->getValue());
        }
    }
};

// The guiless variant creates a QCoreApplication, so the test runs without a display. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestCiiReader)
#include "test_ciireader.moc"
