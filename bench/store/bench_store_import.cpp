// Importing 1,000 UBL files into a store that already holds 10,000 documents, against a bare
// Xerces parse of the same files plus one parse of the store file, in the same run; and the heap
// in use as the import goes on, against what the new records themselves take. Each round runs
// the baseline and then the import on a fresh store; the figures printed last are the medians
// over the rounds, the ratios the medians of the rounds' ratios.
//
// bench_store_import [CORPUS_DIR [FILES [STORED [RUNS]]]]: the invoices are the corpus files
// that import (by default those of the shared UBL corpus), each copied with a fresh ID and UUID
// until there are FILES of them.
#include "BareParse.h"
#include "BenchSupport.h"
#include "accounting/TempConnection.h"
#include "core/ResultLog.h"
#include "document/Document.h"
#include "engine/Engine.h"
#include "store/XMLDBManager.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

using namespace Halvek::Invoicer;

namespace {

double heapMB()
{
    return double(mallinfo2().uordblks) / 1e6;
}

double peakRssMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1e3;
    }
    return 0;
}

void fillStore(int count)
{
    XMLDBManager store;
    store.open(QStringLiteral("bench"));
    for (int i = 0; i < count; ++i) {
        Document document;
        document.setUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')));
        document.setId(QStringLiteral("STORED-%1").arg(i));
        document.setIdentifier(document.id());
        document.setSenderName(QStringLiteral("Supplier %1 Ltd.").arg(i % 500));
        document.setReceiverName(QStringLiteral("Fenwick Joinery"));
        document.setUBLFile(XMLDBManager::dataDirectory() + QStringLiteral("/%1.xml").arg(document.uuid()));
        document.setInDate(QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(i % 24, i % 60)));
        document.setDate(QDate(2026, 1, 1).addDays(i % 300));
        document.setAmount(100.25 + i);
        document.setIsReceived(true);
        document.setStatus(1 + i % 2);
        store.addDocument(&document);
    }
    store.commit();
}

// Copies of the corpus invoices that import, each with its own ID and UUID.
QStringList makeInvoices(const QString& corpus, const QString& folder, int count)
{
    QStringList templates;
    QDirIterator files(corpus, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QLatin1String("creditnote")) || path.contains(QLatin1String("malformed")))
            continue;
        std::unique_ptr<Document> probe(Document::fromFile(path));
        if (probe)
            templates << path;
    }
    templates.sort();
    static const QRegularExpression id(QStringLiteral("<cbc:ID>[^<]*</cbc:ID>"));
    static const QRegularExpression uuid(QStringLiteral("<cbc:UUID>[^<]*</cbc:UUID>"));
    QStringList made;
    for (int i = 0; made.size() < count && !templates.isEmpty(); ++i) {
        const QString source = templates.at(i % templates.size());
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return made;
        QString text = QString::fromUtf8(in.readAll());
        // The first cbc:ID in document order is the invoice's own.
        text.replace(text.indexOf(id), id.match(text).capturedLength(),
                     QStringLiteral("<cbc:ID>BENCH-%1</cbc:ID>").arg(i));
        text.replace(uuid, QString());
        const QString path = QStringLiteral("%1/invoice-%2.xml").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
            return made;
        out.close();
        // A template whose first ID is not the invoice's (one inside an extension) is dropped.
        std::unique_ptr<Document> probe(Document::fromFile(path));
        if (probe && probe->id() == QStringLiteral("BENCH-%1").arg(i)) {
            made << path;
        } else {
            QFile::remove(path);
            templates.removeAll(source);
        }
    }
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString shared = qEnvironmentVariable("CORVANA_SHARED_DIR", QStringLiteral(CORVANA_SHARED_DIR));
    const QString corpus =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : shared + QStringLiteral("/corpus/ubl");
    const int count = Bench::argument(argc, argv, 2, 1000);
    const int stored = Bench::argument(argc, argv, 3, 10000);
    const int runs = Bench::argument(argc, argv, 4, 5);

    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    const QString folder = home.filePath(QStringLiteral("incoming"));
    QDir().mkpath(folder);
    const QStringList invoices = makeInvoices(corpus, folder, count);
    if (invoices.size() != count) {
        std::fprintf(stderr, "could not make %d invoices from %s\n", count, qPrintable(corpus));
        return 1;
    }
    const QString storePath = XMLDBManager::dataDirectory() + QStringLiteral("/bench");

    std::vector<double> imports, withCommits, bases, ratios, ratiosWithCommit;
    for (int run = 0; run < runs; ++run) {
        QDir(XMLDBManager::dataDirectory()).removeRecursively();
        fillStore(stored);
        const double base = Bench::bareParse(invoices + QStringList(storePath));

        // The share of the UBL library: reading the same files into Documents, nothing else.
        QElapsedTimer reading;
        reading.start();
        for (const QString& file : invoices)
            delete Document::fromFile(file);
        const double readOnly = Bench::seconds(reading);

        // The peak resident size from here on is the import's own.
        QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
        if (clearRefs.open(QIODevice::WriteOnly))
            clearRefs.write("5");
        clearRefs.close();
        TempConnection connection;
        XMLDBManager store;
        Engine engine(&connection, nullptr, &store);
        QElapsedTimer timer;
        timer.start();
        store.open(QStringLiteral("bench"));
        const double opened = Bench::seconds(timer);
        const double heapOpen = heapMB();
        QList<double> heapAt;
        int imported = 0;
        engine.beginTransaction();
        for (int i = 0; i < invoices.size(); ++i) {
            std::unique_ptr<Document> document(engine.importFile(invoices.at(i)));
            imported += document ? 1 : 0;
            if ((i + 1) % (count / 4) == 0)
                heapAt << heapMB();
        }
        const double ours = Bench::seconds(timer);
        if (!engine.commit())
            return 1;
        const double withCommit = Bench::seconds(timer);
        // The same commit again has no copies left to flush: what the store file itself costs.
        QElapsedTimer again;
        again.start();
        if (!engine.commit())
            return 1;
        const double storeWrite = Bench::seconds(again);
        const double heapEnd = heapMB();
        if (imported != count) {
            std::fprintf(stderr, "only %d of %d files imported\n", imported, count);
            return 1;
        }
        ResultLog::instance().clear();

        // What the same number of records take when added straight to a store.
        XMLDBManager plain;
        plain.open(QStringLiteral("plain"));
        const double heapPlain = heapMB();
        for (int i = 0; i < count; ++i) {
            Document document;
            document.setUuid(QStringLiteral("11111111-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')));
            document.setId(QStringLiteral("BENCH-%1").arg(i));
            document.setIdentifier(document.id());
            document.setSenderName(QStringLiteral("Some Supplier Name"));
            document.setReceiverName(QStringLiteral("Some Customer Name"));
            document.setUBLFile(XMLDBManager::dataDirectory() +
                                QStringLiteral("/%1.xml").arg(document.uuid()));
            document.setIsReceived(true);
            plain.addDocument(&document);
        }
        const double recordsOnly = heapMB() - heapPlain;

        std::printf("run %d: import %.3f s (with commit %.3f s), bare Xerces parse %.3f s, ratio %.2f (with "
                    "commit %.2f)\n",
                    run + 1, ours, withCommit, base, ours / base, withCommit / base);
        std::printf(
            "       of the import: opening the store %.3f s; reading the files into Documents alone "
            "takes %.3f s; of the commit, writing the store file (a commit again) %.3f s, the rest is "
            "flushing the copied files to disk\n",
            opened, readOnly, storeWrite);
        std::printf("       heap after open %.1f MB; after each quarter of the files:", heapOpen);
        for (double heap : heapAt)
            std::printf(" %.1f", heap);
        std::printf(" MB; growth %.2f MB for %d files, %d bare records take %.2f MB\n", heapEnd - heapOpen,
                    count, count, recordsOnly);
        imports.push_back(ours);
        withCommits.push_back(withCommit);
        bases.push_back(base);
        ratios.push_back(ours / base);
        ratiosWithCommit.push_back(withCommit / base);
    }
    std::printf(
        "%d files into a store of %d, medians of %d rounds: import %.3f s, with commit %.3f s, bare parse "
        "%.3f s: ratio %.2f, with commit %.2f (target <= 1.5); peak RSS %.1f MB\n",
        count, stored, runs, Bench::median(imports), Bench::median(withCommits), Bench::median(bases),
        Bench::median(ratios), Bench::median(ratiosWithCommit), peakRssMB());
    return 0;
}
