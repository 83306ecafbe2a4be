// Importing 1,000 CII invoices against importing 1,000 UBL invoices of the same business content,
// side by side in the same run: the UBL and CII twins of the shared corpus, each copied with a
// fresh invoice number until there are FILES of each syntax. Each round imports both sets into
// fresh stores of their own (one transaction, one commit each, as corvana-cli import does), CII
// and UBL first in turn; the figures printed last are the medians over the rounds. The import is
// timed up to the commit and with it: the commit flushes the copied files to disk, which is the
// disk's time and alike for both syntaxes.
//
// bench_receive_import [TWINS_DIR [FILES [RUNS]]]
#include "BenchSupport.h"
#include "accounting/TempConnection.h"
#include "core/ResultLog.h"
#include "document/Document.h"
#include "engine/Engine.h"
#include "store/XMLDBManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Halvek::Invoicer;

namespace {

// The invoice number is the first ID of the document's own part: cbc:ID in UBL, ram:ID under
// rsm:ExchangedDocument in CII.
bool renumber(QByteArray& text, const QByteArray& after, const QByteArray& open, const QByteArray& close,
              const QByteArray& number)
{
    const int part = after.isEmpty() ? 0 : text.indexOf(after);
    const int start = part < 0 ? -1 : text.indexOf(open, part);
    const int end = start < 0 ? -1 : text.indexOf(close, start);
    if (end < 0)
        return false;
    text.replace(start + open.size(), end - start - open.size(), number);
    return true;
}

struct Sets
{
    QStringList ubl;
    QStringList cii;
};

Sets makeSets(const QString& twins, const QString& folder, int count)
{
    QStringList stems;
    const QDir dir(twins);
    for (const QString& ubl : dir.entryList({QStringLiteral("*_ubl.xml")}, QDir::Files, QDir::Name)) {
        const QString stem = ubl.chopped(8);
        if (dir.exists(stem + QStringLiteral("_uncefact.xml")))
            stems << stem;
    }
    Sets sets;
    QDir().mkpath(folder + QStringLiteral("/ubl"));
    QDir().mkpath(folder + QStringLiteral("/cii"));
    for (int i = 0; i < count && !stems.isEmpty(); ++i) {
        const QString stem = stems.at(i % stems.size());
        const QByteArray number = "BENCH-" + QByteArray::number(i);
        QFile ublIn(dir.filePath(stem + QStringLiteral("_ubl.xml")));
        QFile ciiIn(dir.filePath(stem + QStringLiteral("_uncefact.xml")));
        if (!ublIn.open(QIODevice::ReadOnly) || !ciiIn.open(QIODevice::ReadOnly))
            return {};
        QByteArray ubl = ublIn.readAll();
        QByteArray cii = ciiIn.readAll();
        if (!renumber(ubl, QByteArray(), "<cbc:ID>", "</cbc:ID>", number) ||
            !renumber(cii, "<rsm:ExchangedDocument>", "<ram:ID>", "</ram:ID>", number))
            return {};
        const QString name = QStringLiteral("/%1.xml").arg(i, 4, 10, QLatin1Char('0'));
        for (auto [text, target] : {std::pair{&ubl, &sets.ubl}, std::pair{&cii, &sets.cii}}) {
            const QString path =
                folder + (target == &sets.ubl ? QStringLiteral("/ubl") : QStringLiteral("/cii")) + name;
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(*text) != text->size())
                return {};
            *target << path;
        }
    }
    return sets;
}

struct Figures
{
    double read = 0;
    double import = 0;
    double withCommit = 0;
};

// Reading alone (Document::fromFile), then the import into a fresh store with its commit.
Figures measure(const QStringList& files, const QString& storeName)
{
    Figures figures;
    QElapsedTimer clock;
    clock.start();
    for (const QString& file : files)
        delete Document::fromFile(file);
    figures.read = Bench::milliseconds(clock);

    TempConnection connection;
    XMLDBManager store;
    Engine engine(&connection, nullptr, &store);
    clock.restart();
    store.open(storeName);
    int imported = 0;
    engine.beginTransaction();
    for (const QString& file : files) {
        std::unique_ptr<Document> document(engine.importFile(file));
        imported += document ? 1 : 0;
    }
    figures.import = Bench::milliseconds(clock);
    const bool committed = engine.commit();
    figures.withCommit = Bench::milliseconds(clock);
    ResultLog::instance().clear();
    if (imported != files.size() || !committed) {
        std::fprintf(stderr, "only %d of %lld files of %s imported\n", imported,
                     static_cast<long long>(files.size()), qPrintable(storeName));
        figures.import = -1;
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    Bench::isolateRun(home, "");
    const QString shared = qEnvironmentVariable("CORVANA_SHARED_DIR", QStringLiteral(CORVANA_SHARED_DIR));
    const QString twins =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : shared + QStringLiteral("/corpus/twins");
    const int count = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000;
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;

    const Sets sets = makeSets(twins, home.filePath(QStringLiteral("incoming")), count);
    if (sets.ubl.size() != count || sets.cii.size() != count) {
        std::fprintf(stderr, "could not make %d twin pairs from %s\n", count, qPrintable(twins));
        return 1;
    }
    std::vector<double> ublReads, ciiReads, ublImports, ciiImports, ratios, ratiosWithCommit;
    for (int run = 0; run < runs; ++run) {
        QDir(XMLDBManager::dataDirectory()).removeRecursively();
        Figures ubl;
        Figures cii;
        if (run % 2) {
            ubl = measure(sets.ubl, QStringLiteral("ubl"));
            cii = measure(sets.cii, QStringLiteral("cii"));
        } else {
            cii = measure(sets.cii, QStringLiteral("cii"));
            ubl = measure(sets.ubl, QStringLiteral("ubl"));
        }
        if (ubl.import < 0 || cii.import < 0)
            return 1;
        std::printf(
            "run %d: import of %d files: UBL %.0f ms, CII %.0f ms, ratio %.2f; with the commit UBL %.0f ms, "
            "CII %.0f ms, ratio %.2f; reading alone UBL %.0f ms, CII %.0f ms\n",
            run + 1, count, ubl.import, cii.import, cii.import / ubl.import, ubl.withCommit, cii.withCommit,
            cii.withCommit / ubl.withCommit, ubl.read, cii.read);
        ublReads.push_back(ubl.read);
        ciiReads.push_back(cii.read);
        ublImports.push_back(ubl.import);
        ciiImports.push_back(cii.import);
        ratios.push_back(cii.import / ubl.import);
        ratiosWithCommit.push_back(cii.withCommit / ubl.withCommit);
    }
    std::printf(
        "%d files each, medians of %d rounds: import UBL %.0f ms, CII %.0f ms: ratio %.2f (target <= 1.5); "
        "with the commit: ratio %.2f; reading alone UBL %.0f ms, CII %.0f ms: ratio %.2f\n",
        count, runs, Bench::median(ublImports), Bench::median(ciiImports), Bench::median(ratios),
        Bench::median(ratiosWithCommit), Bench::median(ublReads), Bench::median(ciiReads),
        Bench::median(ciiReads) / Bench::median(ublReads));
    return 0;
}
