// The single-instance channel's listening side, with real local sockets in a private runtime
// folder: whole requests are taken, a peer that sends too much or never finishes is dropped.
#include "TestHome.h"
#include "singleinstance/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

constexpr qsizetype mebibyte = 1024 * 1024;

// "activate" and one "open" line whose path makes the request exactly size bytes long.
QByteArray requestOfSize(qsizetype size)
{
    const QByteArray head = QByteArrayLiteral("activate\nopen /");
    return head + QByteArray(size - head.size() - 1, 'a') + '\n';
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // A short name: a socket's path has room for about a hundred bytes.
    QTemporaryDir m_runtime{QDir::tempPath() + QStringLiteral("/rt-XXXXXX")};

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void requestUpToTheLimitIsTaken_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("small") << qsizetype(100) << true;
        QTest::newRow("exactly 1 MiB") << mebibyte << true;
        QTest::newRow("1 MiB and a byte") << mebibyte + 1 << false;
        QTest::newRow("16 MiB") << 16 * mebibyte << false;
    }

    void requestUpToTheLimitIsTaken()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, taken);
        SingleInstance first(QStringLiteral("Corvana"));
        QVERIFY(first.claim());
        QVERIFY2(first.errorString().isEmpty(), qPrintable(first.errorString()));
        QSignalSpy asked(&first, &SingleInstance::activationRequested);

        QLocalSocket peer;
        peer.connectToServer(first.socketName());
        QVERIFY(peer.waitForConnected(2000));
        const QByteArray request = requestOfSize(size);
        QCOMPARE(peer.write(request), qint64(request.size()));
        // The peer closes once all is written, unless the instance dropped it first.
        QTRY_VERIFY_WITH_TIMEOUT(peer.bytesToWrite() == 0 || peer.state() == QLocalSocket::UnconnectedState,
                                 10000);
        if (peer.state() != QLocalSocket::UnconnectedState)
            peer.disconnectFromServer();
        if (taken) {
            QTRY_COMPARE(asked.size(), 1);
            const QStringList files = asked.first().first().toStringList();
            QCOMPARE(files.size(), 1);
            QCOMPARE(files.first().size(), size - qsizetype(strlen("activate\nopen \n")));
        } else {
            QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
            QTest::qWait(50);
            QCOMPARE(asked.size(), 0);
        }
    }

    // A peer that stays connected without finishing its request is dropped once the time is up,
    // and what it sent is not taken; a later peer is served as usual.
    void unfinishedRequestIsDroppedInTime()
    {
        SingleInstance first(QStringLiteral("Corvana"), nullptr, 200);
        QVERIFY(first.claim());
        QVERIFY2(first.errorString().isEmpty(), qPrintable(first.errorString()));
        QSignalSpy asked(&first, &SingleInstance::activationRequested);

        QLocalSocket silent;
        silent.connectToServer(first.socketName());
        QVERIFY(silent.waitForConnected(2000));
        silent.write("activate\nopen /tmp/a.pdf\n");
        QVERIFY(silent.waitForBytesWritten(2000));
        QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, 5000);
        QCOMPARE(asked.size(), 0);

        QLocalSocket later;
        later.connectToServer(first.socketName());
        QVERIFY(later.waitForConnected(2000));
        later.write("activate\nopen /tmp/b.pdf\n");
        QVERIFY(later.waitForBytesWritten(2000));
        later.disconnectFromServer();
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toStringList(), QStringList(QStringLiteral("/tmp/b.pdf")));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_platform_singleinstance.moc"
