// Wall time of Velotra delivering a 5 MB attachment to a loopback SMTP server (aiosmtpd), as a
// ratio against swaks sending the same file to the same server in the same run.

#include "BenchSupport.h"
#include "DnsServer.h"
#include "SmtpSink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds from start to exit, or -1 when the run failed.
double timedRun(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    // A fresh process object for each run; if the wait below times out, its destructor kills the
    // child, so nothing of it runs into the next measurement.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    // The clock starts before the program does, so process creation and start-up count as part of
    // the delivery time.
    clock.start();
    process.start(program, arguments);
    // The wait is false on a timeout and also when the program could not be started. The exit
    // status is checked before the code because a crashed process has no meaningful exit code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    return Bench::milliseconds(clock);
}

int fail(const QString& text)
{
    std::fprintf(stderr, "bench_velotra_delivery: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    constexpr int rounds = 9;
    // A multiple of four, so the fill below, which works in 32-bit words, covers the buffer
    // exactly: 5242880 / 4 = 1310720 words.
    constexpr qsizetype attachmentSize = 5 * 1024 * 1024;
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString attachment = dir.filePath(QStringLiteral("invoice.pdf"));
    {
        QByteArray content(attachmentSize, Qt::Uninitialized);
        // The fixed seed gives the same bytes in each run of the benchmark, so results of
        // different runs compare like with like.
        QRandomGenerator generator(117);
        generator.fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
        // The block ends the life of the file, which flushes and closes it before another process
        // reads it.
        QFile file(attachment);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return fail(QStringLiteral("cannot write the attachment"));
    }

    // Listening on port 0 lets the system choose a free port. The probe has to be closed before
    // the sink can listen on the same number.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return fail(QStringLiteral("no free port"));
    const quint16 port = probe.serverPort();
    probe.close();
    SmtpSink sink;
    QString failure = sink.start(QStringLiteral("127.0.0.1"), port);
    if (!failure.isEmpty())
        return fail(failure);
    // Mail for bench.test is directed to mx.bench.test, which resolves to the loopback address
    // where the sink listens.
    DnsServer dns({QStringLiteral("--mx-host=bench.test,mx.bench.test,10"),
                   QStringLiteral("--host-record=mx.bench.test,127.0.0.1")});
    failure = dns.start();
    if (!failure.isEmpty())
        return fail(failure);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The address is read after the DNS server has started. The arguments below name neither
    // server nor port, so both are handed over here.
    environment.insert(QStringLiteral("VELOTRA_NAME_SERVER"), QString::fromLatin1(dns.address()));
    environment.insert(QStringLiteral("VELOTRA_SMTP_PORT"), QString::number(port));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const QStringList velotra{QStringLiteral("sales@acme.test"),
                              QStringLiteral("sales@acme.test"),
                              QStringLiteral("bob@bench.test"),
                              QStringLiteral("Invoice 117"),
                              QStringLiteral("-t"),
                              QStringLiteral("Dear customer"),
                              attachment};
    // swaks gets server and port directly and needs no MX lookup. The attachment type precedes the
    // attachment it applies to, and the @ makes swaks read the file instead of sending its path as
    // text.
    const QStringList swaks{
        QStringLiteral("--server"),      QStringLiteral("127.0.0.1"),       QStringLiteral("--port"),
        QString::number(port),           QStringLiteral("--from"),          QStringLiteral("sales@acme.test"),
        QStringLiteral("--to"),          QStringLiteral("bob@bench.test"),  QStringLiteral("--h-Subject"),
        QStringLiteral("Invoice 117"),   QStringLiteral("--body"),          QStringLiteral("Dear customer"),
        QStringLiteral("--attach-type"), QStringLiteral("application/pdf"), QStringLiteral("--attach"),
        QLatin1Char('@') + attachment};

    std::vector<double> ours;
    std::vector<double> theirs;
    // The first round of each warms caches and is not counted; the two alternate so that drift
    // of the machine affects both alike.
    for (int round = 0; round <= rounds; ++round) {
        const double a = timedRun(QStringLiteral(VELOTRA_PROGRAM), velotra, environment);
        const double b = timedRun(QStringLiteral("swaks"), swaks, environment);
        // One failed run ends the benchmark, so the -1 of timedRun() does not get into a median.
        if (a < 0)
            return fail(QStringLiteral("Velotra failed to deliver"));
        if (b < 0)
            return fail(QStringLiteral("swaks failed to deliver"));
        if (round > 0) {
            ours.push_back(a);
            theirs.push_back(b);
        }
    }
    // An exit code of 0 is not taken as proof of delivery: with nine counted rounds and the
    // warm-up, 2 * 10 = 20 messages must have been stored.
    const QStringList stored = sink.messages();
    if (stored.size() != 2 * (rounds + 1))
        return fail(QStringLiteral("the server stored %1 messages").arg(stored.size()));

    const double oursMs = Bench::median(ours);
    const double theirsMs = Bench::median(theirs);
    std::printf("velotra delivery of a 5 MB attachment over loopback SMTP (%d rounds, medians)\n", rounds);
    std::printf("  Velotra  %8.1f ms (message %lld bytes)\n", oursMs,
                static_cast<long long>(QFileInfo(stored.at(0)).size()));
    std::printf("  swaks    %8.1f ms (message %lld bytes)\n", theirsMs,
                static_cast<long long>(QFileInfo(stored.at(1)).size()));
    // Below 1 Velotra was the faster: 300 ms against 400 ms prints 0.75x. The target is just
    // printed and does not affect the exit code.
    std::printf("  ratio    %8.2fx (target <= 1.0x)\n", oursMs / theirsMs);
    return 0;
}
