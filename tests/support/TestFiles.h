#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A fixture of ours by its path below tests/data ("store/empty.xml").
inline QString testData(const QString& relative)
{
    return qEnvironmentVariable("CORVANA_TEST_DATA") + QLatin1Char('/') + relative;
}

// The whole content of a file; empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
