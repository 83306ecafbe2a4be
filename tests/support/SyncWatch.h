#pragma once

#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A child process under libsyncwatch (tests/support/syncwatch): its flushes and renames written
// down, and the one failing call a test chooses. SYNCWATCH_LIBRARY names the library; tests that
// use it get it from corvana_add_test's ENV.
class SyncWatch
{
public:
    // Starts a new log at logPath.
    explicit SyncWatch(const QString& logPath) : m_log(logPath) { QFile::remove(logPath); }

    static QString library() { return qEnvironmentVariable("SYNCWATCH_LIBRARY"); }

    // The environment of a child preloaded with the library; failure is "CALL:TEXT" or empty.
    QProcessEnvironment environment(const QString& failure = QString()) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), library());
        environment.insert(QStringLiteral("SYNCWATCH_LOG"), m_log);
        if (!failure.isEmpty())
            environment.insert(QStringLiteral("SYNCWATCH_FAIL"), failure);
        // A sanitizer build wants its runtime first among the libraries; the preloaded one comes
        // before it and only passes calls on.
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) +
                               QStringLiteral("verify_asan_link_order=0"));
        return environment;
    }

    // The calls written down so far, in order: the call's name, then its paths.
    QList<QStringList> calls() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QStringList> calls;
        for (const QString& line :
             QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            calls << line.split(QLatin1Char('\t'));
        return calls;
    }

    // The position of the first call of that name whose fields match, or -1.
    template <typename Match> qsizetype indexOf(const QString& call, Match match) const
    {
        const QList<QStringList> all = calls();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i).first() == call && match(all.at(i)))
                return i;
        }
        return -1;
    }

    // The calls as lines, for a failure message.
    QString trace() const
    {
        QStringList lines;
        for (const QStringList& call : calls())
            lines << call.join(QLatin1Char(' '));
        return lines.join(QLatin1Char('\n'));
    }

private:
    QString m_log;
};
