// The memory of a session that changes every record of a store before each of many commits: the
// resident memory after each commit against the baseline of the same run, the memory after the
// tenth commit (by then the store has let go of old bytes once; it may hold up to three times
// the record bytes of its file). A store that keeps the bytes of every record version it ever
// wrote grows by the file's size per commit; one that keeps only what its last file names stays
// flat.
//
// bench_store_growth [RECORDS [COMMITS]] (default 10,000 records, 200 commits).
#include "BenchSupport.h"
#include "document/Document.h"
#include "store/XMLDBManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using Halvek::Invoicer::Document;
using Halvek::Invoicer::XMLDBManager;

namespace {

// The resident memory of this process now, in MB.
double residentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1e3;
    }
    return -1;
}

std::unique_ptr<Document> makeDocument(int i)
{
    auto document = std::make_unique<Document>();
    document->setUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')));
    document->setId(QStringLiteral("INV-%1").arg(i));
    document->setIdentifier(document->id());
    document->setSenderName(QStringLiteral("Supplier %1 Ltd.").arg(i % 500));
    document->setReceiverName(QStringLiteral("Fenwick Joinery"));
    document->setInDate(QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(i % 24, i % 60)));
    document->setDate(QDate(2026, 1, 1).addDays(i % 300));
    document->setAmount(100.25 + i);
    document->setIsReceived(true);
    document->setStatus(Document::StatusPending);
    return document;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    Bench::isolateRun(home, "");
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int commits = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200;
    std::vector<std::unique_ptr<Document>> documents;
    for (int i = 0; i < records; ++i)
        documents.push_back(makeDocument(i));

    QString error;
    XMLDBManager store;
    if (!store.open(QStringLiteral("growth"), error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    for (const auto& document : documents) {
        if (!store.addDocument(document.get(), error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    if (!store.commit(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    constexpr int baselineCommit = 10;
    std::printf("target: memory after %d commits <= 1.05 x the memory after commit %d\n", commits,
                baselineCommit);
    double baseline = 0;
    QElapsedTimer clock;
    clock.start();
    for (int commit = 1; commit <= commits; ++commit) {
        for (const auto& document : documents) {
            document->setAmount(document->amount() + 1);
            if (!store.updateDocument(document.get(), error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
        }
        if (!store.commit(error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const double resident = residentMB();
        if (commit == baselineCommit)
            baseline = resident;
        if (commit == 1 || commit == baselineCommit || commit % 25 == 0 || commit == commits)
            std::printf("  commit %d: resident %.1f MB\n", commit, resident);
    }
    std::printf("%d records changed before each of %d commits (store file %.1f MB, %.1f s): resident "
                "%.1f MB after commit %d, %.1f MB after the last, ratio %.2f\n",
                records, commits, double(QFileInfo(store.databasePath()).size()) / 1e6,
                Bench::milliseconds(clock) / 1e3, baseline, baselineCommit, residentMB(),
                residentMB() / baseline);
    return store.close(error) ? 0 : 1;
}
