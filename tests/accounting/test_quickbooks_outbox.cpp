// The UBL of whole Outbox fetches, as written, against the invoices recorded in
// tests/data/accounting/outbox: how the link builds them may change, what it builds may not.
#include "QuickBooksFixture.h"
#include "TestHome.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Halvek::Invoicer;
using namespace Halvek::Invoicer::Testing;

// Three data rows each pair a company file and a UBL template with a recorded result, and one test
// method runs them all. It fetches the invoices through a link on a scratch copy of the company
// file, writes each to disk, joins the files in fetch order and compares the bytes, so a change in
// invoice order fails as surely as a change in content. The result log and the template setting
// outlive a row, so the method resets both before it opens the link.
class TestQuickBooksOutbox : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    // Qt builds default settings and data paths from these two names, so they are set before the
    // first row runs.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    }

    // The first two rows share a company file and differ in template alone, so the template
    // accounts for any difference between their recordings.
    void writtenInvoicesAreAsRecorded_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("invoiceTemplate");
        QTest::addColumn<QString>("recorded");

        const QString sample = Utils::applicationDir() + QStringLiteral("/company/SampleCompany.xml");
        QTest::newRow("sample company, installed template") << sample << ""
                                                            << "sample-company.xml";
        QTest::newRow("sample company, template of the user's own")
            << sample << testData(QStringLiteral("accounting/template-with-own-prefixes.xml"))
            << "sample-company-own-template.xml";
        QTest::newRow("unusual invoices, installed template")
            << testData(QStringLiteral("accounting/unusual-invoices.xml")) << ""
            << "unusual-invoices.xml";
    }

    // Each invoice of the fetch written in turn, its UUID (new with each fetch) replaced.
    void writtenInvoicesAreAsRecorded()
    {
        QFETCH(QString, company);
        QFETCH(QString, invoiceTemplate);
        QFETCH(QString, recorded);
        ResultLog::instance().clear();
        CorvanaSettings::setUblTemplate(invoiceTemplate);
        CompanyCopy copy = CompanyCopy::fromRecords(QString());
        // QFile::copy refuses to overwrite, so the file at the copy's path has to go before the
        // row's company file can take its place.
        QFile::remove(copy.path());
        QVERIFY(QFile::copy(company, copy.path()));
        LinkUnderTest link(copy.path());
        QVERIFY(link.connect() && link.beginSession());
        // The own company is held for the process; load the one of this file.
        link.loadCompanyData();
        const QList<Document*> documents = link.fetchInvoices(QDate());
        QVERIFY(!documents.isEmpty());
        QTemporaryDir dir;
        QByteArray written;
        for (Document* document : documents) {
            const QString file = dir.filePath(document->uuid() + QStringLiteral(".xml"));
            document->invoice()->Write(QFile::encodeName(file).toStdString());
            // Only the document's own UUID is replaced, wherever it occurs in its file; any other
            // changing value would show up as a difference.
            written += readAll(file).replace(document->uuid().toUtf8(), "UUID");
        }
        qDeleteAll(documents);

        const QByteArray expected = readAll(testData(QStringLiteral("accounting/outbox/") + recorded));
        if (written != expected) {
            // Kept for a look at the difference (the test's own folder under CTest).
            const QString kept = QDir::temp().filePath(recorded);
            QFile out(kept);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(written) == written.size());
            const QList<QByteArray> got = written.split('\n');
            const QList<QByteArray> want = expected.split('\n');
            qsizetype line = 0;
            while (line < got.size() && line < want.size() && got.at(line) == want.at(line))
                ++line;
            QFAIL(qPrintable(
                QStringLiteral("line %1 differs: \"%2\" where \"%3\" was recorded; all of it in %4")
                    .arg(line + 1)
                    .arg(QString::fromUtf8(got.value(line)), QString::fromUtf8(want.value(line)), kept)));
        }
    }
};

QTEST_GUILESS_MAIN(TestQuickBooksOutbox)
#include "test_quickbooks_outbox.moc"
