// The Skyrig program itself, started as a process with the offscreen platform: how it reads its
// command line and finds its settings. A message box would keep it running, so a prompt exit
// shows that nothing was shown.
#include "LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestSkyrigCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void defaultSettingsShownMissing();

private:
    QTemporaryDir m_served;
    LoopbackHttpServer m_server;
};

void TestSkyrigCommandLine::initTestCase()
{
    QVERIFY(m_served.isValid());
    // The installed version equals the offered one, so a silent run ends after the check.
    QFile config(m_served.filePath(QStringLiteral("webconf.ini")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[update]\nversion=2.1.0.5\nurl=http://127.0.0.1:9/setup.sh\n");
    config.close();
    QString error;
    QVERIFY2(m_server.start(m_served.path(), &error), qPrintable(error));
}

void TestSkyrigCommandLine::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("checks");
    QTest::addColumn<bool>("startsApp");
    // "named.ini" is a settings file of its own in the program's folder; "Updater.x.ini" sits
    // beside the program, whose copy is named "Updater.x.bin".
    QTest::newRow("no settings argument: the file beside the program")
        << QStringList{QStringLiteral("-silent")} << true << false;
    QTest::newRow("named settings file")
        << QStringList{QStringLiteral("-silent"), QStringLiteral("named.ini")} << true << false;
    QTest::newRow("-start launches and still checks")
        << QStringList{QStringLiteral("-start"), QStringLiteral("-silent")} << true << true;
    QTest::newRow("unknown argument ends at once")
        << QStringList{QStringLiteral("-start"), QStringLiteral("-verbose")} << false << false;
    QTest::newRow("missing settings file ends silently")
        << QStringList{QStringLiteral("-start"), QStringLiteral("missing.ini")} << false << false;
    QTest::newRow("missing settings file, silent")
        << QStringList{QStringLiteral("missing.ini"), QStringLiteral("-silent")} << false << false;
    QTest::newRow("-data as the last argument")
        << QStringList{QStringLiteral("-silent"), QStringLiteral("-data")} << true << false;
}

void TestSkyrigCommandLine::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, checks);
    QFETCH(bool, startsApp);

    // A copy of the program in a folder of its own, with the application it updates beside it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("Updater.x.bin"));
    QVERIFY(QFile::copy(qEnvironmentVariable("SKYRIG_PROGRAM"), program));
    const QString appDir = dir.filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(appDir));
    QVERIFY(QFile::copy(qEnvironmentVariable("SKYRIG_TEST_APP"), appDir + QStringLiteral("/App")));
    const auto writeSettings = [&](const QString& name, const QString& query) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[update]\napp=app/App\nurl=" +
                   m_server.url(QStringLiteral("webconf.ini?from=%1&v=%2").arg(query)).toUtf8() + "\n");
    };
    writeSettings(QStringLiteral("Updater.ini"), QStringLiteral("beside"));
    writeSettings(QStringLiteral("named.ini"), QStringLiteral("named"));
    const qsizetype before = m_server.requests().size();

    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(20000));
    // On a crash the exit code is the signal's number; what the program printed says the rest.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             qPrintable(QStringLiteral("%1 with %2; standard error:\n%3")
                            .arg(process.exitStatus() == QProcess::NormalExit ? QStringLiteral("exit")
                                                                              : QStringLiteral("crash"))
                            .arg(process.exitCode())
                            .arg(QString::fromLocal8Bit(process.readAllStandardError()))));

    const QStringList requests = m_server.requests().mid(before);
    if (!checks) {
        QCOMPARE(requests, QStringList());
    } else {
        QCOMPARE(requests.size(), 1);
        const QString from = arguments.contains(QLatin1String("named.ini")) ? QStringLiteral("named")
                                                                            : QStringLiteral("beside");
        // %1 is the version of the application named in that file.
        QCOMPARE(requests.first(), QStringLiteral("/webconf.ini?from=%1&v=2.1.0.5").arg(from));
    }
    // The application runs in its own folder.
    const QString started = appDir + QStringLiteral("/app-started");
    if (startsApp) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 10000);
    } else {
        QTest::qWait(300);
        QVERIFY(!QFile::exists(started));
    }
}

// Only the default settings file is reported missing, and only without -silent: the program then
// waits on its message box.
void TestSkyrigCommandLine::defaultSettingsShownMissing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("Skyrig"));
    QVERIFY(QFile::copy(qEnvironmentVariable("SKYRIG_PROGRAM"), program));

    QProcess silent;
    silent.start(program, {QStringLiteral("-silent")});
    QVERIFY(silent.waitForFinished(20000));
    QCOMPARE(silent.exitCode(), 0);

    QProcess shown;
    shown.start(program, QStringList());
    QVERIFY(shown.waitForStarted(10000));
    QVERIFY(!shown.waitForFinished(2000));
    shown.kill();
    shown.waitForFinished(5000);
}

QTEST_GUILESS_MAIN(TestSkyrigCommandLine)
#include "test_skyrig_commandline.moc"
