// Saving a file whole or not at all, on real files; a full disk is a lowered file size limit.
#include "FileSizeLimit.h"
#include "SyncWatch.h"
#include "TestFiles.h"
#include "atomicsave/AtomicSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exercises the atomic save on real files, in a temporary folder that is emptied before each test
// and each data row. Most tests write an old file, save over it and then compare the error text,
// the content under the final name and the list of files in the folder, where a leftover temporary
// file would show. The order of system calls and refused calls are checked by saving in a child
// process, whose calls SyncWatch reports. The remaining tests drive AtomicSaveFile step by step
// and call removeAbandonedSaves next to locked and unlocked leftovers.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A failed QVERIFY returns from this helper only; the calling test is marked as failed but
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
// 0100644 becomes 0644. A file that cannot be examined gives 0, which matches none of the modes
// the tests expect.
mode_t modeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

class TestAtomicSave : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // This removes the folder itself, hidden files included, so it has to be created again
        // under the same path. m_dir keeps that path and still removes the folder at the end.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    void newFileTakesTheContentAndTheUsualMode()
    {
        const QString path = m_dir.filePath(QStringLiteral("new.xml"));
        // The umask belongs to the whole process. It is fixed so that the expected mode is 0666
        // without 022, that is 0644, and it is put back before the first check, because a failing
        // QVERIFY would return and leave it changed.
        const mode_t mask = ::umask(022);
        QString error;
        const bool saved = saveFileAtomically(path, "<CompanyFile/>", error);
        ::umask(mask);
        QVERIFY2(saved, qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("<CompanyFile/>"));
        QCOMPARE(modeOf(path), mode_t(0644));
        // The temporary files of a save start with a dot, so without QDir::Hidden a leftover would
        // go unnoticed.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList(QStringLiteral("new.xml")));
    }

    // The mode and the group of a replaced file stay, so a file shared with a group stays shared.
    void replacedFileKeepsItsModeAndGroup_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherGroup");
        QTest::newRow("owner only") << 0600 << false;
        QTest::newRow("group reads") << 0640 << false;
        QTest::newRow("group writes") << 0660 << false;
        QTest::newRow("everybody reads") << 0644 << false;
        QTest::newRow("executable") << 0755 << false;
        QTest::newRow("group writes, group of its own") << 0660 << true;
    }

    void replacedFileKeepsItsModeAndGroup()
    {
        QFETCH(int, mode);
        QFETCH(bool, otherGroup);
        const QString path = m_dir.filePath(QStringLiteral("kept.xml"));
        writeFile(path, "old");
        const QByteArray name = QFile::encodeName(path);
        gid_t group = ::getegid();
        if (otherGroup) {
            group = groupOtherThanOwn();
            // groupOtherThanOwn answers with the user's own group when it finds no other, and then
            // this row is skipped instead of passing without having tested anything.
            if (group == ::getegid())
                QSKIP("this user belongs to no second group to give the file");
            // An owner of -1 leaves the owner as it is and changes only the group.
            QVERIFY(::chown(name.constData(), uid_t(-1), group) == 0);
        }
        // chmod is not subject to the umask, so the file has exactly the row's mode before it is
        // replaced.
        QVERIFY(::chmod(name.constData(), mode_t(mode)) == 0);
        QString error;
        QVERIFY2(saveFileAtomically(path, "new", error), qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("new"));
        QCOMPARE(modeOf(path), mode_t(mode));
        struct stat info;
        QVERIFY(::stat(name.constData(), &info) == 0);
        QCOMPARE(info.st_gid, group);
    }

    // The content is flushed to disk before the name is given to it, and the folder after.
    void contentReachesTheDiskBeforeItsName()
    {
        const QString path = m_dir.filePath(QStringLiteral("kept.xml"));
        writeFile(path, "old");
        const SyncWatch watch(m_dir.filePath(QStringLiteral("calls.log")));
        QString error;
        QVERIFY2(saveUnderWatch(watch, path, "new", QString(), error), qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("new"));

        const QString trace = watch.trace();
        // The rename is recognised by its target, the last argument. Its source, read below from
        // the same call, gives the name of the temporary file, whose ending is not known
        // beforehand.
        const qsizetype renamed = watch.indexOf(QStringLiteral("rename"), [](const QStringList& call) {
            return QFileInfo(call.last()).fileName() == QLatin1String("kept.xml");
        });
        // This must hold before the index is used to fetch the call.
        QVERIFY2(renamed >= 0, qPrintable(trace));
        const QString temporary = QFileInfo(watch.calls().at(renamed).at(1)).fileName();
        QVERIFY(temporary.startsWith(QLatin1String(".kept.xml.save-")));
        // Only a flush of the very file that was renamed counts, and it must come earlier in the
        // log than the rename.
        const qsizetype flushed = watch.indexOf(QStringLiteral("fsync"), [&](const QStringList& call) {
            return QFileInfo(call.last()).fileName() == temporary;
        });
        QVERIFY2(flushed >= 0 && flushed < renamed, qPrintable(trace));
        // The folder is compared as a whole path, so links in the location of the temporary folder
        // are resolved first.
        const QString folder = QFileInfo(m_dir.path()).canonicalFilePath();
        const qsizetype folderFlushed = watch.indexOf(
            QStringLiteral("fsync"), [&](const QStringList& call) { return call.last() == folder; });
        // The rename index is at least 0 here, so a negative result for a flush that never
        // happened fails this check too.
        QVERIFY2(folderFlushed > renamed, qPrintable(trace));
    }

    // A flush or a write the disk refuses fails the save; the old content stays, nothing is left.
    void refusedFlushOrWriteKeepsTheOldContent_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        // A failure names the call and, after the colon, the start of the file name it applies to.
        // The name stops at "save-" because the rest differs from save to save.
        QTest::newRow("flush")
            << QStringLiteral("fsync:.kept.xml.save-")
            << QStringLiteral("cannot flush it to disk (%1)").arg(QString::fromLocal8Bit(std::strerror(EIO)));
        QTest::newRow("write")
            << QStringLiteral("write:.kept.xml.save-")
            << QStringLiteral("cannot write it (%1)").arg(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }

    void refusedFlushOrWriteKeepsTheOldContent()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(QStringLiteral("kept.xml"));
        writeFile(path, "old");
        const SyncWatch watch(m_dir.filePath(QStringLiteral("calls.log")));
        QString error;
        QVERIFY(!saveUnderWatch(watch, path, "new", failure, error));
        // The whole message is compared, so its wording, the path and the system's reason are all
        // fixed by this test.
        QCOMPARE(error, QStringLiteral("Cannot save %1: %2.").arg(path, reason));
        QCOMPARE(readAll(path), QByteArray("old"));
        QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        // The log lies in the same folder but belongs to the test, so it is taken out before
        // looking for leftovers.
        left.removeAll(QStringLiteral("calls.log"));
        QCOMPARE(left, QStringList(QStringLiteral("kept.xml")));
    }

    // A link is followed: the file it names gets the content and the link stays a link.
    void linkIsFollowed()
    {
        const QString target = m_dir.filePath(QStringLiteral("target.xml"));
        const QString link = m_dir.filePath(QStringLiteral("link.xml"));
        writeFile(target, "old");
        QVERIFY(QFile::link(target, link));
        QString error;
        QVERIFY2(saveFileAtomically(link, "new", error), qPrintable(error));
        // Renaming the new file onto the link's own path would put a regular file in place of the
        // link and leave the target old. This check and the next one tell the two outcomes apart.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(target), QByteArray("new"));
    }

    // Every write is checked where it happens: a file small enough for a write buffer fails as
    // a large one does, and the old content stays.
    void fullDiskKeepsTheOldContent_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<rlim_t>("limit");
        QTest::newRow("small file, no room") << 100 << rlim_t(0);
        // Half of the 100 bytes fit, so the write makes progress before it fails. A short write
        // must not be taken for a finished one.
        QTest::newRow("small file, part of it") << 100 << rlim_t(50);
        QTest::newRow("large file, part of it") << (1 << 20) << rlim_t(100000);
    }

    void fullDiskKeepsTheOldContent()
    {
        QFETCH(int, size);
        QFETCH(rlim_t, limit);
        const QString path = m_dir.filePath(QStringLiteral("full.xml"));
        // The old file has to be written before the limit applies; with a limit of 0 even this
        // write would fail.
        writeFile(path, "last saved");
        const QByteArray content(size, 'x');
        QString error;
        {
            // The limit object lives only in this block, around the save, so the comparisons after
            // it run when it is gone.
            const FileSizeLimit full(limit);
            QVERIFY(!saveFileAtomically(path, content, error));
        }
        // Going beyond a file size limit gives EFBIG, not the ENOSPC of a disk that is really
        // full.
        QCOMPARE(error, QStringLiteral("Cannot save %1: cannot write it (%2).")
                            .arg(path, QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(readAll(path), QByteArray("last saved"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList(QStringLiteral("full.xml")));
    }

    void streamedWritesAndCancel()
    {
        const QString path = m_dir.filePath(QStringLiteral("streamed.xml"));
        writeFile(path, "before");
        QString error;
        {
            AtomicSaveFile file(path);
            QVERIFY2(file.begin(error), qPrintable(error));
            QCOMPARE(file.write("first "), qint64(6));
            QCOMPARE(file.write("second"), qint64(6));
            // After two accepted writes the final name still shows the old content, since nothing
            // reaches it before commit.
            QCOMPARE(readAll(path), QByteArray("before"));
            file.cancel();
        }
        QCOMPARE(readAll(path), QByteArray("before"));
        {
            // A new object on the same path must work after the cancelled one. The two writes are
            // joined without a separator, so the space at the end of the first is part of the
            // content.
            AtomicSaveFile file(path);
            QVERIFY2(file.begin(error), qPrintable(error));
            file.write("written ");
            file.write("in parts");
            QVERIFY2(file.commit(error), qPrintable(error));
        }
        QCOMPARE(readAll(path), QByteArray("written in parts"));
        {
            // Dropped without commit: nothing changes and nothing is left behind.
            AtomicSaveFile file(path);
            QVERIFY(file.begin(error));
            file.write("lost");
        }
        QCOMPARE(readAll(path), QByteArray("written in parts"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList(QStringLiteral("streamed.xml")));
    }

    void folderThatIsNotThereIsAReason()
    {
        // The folder "missing" is never created, so the save already fails when it creates its
        // temporary file. The reason names that folder, not the temporary file.
        const QString path = m_dir.filePath(QStringLiteral("missing/file.xml"));
        QString error;
        QVERIFY(!saveFileAtomically(path, "x", error));
        QCOMPARE(error, QStringLiteral("Cannot save %1: cannot create a file in %2 (%3).")
                            .arg(path, m_dir.filePath(QStringLiteral("missing")),
                                 QString::fromLocal8Bit(std::strerror(ENOENT))));
    }

    // What a killed save left is removed; what a running one writes, and other files, stay.
    void abandonedSavesAreRemoved()
    {
        const QString path = m_dir.filePath(QStringLiteral("Company.xml"));
        writeFile(path, "saved");
        const QString abandoned = m_dir.filePath(QStringLiteral(".Company.xml.save-k3j2m9"));
        const QString running = m_dir.filePath(QStringLiteral(".Company.xml.save-abc123"));
        // It has the same ending as the abandoned file but belongs to another name, so removal
        // that went by the ending alone would delete it.
        const QString otherFile = m_dir.filePath(QStringLiteral(".Other.xml.save-k3j2m9"));
        for (const QString& file : {abandoned, running, otherFile})
            writeFile(file, "partial");
        QFile held(running);
        QVERIFY(held.open(QIODevice::ReadOnly));
        // The lock stands for a save still running. It lasts as long as this descriptor is open,
        // so held must stay open until removeAbandonedSaves has returned.
        QCOMPARE(::flock(held.handle(), LOCK_EX), 0);

        removeAbandonedSaves(path);
        QVERIFY(!QFile::exists(abandoned));
        QVERIFY(QFile::exists(running));
        QVERIFY(QFile::exists(otherFile));
        QCOMPARE(readAll(path), QByteArray("saved"));

        // A save in progress holds its own temporary file locked.
        AtomicSaveFile file(path);
        QString error;
        // begin comes before the second clean-up, so the temporary file already exists and is
        // locked. Were it removed, the commit below could not move it to its final name.
        QVERIFY(file.begin(error));
        removeAbandonedSaves(path);
        file.write("newer");
        QVERIFY2(file.commit(error), qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("newer"));
    }

private:
    // Saves through the child under libsyncwatch; false with the child's reason when it failed.
    static bool saveUnderWatch(const SyncWatch& watch, const QString& path, const QByteArray& content,
                               const QString& failure, QString& error)
    {
        QProcess child;
        child.setProcessEnvironment(watch.environment(failure));
        // The content travels as a command line argument, so it must be short text without zero
        // bytes that survives the local 8-bit encoding.
        child.start(qEnvironmentVariable("ATOMICSAVE_CHILD"), {path, QString::fromLocal8Bit(content)});
        // False both when the child could not be started and when it is still running after 30
        // seconds.
        if (!child.waitForFinished(30000)) {
            error = QStringLiteral("the save child did not finish");
            return false;
        }
        // The child ends its reason with a line break, which is trimmed so that callers can
        // compare the text exactly.
        error = QString::fromLocal8Bit(child.readAllStandardError()).trimmed();
        // The exit code means something only after a normal exit, so a crashed child counts as a
        // failed save.
        return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

    // A group the file may be given besides the user's own: root may give any, others one they
    // belong to. The user's own group when there is none.
    static gid_t groupOtherThanOwn()
    {
        // chown takes plain numbers, so the group need not exist. The second number is used when
        // the first is already the user's own group.
        if (::geteuid() == 0)
            return ::getegid() == 65534 ? 65533 : 65534;
        gid_t groups[256];
        // On failure, for example with more than 256 groups, the count is -1. The loop then does
        // not run, and the caller gets the user's own group.
        const int count = ::getgroups(256, groups);
        for (int i = 0; i < count; ++i) {
            if (groups[i] != ::getegid())
                return groups[i];
        }
        return ::getegid();
    }

    // Only the path in it is shared between tests, because init clears the content each time.
    QTemporaryDir m_dir;
};

// The tests need no window system, so a main with a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestAtomicSave)
#include "test_platform_atomicsave.moc"
