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
    explicit SyncWatch(const QString& logPath) : m_log(logPath) {}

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
                           asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("verify_asan_link_order=0"));
        return environment;
    }

    // The calls written down so far, one "CALL PATH..." line each, in order.
    QStringList calls() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString m_log;
};
