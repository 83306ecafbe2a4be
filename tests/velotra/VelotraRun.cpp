/*
 * Runs the program under test as a child process while an event loop turns in the calling thread,
 * so that peers living in that thread can answer it. run() builds the environment, waits for the
 * exit or a time limit and collects the output. sharedFreePort() and exchangers() supply the port
 * and the DNS options for such runs.
 */
#include "VelotraRun.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>

namespace VelotraRun {

Run run(const QStringList& arguments, const QByteArray& nameServer, quint16 smtpPort,
        const QProcessEnvironment& extra, const QByteArray& input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELOTRA_NAME_SERVER"), QString::fromLatin1(nameServer));
    environment.insert(QStringLiteral("VELOTRA_SMTP_PORT"), QString::number(smtpPort));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Half an hour east of a whole hour shows the minutes of the zone offset.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("VLT-5:30"));
    // Inserted last so that a caller's values win, for example another LC_ALL.
    environment.insert(extra);
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(45000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    process.start(qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/Velotra"), arguments);
    if (process.waitForStarted(10000)) {
        process.write(input);
        process.closeWriteChannel();
        loop.exec();
    }
    Run result;
    result.elapsedMs = clock.elapsed();
    // A crashed process is no longer running either, so the exit status has to be normal too. A
    // run cut off by the timer is still running here and is killed below.
    result.finished = process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

quint16 sharedFreePort()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTcpServer v4;
        QTcpServer v6;
        // The system picks the IPv4 port, and the same number is then tried on IPv6. Both
        // listeners close on return, so the port is free but not reserved.
        if (v4.listen(QHostAddress::LocalHost, 0) && v6.listen(QHostAddress::LocalHostIPv6, v4.serverPort()))
            return v4.serverPort();
    }
    return 0;
}

QStringList exchangers(const QString& domain, const QList<QPair<QString, QString>>& hostsAndAddresses)
{
    QStringList records;
    // Walked backwards with falling preferences: of two hosts the second is written first with 20,
    // then the first with 10, so the reversed answer begins with the first host.
    int preference = 10 * static_cast<int>(hostsAndAddresses.size());
    for (auto it = hostsAndAddresses.crbegin(); it != hostsAndAddresses.crend(); ++it) {
        records << QStringLiteral("--mx-host=%1,%2,%3").arg(domain, it->first).arg(preference)
                << QStringLiteral("--host-record=%1,%2").arg(it->first, it->second);
        preference -= 10;
    }
    return records;
}

} // namespace VelotraRun
