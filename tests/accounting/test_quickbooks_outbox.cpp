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
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Halvek::Invoicer;
using namespace Halvek::Invoicer::Testing;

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

    // A fetch converts again only what changed; every invoice keeps its UUID from fetch to fetch
    // and from connection to connection.
    void refetchReconvertsOnlyTheChangedInvoice()
    {
        ResultLog::instance().clear();
        CorvanaSettings::setUblTemplate(QString());
        CompanyCopy copy = CompanyCopy::fromRecords(QString());
        QFile::remove(copy.path());
        QVERIFY(
            QFile::copy(Utils::applicationDir() + QStringLiteral("/company/SampleCompany.xml"), copy.path()));
        {
            // Its last invoice loses its number, so that each fetch has a warning to record.
            QString text = copy.text();
            const qsizetype last = text.lastIndexOf(QStringLiteral("<InvoiceRet>"));
            const QRegularExpression number(QStringLiteral("<RefNumber>[^<]*</RefNumber>"));
            const QRegularExpressionMatch numberAt = number.match(text, last);
            QVERIFY(last > 0 && numberAt.hasMatch());
            text.remove(numberAt.capturedStart(), numberAt.capturedLength());
            QFile file(copy.path());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
        }
        struct Listed
        {
            QString uuid, ublFile, identifier;
        };
        // What each fetch recorded: a reused conversion records its warnings again.
        QList<QStringList> logs;
        const auto fetch = [&logs](QuickBooks::QBConnection& link) {
            QMap<QString, Listed> listed;
            ResultLog::instance().clear();
            link.beginSession();
            const QList<Document*> documents = link.fetchInvoices(QDate());
            link.endSession();
            for (Document* document : documents)
                listed.insert(document->id(),
                              {document->uuid(), document->heldUBLFile(), document->identifier()});
            qDeleteAll(documents);
            QStringList texts;
            for (const ResultEntry& entry : ResultLog::instance().entries())
                texts << QString::number(entry.kind) + QLatin1Char(' ') + entry.text;
            logs << texts;
            return listed;
        };
        LinkUnderTest link(copy.path());
        QVERIFY(link.connect() && link.beginSession());
        // The own company is held for the process; load the one of this file.
        link.loadCompanyData();
        link.endSession();
        const QMap<QString, Listed> first = fetch(link);
        QVERIFY(first.size() > 3);
        const QMap<QString, Listed> second = fetch(link);
        QCOMPARE(second.keys(), first.keys());
        for (const QString& id : first.keys()) {
            QVERIFY(!first[id].ublFile.isEmpty());
            QCOMPARE(second[id].uuid, first[id].uuid);
            QCOMPARE(second[id].ublFile, first[id].ublFile);
        }

        // The first invoice is edited: QuickBooks moves its EditSequence.
        const QString changed = first.firstKey();
        QString text = copy.text();
        const qsizetype at = text.indexOf(QStringLiteral("<TxnID>%1</TxnID>").arg(changed));
        QVERIFY(at > 0);
        const QRegularExpression edit(QStringLiteral("<EditSequence>\\d+</EditSequence>"));
        const QRegularExpression number(QStringLiteral("<RefNumber>[^<]*</RefNumber>"));
        const QRegularExpressionMatch editAt = edit.match(text, at);
        QVERIFY(editAt.hasMatch());
        text.replace(editAt.capturedStart(), editAt.capturedLength(),
                     QStringLiteral("<EditSequence>1999999999</EditSequence>"));
        const QRegularExpressionMatch numberAt = number.match(text, at);
        QVERIFY(numberAt.hasMatch());
        text.replace(numberAt.capturedStart(), numberAt.capturedLength(),
                     QStringLiteral("<RefNumber>9001</RefNumber>"));
        QFile file(copy.path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();

        const QMap<QString, Listed> third = fetch(link);
        QCOMPARE(third.keys(), first.keys());
        for (const QString& id : first.keys()) {
            QCOMPARE(third[id].uuid, first[id].uuid);
            if (id == changed) {
                QCOMPARE(third[id].identifier, QStringLiteral("9001"));
                QVERIFY(third[id].ublFile != first[id].ublFile);
                QVERIFY(readAll(third[id].ublFile).contains("<cbc:ID>9001</cbc:ID>"));
            } else {
                QCOMPARE(third[id].identifier, first[id].identifier);
                QCOMPARE(third[id].ublFile, first[id].ublFile);
            }
        }

        // Another connection, as another process would, converts afresh to the same identities.
        LinkUnderTest other(copy.path());
        QVERIFY(other.connect());
        const QMap<QString, Listed> elsewhere = fetch(other);
        QCOMPARE(elsewhere.keys(), first.keys());
        for (const QString& id : first.keys()) {
            QCOMPARE(elsewhere[id].uuid, first[id].uuid);
            QVERIFY(elsewhere[id].ublFile != third[id].ublFile);
            QCOMPARE(readAll(elsewhere[id].ublFile), readAll(third[id].ublFile));
        }
        // The invoice without a number: every fetch says so alike.
        QVERIFY(!logs.first().isEmpty());
        for (const QStringList& texts : std::as_const(logs))
            QCOMPARE(texts, logs.first());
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
        QFile::remove(copy.path());
        QVERIFY(QFile::copy(company, copy.path()));
        LinkUnderTest link(copy.path());
        QVERIFY(link.connect() && link.beginSession());
        // The own company is held for the process; load the one of this file.
        link.loadCompanyData();
        const QList<Document*> documents = link.fetchInvoices(QDate());
        QVERIFY(!documents.isEmpty());
        QByteArray written;
        // The UBL file is what is rendered, sent and stored.
        for (Document* document : documents)
            written += readAll(document->ensureUbl()).replace(document->uuid().toUtf8(), "UUID");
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
