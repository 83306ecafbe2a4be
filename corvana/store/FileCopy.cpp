/*
 * Copies files into place so that the final name appears only once the content is completely
 * written, and never replaces an existing file. copyFile fills a hidden temporary file beside the
 * destination and then claims the name; removeAbandonedCopies targets temporaries left by
 * interrupted copies. Copying does not force data to disk: startWriting begins that early, while
 * syncFile and syncDirectory wait for it.
 */
#include "store/FileCopy.h"

#include "atomicsave/AtomicSaveFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Halvek::Invoicer {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return m_fd; }
    // Closes now, so that a failed close can be seen.
    bool close()
    {
        const int fd = m_fd;
        // Cleared first so the destructor does not close the number again, when it might already
        // belong to another file.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno, so one is supplied for the caller's message.
        if (written == 0)
            errno = ENOSPC;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool copyContent(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, buffer, got))
            return false;
    }
}

// Gives a complete file its final name unless a file already holds that name. Network file
// systems that know no such rename get the same guarantee from a hard link.
bool claimName(const char* temporary, const char* destination)
{
    if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, destination, RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL means the file system does not support the no-replace flag. link fails with EEXIST
    // when the name is taken, which copyFile tells apart from other errors.
    if (errno != EINVAL || ::link(temporary, destination) != 0)
        return false;
    ::unlink(temporary);
    return true;
}

} // namespace

CopyResult copyFile(const QString& source, const QString& destination, QString& error)
{
    const Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (in.fd() < 0 || ::fstat(in.fd(), &info) != 0) {
        error = systemError(errno);
        return CopyResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = QCoreApplication::translate("FileCopy", "not a regular file");
        return CopyResult::Failed;
    }
    const QFileInfo target(destination);
    // Placed in the destination's folder because a rename cannot cross file systems. mkostemp
    // fills in the X's in this buffer, so "a.xml" may become ".a.xml.part-Qk3Z9b".
    QByteArray temporary = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") +
                                             target.fileName() + QStringLiteral(".part-XXXXXX"));
    Descriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.fd() < 0) {
        error = systemError(errno);
        return CopyResult::Failed;
    }
    // Held until the copy has its name; the lock goes with the descriptor, even when killed.
    ::flock(out.fd(), LOCK_EX);
    // mkostemp creates the file for its owner only; the source's permission bits are applied
    // instead.
    const bool written = ::fchmod(out.fd(), info.st_mode & 0777) == 0 && copyContent(in.fd(), out.fd());
    if (!written) {
        error = systemError(errno);
        ::unlink(temporary.constData());
        return CopyResult::Failed;
    }
    if (!claimName(temporary.constData(), QFile::encodeName(destination).constData())) {
        // Saved because unlink may overwrite errno.
        const int reason = errno;
        ::unlink(temporary.constData());
        if (reason == EEXIST)
            return CopyResult::NameTaken;
        error = systemError(reason);
        return CopyResult::Failed;
    }
    // Some file systems report write errors only at close, so a failure here withdraws the name
    // already claimed.
    if (!out.close()) {
        error = systemError(errno);
        ::unlink(QFile::encodeName(destination).constData());
        return CopyResult::Failed;
    }
    return CopyResult::Copied;
}

void removeAbandonedCopies(const QString& directory)
{
    // Must stay in step with the temporary name built in copyFile: leading dot, ".part-" and six
    // characters.
    static const QRegularExpression names(QStringLiteral("^\\..+\\.part-[A-Za-z0-9]{6}$"));
    removeAbandonedTemporaries(directory, names);
}

void startWriting(const QString& path)
{
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    // Offset and length zero cover the whole file. This only starts the writing, and its result is
    // ignored, so syncFile is still needed for certainty.
    if (file.fd() >= 0)
        ::sync_file_range(file.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool syncFile(const QString& path)
{
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    // A file that no longer exists has nothing to sync and counts as success; any other open error
    // is a failure.
    if (file.fd() < 0)
        return errno == ENOENT;
    return ::fdatasync(file.fd()) == 0 && file.close();
}

bool syncDirectory(const QString& path)
{
    Descriptor directory(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Syncing a file does not necessarily save its directory entry, so new or renamed files need
    // this too.
    return directory.fd() >= 0 && ::fsync(directory.fd()) == 0 && directory.close();
}

} // namespace Halvek::Invoicer
