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

#include <map>
#include <memory>
#include <vector>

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

// What an uploaded document must have become in the company file.
struct Expected
{
    QString file;
    QString recordName; // BillRet or VendorCreditRet
    QString refNumber;
    Decimal payable;
};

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
        QStringList refused;
        // Uploads whose invoice does not add up as read: each is a term the reader may miss.
        QStringList differing;
        std::vector<Expected> expected;
        for (const QString& path : corpusFiles()) {
            QString reason;
            QString warning;
            std::unique_ptr<Document> document(Document::fromFile(path, reason, warning));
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
            for (const ResultEntry& entry : ResultLog::instance().entries()) {
                if (entry.kind == KindWarning &&
                    entry.text.contains(QLatin1String("Difference to the amount due"))) {
                    differing << QFileInfo(path).fileName();
                    break;
                }
            }
            const bool credit = invoice->isCreditNote();
            expected.push_back(
                {path, credit ? QStringLiteral("VendorCreditRet") : QStringLiteral("BillRet"), id.left(20),
                 // What the Inbox shows: the amount due, or the total with tax less what was
                 // paid where the invoice states none; negative for a credit note.
                 Decimal::fromDouble(credit ? -document->amount() : document->amount()).rounded(2)});
        }

        // The records made are the file's last ones of their kind, in the order of the uploads.
        const QbSdk::CompanyFile books = QbSdk::CompanyFile::load(company);
        std::map<QString, std::vector<const QbSdk::Element*>> made;
        for (const QbSdk::Element& record : books.records())
            made[record.name()].push_back(&record);
        std::map<QString, size_t> next;
        for (const QString& kind : {QStringLiteral("BillRet"), QStringLiteral("VendorCreditRet")}) {
            size_t count = 0;
            for (const Expected& upload : expected)
                count += upload.recordName == kind;
            QVERIFY(made[kind].size() >= count);
            next[kind] = made[kind].size() - count;
        }
        for (const Expected& upload : expected) {
            const QbSdk::Element& record = *made[upload.recordName].at(next[upload.recordName]++);
            QCOMPARE(record.value(u"RefNumber"), upload.refNumber);
            Decimal lines;
            for (const char16_t* kind : {u"ExpenseLineRet", u"ItemLineRet"}) {
                for (const QbSdk::Element* line : record.childrenNamed(kind))
                    lines = lines + Decimal::fromText(line->value(u"Amount"));
            }
            const Decimal total = Decimal::fromText(
                record.value(upload.recordName == QLatin1String("BillRet") ? u"AmountDue" : u"CreditAmount"));
            QVERIFY2(total == upload.payable && lines == upload.payable,
                     qPrintable(QStringLiteral("%1: total %2, lines %3, amount due %4")
                                    .arg(upload.file, total.toString(), lines.toString(),
                                         upload.payable.toString())));
        }
        const int uploaded = int(expected.size());
        qInfo().noquote()
            << QStringLiteral("%1 of %2 importable corpus files uploaded").arg(uploaded).arg(importable);
        for (const QString& line : refused)
            qInfo().noquote() << "  not uploaded:" << line;
        qInfo().noquote() << QStringLiteral("%1 uploads needed a line \"Difference to the amount due\"")
                                 .arg(differing.size());
        for (const QString& file : differing)
            qInfo().noquote() << "  difference:" << file;
        QVERIFY(importable > 250);
        QVERIFY2(uploaded * 100 >= importable * 95, qPrintable(refused.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestQuickBooksCorpus)
#include "test_quickbooks_corpus.moc"
