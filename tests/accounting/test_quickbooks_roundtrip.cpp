// The corpus of received invoices through the product: imported and uploaded with corvana-cli
// into a fresh copy of the sample company, then read back from the company file: bills, and
// vendors and items through qbxml-request.
#include "TestFiles.h"
#include "TestHome.h"

#include <ostrel/Invoice.h>
#include <qbsdk/CompanyFile.h>
#include <qbsdk/MsgSetResponse.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Halvek::Ostrel::Common;

namespace {

// exitCode keeps -1 unless the program ended normally, so it matches none of the codes the tests
// compare with. A check such as exitCode >= 0 tells an ordinary non-zero exit from a crash or a
// time-out.
struct Run
{
    int exitCode = -1;
    QStringList lines;
};

// Runs one of the product's programs to its end and returns what it printed on standard output.
// The child inherits this process's environment, which is how a CORVANA_COMPANY_FILE set with
// qputenv reaches it.
Run program(const QString& name, const QStringList& arguments)
{
    QProcess process;
    process.start(qEnvironmentVariable("CORVANA_APP_DIR") + QLatin1Char('/') + name, arguments);
    Run run;
    // waitForFinished is false after five minutes and also when the program could not be started.
    // A crash does finish, so exitStatus has to be asked as well.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    // Without SkipEmptyParts the newline that ends the output would add an empty last line, and
    // the tests compare line counts.
    run.lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

QString text(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

// The Ret records of one qbXML query, asked with qbxml-request.
std::vector<QbSdk::Element> query(const QString& company, const QString& request, const QString& dir)
{
    // The file is named after the request, so asking the same query again overwrites the earlier
    // file.
    const QString path = dir + QStringLiteral("/%1.xml").arg(request);
    QFile file(path);
    // An empty vector stands for a request that could not be written or run as well as for an
    // answer without records.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The request name becomes the element name: VendorQueryRq gives <VendorQueryRq
    // requestID="1"/>. The element carries no filter.
    file.write(
        QStringLiteral(
            "<?xml version=\"1.0\"?><?qbxml version=\"4.0\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
            "<%1 requestID=\"1\"/></QBXMLMsgsRq></QBXML>")
            .arg(request)
            .toUtf8());
    // Closing flushes the buffer, which has to happen before the other process opens the file.
    file.close();
    QProcess process;
    process.start(qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/qbxml-request"),
                  {company, path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QbSdk::MsgSetResponse answer =
        QbSdk::MsgSetResponse::fromXMLString(QString::fromUtf8(process.readAllStandardOutput()));
    // A null detail becomes an empty vector. Otherwise the records are copied into the result,
    // which then does not depend on the local answer.
    const std::vector<QbSdk::Element>* records = answer.responseList().at(0).detail();
    return records ? *records : std::vector<QbSdk::Element>();
}

// Sorted, so two answers compare equal whatever order their records came in. Duplicates stay in
// the list, so one record more makes a difference.
QStringList listIds(const std::vector<QbSdk::Element>& records)
{
    QStringList ids;
    for (const QbSdk::Element& record : records)
        ids << record.value(u"ListID");
    ids.sort();
    return ids;
}

// Collects files exactly one folder deep, corpus/ubl/<folder>/<name>.xml. A file lying directly in
// corpus/ubl or deeper down is not taken.
QStringList corpusFiles()
{
    const QString corpus = sharedData(QStringLiteral("corpus/ubl"));
    QStringList files;
    for (const QString& folder : QDir(corpus).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& name :
             QDir(corpus + QLatin1Char('/') + folder).entryList({QStringLiteral("*.xml")}))
            files << QStringLiteral("%1/%2/%3").arg(corpus, folder, name);
    }
    return files;
}

// The directory the tests remove to give corvana-cli a store without documents. The company file
// is kept elsewhere and survives that.
QString dataDirectory()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Halvek Software/Corvana/db");
}

} // namespace

// Qt Test runs the slots in the order they are declared, and that order matters. The first works
// on the per-user company file, before the other two empty the data directory and point
// CORVANA_COMPANY_FILE at copies of their own.
class TestQuickBooksRoundTrip : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Holds the company copy of the corpus test and the request files written by query(). It is
    // deleted with the test object.
    QTemporaryDir m_dir;

private slots:
    void outboxUblWritesEveryOutboxInvoiceAndEachValidates()
    {
        // A fresh user: the per-user copy of the sample company is the company file.
        QTemporaryDir out;
        const Run listed =
            program(QStringLiteral("corvana-cli"), {QStringLiteral("list"), QStringLiteral("outbox")});
        QCOMPARE(listed.exitCode, 0);
        // The lower bound keeps the comparisons below from passing on an empty or nearly empty
        // list.
        QVERIFY(listed.lines.size() > 30);
        const Run written =
            program(QStringLiteral("corvana-cli"), {QStringLiteral("outbox-ubl"), out.path()});
        QCOMPARE(written.exitCode, 0);
        QCOMPARE(written.lines.size(), listed.lines.size());
        // Two processes fetch the same invoices under the same UUIDs.
        QStringList listedNumbers;
        QStringList listedUuids;
        for (const QString& line : listed.lines) {
            // A listed line is separated by tabs; field 0 is the UUID and field 2 the invoice
            // number.
            listedNumbers << line.split(QLatin1Char('\t')).at(2);
            listedUuids << line.split(QLatin1Char('\t')).at(0);
        }
        QStringList writtenUuids;
        QStringList writtenNumbers;
        for (const QString& path : written.lines) {
            QVERIFY2(path.startsWith(out.path() + QLatin1Char('/')) && path.endsWith(QLatin1String(".xml")),
                     qPrintable(path));
            Halvek::Ostrel::Invoice invoice;
            // Reading the file back shows that it parses as an invoice, and the UUID inside it has
            // to be the one in its file name.
            invoice.Read(QFile::encodeName(path).toStdString());
            QCOMPARE(text(invoice.getUUID()->getValue()) + QStringLiteral(".xml"),
                     QFileInfo(path).fileName());
            writtenNumbers << text(invoice.getID()->getValue());
            writtenUuids << QFileInfo(path).completeBaseName();
        }
        // Sorting leaves the order of the two outputs out of the comparison, while a number used
        // twice still has to appear twice in both.
        listedNumbers.sort();
        writtenNumbers.sort();
        QCOMPARE(writtenNumbers, listedNumbers);
        listedUuids.sort();
        writtenUuids.sort();
        QCOMPARE(writtenUuids, listedUuids);
        // Only the schema check needs the shared XSD, so the skip stands after the comparisons,
        // which run without it.
        SKIP_WITHOUT_SHARED(QStringLiteral("ubl/xsd-2.0/maindoc/UBL-Invoice-2.0.xsd"));
        QProcess xmllint;
        // One run takes all the files and exits non-zero if one of them fails. --nonet keeps it
        // off the network and --noout stops it from printing the documents.
        xmllint.start(QStringLiteral("xmllint"),
                      QStringList{QStringLiteral("--nonet"), QStringLiteral("--noout"),
                                  QStringLiteral("--schema"),
                                  sharedData(QStringLiteral("ubl/xsd-2.0/maindoc/UBL-Invoice-2.0.xsd"))} +
                          written.lines);
        QVERIFY(xmllint.waitForFinished(120000));
        QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().constData());
    }

    // Imports one invoice into an empty store, takes its UUID from the inbox listing, and then
    // tries an unknown UUID, a contradictory command line and the real upload, in that order.
    void uploadNamesItsDocumentsByUuid()
    {
        QTemporaryDir dir;
        const QString company = dir.filePath(QStringLiteral("Company.xml"));
        QVERIFY(QFile::copy(
            qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/company/SampleCompany.xml"), company));
        // QFile::copy carries over the permissions of its source, which may be read-only, and the
        // upload has to write to the copy.
        QFile::setPermissions(company, QFile::ReadOwner | QFile::WriteOwner);
        qputenv("CORVANA_COMPANY_FILE", QFile::encodeName(company));
        // Emptied so that the inbox holds just the invoice imported next. Removing a directory
        // that does not exist counts as success.
        QVERIFY(QDir(dataDirectory()).removeRecursively());
        const QString invoice = testData(QStringLiteral("accounting/supplier-with-registration-name.xml"));
        QCOMPARE(program(QStringLiteral("corvana-cli"), {QStringLiteral("import"), invoice}).exitCode, 0);
        const Run inbox =
            program(QStringLiteral("corvana-cli"), {QStringLiteral("list"), QStringLiteral("inbox")});
        // Checked before first() is called below, which needs a list that is not empty.
        QCOMPARE(inbox.lines.size(), 1);
        const QString uuid = inbox.lines.first().split(QLatin1Char('\t')).first();

        const Run unknown = program(QStringLiteral("corvana-cli"),
                                    {QStringLiteral("upload"), QStringLiteral("no-such-uuid")});
        QCOMPARE(unknown.exitCode, 1);
        QCOMPARE(unknown.lines,
                 QStringList(QStringLiteral("error\tNo Inbox document has the UUID no-such-uuid.")));
        // --all together with a UUID is refused with 2, apart from the 1 of an unknown UUID. The
        // document stays in the inbox, since the next upload still finds it.
        QCOMPARE(
            program(QStringLiteral("corvana-cli"), {QStringLiteral("upload"), QStringLiteral("--all"), uuid})
                .exitCode,
            2);

        // Named twice, uploaded once.
        const Run upload = program(QStringLiteral("corvana-cli"), {QStringLiteral("upload"), uuid, uuid});
        QCOMPARE(upload.exitCode, 0);
        // The whole output is compared, so a second upload of the same UUID would show as further
        // lines. Vendor and item are created before the bill that refers to them.
        QCOMPARE(upload.lines,
                 QStringList({QStringLiteral("warning\tCreated Vendor 'Bright Tools' (invoice BT-7)"),
                              QStringLiteral("warning\tCreated Item 'FJ-HEX' (invoice BT-7)"),
                              QStringLiteral("message\tBill BT-7 was uploaded successfully")}));
        // A successful upload moves the document from the inbox to the received list.
        QVERIFY(program(QStringLiteral("corvana-cli"), {QStringLiteral("list"), QStringLiteral("inbox")})
                    .lines.isEmpty());
        QCOMPARE(program(QStringLiteral("corvana-cli"), {QStringLiteral("list"), QStringLiteral("received")})
                     .lines.size(),
                 1);
        qunsetenv("CORVANA_COMPANY_FILE");
    }

    void corpusInvoicesBecomeBillsAndASecondUploadMakesNoSecondVendorOrItem()
    {
        SKIP_WITHOUT_SHARED(QStringLiteral("corpus/ubl"));
        QVERIFY(m_home.isValid() && m_dir.isValid());
        const QString company = m_dir.filePath(QStringLiteral("Company.xml"));
        QVERIFY(QFile::copy(
            qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/company/SampleCompany.xml"), company));
        QFile::setPermissions(company, QFile::ReadOwner | QFile::WriteOwner);
        qputenv("CORVANA_COMPANY_FILE", QFile::encodeName(company));
        QVERIFY(QDir(dataDirectory()).removeRecursively());
        const QStringList files = corpusFiles();
        QVERIFY(files.size() > 50);

        // Only a normal end is asked for: a non-zero code from import is accepted, the -1 of
        // program() is not.
        QVERIFY(
            program(QStringLiteral("corvana-cli"), QStringList(QStringLiteral("import")) + files).exitCode >=
            0);
        const int vendorsBefore = int(query(company, QStringLiteral("VendorQueryRq"), m_dir.path()).size());
        const Run upload =
            program(QStringLiteral("corvana-cli"), {QStringLiteral("upload"), QStringLiteral("--all")});
        // Exit code 1 is accepted as well, so some documents may fail to upload. The checks below
        // count the successful ones.
        QVERIFY(upload.exitCode == 0 || upload.exitCode == 1);
        const QStringList uploaded = upload.lines.filter(QRegularExpression(
            QStringLiteral("^message\t(Bill|Vendor credit) .* was uploaded successfully$")));
        QVERIFY2(uploaded.size() >= 15, qPrintable(upload.lines.join(QLatin1Char('\n'))));

        // Every received document now names a bill in the company file with the invoice's data.
        const Run received =
            program(QStringLiteral("corvana-cli"), {QStringLiteral("list"), QStringLiteral("received")});
        // Only documents that were uploaded may be listed as received; a failed one would make the
        // counts differ.
        QCOMPARE(received.lines.size(), uploaded.size());
        const std::vector<QbSdk::Element> vendors =
            query(company, QStringLiteral("VendorQueryRq"), m_dir.path());
        QVERIFY(int(vendors.size()) > vendorsBefore);
        const std::vector<QbSdk::Element> items = query(company, QStringLiteral("ItemQueryRq"), m_dir.path());
        const QbSdk::CompanyFile books = QbSdk::CompanyFile::load(company);
        // These are pointers into the records of books, so books has to outlive them and stay
        // unchanged.
        std::vector<const QbSdk::Element*> bills;
        for (const QbSdk::Element& record : books.records()) {
            if (record.name() == QLatin1String("BillRet") ||
                record.name() == QLatin1String("VendorCreditRet"))
                bills.push_back(&record);
        }
        // The copied sample company has to contribute two such records of its own: 15 uploads must
        // give 17.
        QCOMPARE(int(bills.size()), 2 + int(uploaded.size()));
        for (const QString& line : received.lines) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            Halvek::Ostrel::Invoice invoice;
            // Field 10 of a received line is the path of the document's file.
            invoice.Read(QFile::encodeName(fields.at(10)).toStdString());
            // The reference holds the number's first 20 characters; the amount due tells invoices
            // with the same number apart.
            const QString ref = text(invoice.getID()->getValue()).left(20);
            const double payable = invoice.getLegalMonetaryTotal()->getPayableAmount()->getValue();
            const QbSdk::Element* bill = nullptr;
            for (const QbSdk::Element* candidate : bills) {
                const QString total = candidate->value(
                    candidate->name() == QLatin1String("BillRet") ? u"AmountDue" : u"CreditAmount");
                // The tolerance is half a cent and a little for floating point: 10.004 kept as
                // 10.00 is 0.004 off and matches, while 10.01 against 10.00 does not.
                if (candidate->value(u"RefNumber") != ref || std::abs(total.toDouble() - payable) > 0.0051)
                    continue;
                // A candidate counts only if its vendor is among those the vendor query returned,
                // so a bill with a dangling vendor reference is reported as missing.
                const QString vendorId = candidate->child(u"VendorRef")->value(u"ListID");
                for (const QbSdk::Element& vendor : vendors) {
                    if (vendor.value(u"ListID") == vendorId)
                        bill = candidate;
                }
            }
            QVERIFY2(bill, qPrintable(QStringLiteral("no bill %1 of %2").arg(ref).arg(payable)));
            const std::vector<const QbSdk::Element*> itemLines = bill->childrenNamed(u"ItemLineRet");
            // Lines are paired by position below, so the counts have to agree before at() is used.
            QCOMPARE(int(itemLines.size()), invoice.getInvoiceLineCount());
            for (int i = 0; i < invoice.getInvoiceLineCount(); ++i) {
                InvoiceLine* ubl = invoice.getInvoiceLine(i);
                const QbSdk::Element* itemLine = itemLines.at(size_t(i));
                // Amount and tax are rounded separately and then added. An amount of 10.004 with a
                // tax of 0.804 gives 10.00 + 0.80 = 10.80, where rounding the sum would give
                // 10.81.
                double expected = std::round(ubl->getLineExtensionAmount()->getValue() * 100) / 100;
                if (ubl->getTaxTotalCount() > 0 && ubl->getTaxTotal(0)->getTaxAmount()->getValue() > 0)
                    expected += std::round(ubl->getTaxTotal(0)->getTaxAmount()->getValue() * 100) / 100;
                // The company file keeps amounts in cents.
                QVERIFY2(std::abs(itemLine->value(u"Amount").toDouble() - expected) < 0.0051,
                         qPrintable(QStringLiteral("%1 line %2: %3, expected %4")
                                        .arg(ref)
                                        .arg(i + 1)
                                        .arg(itemLine->value(u"Amount"))
                                        .arg(expected)));
                // Quantity and cost are compared only where the invoice line states them.
                if (ubl->isInvoicedQuantitySet())
                    QCOMPARE(itemLine->value(u"Quantity").toDouble(), ubl->getInvoicedQuantity()->getValue());
                if (ubl->isPriceSet())
                    QCOMPARE(itemLine->value(u"Cost").toDouble(),
                             ubl->getPrice()->getPriceAmount()->getValue());
                const QString itemId = itemLine->child(u"ItemRef")->value(u"ListID");
                bool known = false;
                for (const QbSdk::Element& item : items)
                    known = known || item.value(u"ListID") == itemId;
                QVERIFY(known);
            }
            if (invoice.isIssueDateSet()) {
                Date* issued = invoice.getIssueDate();
                // ISO dates are padded with zeros, so 5 March 2024 is compared as 2024-03-05.
                QCOMPARE(
                    bill->value(u"TxnDate"),
                    QDate(issued->getYear(), issued->getMonth(), issued->getDay()).toString(Qt::ISODate));
            }
        }

        // The same invoices again, into a store that has not seen them: the vendors and items are found.
        QVERIFY(QDir(dataDirectory()).removeRecursively());
        QVERIFY(
            program(QStringLiteral("corvana-cli"), QStringList(QStringLiteral("import")) + files).exitCode >=
            0);
        // Only the document store was emptied. The company file still holds what the first upload
        // created.
        const Run again =
            program(QStringLiteral("corvana-cli"), {QStringLiteral("upload"), QStringLiteral("--all")});
        QVERIFY(again.lines.filter(QRegularExpression(QStringLiteral("^warning\tCreated "))).isEmpty());
        // vendors and items were read after the first upload, so equal IDs mean that the second
        // one neither added nor replaced a record.
        QCOMPARE(listIds(query(company, QStringLiteral("VendorQueryRq"), m_dir.path())), listIds(vendors));
        QCOMPARE(listIds(query(company, QStringLiteral("ItemQueryRq"), m_dir.path())), listIds(items));
        // The bills are entered again: the same number of uploads succeeds although the company
        // file already has bills with these numbers.
        QCOMPARE(again.lines
                     .filter(QRegularExpression(
                         QStringLiteral("^message\t(Bill|Vendor credit) .* was uploaded successfully$")))
                     .size(),
                 uploaded.size());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestQuickBooksRoundTrip)
#include "test_quickbooks_roundtrip.moc"
