// bench_send_batch [ROUNDS]: sends a batch of 20 Outbox invoices through the own mailer (the SMTP
// sender in batch mode: render, attach, Velotra) to aiosmtpd on loopback, from the first render to
// the last message accepted, and, interleaved so that both see the same machine load, the same
// 20 invoices with Debian's tools: "fop" render + "pdftk attach_files" + "swaks" delivery each.
// Prints the median wall time of a batch for each, their ratio, and how each splits between
// making the PDFs and delivering them.
#include "DnsServer.h"
#include "SmtpSink.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "delivery/SMTPEmailSender.h"
#include "document/Document.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Halvek::Invoicer;

namespace {

constexpr int batchSize = 20;

struct Split
{
    double render = 0;   // seconds making the PDFs
    double delivery = 0; // seconds handing them to the server
    double total() const { return render + delivery; }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool runs(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void printLog()
{
    for (const ResultEntry& entry : ResultLog::instance().entries())
        std::fprintf(stderr, "  %s\n", qPrintable(entry.text));
}

} // namespace

int main(int argc, char** argv)
{
    // Settings and temporary files of the run stay in a folder of its own, never the user's.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"})
        qputenv(variable, QFile::encodeName(home.path()));
    qunsetenv("JDK_JAVA_OPTIONS");
    if (qEnvironmentVariableIsEmpty("CORVANA_APP_DIR"))
        qputenv("CORVANA_APP_DIR", CORVANA_DEFAULT_APP_DIR);

    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3;
    const QString app = qEnvironmentVariable("CORVANA_APP_DIR");
    if (rounds <= 0 || !QFileInfo::exists(app + QStringLiteral("/ubl2un/ubl2pdf.jar"))) {
        std::fprintf(stderr, "usage: bench_send_batch [ROUNDS]; needs the renderer in %s/ubl2un\n",
                     qPrintable(app));
        return 2;
    }

    DnsServer dns({QStringLiteral("--mx-host=customer.test,mx.customer.test,10"),
                   QStringLiteral("--host-record=mx.customer.test,127.0.0.1")});
    const QString dnsFailure = dns.start();
    if (!dnsFailure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(dnsFailure));
        return 1;
    }
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 1;
    const quint16 port = probe.serverPort();
    probe.close();
    SmtpSink sink;
    const QString sinkFailure = sink.start(QStringLiteral("127.0.0.1"), port);
    if (!sinkFailure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(sinkFailure));
        return 1;
    }
    qputenv("VELOTRA_NAME_SERVER", dns.address());
    qputenv("VELOTRA_SMTP_PORT", QByteArray::number(port));

    // Twenty invoices, each its own file as the accounting link writes them.
    const QString invoice = QStringLiteral(CORVANA_DEFAULT_TEST_DATA "/delivery/outbox-to-fenwick.xml");
    QStringList invoices;
    for (int i = 0; i < batchSize; ++i) {
        const QString copy = home.filePath(QStringLiteral("invoice-%1.xml").arg(i));
        if (!QFile::copy(invoice, copy))
            return 1;
        invoices << copy;
    }
    CorvanaSettings::setIsPDFTemplateUN(true);
    CorvanaSettings::setPdfTemplateUN(4);
    const QString stylesheet = CorvanaSettings::pdfStylesheet();
    const QString configuration = app + QStringLiteral("/ubl2un/fop.xconf");
    const QString from = QStringLiteral("billing@supplier.test");
    const QString to = QStringLiteral("accounts@customer.test");

    std::vector<double> oursTotal, oursRender, oursDelivery, toolsTotal, toolsRender, toolsDelivery;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        Split ours;
        SMTPEmailSender sender(nullptr);
        sender.setBatch();
        for (const QString& ubl : invoices) {
            Document document;
            document.setIdentifier(QStringLiteral("INV-101"));
            document.setUBLFile(ubl);
            // What the sender does first, timed on its own: the same call makes the same file.
            timer.start();
            const QString pdf = document.pdfFile();
            ours.render += timer.nsecsElapsed() / 1e9;
            timer.start();
            const int result = sender.send(from, to, &document);
            ours.delivery += timer.nsecsElapsed() / 1e9;
            if (pdf.isEmpty() || result != Sender::ResultSent) {
                std::fprintf(stderr, "our send failed for %s\n", qPrintable(ubl));
                printLog();
                return 1;
            }
            QFile::remove(pdf);
        }

        Split tools;
        for (int i = 0; i < batchSize; ++i) {
            const QString rendered = home.filePath(QStringLiteral("fop-%1.pdf").arg(i));
            const QString attached = home.filePath(QStringLiteral("attached-%1.pdf").arg(i));
            timer.start();
            bool ok =
                runs(QStringLiteral("fop"), {QStringLiteral("-q"), QStringLiteral("-c"), configuration,
                                             QStringLiteral("-xml"), invoices.at(i), QStringLiteral("-xsl"),
                                             stylesheet, QStringLiteral("-pdf"), rendered}) &&
                runs(QStringLiteral("pdftk"), {rendered, QStringLiteral("attach_files"), invoices.at(i),
                                               QStringLiteral("output"), attached});
            tools.render += timer.nsecsElapsed() / 1e9;
            timer.start();
            ok =
                ok && runs(QStringLiteral("swaks"),
                           {QStringLiteral("--server"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                            QString::number(port), QStringLiteral("--from"), from, QStringLiteral("--to"), to,
                            QStringLiteral("--h-Subject"), CorvanaSettings::mailSubject(),
                            QStringLiteral("--body"), CorvanaSettings::mailText(),
                            QStringLiteral("--attach-type"), QStringLiteral("application/pdf"),
                            QStringLiteral("--attach"), QLatin1Char('@') + attached});
            tools.delivery += timer.nsecsElapsed() / 1e9;
            if (!ok) {
                std::fprintf(stderr, "fop, pdftk or swaks failed for %s\n", qPrintable(invoices.at(i)));
                return 1;
            }
            QFile::remove(rendered);
            QFile::remove(attached);
        }
        std::printf("round %d: ours %.2f s (render %.2f, delivery %.2f), tools %.2f s (render %.2f, "
                    "delivery %.2f)\n",
                    round + 1, ours.total(), ours.render, ours.delivery, tools.total(), tools.render,
                    tools.delivery);
        std::fflush(stdout);
        oursTotal.push_back(ours.total());
        oursRender.push_back(ours.render);
        oursDelivery.push_back(ours.delivery);
        toolsTotal.push_back(tools.total());
        toolsRender.push_back(tools.render);
        toolsDelivery.push_back(tools.delivery);
    }
    if (sink.messages().size() != 2 * batchSize * rounds) {
        std::fprintf(stderr, "the server accepted %lld messages, not %d\n",
                     static_cast<long long>(sink.messages().size()), 2 * batchSize * rounds);
        return 1;
    }

    std::printf("send batch of %d invoices, %d rounds (medians)\n", batchSize, rounds);
    std::printf("  SMTP sender (render + attach + Velotra)   %.2f s  (render %.2f s, delivery %.2f s)\n",
                median(oursTotal), median(oursRender), median(oursDelivery));
    std::printf("  fop + pdftk + swaks                       %.2f s  (render %.2f s, delivery %.2f s)\n",
                median(toolsTotal), median(toolsRender), median(toolsDelivery));
    std::printf("  ratio                                     %.2fx (target <= 0.25x)\n",
                median(oursTotal) / median(toolsTotal));
    return 0;
}
