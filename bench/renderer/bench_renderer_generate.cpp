// bench_renderer_generate [ROUNDS]: renders a set of sample invoices ROUNDS times (default 5)
// with generatePDF (our renderer plus pdftk attach_files, as the program delivers an invoice)
// and, interleaved so that both see the same machine load, with Debian's tools doing the same
// job: "fop -c <our configuration> -xml -xsl -pdf" followed by "pdftk attach_files". Prints the
// median wall time per invoice of each and their ratio.
#include "BenchSupport.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "document/PDFManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// An unset variable and one set to an empty string both give the fallback, which is read as UTF-8.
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
    // Has to come before the settings and CORVANA_APP_DIR are read below: it points the home,
    // configuration and temporary directories at the private folder and fills in the application
    // directory if the environment names none.
    Bench::isolateRun(home, CORVANA_DEFAULT_APP_DIR);

    QCoreApplication application(argc, argv);
    // Text that is not a number becomes 0 here, so "abc" ends in the usage message just as "0" or
    // "-3" does.
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5;
    const QString app = qEnvironmentVariable("CORVANA_APP_DIR");
    const QString shared = setting("CORVANA_SHARED_DIR", CORVANA_DEFAULT_SHARED_DIR);
    const QString testData = setting("CORVANA_TEST_DATA", CORVANA_DEFAULT_TEST_DATA);
    if (rounds <= 0 || !QFileInfo::exists(app + QStringLiteral("/ubl2un/ubl2pdf.jar"))) {
        std::fprintf(stderr, "usage: bench_renderer_generate [ROUNDS]; needs the renderer in %s/ubl2un\n",
                     qPrintable(app));
        return 2;
    }

    // The program's own sample is listed unconditionally, while corpus files join only if present,
    // so a run covers one to five invoices and the list is never empty.
    QStringList samples{testData + QStringLiteral("/delivery/invoice.xml")};
    for (const char* file : {"oasis-ubl/os-UBL-2.0-update__UBL-Invoice-2.0-Example.xml",
                             "oasis-ubl/os-UBL-2.1__UBL-Invoice-2.1-Example.xml",
                             "peppol-bis-billing-3/examples__Allowance-example.xml",
                             "peppol-bis-billing-3/national-examples__GR__GR-base-example-correct.xml"}) {
        const QString path = shared + QStringLiteral("/corpus/ubl/") + QString::fromUtf8(file);
        if (QFileInfo::exists(path))
            samples.append(path);
    }

    // The template is chosen before pdfStylesheet() is asked for its path, because fop is handed
    // that path as a fixed argument for the whole run.
    Halvek::Invoicer::CorvanaSettings::setIsPDFTemplateUN(true);
    Halvek::Invoicer::CorvanaSettings::setPdfTemplateUN(4);
    const QString stylesheet = Halvek::Invoicer::CorvanaSettings::pdfStylesheet();
    const QString configuration = app + QStringLiteral("/ubl2un/fop.xconf");
    const QString rendered = home.filePath(QStringLiteral("fop.pdf"));
    const QString attached = home.filePath(QStringLiteral("attached.pdf"));

    std::vector<double> ours;
    std::vector<double> tools;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& sample : samples) {
            timer.start();
            const QString pdf = Halvek::Invoicer::generatePDF(sample);
            // The clock is read before the result is checked or deleted, so neither adds to the
            // figure.
            ours.push_back(timer.nsecsElapsed() / 1e9);
            if (pdf.isEmpty()) {
                std::fprintf(stderr, "generatePDF failed for %s\n", qPrintable(sample));
                for (const auto& entry : Halvek::Invoicer::ResultLog::instance().entries())
                    std::fprintf(stderr, "  %s\n", qPrintable(entry.text));
                return 1;
            }
            QFile::remove(pdf);

            // Removed before the clock starts, so pdftk writes a new file each time and the
            // deletion is not counted.
            QFile::remove(attached);
            timer.start();
            // pdftk starts only if fop succeeded, since it reads the file fop has just written;
            // the time covers starting and finishing both processes.
            const bool ok =
                Bench::runs(QStringLiteral("fop"), {QStringLiteral("-q"), QStringLiteral("-c"), configuration,
                                                    QStringLiteral("-xml"), sample, QStringLiteral("-xsl"),
                                                    stylesheet, QStringLiteral("-pdf"), rendered}) &&
                Bench::runs(QStringLiteral("pdftk"), {rendered, QStringLiteral("attach_files"), sample,
                                                      QStringLiteral("output"), attached});
            tools.push_back(timer.nsecsElapsed() / 1e9);
            if (!ok) {
                std::fprintf(stderr, "fop or pdftk failed for %s\n", qPrintable(sample));
                return 1;
            }
        }
    }

    // Samples and rounds are pooled: five invoices over five rounds give 25 times, and the 13th in
    // order is the median. Bench::median needs at least one value, which the check on rounds and
    // the first sample guarantee.
    const double ourMedian = Bench::median(ours);
    const double toolMedian = Bench::median(tools);
    std::printf("generatePDF, %lld invoices x %d rounds\n", static_cast<long long>(samples.size()), rounds);
    std::printf("  generatePDF (ubl2pdf + pdftk)   median %.3f s per invoice\n", ourMedian);
    std::printf("  fop + pdftk (Debian tools)      median %.3f s per invoice\n", toolMedian);
    // This divides one median by the other, so 0.8 s against 2.0 s prints 0.40x, and below 1 means
    // generatePDF was faster.
    std::printf("  ratio                           %.2fx (target <= 0.50x)\n", ourMedian / toolMedian);
    return 0;
}
