// Opening and committing stores of 10,000 and 100,000 records: open, open + commit against
// xmllint reading the same file plus writing its bytes once, commits after one change, one
// addition and one removal, "corvana-cli remove" of one record against the same baseline (the
// program reads the whole store, lists every folder and writes the store again), and the peak
// memory of "corvana-cli list inbox" on the store.
// Every round runs our side and the baseline back to back, in alternating order; the figures
// printed last are the medians over the rounds, the ratio the median of the rounds' ratios.
//
// bench_store_commit [RECORDS [ROUNDS]]: one store of RECORDS records instead of both sizes.
#include "BenchSupport.h"
#include "document/Document.h"
#include "store/XMLDBManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using Halvek::Invoicer::Document;
using Halvek::Invoicer::XMLDBManager;

namespace {

// The store corvana-cli lists is named after the company of the sample company file it uses in a
// home of its own.
QString companyName()
{
    QFile file(QFileInfo(QStringLiteral(CORVANA_CLI)).absolutePath() +
               QStringLiteral("/company/SampleCompany.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("CompanyName"))
            return reader.readElementText();
    }
    return QString();
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

QString uuidOf(int i)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
}

void fill(Document& document, int i)
{
    document.setUuid(uuidOf(i));
    document.setId(QStringLiteral("INV-%1").arg(i));
    document.setIdentifier(document.id());
    document.setSenderName(QStringLiteral("Supplier %1 Ltd.").arg(i % 500));
    document.setReceiverName(QStringLiteral("Fenwick Joinery"));
    // A copy the store already holds: nothing is copied while the store is made.
    document.setUBLFile(XMLDBManager::filesDirectory() + QStringLiteral("/%1.xml").arg(document.uuid()));
    document.setInDate(QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(i % 24, i % 60)));
    document.setDate(QDate(2026, 1, 1).addDays(i % 300));
    document.setAmount(100.25 + i);
    document.setIsReceived(i % 3 != 0);
    document.setStatus(1 + i % 2);
}

bool makeStore(const QString& storeName, int records)
{
    QString error;
    XMLDBManager store;
    if (!store.open(storeName, error))
        return false;
    for (int i = 0; i < records; ++i) {
        Document document;
        fill(document, i);
        if (!store.addDocument(&document, error))
            break;
    }
    if (error.isEmpty() && store.commit(error) && store.close(error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// The peak resident memory of one run of the command line program, in MB. The kernel counts in
// a child's peak the memory of the process it was started from, so this runs in a small process
// of its own (this program started again with peakOption) and not in the one that made the store.
constexpr char peakOption[] = "--peak-memory-of-list";

double spawnAndMeasure(char** arguments)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, arguments[0], &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1e3;
}

double listPeakMemoryMB()
{
    QProcess measure;
    measure.start(QCoreApplication::applicationFilePath(), {QLatin1String(peakOption)});
    if (!measure.waitForFinished(600000) || measure.exitCode() != 0)
        return -1;
    return measure.readAllStandardOutput().trimmed().toDouble();
}

struct Round
{
    double open = 0;
    double openCommit = 0;
    double baseline = 0;
    double change = 0;
    double add = 0;
    double remove = 0;
    double cliRemove = 0;
};

// One run of "corvana-cli remove UUID" on the store, in seconds; -1 when it failed.
double cliRemove(const QString& uuid)
{
    QElapsedTimer timer;
    timer.start();
    QProcess cli;
    cli.start(QStringLiteral(CORVANA_CLI), {QStringLiteral("remove"), uuid});
    if (!cli.waitForFinished(600000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
        std::fprintf(stderr, "corvana-cli remove: %s\n", cli.readAllStandardOutput().constData());
        return -1;
    }
    return seconds(timer);
}

bool ours(Round& round, const QString& storeName, int records)
{
    QString error;
    const auto failed = [&] {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    };
    QElapsedTimer timer;
    timer.start();
    XMLDBManager store;
    if (!store.open(storeName, error))
        return failed();
    round.open = seconds(timer);
    if (!store.commit(error))
        return failed();
    round.openCommit = seconds(timer);

    Document changed;
    fill(changed, records / 2);
    changed.setAmount(changed.amount() + 1);
    // Only the commit is timed: the first change of a session also builds the store's index.
    if (!store.updateDocument(&changed, error))
        return failed();
    timer.restart();
    if (!store.commit(error))
        return failed();
    round.change = seconds(timer);

    Document added;
    fill(added, records);
    if (!store.addDocument(&added, error))
        return failed();
    timer.restart();
    if (!store.commit(error))
        return failed();
    round.add = seconds(timer);

    store.removeDocument(&added);
    timer.restart();
    if (!store.commit(error))
        return failed();
    round.remove = seconds(timer);
    return store.close(error) || failed();
}

bool baseline(Round& round, const QString& path, const QString& copy)
{
    QElapsedTimer timer;
    timer.start();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--huge"), path});
    if (!xmllint.waitForFinished(600000) || xmllint.exitCode() != 0)
        return false;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    QSaveFile out(copy);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return false;
    round.baseline = seconds(timer);
    return true;
}

bool measure(const QString& storeName, int records, int rounds, const QString& copy)
{
    QDir(XMLDBManager::dataDirectory()).removeRecursively();
    if (!makeStore(storeName, records))
        return false;
    const QString path = XMLDBManager::dataDirectory() + QLatin1Char('/') + storeName;
    std::printf("store of %d records, %.1f MB\n", records, double(QFileInfo(path).size()) / 1e6);
    std::vector<Round> measured;
    for (int i = 0; i < rounds; ++i) {
        Round round;
        // Which side goes first alternates, so neither always meets a warm or a cold cache.
        const bool ok = i % 2 ? baseline(round, path, copy) && ours(round, storeName, records)
                              : ours(round, storeName, records) && baseline(round, path, copy);
        if (!ok)
            return false;
        // A record of its own per round, so that every run removes one.
        round.cliRemove = cliRemove(uuidOf(1 + 7 * i));
        if (round.cliRemove < 0)
            return false;
        std::printf(
            "  round %d: open %.3f s, open+commit %.3f s, xmllint --noout + write %.3f s, ratio %.2f; "
            "commit after a change %.4f s, an addition %.4f s, a removal %.4f s; corvana-cli remove %.3f s, "
            "ratio %.2f\n",
            i + 1, round.open, round.openCommit, round.baseline, round.openCommit / round.baseline,
            round.change, round.add, round.remove, round.cliRemove, round.cliRemove / round.baseline);
        measured.push_back(round);
    }
    const auto medianOf = [&](double Round::*field) {
        std::vector<double> values;
        for (const Round& round : measured)
            values.push_back(round.*field);
        return Bench::median(values);
    };
    std::vector<double> ratios;
    std::vector<double> removeRatios;
    for (const Round& round : measured) {
        ratios.push_back(round.openCommit / round.baseline);
        removeRatios.push_back(round.cliRemove / round.baseline);
    }
    const double memory = listPeakMemoryMB();
    std::printf(
        "medians of %d rounds, %d records: open %.3f s, open+commit %.3f s, baseline %.3f s, ratio %.2f "
        "(target <= 1.5); commit after a change %.4f s, an addition %.4f s, a removal %.4f s; "
        "corvana-cli remove %.3f s, ratio %.2f (target <= 0.6); peak memory of corvana-cli list inbox %.0f "
        "MB\n",
        rounds, records, medianOf(&Round::open), medianOf(&Round::openCommit), medianOf(&Round::baseline),
        Bench::median(ratios), medianOf(&Round::change), medianOf(&Round::add), medianOf(&Round::remove),
        medianOf(&Round::cliRemove), Bench::median(removeRatios), memory);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], peakOption) == 0) {
        char program[] = CORVANA_CLI;
        char list[] = "list";
        char inbox[] = "inbox";
        char* arguments[] = {program, list, inbox, nullptr};
        std::printf("%.1f\n", spawnAndMeasure(arguments));
        return 0;
    }
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    const std::vector<int> sizes = argc > 1 ? std::vector<int>{QString::fromLocal8Bit(argv[1]).toInt()}
                                            : std::vector<int>{10000, 100000};
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    const QString storeName = companyName();
    if (storeName.isEmpty()) {
        std::fprintf(stderr, "no company name in the sample company file beside %s\n", CORVANA_CLI);
        return 1;
    }
    std::printf(
        "targets: open of 100,000 <= 1.0 s, commit after one change <= 0.25 s (100,000) and <= 0.03 s "
        "(10,000), corvana-cli remove <= 0.6 x baseline, list inbox <= 100 MB (100,000)\n");
    for (int records : sizes) {
        if (!measure(storeName, records, rounds, home.filePath(QStringLiteral("copy"))))
            return 1;
    }
    return 0;
}
