// Engine::outboxDocuments through the QuickBooks link over a generated company file of 5,000
// invoices with lines (session opened, invoices queried and decoded, customers and tax codes
// read, every invoice converted to a UBL document), as a ratio against a bare Xerces DOM parse
// of the same company file. Medians of interleaved rounds. Where the time goes: the same run also
// times the SDK alone opening the company file and answering the invoice query with line items;
// the rest of the Outbox time is the link's own work, mostly building the UBL invoices. A second
// fetch on the same link, with nothing changed, shows what a refresh costs.

#include "BenchSupport.h"
#include "GeneratedCompany.h"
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

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Halvek::Invoicer;

namespace {

constexpr int invoiceCount = 5000;
constexpr int rounds = 5;

int fail(const char* text)
{
    std::fprintf(stderr, "bench_quickbooks_outbox: %s\n", text);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    if (!qEnvironmentVariableIsSet("CORVANA_APP_DIR"))
        return fail("CORVANA_APP_DIR must name the application directory (scripts/bench sets it)");
    const QString path = home.filePath(QStringLiteral("company.xml"));
    if (!home.isValid() || !Bench::generateCompany(path, invoiceCount))
        return fail("cannot write the generated company file");
    qputenv(QbSdk::CompanyFileLocation::environmentVariable(), QFile::encodeName(path));

    xercesc::XMLPlatformUtils::Initialize();
    XMLCh* xercesPath = xercesc::XMLString::transcode(QFile::encodeName(path).constData());

    std::vector<double> parse;
    std::vector<double> open;
    std::vector<double> query;
    std::vector<double> outbox;
    std::vector<double> refresh;
    int documents = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        {
            xercesc::XercesDOMParser parser;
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
            clock.restart();
            sdk.beginSession(QString(), QbSdk::SessionManager::DoNotCare);
            open.push_back(Bench::milliseconds(clock));
            auto set = sdk.createMsgSetRequest(QStringLiteral("US"), 4, 0);
            set->appendInvoiceQueryRq().setIncludeLineItems(true);
            clock.restart();
            const QbSdk::MsgSetResponse answer = sdk.doRequests(*set);
            query.push_back(Bench::milliseconds(clock));
            if (!answer.responseList().at(0).detail())
                return fail("the SDK answered the invoice query with no invoice");
            sdk.endSession();
        }

        // A link of its own each round: its first fetch converts every invoice, the next one
        // (nothing changed) reuses them all.
        QuickBooks::QBConnection connection;
        XMLDBManager store;
        Engine engine(&connection, nullptr, &store);
        if (!engine.init())
            return fail("the engine does not start on the generated company");
        clock.restart();
        const QList<Document*> fetched = engine.outboxDocuments();
        outbox.push_back(Bench::milliseconds(clock));
        documents = int(fetched.size());
        qDeleteAll(fetched);
        clock.restart();
        qDeleteAll(engine.outboxDocuments());
        refresh.push_back(Bench::milliseconds(clock));
        engine.shutdown();
    }
    xercesc::XMLString::release(&xercesPath);
    if (documents != invoiceCount)
        return fail("the outbox does not hold every generated invoice");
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
    const double rest = link - sdkOpen - sdkQuery;
    std::printf("  of it, the SDK opening the company file: %.1f ms, %.2fx the parse\n", sdkOpen,
                sdkOpen / base);
    std::printf("  the SDK answering the invoice query:     %.1f ms, %.2fx the parse\n", sdkQuery,
                sdkQuery / base);
    std::printf("  the rest, the link's own work:           %.1f ms, %.2fx the parse\n", rest, rest / base);
    const double again = Bench::median(refresh);
    std::printf("outboxDocuments again, nothing changed:  %.1f ms, %.2fx the parse\n", again, again / base);
    return 0;
}
