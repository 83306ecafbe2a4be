#pragma once

#include <QByteArray>
#include <QString>

namespace QbSdk {

// Reads a whole regular file of at most maxSize bytes. A FIFO, a device such as /dev/zero, a
// folder or a larger file is refused without reading it (a FIFO is not waited on). On failure
// returns false and sets error to the reason, without the path.
bool readRegularFile(const QString& path, qint64 maxSize, QByteArray& data, QString& error);

} // namespace QbSdk
