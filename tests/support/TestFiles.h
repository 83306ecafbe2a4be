#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

// A fixture of ours by its path below tests/data ("store/empty.xml").
inline QString testData(const QString& relative)
{
    return qEnvironmentVariable("CORVANA_TEST_DATA") + QLatin1Char('/') + relative;
}

// Third-party material beside the project by its path below the shared folder ("corpus/ubl").
inline QString sharedData(const QString& relative)
{
    return qEnvironmentVariable("CORVANA_SHARED_DIR") + QLatin1Char('/') + relative;
}

// Skips the running test, saying what is missing, when a user's clone has no shared folder.
#define SKIP_WITHOUT_SHARED(relative)                                                                        \
    do {                                                                                                     \
        if (!QFileInfo::exists(sharedData(relative)))                                                        \
            QSKIP(qPrintable(QStringLiteral("no %1 (CORVANA_SHARED_DIR): third-party material")              \
                                 .arg(sharedData(relative))));                                               \
    } while (false)

// The whole content of a file; empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// SHA-256 of a file's bytes in lower-case hex, as the import's log line gives it.
inline QString sha256(const QString& path)
{
    return QString::fromLatin1(QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex());
}
