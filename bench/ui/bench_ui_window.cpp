// bench_ui_window [COMPANY_FILE|- [STORED [ROUNDS]]]: the main window on a company file (default:
// the sample company) and a store of STORED documents (default 10000), offscreen.
// bench_ui_window --outbox [INVOICES [ROUNDS]]: the window alone on a generated company of
// INVOICES invoices (default 5000): start-up until the Outbox rows are listed, refreshes of the
// Outbox with nothing changed (the event loop is blocked for as long), and the peak memory of
// the process.
// Start-up: window construction until the Outbox is listed, against the accounting link's own
// fetch of the same invoices. Folder switch: Inbox listed from the store into the rows, against
// the store's own listing of that folder. Medians of interleaved rounds.
#include "BenchSupport.h"
#include "GeneratedCompany.h"
#include "accounting/QBConnection.h"
#include "document/Document.h"
#include "store/XMLDBManager.h"
#include "ui/Corvana.h"
#include "ui/Interaction.h"

#include <qbsdk/SessionManager.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace Halvek::Invoicer;

namespace {

class NoUpdater : public Interaction
{
    bool startDetached(const QString&, const QStringList&, const QString&) override { return true; }
};

QString companyName()
{
    QuickBooks::QBConnection connection;
    connection.connect();
    connection.beginSession();
    const QString name = connection.companyName();
    connection.endSession();
    return name;
}

void fillStore(int count)
{
    XMLDBManager store;
    store.open(companyName());
    store.beginTransaction();
    for (int i = 0; i < count; ++i) {
        Document document;
        document.setId(QStringLiteral("B-%1").arg(i));
        document.setIdentifier(QStringLiteral("B-%1").arg(i));
        document.setSenderName(QStringLiteral("Supplier %1").arg(i % 97));
        document.setReceiverName(QStringLiteral("Brightwater"));
        document.setInDate(QDateTime::currentDateTime());
        document.setDate(QDate::currentDate());
        document.setAmount(i * 1.25);
        document.setIsReceived(true);
        document.setStatus(Document::StatusPending);
        store.addDocument(&document);
    }
    store.commit();
    store.close();
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

int outboxAtScale(const QTemporaryDir& home, int invoices, int rounds)
{
    const QString company = home.filePath(QStringLiteral("company.xml"));
    if (!Bench::generateCompany(company, invoices)) {
        std::fprintf(stderr, "bench_ui_window: cannot write the generated company file\n");
        return 1;
    }
    qputenv("CORVANA_COMPANY_FILE", QFile::encodeName(company));
    const double before = peakMegabytes();
    // What the accounting system's side costs in this process: the embedded company file stands
    // where QuickBooks would run in a process of its own, and answers the invoice query.
    {
        QbSdk::SessionManager sdk;
        sdk.openConnection(QString(), QStringLiteral("Corvana"));
        sdk.beginSession(QString(), QbSdk::SessionManager::DoNotCare);
        auto set = sdk.createMsgSetRequest(QStringLiteral("US"), 4, 0);
        set->appendInvoiceQueryRq().setIncludeLineItems(true);
        sdk.doRequests(*set);
        sdk.endSession();
        sdk.closeConnection();
    }
    const double sdkPeak = peakMegabytes();
    QElapsedTimer clock;
    clock.start();
    Corvana window;
    window.show();
    QCoreApplication::processEvents();
    const double start = Bench::milliseconds(clock);
    auto* rows = window.findChild<QTreeWidget*>(QStringLiteral("treeDocs"));
    const int listed = rows->topLevelItemCount();
    std::vector<double> refresh;
    for (int round = 0; round < rounds; ++round) {
        clock.start();
        window.selectFolder(Document::FolderOutbox);
        QCoreApplication::processEvents();
        refresh.push_back(Bench::milliseconds(clock));
    }
    std::printf("start-up to Outbox listed (%d rows of %d invoices): %.1f ms\n", listed, invoices, start);
    std::printf("Outbox refreshed, nothing changed: %.1f ms (median of %d; the event loop waits as long)\n",
                Bench::median(refresh), rounds);
    std::printf("peak memory: %.1f MB (%.1f MB before the window; %.1f MB after the SDK alone answered the "
                "invoice query)\n",
                peakMegabytes(), before, sdkPeak);
    return listed == invoices ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    // Without the application directory the engine cannot start and the window would wait on
    // its start-failure dialog for ever: the build's own is the default.
    if (qEnvironmentVariableIsEmpty("CORVANA_APP_DIR"))
        qputenv("CORVANA_APP_DIR", CORVANA_DEFAULT_APP_DIR);
    if (argc > 1 && QByteArray(argv[1]) != "-")
        qputenv("CORVANA_COMPANY_FILE", argv[1]);
    const int stored = argc > 2 ? QByteArray(argv[2]).toInt() : 10000;
    const int rounds = argc > 3 ? QByteArray(argv[3]).toInt() : 7;
    NoUpdater noUpdater;
    Interaction::install(&noUpdater);
    if (argc > 1 && QByteArray(argv[1]) == "--outbox") {
        const int result = outboxAtScale(home, argc > 2 ? QByteArray(argv[2]).toInt() : 5000,
                                         argc > 3 ? QByteArray(argv[3]).toInt() : 5);
        Interaction::install(nullptr);
        return result;
    }
    fillStore(stored);

    std::vector<double> start, fetch, fill, list;
    int outboxRows = 0;
    int inboxRows = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        {
            QuickBooks::QBConnection connection;
            clock.start();
            connection.connect();
            connection.beginSession();
            const QList<Document*> invoices = connection.fetchInvoices(QDate());
            fetch.push_back(Bench::milliseconds(clock));
            qDeleteAll(invoices);
            connection.endSession();
        }
        {
            clock.start();
            Corvana window;
            window.show();
            QCoreApplication::processEvents();
            start.push_back(Bench::milliseconds(clock));
            auto* rows = window.findChild<QTreeWidget*>(QStringLiteral("treeDocs"));
            outboxRows = rows->topLevelItemCount();

            clock.start();
            window.selectFolder(Document::FolderInbox);
            QCoreApplication::processEvents();
            fill.push_back(Bench::milliseconds(clock));
            inboxRows = rows->topLevelItemCount();
        }
        // Only once the window has closed its store: a store file is open in one place at a time.
        XMLDBManager store;
        store.open(companyName());
        clock.start();
        const QList<Document*> documents = store.documents(true, Document::StatusPending);
        list.push_back(Bench::milliseconds(clock));
        if (documents.size() != inboxRows)
            std::fprintf(stderr, "the store listed %d documents, the window %d\n", int(documents.size()),
                         inboxRows);
        qDeleteAll(documents);
        store.close();
    }
    std::printf("start-up to Outbox listed (%d rows): %.1f ms; link's own fetch %.1f ms; ratio %.2f\n",
                outboxRows, Bench::median(start), Bench::median(fetch),
                Bench::median(start) / Bench::median(fetch));
    std::printf("folder switch to Inbox (%d rows): %.1f ms; store's own listing %.1f ms; ratio %.2f\n",
                inboxRows, Bench::median(fill), Bench::median(list),
                Bench::median(fill) / Bench::median(list));
    Interaction::install(nullptr);
    return 0;
}
