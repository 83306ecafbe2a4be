// A store being committed when its process dies keeps the last completed commit: a child
// process commits in a loop and is killed at random moments.
#include "TestFiles.h"
#include "TestHome.h"
#include "document/Document.h"
#include "store/XMLDBManager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTest>
#include <QThread>

#include <DBSchema.hxx>
#include <fstream>

using Halvek::Invoicer::Document;
using Halvek::Invoicer::XMLDBManager;

// Both tests run the child program against the store "crash" that this process also opens. The
// first reads the child's output as a record of its progress: a number is the record count after a
// completed commit, and a final "+" marks a commit still under way. The second keeps the store
// open here, so the child has to give up.
class TestStoreCrash : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        // Without a runnable child the check below fails, and Qt Test then skips the test
        // functions.
        m_child = qEnvironmentVariable("CORVANA_STORE_CHILD");
        QVERIFY2(QFileInfo(m_child).isExecutable(), "CORVANA_STORE_CHILD names no program");
    }

    void killedCommitKeepsTheLastCompletedOne()
    {
        // Big enough that a commit takes tens of milliseconds, so the kills spread over it.
        constexpr int seeded = 1000;
        {
            // The inner scope destroys this store before the first child starts; a store still
            // open here would make the child refuse, as the second test shows.
            XMLDBManager store;
            store.open(QStringLiteral("crash"));
            for (int i = 1; i <= seeded; ++i) {
                Document document;
                // The ids run R1, R2 and so on without gaps, which the check after each kill
                // relies on.
                document.setId(QStringLiteral("R%1").arg(i));
                document.setSenderName(QStringLiteral("Crash Test Supplies"));
                document.setIsReceived(true);
                document.setIdentifier(QStringLiteral("crash-test-invoice-%1").arg(i));
                store.addDocument(&document);
            }
            QVERIFY(store.commit());
        }
        const QString path = XMLDBManager::dataDirectory() + QStringLiteral("/crash");
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qInfo("random seed %u", seed);

        qint64 committed = seeded;
        int midWrite = 0;
        constexpr int kills = 120;
        for (int round = 0; round < kills; ++round) {
            QProcess child;
            child.setProgram(m_child);
            child.start();
            QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
            // Let it finish one commit, then kill it somewhere in the following ones.
            QByteArray output;
            // Two complete lines are needed before the kill, so that a number remains even if the
            // last line is "+". The wait ends after at most 200 turns of 100 ms, about 20 seconds.
            for (int wait = 0; wait < 200 && output.count('\n') < 2; ++wait) {
                child.waitForReadyRead(100);
                output += child.readAllStandardOutput();
            }
            QVERIFY2(output.count('\n') >= 2, "the child completed no commit");
            QThread::usleep(random.bounded(150000));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            // Lines written between the last read and the kill are still in the pipe; without them
            // the count below would be out of date.
            output += child.readAllStandardOutput();
            // The kill can cut a line short, so what follows the last line feed is dropped:
            // "1001\n+\n10" leaves "1001" and "+".
            QList<QByteArray> lines = output.left(output.lastIndexOf('\n')).split('\n');
            if (lines.last() == "+") {
                ++midWrite;
                lines.removeLast();
            }
            committed = lines.last().toLongLong();
            // This also catches a last line that is no number, because toLongLong() then gives 0.
            QVERIFY(committed > seeded);

            // The binding reads the file, as the store does, and every record is in place.
            std::ifstream in(QFile::encodeName(path).constData(), std::ios::binary);
            std::unique_ptr<DB> db;
            try {
                db = parseDB(in, xml_schema::flags::dont_validate, xml_schema::properties());
            } catch (const std::exception& error) {
                QFAIL(qPrintable(QStringLiteral("round %1: the store does not parse: %2")
                                     .arg(round)
                                     .arg(QString::fromLocal8Bit(error.what()))));
            }
            const auto& records = db->getDBDocument();
            // A commit can be complete on disk before its number is printed. After "1007" and "+",
            // both 1007 and 1008 records are right; fewer would mean a lost commit.
            QVERIFY2(qint64(records.size()) == committed || qint64(records.size()) == committed + 1,
                     qPrintable(QStringLiteral("round %1: %2 records after commit %3")
                                    .arg(round)
                                    .arg(records.size())
                                    .arg(committed)));
            // The count alone would not show a record that is missing, doubled or out of place.
            for (std::size_t i = 0; i < records.size(); ++i)
                QCOMPARE(records[i].getID(), "R" + std::to_string(i + 1));
        }
        qInfo("%d of %d kills landed inside a commit", midWrite, kills);
        QVERIFY2(midWrite >= kills / 2, "too few kills hit a commit to show anything");

        // What the killed commits left half written is cleared when the store is opened again.
        XMLDBManager store;
        store.open(QStringLiteral("crash"));
        QVERIFY(store.isOpen());
        // Hidden files are listed too, so a leftover temporary file would show. The lock file
        // belongs to the store that is still open here.
        QCOMPARE(QDir(XMLDBManager::dataDirectory()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("crash"), QStringLiteral("crash.lock")}));
    }

    // Two processes on one store would each write back only their own records. The second is
    // refused, told who holds the store, and nothing the first holds is lost.
    void anotherProcessIsRefusedAndLosesNothing()
    {
        XMLDBManager store;
        store.open(QStringLiteral("crash"));
        QVERIFY(store.isOpen());
        Document document;
        document.setId(QStringLiteral("HELD-1"));
        document.setSenderName(QStringLiteral("Crash Test Supplies"));
        document.setIsReceived(true);
        store.addDocument(&document);
        QVERIFY(store.commit());
        const QString path = store.databasePath();
        // The bytes are kept to show that the refused process wrote nothing to the file.
        const QByteArray committed = readAll(path);
        const qsizetype held = store.documents(true, Document::StatusPending).size();

        QProcess child;
        child.setProgram(m_child);
        child.start();
        // A refused child ends by itself; one that was let in would go on committing and run into
        // this time limit.
        QVERIFY2(child.waitForFinished(20000), "the second process was not refused");
        QCOMPARE(child.exitCode(), 2);
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardError()),
                 QStringLiteral("The document database %1 is in use by %2 (process %3 on %4). Close it there "
                                "and try again.\n")
                     .arg(path, QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                     .arg(QCoreApplication::applicationPid())
                     .arg(QSysInfo::machineHostName()));
        QCOMPARE(readAll(path), committed);
        // The holder must still be able to commit after the refusal, with the same number of
        // documents.
        QVERIFY(store.commit());
        QCOMPARE(store.documents(true, Document::StatusPending).size(), held);
    }

private:
    QString m_child;
};

QTEST_GUILESS_MAIN(TestStoreCrash)
#include "test_store_crash.moc"
