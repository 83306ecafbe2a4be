// The QuickBooks link's session, the own company, the template and the invoice list, over
// company files of our own and the bundled sample company, answered by the embedded company file.
#include "QuickBooksFixture.h"
#include "TestHome.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QTest>

using namespace Halvek::Invoicer;
using namespace Halvek::Invoicer::Testing;
using namespace Halvek::Ostrel::Common;

namespace {

QString sampleCompany()
{
    return Utils::applicationDir() + QStringLiteral("/company/SampleCompany.xml");
}

QString text(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

} // namespace

class TestQuickBooksSession : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void init() { ResultLog::instance().clear(); }

    void sampleCompanyGivesItsNameAndInvoices()
    {
        CompanyCopy company = CompanyCopy::fromRecords(QString());
        QFile::remove(company.path());
        QVERIFY(QFile::copy(sampleCompany(), company.path()));
        LinkUnderTest link(company.path());
        QVERIFY(link.connect());
        QVERIFY(link.beginSession());
        QCOMPARE(link.companyName(), QStringLiteral("Brightwater Landscape & Garden Supply"));
        const QList<Document*> documents = link.fetchInvoices(QDate());
        QCOMPARE(documents.size(), 34);
        for (Document* document : documents) {
            QVERIFY(!document->isReceived());
            QCOMPARE(document->status(), int(Document::StatusPending));
            QVERIFY(!document->id().isEmpty());
            QCOMPARE(text(document->invoice()->getUUID()->getValue()), document->uuid());
        }
        qDeleteAll(documents);
        link.disconnect();
        QVERIFY(!link.isConnected() && !link.isSessionOpen());
        for (const ResultEntry& entry : ResultLog::instance().entries())
            QVERIFY2(entry.kind != KindError, qPrintable(entry.text));
    }
};

QTEST_GUILESS_MAIN(TestQuickBooksSession)
#include "test_quickbooks_session.moc"
