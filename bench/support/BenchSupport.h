#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

// What the benchmarks share: a private home for the run and the helpers of their figures.
namespace Bench {

// The median of a run's figures (of an even count, the mean of the middle two).
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A clock's reading in milliseconds, with its fraction.
inline double milliseconds(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// A clock's reading in seconds, with its fraction.
inline double seconds(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

// The whole number in argv[index], or fallback where the command line stops before it.
inline int argument(int argc, char** argv, int index, int fallback)
{
    return argc > index ? QString::fromLocal8Bit(argv[index]).toInt() : fallback;
}

// Runs a tool quietly; true when it ended by itself with exit code 0 within a minute.
inline bool runs(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Settings and temporary files of the run stay in the folder given, never the user's, under the
// program's own names, and the renderer's children start as the program starts them. The
// application directory is the build's unless the environment names one.
inline void isolateRun(const QTemporaryDir& home, const char* defaultAppDir)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"})
        qputenv(variable, QFile::encodeName(home.path()));
    qunsetenv("JDK_JAVA_OPTIONS");
    if (qEnvironmentVariableIsEmpty("CORVANA_APP_DIR"))
        qputenv("CORVANA_APP_DIR", defaultAppDir);
}

} // namespace Bench
