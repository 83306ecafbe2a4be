// The received invoices and credit notes of the shared corpus (UBL 2.0 and 2.1, CII, the twins)
// uploaded into a copy of the sample company with vendor and item creation allowed: what reads
// as an invoice uploads, each bill or vendor credit read back totals the amount due to the cent,
// and what does not upload fails with an entry naming the document.
#include "QuickBooksFixture.h"
#include "TestHome.h"
#include "accounting/Decimal.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "document/Document.h"

#include <ostrel/Invoice.h>
#include <qbsdk/CompanyFile.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QLoggingCategory>
#include <QTest>

#include <memory>

using namespace Halvek::Invoicer;
using namespace Halvek::Invoicer::QuickBooks;
using namespace Halvek::Invoicer::Testing;

namespace {

QStringList corpusFiles()
{
    QStringList files;
    for (const char* folder : {"corpus/ubl", "corpus/cii", "corpus/twins"}) {
        QDirIterator it(sharedData(QLatin1String(folder)), {QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    return files;
}

// The last record of a kind in the company file, as saved.
std::optional<QbSdk::Element> lastSaved(const QString& path, const QString& kind)
{
    std::optional<QbSdk::Element> found;
    const QbSdk::CompanyFile company = QbSdk::CompanyFile::load(path);
    for (const QbSdk::Element& record : company.records()) {
        if (record.name() == kind)
            found = record;
    }
    return found;
}

} // namespace

class TestQuickBooksCorpus : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QLoggingCategory::setFilterRules(QStringLiteral("corvana.quickbooks.debug=false"));
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        CorvanaSettings::setAllowCreateVendor(true);
        CorvanaSettings::setAllowCreateItem(true);
    }

    void importableInvoicesUploadAndTotalTheAmountDue()
    {
        SKIP_WITHOUT_SHARED(QStringLiteral("corpus/ubl"));
        QTemporaryDir dir;
        const QString company = dir.filePath(QStringLiteral("Company.xml"));
        QVERIFY(QFile::copy(
            qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/company/SampleCompany.xml"), company));
        QFile::setPermissions(company, QFile::ReadOwner | QFile::WriteOwner);
        LinkUnderTest link(company);
        QVERIFY(link.connect() && link.beginSession());

        int importable = 0;
        int uploaded = 0;
        QStringList refused;
        for (const QString& path : corpusFiles()) {
            QString reason;
            std::unique_ptr<Document> document(Document::fromFile(path, reason));
            if (!document)
                continue;
            ++importable;
            Halvek::Ostrel::Invoice* invoice = document->invoice();
            QVERIFY(invoice);
            const QString id = QString::fromStdWString(invoice->getID()->getValue());
            ResultLog::instance().clear();
            if (!link.uploadBill(document.get())) {
                QStringList errors;
                for (const ResultEntry& entry : ResultLog::instance().entries()) {
                    if (entry.kind == KindError) {
                        // Each refusal names the document it is about.
                        QVERIFY2(entry.text.contains(id.toHtmlEscaped()), qPrintable(entry.text));
                        errors << entry.text;
                    }
                }
                QVERIFY2(!errors.isEmpty(), qPrintable(path));
                refused << QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(),
                                                        errors.join(QLatin1String(" / ")));
                continue;
            }
            ++uploaded;
            const bool credit = invoice->isCreditNote();
            const std::optional<QbSdk::Element> record =
                lastSaved(company, credit ? QStringLiteral("VendorCreditRet") : QStringLiteral("BillRet"));
            QVERIFY(record);
            QCOMPARE(record->value(u"RefNumber"), id.left(20));
            Decimal lines;
            for (const char16_t* kind : {u"ExpenseLineRet", u"ItemLineRet"}) {
                for (const QbSdk::Element* line : record->childrenNamed(kind))
                    lines = lines + Decimal::fromText(line->value(u"Amount"));
            }
            const Decimal total = Decimal::fromText(record->value(credit ? u"CreditAmount" : u"AmountDue"));
            const Decimal payable =
                Decimal::fromDouble(invoice->getLegalMonetaryTotal()->getPayableAmount()->getValue())
                    .rounded(2);
            QVERIFY2(total == payable && lines == payable,
                     qPrintable(QStringLiteral("%1: total %2, lines %3, amount due %4")
                                    .arg(path, total.toString(), lines.toString(), payable.toString())));
        }
        qInfo().noquote()
            << QStringLiteral("%1 of %2 importable corpus files uploaded").arg(uploaded).arg(importable);
        for (const QString& line : refused)
            qInfo().noquote() << "  not uploaded:" << line;
        QVERIFY(importable > 250);
        QVERIFY2(uploaded * 100 >= importable * 95, qPrintable(refused.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestQuickBooksCorpus)
#include "test_quickbooks_corpus.moc"
