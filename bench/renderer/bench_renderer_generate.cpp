// bench_renderer_generate [ROUNDS]: in ROUNDS interleaved rounds (default 5), so that both sides
// see the same machine load:
//   - a batch of 20 invoices (the sample invoices in turn) through generatePDF, as corvana-cli send
//     and Send All make them: one renderer started for the batch, the UBL attached in process;
//     against 20 x Debian's "fop -c <our configuration> -xml -xsl -pdf" + "pdftk attach_files";
//   - one invoice rendered cold (no renderer running) against one fop + pdftk.
// Prints each round and the medians of the rounds' ratios.
#include "BenchSupport.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "document/PDFManager.h"
#include "document/Renderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// Treats a variable that is set but empty like one that is not set; both give the fallback.
QString setting(const char* variable, const char* fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    Bench::isolateRun(home, CORVANA_DEFAULT_APP_DIR);

    QCoreApplication application(argc, argv);
    const int rounds = Bench::argument(argc, argv, 1, 5);
    const QString app = qEnvironmentVariable("CORVANA_APP_DIR");
    const QString shared = setting("CORVANA_SHARED_DIR", CORVANA_DEFAULT_SHARED_DIR);
    const QString testData = setting("CORVANA_TEST_DATA", CORVANA_DEFAULT_TEST_DATA);
    if (rounds <= 0 || !QFileInfo::exists(app + QStringLiteral("/ubl2un/ubl2pdf.jar"))) {
        std::fprintf(stderr, "usage: bench_renderer_generate [ROUNDS]; needs the renderer in %s/ubl2un\n",
                     qPrintable(app));
        return 2;
    }

    // This fixture is in the list unconditionally, so the list is never empty and the modulo by
    // its size below is always defined.
    QStringList samples{testData + QStringLiteral("/delivery/invoice.xml")};
    for (const char* file : {"oasis-ubl/os-UBL-2.0-update__UBL-Invoice-2.0-Example.xml",
                             "oasis-ubl/os-UBL-2.1__UBL-Invoice-2.1-Example.xml",
                             "peppol-bis-billing-3/examples__Allowance-example.xml",
                             "peppol-bis-billing-3/national-examples__GR__GR-base-example-correct.xml"}) {
        // A corpus file that is missing is skipped, so the run also works without the corpus, with
        // less variety. With all five samples present, a batch of 20 renders each of them four
        // times.
        const QString path = shared + QStringLiteral("/corpus/ubl/") + QString::fromUtf8(file);
        if (QFileInfo::exists(path))
            samples.append(path);
    }

    // Set before the stylesheet is read from the settings, so that generatePDF and fop work from
    // the same template choice.
    Halvek::Invoicer::CorvanaSettings::setIsPDFTemplateUN(true);
    Halvek::Invoicer::CorvanaSettings::setPdfTemplateUN(4);
    const QString stylesheet = Halvek::Invoicer::CorvanaSettings::pdfStylesheet();
    const QString configuration = app + QStringLiteral("/ubl2un/fop.xconf");
    const QString rendered = home.filePath(QStringLiteral("fop.pdf"));
    const QString attached = home.filePath(QStringLiteral("attached.pdf"));

    // Does the tools' work for one invoice as two processes, and skips pdftk if fop fails. Both
    // paths are reused for every invoice, so the previous attached PDF is removed first and cannot
    // pass for a new one.
    const auto fopAndPdftk = [&](const QString& invoice) {
        QFile::remove(attached);
        return Bench::runs(QStringLiteral("fop"),
                           {QStringLiteral("-q"), QStringLiteral("-c"), configuration, QStringLiteral("-xml"),
                            invoice, QStringLiteral("-xsl"), stylesheet, QStringLiteral("-pdf"), rendered}) &&
               Bench::runs(QStringLiteral("pdftk"), {rendered, QStringLiteral("attach_files"), invoice,
                                                     QStringLiteral("output"), attached});
    };
    // Renders one invoice and deletes the PDF at once; the deletion falls within the caller's
    // timing. generatePDF reports failure as an empty path, and the reason is then taken from the
    // result log.
    const auto ours = [&](const QString& invoice) {
        const QString pdf = Halvek::Invoicer::generatePDF(invoice);
        if (pdf.isEmpty()) {
            std::fprintf(stderr, "generatePDF failed for %s\n", qPrintable(invoice));
            for (const auto& entry : Halvek::Invoicer::ResultLog::instance().entries())
                std::fprintf(stderr, "  %s\n", qPrintable(entry.text));
            return false;
        }
        QFile::remove(pdf);
        return true;
    };
    constexpr int batch = 20;
    Halvek::Invoicer::Renderer& renderer = Halvek::Invoicer::Renderer::shared();

    std::vector<double> batchRatios, coldRatios;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        // The cold measurement of the previous round leaves a renderer running. Stopping it makes
        // the first invoice of every batch pay for the start, while the other 19 find the renderer
        // up. The stop itself is not timed.
        renderer.stop();
        timer.start();
        for (int i = 0; i < batch; ++i)
            if (!ours(samples.at(i % samples.size())))
                return 1;
        const double ourBatch = timer.nsecsElapsed() / 1e9;
        timer.start();
        // Takes the samples in the same order as our batch, so both sides render the same 20
        // invoices.
        for (int i = 0; i < batch; ++i)
            if (!fopAndPdftk(samples.at(i % samples.size()))) {
                std::fprintf(stderr, "fop or pdftk failed\n");
                return 1;
            }
        const double toolBatch = timer.nsecsElapsed() / 1e9;

        // The cold invoice changes with the round: round 0 takes the first sample, round 1 the
        // second, and so on, starting over after the last.
        const QString cold = samples.at(round % samples.size());
        // The batch has just left a renderer running; without this stop the figure would be that
        // of a warm one.
        renderer.stop();
        timer.start();
        if (!ours(cold))
            return 1;
        const double ourCold = timer.nsecsElapsed() / 1e9;
        timer.start();
        if (!fopAndPdftk(cold))
            return 1;
        const double toolCold = timer.nsecsElapsed() / 1e9;

        std::printf("round %d: batch of %d: generatePDF %.2f s, fop + pdftk %.2f s (%.3fx); one cold: %.3f s "
                    "against %.3f s (%.3fx)\n",
                    round + 1, batch, ourBatch, toolBatch, ourBatch / toolBatch, ourCold, toolCold,
                    ourCold / toolCold);
        // Ratios are formed within a round, where both sides ran close together, and the median is
        // taken over them. A batch of 3 s against 30 s adds 0.1, and a round slowed evenly on both
        // sides still adds about the same.
        batchRatios.push_back(ourBatch / toolBatch);
        coldRatios.push_back(ourCold / toolCold);
    }
    // The targets are for the reader; the program returns 0 whether or not they are met.
    std::printf(
        "medians of %d rounds: batch of %d %.3fx 20 x (fop + pdftk) (target <= 0.15x); one invoice cold "
        "%.3fx (target <= 0.35x)\n",
        rounds, batch, Bench::median(batchRatios), Bench::median(coldRatios));
    return 0;
}
