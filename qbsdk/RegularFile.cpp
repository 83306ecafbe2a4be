#include <qbsdk/RegularFile.h>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QbSdk {

bool readRegularFile(const QString& path, qint64 maxSize, QByteArray& data, QString& error)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer; the type is then taken
    // from what was opened, not from a look at the name that could change in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = QStringLiteral("it is not a regular file");
        ::close(fd);
        return false;
    }
    if (info.st_size > maxSize) {
        error = QStringLiteral("it is larger than %1 MB").arg(maxSize / (1024 * 1024));
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        error = file.errorString();
        ::close(fd);
        return false;
    }
    // The file may grow while it is read: read what it holds, then on in pieces up to the limit,
    // never reserving the whole limit at once.
    data = file.read(info.st_size + 1);
    while (!file.atEnd() && data.size() <= maxSize && file.error() == QFileDevice::NoError)
        data += file.read(qMin<qint64>(maxSize + 1 - data.size(), 1024 * 1024));
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    if (data.size() > maxSize) {
        error = QStringLiteral("it is larger than %1 MB").arg(maxSize / (1024 * 1024));
        return false;
    }
    return true;
}

} // namespace QbSdk
