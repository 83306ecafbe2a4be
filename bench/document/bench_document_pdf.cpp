// bench_document_pdf [COUNT [ROUNDS]]: COUNT PDFs (default 200), each a rendered invoice page
// carrying a UBL file of its own (the invoices of the shared UBL corpus that import, in turn, each
// with a fresh ID; our own fixture without the corpus), in ROUNDS interleaved rounds (default 5):
//   - reading the invoice out of each PDF (extractUBL, in process) against "qpdf
//     --show-attachment" of the same attachment, one qpdf per PDF as a script would run it;
//   - importing the PDFs into a fresh store (Engine::importFile, then the commit) against a bare
//     Xerces parse of the UBL files they carry.
// Prints each round and the medians of the rounds' ratios.
#include "BareParse.h"
#include "BenchSupport.h"
#include "accounting/TempConnection.h"
#include "core/ResultLog.h"
#include "document/Document.h"
#include "document/PDFManager.h"
#include "document/PdfAttachments.h"
#include "engine/Engine.h"
#include "store/XMLDBManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Halvek::Invoicer;

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    Bench::isolateRun(home, CORVANA_DEFAULT_APP_DIR);
    QCoreApplication application(argc, argv);
    const int count = Bench::argument(argc, argv, 1, 200);
    const int rounds = Bench::argument(argc, argv, 2, 5);
    if (count <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: bench_document_pdf [COUNT [ROUNDS]]\n");
        return 2;
    }

    // One rendered invoice, its PDF as the page every copy carries.
    const QString sample =
        QStringLiteral(CORVANA_DEFAULT_TEST_DATA) + QStringLiteral("/delivery/invoice.xml");
    QStringList sources;
    QDirIterator corpus(
        qEnvironmentVariable("CORVANA_SHARED_DIR", QStringLiteral(CORVANA_DEFAULT_SHARED_DIR)) +
            QStringLiteral("/corpus/ubl"),
        {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (corpus.hasNext()) {
        const QString path = corpus.next();
        if (std::unique_ptr<Document>(Document::fromFile(path)))
            sources << path;
    }
    sources.sort();
    if (sources.isEmpty())
        sources << sample;
    const QString rendered = generatePDF(sample);
    if (rendered.isEmpty()) {
        std::fprintf(stderr, "the sample invoice did not render\n");
        return 1;
    }
    const QString folder = home.filePath(QStringLiteral("incoming"));
    QDir().mkpath(folder);
    QStringList pdfs, ubls, names;
    static const QRegularExpression firstId(QStringLiteral("<cbc:ID>[^<]*</cbc:ID>"));
    for (int i = 0, turn = 0; i < count && !sources.isEmpty(); ++turn) {
        QFile source(sources.at(turn % sources.size()));
        if (!source.open(QIODevice::ReadOnly))
            return 1;
        QString text = QString::fromUtf8(source.readAll());
        const QRegularExpressionMatch id = firstId.match(text);
        text.replace(id.capturedStart(), id.capturedLength(),
                     QStringLiteral("<cbc:ID>BENCH-%1</cbc:ID>").arg(i));
        const QByteArray own = text.toUtf8();
        const QString name = QStringLiteral("invoice-%1.xml").arg(i);
        const QString xml = folder + QLatin1Char('/') + name;
        const QString pdf = folder + QStringLiteral("/invoice-%1.pdf").arg(i);
        QFile out(xml);
        QString error;
        if (!out.open(QIODevice::WriteOnly) || out.write(own) != own.size() ||
            !PdfAttachments::attach(rendered, name, own, pdf, error)) {
            std::fprintf(stderr, "could not make %s: %s\n", qPrintable(pdf), qPrintable(error));
            return 1;
        }
        out.close();
        // An invoice whose first ID is not its own (one inside an extension) would repeat: dropped.
        std::unique_ptr<Document> probe(Document::fromFile(xml));
        if (!probe || probe->id() != QStringLiteral("BENCH-%1").arg(i)) {
            sources.removeAll(source.fileName());
            continue;
        }
        pdfs << pdf;
        ubls << xml;
        names << name;
        ++i;
    }
    if (pdfs.size() != count)
        return 1;

    std::vector<double> extractRatios, importRatios, commitRatios;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const QString& pdf : pdfs) {
            const QString xml = extractUBL(pdf);
            if (xml.isEmpty())
                return 1;
            QFile::remove(xml);
        }
        const double extraction = Bench::seconds(timer);
        timer.start();
        for (int i = 0; i < count; ++i)
            if (!Bench::runs(QStringLiteral("qpdf"),
                             {QStringLiteral("--show-attachment=") + names.at(i), pdfs.at(i)}))
                return 1;
        const double tool = Bench::seconds(timer);

        const double parse = Bench::bareParse(ubls);
        // The share of the document layer: the PDFs read into Documents, nothing stored.
        timer.start();
        for (const QString& pdf : pdfs)
            std::unique_ptr<Document>(Document::fromFile(pdf));
        const double reading = Bench::seconds(timer);
        QDir(XMLDBManager::dataDirectory()).removeRecursively();
        TempConnection connection;
        XMLDBManager store;
        Engine engine(&connection, nullptr, &store);
        timer.start();
        QString error;
        if (!store.open(QStringLiteral("bench"), error))
            return 1;
        engine.beginTransaction();
        int imported = 0;
        for (const QString& pdf : pdfs)
            imported += std::unique_ptr<Document>(engine.importFile(pdf)) ? 1 : 0;
        const double import = Bench::seconds(timer);
        if (!engine.commit() || imported != count) {
            std::fprintf(stderr, "%d of %d PDFs imported\n", imported, count);
            return 1;
        }
        const double withCommit = Bench::seconds(timer);
        store.close();
        ResultLog::instance().clear();

        std::printf(
            "round %d: extraction %.3f s, qpdf %.3f s (%.2fx); import %.3f s (with commit %.3f s), bare "
            "parse of the UBL %.3f s (%.2fx, with commit %.2fx); reading into Documents alone %.3f s\n",
            round + 1, extraction, tool, extraction / tool, import, withCommit, parse, import / parse,
            withCommit / parse, reading);
        extractRatios.push_back(extraction / tool);
        importRatios.push_back(import / parse);
        commitRatios.push_back(withCommit / parse);
    }
    std::printf(
        "%d PDFs, medians of %d rounds: extraction %.3fx qpdf; import %.2fx the bare parse of their UBL "
        "(target <= 2x), with the commit %.2fx\n",
        count, rounds, Bench::median(extractRatios), Bench::median(importRatios),
        Bench::median(commitRatios));
    return 0;
}
