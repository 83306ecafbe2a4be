// Engine::outboxDocuments through the QuickBooks link over a generated company file of 5,000
// invoices with lines (session opened, invoices queried and decoded, customers and tax codes
// read, every invoice converted to a UBL document), as a ratio against a bare Xerces DOM parse
// of the same company file. Medians of interleaved rounds. Where the time goes: the same run also
// times the SDK alone opening the company file and answering the invoice query with line items;
// the rest of the Outbox time is the link's own work, mostly building the UBL invoices.

#include "BenchSupport.h"
#include "accounting/QBConnection.h"
#include "core/ResultLog.h"
#include "document/Document.h"
#include "engine/Engine.h"
#include "store/XMLDBManager.h"

#include <qbsdk/CompanyFileLocation.h>
#include <qbsdk/SessionManager.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Halvek::Invoicer;

namespace {

// Writes a synthetic company file into a temporary directory and then has Xerces, the SDK and the
// engine work on that same file, one after the other, in every round. The small writer helpers
// share one QXmlStreamWriter and must be called in document order, since each adds its elements at
// the writer's current position. main prepares the environment first, because the SDK and the
// engine are not handed the path directly. Each round adds one sample to four lists, and the
// report compares their medians. A run whose last Outbox does not hold all the generated invoices
// ends as a failure and prints no times.
constexpr int invoiceCount = 5000;
// Invoices go round the customers by remainder, so 5,000 over 60 gives customers 0 to 19 84
// invoices each and the others 83.
constexpr int customerCount = 60;
constexpr int rounds = 5;

// Writes a reference as a ListID with a FullName. Only customers and tax codes also have a record
// of their own in the generated file; items, terms, the sales tax item, the message and the group
// exist as references alone.
void ref(QXmlStreamWriter& w, const QString& name, const QString& listId, const QString& fullName)
{
    w.writeStartElement(name);
    w.writeTextElement(QStringLiteral("ListID"), listId);
    w.writeTextElement(QStringLiteral("FullName"), fullName);
    w.writeEndElement();
}

// The number varies only the first two lines, so 7 gives "Customer 7" and "107 Market Street". The
// company itself is written with 0 and therefore has the same address as customer 0.
void address(QXmlStreamWriter& w, const QString& name, int n)
{
    w.writeStartElement(name);
    w.writeTextElement(QStringLiteral("Addr1"), QStringLiteral("Customer %1").arg(n));
    w.writeTextElement(QStringLiteral("Addr2"), QStringLiteral("%1 Market Street").arg(100 + n));
    w.writeTextElement(QStringLiteral("City"), QStringLiteral("Columbus"));
    w.writeTextElement(QStringLiteral("State"), QStringLiteral("OH"));
    w.writeTextElement(QStringLiteral("PostalCode"), QStringLiteral("43215"));
    w.writeTextElement(QStringLiteral("Country"), QStringLiteral("US"));
    w.writeEndElement();
}

// Everything but the line ID follows from n, which makes the content repeatable. For n = 8 the
// item is 8, the quantity 1 + 8 % 7 = 2, the rate 31.25 and the amount 62.50, with the code T-NON
// because 8 is even. The counter comes in by reference, so that line IDs stay unique over the
// whole file.
void line(QXmlStreamWriter& w, int& next, int n)
{
    const int item = n % 12;
    const int quantity = 1 + n % 7;
    // Prices are kept in whole cents, from 525 for item 0 to 4100 for item 11.
    const int cents = 525 + item * 325;
    w.writeStartElement(QStringLiteral("InvoiceLineRet"));
    w.writeTextElement(QStringLiteral("TxnLineID"), QStringLiteral("L-%1").arg(next++));
    ref(w, QStringLiteral("ItemRef"), QStringLiteral("I-%1").arg(item),
        QStringLiteral("Goods:Item %1").arg(item));
    w.writeTextElement(QStringLiteral("Desc"), QStringLiteral("Item %1, per unit").arg(item));
    w.writeTextElement(QStringLiteral("Quantity"), QString::number(quantity));
    w.writeTextElement(QStringLiteral("Rate"), QString::number(cents / 100.0, 'f', 2));
    // The product is formed in integer cents and divided only for printing, so Amount is exactly
    // Quantity times the printed Rate.
    w.writeTextElement(QStringLiteral("Amount"), QString::number(quantity * cents / 100.0, 'f', 2));
    // These IDs must match the SalesTaxCodeRet records that generate() writes, or the lines would
    // point at codes the file does not have.
    ref(w, QStringLiteral("SalesTaxCodeRef"), item % 2 ? QStringLiteral("T-TAX") : QStringLiteral("T-NON"),
        item % 2 ? QStringLiteral("Tax") : QStringLiteral("Non"));
    w.writeEndElement();
}

// Writes the company, the tax codes and the customers ahead of the invoices that refer to them.
// Returns false if the file cannot be opened or a write error has been recorded.
bool generate(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter w(&file);
    // Indentation makes the file larger, and the bare parse has to read that white space too.
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("CompanyFile"));
    w.writeStartElement(QStringLiteral("CompanyRet"));
    w.writeTextElement(QStringLiteral("CompanyName"), QStringLiteral("Benchmark Supply"));
    address(w, QStringLiteral("Address"), 0);
    w.writeTextElement(QStringLiteral("EIN"), QStringLiteral("12-3456789"));
    w.writeEndElement();
    for (const auto& [id, taxable] : {std::pair{"T-TAX", "true"}, std::pair{"T-NON", "false"}}) {
        w.writeStartElement(QStringLiteral("SalesTaxCodeRet"));
        w.writeTextElement(QStringLiteral("ListID"), QLatin1String(id));
        // Dropping the first two characters turns T-TAX into TAX, while the invoice lines give the
        // full name as Tax. The ListID is what is spelled the same in both places.
        w.writeTextElement(QStringLiteral("Name"), QLatin1String(id).mid(2));
        w.writeTextElement(QStringLiteral("IsTaxable"), QLatin1String(taxable));
        w.writeEndElement();
    }
    for (int c = 0; c < customerCount; ++c) {
        w.writeStartElement(QStringLiteral("CustomerRet"));
        w.writeTextElement(QStringLiteral("ListID"), QStringLiteral("C-%1").arg(c));
        w.writeTextElement(QStringLiteral("Name"), QStringLiteral("Customer %1").arg(c));
        w.writeTextElement(QStringLiteral("FullName"), QStringLiteral("Customer %1").arg(c));
        // Every third customer is a job of the one before it.
        if (c % 3 == 2)
            ref(w, QStringLiteral("ParentRef"), QStringLiteral("C-%1").arg(c - 1),
                QStringLiteral("Customer %1").arg(c - 1));
        w.writeTextElement(QStringLiteral("CompanyName"), QStringLiteral("Customer %1 Inc.").arg(c));
        address(w, QStringLiteral("BillAddress"), c);
        address(w, QStringLiteral("ShipAddress"), c);
        w.writeTextElement(QStringLiteral("Phone"), QStringLiteral("(614) 555-%1").arg(1000 + c));
        w.writeTextElement(QStringLiteral("Email"), QStringLiteral("ap%1@example.com").arg(c));
        w.writeEndElement();
    }
    // One counter runs through all invoices and covers plain lines, groups and the lines inside
    // groups.
    int next = 0;
    // Dates hang on the current day so that the invoices are recent whenever the benchmark runs.
    // With offsets of 0 to 29, TxnDate lies between 30 days ago and yesterday.
    const QDate day = QDate::currentDate().addDays(-30);
    for (int i = 0; i < invoiceCount; ++i) {
        const int customer = i % customerCount;
        w.writeStartElement(QStringLiteral("InvoiceRet"));
        w.writeTextElement(QStringLiteral("TxnID"), QStringLiteral("TX-%1").arg(i));
        ref(w, QStringLiteral("CustomerRef"), QStringLiteral("C-%1").arg(customer),
            QStringLiteral("Customer %1").arg(customer));
        w.writeTextElement(QStringLiteral("TxnDate"), day.addDays(i % 30).toString(Qt::ISODate));
        w.writeTextElement(QStringLiteral("RefNumber"), QString::number(10000 + i));
        address(w, QStringLiteral("BillAddress"), customer);
        ref(w, QStringLiteral("TermsRef"), QStringLiteral("TR-1"), QStringLiteral("Net 30"));
        // The due date is 30 days after TxnDate for every invoice, in keeping with the Net 30
        // terms. Invoice 7 is dated 23 days ago and falls due in 7 days.
        w.writeTextElement(QStringLiteral("DueDate"), day.addDays(30 + i % 30).toString(Qt::ISODate));
        // The header amounts are constants that fit each other, 7.5 percent of 100.00 being 7.50.
        // They are not summed from the lines.
        w.writeTextElement(QStringLiteral("Subtotal"), QStringLiteral("100.00"));
        ref(w, QStringLiteral("ItemSalesTaxRef"), QStringLiteral("S-1"), QStringLiteral("Franklin County"));
        w.writeTextElement(QStringLiteral("SalesTaxPercentage"), QStringLiteral("7.5"));
        w.writeTextElement(QStringLiteral("SalesTaxTotal"), QStringLiteral("7.50"));
        ref(w, QStringLiteral("CustomerMsgRef"), QStringLiteral("M-1"), QStringLiteral("Thank you."));
        // Gives 2 to 6 lines per invoice, 20,000 in all. Adding l to i makes neighbouring lines
        // differ in item and quantity.
        for (int l = 0; l < 2 + i % 5; ++l)
            line(w, next, i + l);
        // One invoice in five also gets a group with two nested lines, which adds 1,000 groups and
        // 2,000 lines and brings the nested form into the measurement.
        if (i % 5 == 0) {
            w.writeStartElement(QStringLiteral("InvoiceLineGroupRet"));
            w.writeTextElement(QStringLiteral("TxnLineID"), QStringLiteral("L-%1").arg(next++));
            ref(w, QStringLiteral("ItemGroupRef"), QStringLiteral("G-1"), QStringLiteral("Package"));
            line(w, next, i);
            line(w, next, i + 1);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndDocument();
    // The writer's calls return nothing, so a failed write has to be read from the file's error
    // state.
    return file.error() == QFileDevice::NoError;
}

int fail(const char* text)
{
    std::fprintf(stderr, "bench_quickbooks_outbox: %s\n", text);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // Declared first and so destroyed last, after the engine, the store and the connection that
    // may still use files below it.
    QTemporaryDir home;
    // The XDG variables move data and configuration into the temporary directory. They are set
    // before anything looks up such a path, so the run neither reads nor changes the user's own
    // files.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    if (!qEnvironmentVariableIsSet("CORVANA_APP_DIR"))
        return fail("CORVANA_APP_DIR must name the application directory (scripts/bench sets it)");
    const QString path = home.filePath(QStringLiteral("company.xml"));
    if (!home.isValid() || !generate(path))
        return fail("cannot write the generated company file");
    // The path reaches the SDK through the environment, because neither the connection object nor
    // the beginSession call below is given it.
    qputenv(QbSdk::CompanyFileLocation::environmentVariable(), QFile::encodeName(path));

    // Xerces must be initialised before any other use of it, and that includes transcode(). The
    // transcoded string is allocated by Xerces and is released after the last round.
    xercesc::XMLPlatformUtils::Initialize();
    XMLCh* xercesPath = xercesc::XMLString::transcode(QFile::encodeName(path).constData());

    QuickBooks::QBConnection connection;
    XMLDBManager store;
    // The engine works through pointers to the connection and the store, so both are declared
    // before it and outlive it. The null stands where a mail sender would go; nothing is sent
    // here.
    Engine engine(&connection, nullptr, &store);
    if (!engine.init())
        return fail("the engine does not start on the generated company");

    std::vector<double> parse;
    std::vector<double> open;
    std::vector<double> query;
    std::vector<double> outbox;
    int documents = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        {
            // The inner scope ends before the sample is taken, so the time includes freeing the
            // DOM tree as well as building it.
            xercesc::XercesDOMParser parser;
            // Without namespace handling and external DTDs the parser does little beyond building
            // the tree, which keeps the baseline low.
            parser.setDoNamespaces(false);
            parser.setLoadExternalDTD(false);
            parser.parse(xercesc::LocalFileInputSource(xercesPath));
            if (!parser.getDocument())
                return fail("Xerces did not parse the company file");
        }
        parse.push_back(Bench::milliseconds(clock));

        {
            QbSdk::SessionManager sdk;
            sdk.openConnection(QString(), QStringLiteral("Corvana"));
            // Restarted after openConnection, so that this sample holds beginSession alone.
            clock.restart();
            sdk.beginSession(QString(), QbSdk::SessionManager::DoNotCare);
            open.push_back(Bench::milliseconds(clock));
            auto set = sdk.createMsgSetRequest(QStringLiteral("US"), 4, 0);
            set->appendInvoiceQueryRq().setIncludeLineItems(true);
            // The request is already built at this point; the sample covers only doRequests, from
            // sending the query to having the answer.
            clock.restart();
            const QbSdk::MsgSetResponse answer = sdk.doRequests(*set);
            query.push_back(Bench::milliseconds(clock));
            if (!answer.responseList().at(0).detail())
                return fail("the SDK answered the invoice query with no invoice");
            sdk.endSession();
        }

        clock.restart();
        const QList<Document*> fetched = engine.outboxDocuments();
        outbox.push_back(Bench::milliseconds(clock));
        documents = int(fetched.size());
        // The returned documents belong to the caller. They are deleted after the sample is taken,
        // so their destruction is not charged to the link.
        qDeleteAll(fetched);
    }
    xercesc::XMLString::release(&xercesPath);
    engine.shutdown();
    // An Outbox with missing invoices would look faster than it is. The count is that of the last
    // round.
    if (documents != invoiceCount)
        return fail("the outbox does not hold every generated invoice");
    // Errors logged along the way are shown but do not change the exit code.
    for (const ResultEntry& entry : ResultLog::instance().entries()) {
        if (entry.kind == KindError)
            std::fprintf(stderr, "bench_quickbooks_outbox: %s\n", qPrintable(entry.text));
    }

    const double base = Bench::median(parse);
    const double link = Bench::median(outbox);
    std::printf("company file: %d invoices, %.1f MB\n", invoiceCount, double(QFile(path).size()) / 1e6);
    std::printf("bare Xerces parse of the company file: %.1f ms (median of %d)\n", base, rounds);
    std::printf(
        "outboxDocuments through the link:       %.1f ms (median of %d), %.2fx the parse (target <= 3x)\n",
        link, rounds, link / base);
    const double sdkOpen = Bench::median(open);
    const double sdkQuery = Bench::median(query);
    // This is a difference of medians and so an estimate, on the premise that the Outbox call
    // contains one such opening and one such query. Medians of 300, 80 and 120 ms would leave 100
    // ms for the link.
    const double rest = link - sdkOpen - sdkQuery;
    std::printf("  of it, the SDK opening the company file: %.1f ms, %.2fx the parse\n", sdkOpen,
                sdkOpen / base);
    std::printf("  the SDK answering the invoice query:     %.1f ms, %.2fx the parse\n", sdkQuery,
                sdkQuery / base);
    std::printf("  the rest, the link's own work:           %.1f ms, %.2fx the parse\n", rest, rest / base);
    return 0;
}
