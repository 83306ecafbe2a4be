// What the window hands to the desktop (help pages, PDFs) and the wait cursor of long commands,
// on the offscreen platform.
#include "TestFiles.h"
#include "TestHome.h"
#include "core/Utils.h"
#include "ui/Desktop.h"
#include "ui/WaitCursor.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using Halvek::Invoicer::Desktop;
using Halvek::Invoicer::WaitCursor;

// Registers itself as the handler for file URLs, so QDesktopServices passes such a URL to
// openUrl() here instead of starting a program. init() and cleanup() put the handler in and take
// it out around each test function and data row, and m_opened holds what that one run asked to
// open.
class TestUiDesktop : public QObject
{
    Q_OBJECT

    TestHome m_home;

public slots:
    // Called by name through the meta-object system, so it must stay a slot taking one QUrl, and
    // the string given in init() has to match.
    void openUrl(const QUrl& url) { m_opened.append(url); }

private slots:
    void init()
    {
        m_opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }

    void cleanup() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void helpOpensThePageThroughTheDesktop_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty is the index") << QString() << "Index.html";
        QTest::newRow("import") << "Import.html"
                                << "Import.html";
        QTest::newRow("send") << "Send.html"
                              << "Send.html";
        QTest::newRow("first launch") << "First-launch.html"
                                      << "First-launch.html";
    }

    void helpOpensThePageThroughTheDesktop()
    {
        QFETCH(QString, page);
        QFETCH(QString, expected);
        Desktop::showHelp(page);
        QCOMPARE(m_opened.size(), 1);
        const QString path = Utils::applicationDir() + QStringLiteral("/CorvanaHelp/") + expected;
        QCOMPARE(m_opened.first(), QUrl::fromLocalFile(path));
        // The URL comparison above holds even when no such file exists, so the file is looked for
        // separately.
        QVERIFY2(QFileInfo::exists(path), "the help page is staged in the application directory");
    }

    void openFileHandsTheFileToTheDesktop()
    {
        // The blank in the name shows that the path survives the way into a URL and back unharmed.
        const QString path = m_dir.filePath(QStringLiteral("to view.pdf"));
        QVERIFY(QFile::copy(testData(QStringLiteral("delivery/one-blank-page.pdf")), path));
        QVERIFY(Desktop::openFile(path));
        QCOMPARE(m_opened, QList<QUrl>({QUrl::fromLocalFile(path)}));
    }

    void waitCursorIsTakenBackOnceWhenEndedOrDestroyed()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            WaitCursor wait;
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());

        // Ended early, the destructor takes nothing back that another command set.
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        {
            WaitCursor wait;
            wait.end();
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
            // Override cursors form a stack. A second end() that restored again would pop the busy
            // cursor, which this object did not set.
            wait.end();
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        }
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

private:
    QTemporaryDir m_dir;
    QList<QUrl> m_opened;
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestUiDesktop)
#include "test_ui_desktop.moc"
