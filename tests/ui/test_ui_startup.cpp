#include "EnvironmentGuard.h"
#include "TestHome.h"
#include "UiTestSupport.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "singleinstance/SingleInstance.h"
#include "ui/Corvana.h"
#include "ui/ResultForm.h"
#include "ui/Startup.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace UiTest;

class TestUiStartup : public QObject
{
    Q_OBJECT

    // Also the runtime folder, where the lock and the socket live, is the test's own.
    TestHome m_home;
    RecordingInteraction m_interaction;

    // Closes the windows once the main window is up and the splash has finished on it: from then on
    // the start-up's event loop runs, and it ends with the last window.
    static void closeWindowWhenShown()
    {
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<QSplashScreen*>(widget) && widget->isVisible())
                    return;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<Corvana*>(widget) && widget->isVisible()) {
                    timer->stop();
                    timer->deleteLater();
                    for (QWidget* window : QApplication::topLevelWidgets())
                        window->close();
                    return;
                }
            }
        });
        timer->start();
    }

    static QString program() { return qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/Corvana"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        Interaction::install(&m_interaction);
    }

    void init() { m_interaction = RecordingInteraction(); }

    void updateCheckAtStart_data()
    {
        QTest::addColumn<QVariant>("allowUpdate");
        QTest::addColumn<QStringList>("starts");
        const QString started =
            QStringLiteral("Skyrig|Skyrig.ini -silent|") + qEnvironmentVariable("CORVANA_APP_DIR");
        QTest::newRow("key absent") << QVariant() << QStringList{started};
        QTest::newRow("allowed") << QVariant(true) << QStringList{started};
        QTest::newRow("not allowed") << QVariant(false) << QStringList();
    }

    void updateCheckAtStart()
    {
        QFETCH(QVariant, allowUpdate);
        QFETCH(QStringList, starts);
        QSettings settings(QStringLiteral("Halvek Software"), QStringLiteral("Corvana"));
        if (allowUpdate.isValid())
            settings.setValue(QStringLiteral("Preferences/AllowUpdate"), allowUpdate);
        else
            settings.remove(QStringLiteral("Preferences/AllowUpdate"));
        settings.sync();
        closeWindowWhenShown();
        QCOMPARE(runCorvana(), 0);
        QCOMPARE(m_interaction.starts, starts);
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Halvek Software"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Corvana"));
    }

    void engineFailingShowsTheResultsAndEndsWithOne()
    {
        // The store's folder cannot be made where a plain file stands.
        QTemporaryDir data;
        QFile blocker(data.filePath(QStringLiteral("Halvek Software")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const EnvironmentGuard dataHome("XDG_DATA_HOME", QFile::encodeName(data.path()));
        QString shownText;
        onNextModal([&shownText](QWidget* modal) {
            QVERIFY(modal->objectName() == QLatin1String("ResultFormClass"));
            shownText = modal->findChild<QTextEdit*>(QStringLiteral("tekstoLaukas"))->toPlainText();
            static_cast<QDialog*>(modal)->accept();
        });
        Halvek::Invoicer::ResultLog::instance().clear();
        const int code = runCorvana();
        QCOMPARE(code, 1);
        // The accounting link's company copy is the first to need the folder, and says so.
        QVERIFY2(shownText.contains(QLatin1String("Error: ")), qPrintable(shownText));
    }

    void secondStartAsksTheFirstToComeForwardAndEndsWithZero()
    {
        SingleInstance first(QStringLiteral("Corvana"));
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        QProcess second;
        second.start(program(), {});
        QVERIFY(second.waitForStarted());
        // The answer comes while this event loop runs, as in a running window.
        QVERIFY(asked.wait(10000));
        // The second may have ended while that loop ran: waitForFinished would then say false.
        QVERIFY(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    }

    void secondStartHandsItsFilesToTheFirst()
    {
        SingleInstance first(QStringLiteral("Corvana"));
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        QTemporaryDir folder;
        QProcess second;
        second.setWorkingDirectory(folder.path());
        // A relative path counts from where the second start was made; any byte of a name is kept.
        const QString odd = QStringLiteral("/tmp/a name\nwith a line break %41.xml");
        second.start(program(), {QStringLiteral("in/received.xml"), odd});
        QVERIFY(asked.wait(10000));
        QCOMPARE(asked.first().first().toStringList(),
                 (QStringList{folder.path() + QStringLiteral("/in/received.xml"), odd}));
        QVERIFY(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 10000));
        QCOMPARE(second.exitCode(), 0);
    }

    void secondStartWhileTheFirstIsStillStartingEndsWithZero()
    {
        // The first holds the lock but listens only once its start has got that far.
        QLockFile lock(SingleInstance(QStringLiteral("Corvana")).lockPath());
        QVERIFY(lock.tryLock(0));
        QProcess second;
        second.start(program(), {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
    }

    void windowComesForwardRestored()
    {
        SingleInstance first(QStringLiteral("Corvana"));
        QVERIFY(first.claim());
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        Corvana window;
        QVERIFY(!window.startFailed());
        QObject::connect(&first, &SingleInstance::activationRequested, &window, &Corvana::openFiles);
        window.showMinimized();
        QVERIFY(window.isMinimized());
        QProcess second;
        second.start(program(), {});
        QVERIFY(QTest::qWaitFor([&] { return !window.isMinimized(); }, 10000));
        QVERIFY(window.isVisible());
        QVERIFY(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 10000));
        QCOMPARE(second.exitCode(), 0);
    }

    void cleanupTestCase() { Interaction::install(nullptr); }
};

QTEST_MAIN(TestUiStartup)
#include "test_ui_startup.moc"
