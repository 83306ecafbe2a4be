#include "atomicsave/AtomicSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool syncDirectoryOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

AtomicSaveFile::AtomicSaveFile(const QString& path) : m_path(path) {}

AtomicSaveFile::~AtomicSaveFile()
{
    cancel();
}

bool AtomicSaveFile::begin(QString& error)
{
    cancel();
    m_error.clear();
    // A link is followed, as an editor would: the file it names gets the new content and the
    // link stays.
    const QFileInfo info(m_path);
    m_target = info.isSymLink() ? info.canonicalFilePath() : m_path;
    if (m_target.isEmpty()) {
        error = tr("Cannot save %1: the link points nowhere.").arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    const QFileInfo target(m_target);
    const QString stem =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".save-");
    // The umask applies to a new file as to any file we create; a replaced file keeps its mode
    // and its group.
    struct stat existing;
    const bool replaces = ::stat(QFile::encodeName(m_target).constData(), &existing) == 0;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = QFile::encodeName(stem + QString::number(QRandomGenerator::global()->generate(), 36));
        m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        fail(tr("cannot create a file in %1").arg(QDir::toNativeSeparators(target.absolutePath())), errno);
        m_temporary.clear();
        error = m_error;
        return false;
    }
    // Tells a later run that this file is still being written; the lock ends with the process.
    ::flock(m_fd, LOCK_EX);
    // A replaced file keeps its group too, so a file shared with a group stays shared. Only a
    // member of that group (or root) may give it; otherwise it gets the user's group, as any
    // file the user makes. Before the mode, since a change of group clears set-id bits.
    if (replaces) {
        [[maybe_unused]] const int grouped = ::fchown(m_fd, uid_t(-1), existing.st_gid);
    }
    if (replaces && ::fchmod(m_fd, existing.st_mode & 07777) != 0) {
        fail(tr("cannot keep the file's permissions"), errno);
        error = m_error;
        cancel();
        return false;
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

bool AtomicSaveFile::commit(QString& error)
{
    if (m_fd < 0) {
        error = m_error.isEmpty()
                    ? tr("Cannot save %1: the file was not opened.").arg(QDir::toNativeSeparators(m_path))
                    : m_error;
        return false;
    }
    if (m_error.isEmpty()) {
        // The content reaches the disk before the name does: after a crash the target holds the
        // old content or the new one, never an empty or partial file.
        if (::fsync(m_fd) != 0)
            fail(tr("cannot flush it to disk"), errno);
    }
    const int fd = m_fd;
    m_fd = -1;
    QIODevice::close();
    if (::close(fd) != 0 && m_error.isEmpty())
        fail(tr("cannot flush it to disk"), errno);
    if (m_error.isEmpty() && ::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0)
        fail(tr("cannot replace the file"), errno);
    if (!m_error.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
        error = m_error;
        return false;
    }
    m_temporary.clear();
    // The rename lives in the directory; until that is flushed a crash could bring back the old
    // content.
    if (!syncDirectoryOf(m_target)) {
        fail(tr("cannot flush its folder to disk"), errno);
        error = m_error;
        return false;
    }
    return true;
}

void AtomicSaveFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        QIODevice::close();
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

qint64 AtomicSaveFile::readData(char*, qint64)
{
    return -1;
}

qint64 AtomicSaveFile::writeData(const char* data, qint64 size)
{
    if (!m_error.isEmpty())
        return -1;
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = ::write(m_fd, data + done, std::size_t(size - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            fail(tr("cannot write it"), written < 0 ? errno : ENOSPC);
            return -1;
        }
        done += written;
    }
    return done;
}

void AtomicSaveFile::fail(const QString& what, int error)
{
    if (m_error.isEmpty()) {
        m_error =
            tr("Cannot save %1: %2 (%3).").arg(QDir::toNativeSeparators(m_path), what, systemError(error));
        setErrorString(m_error);
    }
}

bool saveFileAtomically(const QString& path, const QByteArray& content, QString& error)
{
    AtomicSaveFile file(path);
    if (!file.begin(error))
        return false;
    if (file.write(content) != content.size()) {
        error = file.errorString();
        return false;
    }
    return file.commit(error);
}

void removeAbandonedTemporaries(const QString& directory, const QRegularExpression& names)
{
    const QDir folder(directory);
    // Temporary files are hidden; a folder of many copies lists only those.
    const QStringList candidates =
        folder.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        if (!names.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

void removeAbandonedSaves(const QString& path)
{
    const QFileInfo info(path);
    removeAbandonedTemporaries(
        info.absolutePath(),
        QRegularExpression(
            QStringLiteral("^\\.%1\\.save-[0-9a-z]+$").arg(QRegularExpression::escape(info.fileName()))));
}
