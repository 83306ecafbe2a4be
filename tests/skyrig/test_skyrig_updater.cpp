// The updater end to end against a real HTTP server on loopback: web configuration, the update
// dialog, the installer download with its signature check, the installer start, and every
// message on the way. Dialogs are answered through the program's dialogs' hook.
#include "LoopbackHttpServer.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <skyrig/UpdateDialogs.h>
#include <skyrig/UpdateDlg.h>
#include <skyrig/Updater.h>

namespace {

// A part of a form by its object name; a renamed or missing one ends the test run.
template <typename T> T* child(QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// How the update dialog is to be answered. Exit and CloseWindow are two ways to decline, kept
// apart because one goes through a button and the other through the window's close.
enum class Answer
{
    Install,
    Exit,
    CloseWindow
};

// What the dialogs showed, and how the test answers them.
struct Dialogs
{
    Dialogs()
    {
        prompts.setDialogHook([this](QDialog* dialog) { answer(dialog); });
    }
    // The hook holds the address of the object it was set in, so the dialogs of a copy would be
    // answered and recorded in the first one.
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // The program's dialogs, each answered as it comes up.
    UpdateDialogs prompts;
    Answer update = Answer::Install;
    bool cancelDownload = false;
    // How long the download keeps running once under way before it is cancelled.
    int cancelAfterMs = 0;

    // In the order shown, one entry a box, with messageTitles running in step; a test that
    // compares the whole list also catches a box too many.
    QStringList messages; // "critical: text" or "information: text"
    QStringList messageTitles;
    int updateDialogs = 0;
    QString description;
    bool descriptionIsHtml = false;
    bool stayOnTop = false;
    int progressDialogs = 0;
    QString progressTitle;
    QString progressLabel;
    int progressMaximum = 0;
    // Set just before the click on the cancel button; it stays 0 when the dialog closed first or
    // nothing was cancelled.
    int progressValueAtCancel = 0;

    // Called with each dialog as it comes up. It tells the three kinds apart by class, records
    // what the dialog shows before answering it, since the answer closes it, and leaves a dialog
    // of another class unanswered. While a download is to be cancelled it returns only after its
    // waits, which run the event loop, so the transfer goes on meanwhile.
    void answer(QDialog* dialog)
    {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            messageTitles << box->windowTitle();
            const QString kind = box->icon() == QMessageBox::Critical      ? QStringLiteral("critical")
                                 : box->icon() == QMessageBox::Information ? QStringLiteral("information")
                                                                           : QStringLiteral("other");
            messages << kind + QStringLiteral(": ") + box->text();
            box->button(QMessageBox::Ok)->click();
        } else if (auto* updateDialog = qobject_cast<UpdateDlg*>(dialog)) {
            ++updateDialogs;
            const auto* info = child<QTextEdit>(*updateDialog, "txtUpdateInfo");
            description = info->toPlainText();
            descriptionIsHtml = info->toHtml().contains(QLatin1String("font-weight"));
            stayOnTop = updateDialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            if (update == Answer::Install)
                child<QPushButton>(*updateDialog, "btnInstall")->click();
            else if (update == Answer::Exit)
                child<QPushButton>(*updateDialog, "btnExit")->click();
            else
                updateDialog->close();
        } else if (auto* progress = qobject_cast<QProgressDialog*>(dialog)) {
            ++progressDialogs;
            progressTitle = progress->windowTitle();
            progressLabel = progress->labelText();
            if (cancelDownload) {
                // Cancel once the download is visibly under way, as a user would.
                if (QTest::qWaitFor([progress] { return progress->value() > 0; }, 10000))
                    progressMaximum = progress->maximum();
                // A download that ends meanwhile takes its dialog with it.
                const QPointer<QProgressDialog> open(progress);
                // Waits with the event loop running, so bytes still arrive and the dialog can
                // vanish in here; hence the check before it is touched again.
                QTest::qWait(cancelAfterMs);
                if (!open)
                    return;
                progressValueAtCancel = progress->value();
                progress->findChild<QPushButton*>()->click();
            } else {
                // Never leave a test hanging on a download that does not end.
                QTimer::singleShot(20000, progress, &QWidget::close);
            }
        }
    }
};

} // namespace

// The tests share one server, one publisher key and the root folder, made in initTestCase();
// init() then gives each test row a case folder and marker of its own. A typical test writes and
// signs the installer, writes a web configuration and a settings file that points to it, calls
// run() and looks at three traces: what the dialogs recorded, which paths the server was asked for
// and whether the marker file exists.
class TestSkyrigUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void newerSignedUpdateIsInstalled();
    void declinedOrCancelledRunsNothing_data();
    void declinedOrCancelledRunsNothing();
    void unverifiedInstallerNeverRuns_data();
    void unverifiedInstallerNeverRuns();
    void latestVersion_data();
    void latestVersion();
    void failureMessages_data();
    void failureMessages();
    void startFailureStillChecks();
    void signedReleaseFields_data();
    void signedReleaseFields();
    void unreadableInstalledVersionIsNoUpdate_data();
    void unreadableInstalledVersionIsNoUpdate();
    void downloadsOfExactlyTheLimitsAreTaken();
    void transfersAreBounded_data();
    void transfersAreBounded();
    void slowDownloadIsNoStall();
    void addressesWithBlanks();
    void dataStaysOneSegment();

private:
    // The signature line skyrig-sign prints for the installer as that version with that argument.
    QString sign(const QString& file, const QString& version, const QString& params = QString());
    // A case folder served at case<N>/, holding the installer and the web configuration.
    QString servedCase();
    void writeFile(const QString& path, const QByteArray& content);
    QString writeSettings(const QString& url, const QString& app, const QString& publicKey);
    QByteArray webConfig(const QString& version, const QString& installerUrl, const QString& signature,
                         const QByteArray& extra = {});
    // Runs the updater on the command line given, answering its dialogs; false when it did not end.
    bool run(const QStringList& arguments, Dialogs& dialogs, Updater* updater = nullptr);

    // Holds the served folder and, beside it and so outside what is served, the key, the settings
    // files and the markers.
    QTemporaryDir m_root;
    LoopbackHttpServer m_server;
    QString m_app;
    QString m_secretKey;
    QString m_publicKey;
    // The installer script's bytes, kept in memory so that a test can serve and sign them
    // unchanged or altered.
    QByteArray m_installer;
    // Raised by servedCase() before use: the first row gets case1, settings-1.ini and
    // installer-ran-1, the next one 2.
    int m_case = 0;
    QString m_caseDir;
    // The file the installer script writes when it runs, which is how the tests tell whether it
    // was started.
    QString m_marker;
};

void TestSkyrigUpdater::initTestCase()
{
    // Closing the update dialog leaves no window open: that must not end the test run.
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_root.isValid());
    QDir(m_root.path()).mkpath(QStringLiteral("served"));
    QString error;
    QVERIFY2(m_server.start(m_root.filePath(QStringLiteral("served")), &error), qPrintable(error));
    m_app = qEnvironmentVariable("SKYRIG_TEST_APP");
    QVERIFY(QFileInfo(m_app).isExecutable());

    QFile installer(qEnvironmentVariable("CORVANA_TEST_DATA") +
                    QStringLiteral("/skyrig/install-writes-marker.sh"));
    QVERIFY(installer.open(QIODevice::ReadOnly));
    m_installer = installer.readAll();

    m_secretKey = m_root.filePath(QStringLiteral("publisher.key"));
    QProcess keygen;
    keygen.start(qEnvironmentVariable("SKYRIG_SIGN"), {QStringLiteral("keygen"), m_secretKey});
    QVERIFY(keygen.waitForFinished(10000));
    QCOMPARE(keygen.exitCode(), 0);
    const QString line = QString::fromLatin1(keygen.readAllStandardOutput().trimmed());
    QVERIFY2(line.startsWith(QLatin1String("public_key=")), qPrintable(line));
    m_publicKey = line.mid(11);
}

// Qt Test calls this before every test row, not just every function, so rows share no case folder,
// settings file or marker, and a late installer of one row is not seen by the next.
void TestSkyrigUpdater::init()
{
    m_caseDir = servedCase();
    m_marker = m_root.filePath(QStringLiteral("installer-ran-%1").arg(m_case));
    // An installer started by the updater inherits this process's environment and finds there
    // where to write. It has to be set before run(), and for each row, as the path carries the
    // case number.
    qputenv("SKYRIG_TEST_MARKER", QFile::encodeName(m_marker));
}

QString TestSkyrigUpdater::servedCase()
{
    ++m_case;
    const QString dir = m_root.filePath(QStringLiteral("served/case%1").arg(m_case));
    QDir().mkpath(dir);
    return dir;
}

void TestSkyrigUpdater::writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Signs with the shared secret key through the real command, so the updater is tested on what a
// publisher would get. The signature covers the file's bytes at the time of the call: a test that
// wants a mismatch changes the file afterwards. Empty when the command fails, does not end in 10
// seconds or prints another line.
QString TestSkyrigUpdater::sign(const QString& file, const QString& version, const QString& params)
{
    QProcess signer;
    signer.start(qEnvironmentVariable("SKYRIG_SIGN"),
                 {QStringLiteral("sign"), m_secretKey, file, version, params});
    if (!signer.waitForFinished(10000) || signer.exitCode() != 0)
        return {};
    const QString line = QString::fromLatin1(signer.readAllStandardOutput().trimmed());
    return line.startsWith(QLatin1String("signature=")) ? line.mid(10) : QString();
}

// A null string leaves its line out, while an empty one would write the name with no value; tests
// for a missing entry therefore pass QString(). The file name varies only with the case number, so
// a second call in the same row replaces the first file.
QString TestSkyrigUpdater::writeSettings(const QString& url, const QString& app, const QString& publicKey)
{
    const QString path = m_root.filePath(QStringLiteral("settings-%1.ini").arg(m_case));
    QByteArray text = "[update]\n";
    if (!app.isNull())
        text += "app=" + app.toUtf8() + '\n';
    if (!url.isNull())
        text += "url=" + url.toUtf8() + '\n';
    if (!publicKey.isNull())
        text += "public_key=" + publicKey.toUtf8() + '\n';
    writeFile(path, text);
    return path;
}

// A null signature leaves the signature line out. extra is appended as it stands, after the lines
// of the [update] group, so it has to consist of whole lines with their line ends and belongs to
// that group too.
QByteArray TestSkyrigUpdater::webConfig(const QString& version, const QString& installerUrl,
                                        const QString& signature, const QByteArray& extra)
{
    QByteArray text = "[update]\nversion=" + version.toUtf8() + "\nurl=" + installerUrl.toUtf8() + '\n';
    if (!signature.isNull())
        text += "signature=" + signature.toUtf8() + '\n';
    return text + extra;
}

// Takes the arguments through parseArguments() and checkForUpdate() and waits for finished.
// Dialogs that come up meanwhile are answered by the hook in dialogs, which must be the object
// whose prompts the given updater was built with. Pass an updater to set its limits first or to
// ask for installerPath() afterwards; the one made here is gone on return.
bool TestSkyrigUpdater::run(const QStringList& arguments, Dialogs& dialogs, Updater* updater)
{
    Updater own(dialogs.prompts);
    Updater& used = updater ? *updater : own;
    // Connected before the check starts, as finished may come while checkForUpdate() is still
    // running.
    QSignalSpy finished(&used, &Updater::finished);
    if (!used.parseArguments(arguments, QString()))
        return false;
    // False is taken to mean that there is nothing to wait for: the run counts as ended, and the
    // tests learn the cause from the messages.
    if (!used.checkForUpdate())
        return true;
    // count() catches a signal that already came, since wait() would look only for a further one.
    // The 30 seconds leave room for the hook, which closes a hanging download 20 seconds after its
    // dialog came up.
    return finished.count() == 1 || finished.wait(30000);
}

void TestSkyrigUpdater::newerSignedUpdateIsInstalled()
{
    const QString installer = m_caseDir + QStringLiteral("/corvana-setup.sh");
    writeFile(installer, m_installer);
    // The same text as the params entry below without its quotes; those belong to the settings
    // syntax and are not part of what is signed.
    const QString signature = sign(installer, QStringLiteral("2.1.0.12"), QStringLiteral("/quiet /dir=x, y"));
    QVERIFY(!signature.isEmpty());
    const QString caseUrl = m_server.url(QStringLiteral("case%1/").arg(m_case));
    // The parameter holds a blank and a comma: quoted, it reaches the installer as one argument.
    writeFile(m_caseDir + QStringLiteral("/webconf.ini"),
              webConfig(QStringLiteral("2.1.0.12"), caseUrl + QStringLiteral("corvana-setup.sh"), signature,
                        "description_str=<b>Faster</b> imports\n"
                        "params=\"/quiet /dir=x, y\"\n"
                        "downloading_str=Fetching %1\n"));
    // %1 and %2 are appended after arg() has run on the address, so they reach the settings file
    // untouched for the updater to fill.
    const QString settings =
        writeSettings(caseUrl + QStringLiteral("webconf.ini?v=%1&d=%2"), m_app, m_publicKey);

    Dialogs dialogs;
    QVERIFY(run({QStringLiteral("-data"), QStringLiteral("a b&c=d/e"), settings}, dialogs));

    // The installer is a process of its own and may still be at work after run() has returned, so
    // the marker is polled for.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_marker), 10000);
    QFile marker(m_marker);
    QVERIFY(marker.open(QIODevice::ReadOnly));
    // 1 is the number of arguments, followed by the argument itself: nothing was split at the
    // blank or the comma.
    QCOMPARE(marker.readAll(), QByteArray("1\n/quiet /dir=x, y\n"));
    QCOMPARE(dialogs.messages, QStringList());
    QCOMPARE(dialogs.updateDialogs, 1);
    QCOMPARE(dialogs.description, QStringLiteral("Faster imports"));
    QVERIFY(dialogs.descriptionIsHtml);
    QVERIFY(dialogs.stayOnTop);
    QCOMPARE(dialogs.progressDialogs, 1);
    QCOMPARE(dialogs.progressTitle, QStringLiteral("Downloading update "));
    QCOMPARE(dialogs.progressLabel, QStringLiteral("Fetching corvana-setup.sh"));
    // The installed version fills %1; the data value is encoded, so it cannot add query fields.
    const QStringList requests = m_server.requests();
    // arg() fills the lowest numbered marker only, here %1 with the case number; %20, %26, %3D and
    // %2F have higher numbers and stay as they are. The data a b&c=d/e has to arrive as one value:
    // blank, &, = and / are all encoded.
    QVERIFY2(
        requests.contains(QStringLiteral("/case%1/webconf.ini?v=2.1.0.5&d=a%20b%26c%3Dd%2Fe").arg(m_case)),
        qPrintable(requests.join(QLatin1Char(' '))));
    QVERIFY(requests.contains(QStringLiteral("/case%1/corvana-setup.sh").arg(m_case)));
}

void TestSkyrigUpdater::declinedOrCancelledRunsNothing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("Exit") << int(Answer::Exit) << false;
    QTest::newRow("window closed") << int(Answer::CloseWindow) << false;
    QTest::newRow("download cancelled") << int(Answer::Install) << true;
}

void TestSkyrigUpdater::declinedOrCancelledRunsNothing()
{
    QFETCH(int, answer);
    QFETCH(bool, cancel);
    // The stalled download is signed as if it were whole: only the cancel keeps it from running.
    const QString installer = m_caseDir + QStringLiteral("/corvana-setup.sh");
    writeFile(installer, m_installer);
    // Under stall/ the server keeps the transfer going long enough to be cancelled; the case
    // folder is used by the two rows that decline before a download.
    const QString path = cancel ? QStringLiteral("stall/corvana-setup.sh")
                                : QStringLiteral("case%1/corvana-setup.sh").arg(m_case);
    writeFile(m_caseDir + QStringLiteral("/webconf.ini"),
              webConfig(QStringLiteral("3.0"), m_server.url(path), sign(installer, QStringLiteral("3.0"))));
    const QString settings =
        writeSettings(m_server.url(QStringLiteral("case%1/webconf.ini").arg(m_case)), m_app, m_publicKey);

    Dialogs dialogs;
    dialogs.update = Answer(answer);
    dialogs.cancelDownload = cancel;
    QVERIFY(run({settings}, dialogs));

    QCOMPARE(dialogs.updateDialogs, 1);
    QCOMPARE(dialogs.messages, QStringList());
    QCOMPARE(dialogs.progressDialogs, cancel ? 1 : 0);
    if (cancel)
        QCOMPARE(dialogs.progressMaximum, 1 << 20);
    // Declining must keep the updater from even asking for the installer; only the cancel row
    // finds its path among the requests.
    QCOMPARE(m_server.requests().contains(QLatin1Char('/') + path), cancel);
    // Gives an installer started by mistake a second to write the marker; checked at once, its
    // absence would prove little.
    QTest::qWait(1000);
    QVERIFY(!QFile::exists(m_marker));
}

void TestSkyrigUpdater::unverifiedInstallerNeverRuns_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("silent");
    QTest::newRow("tampered installer") << "tampered" << false;
    QTest::newRow("tampered installer, silent") << "tampered" << true;
    QTest::newRow("no signature") << "unsigned" << false;
    QTest::newRow("signature of another file") << "other file" << false;
    QTest::newRow("no public key in the settings") << "no key" << false;
    QTest::newRow("malformed signature") << "malformed" << false;
}

void TestSkyrigUpdater::unverifiedInstallerNeverRuns()
{
    QFETCH(QString, fault);
    QFETCH(bool, silent);
    const QString installer = m_caseDir + QStringLiteral("/corvana-setup.sh");
    writeFile(installer, m_installer);
    QString signature = sign(installer, QStringLiteral("2.2"));
    QVERIFY(!signature.isEmpty());
    // The file is changed after signing, so the signature belongs to the shorter script. The added
    // line would leave a file ending in .tampered, which is looked for at the end.
    if (fault == QLatin1String("tampered"))
        writeFile(installer, m_installer + "touch \"$SKYRIG_TEST_MARKER.tampered\"\n");
    else if (fault == QLatin1String("unsigned"))
        signature = QString();
    else if (fault == QLatin1String("malformed"))
        signature = signature.left(20);
    else if (fault == QLatin1String("other file")) {
        // A valid signature by the right key and for the same version, but over other bytes: only
        // the content can give it away.
        const QString other = m_caseDir + QStringLiteral("/other.sh");
        writeFile(other, "#!/bin/sh\n");
        signature = sign(other, QStringLiteral("2.2"));
    }
    writeFile(m_caseDir + QStringLiteral("/webconf.ini"),
              webConfig(QStringLiteral("2.2"),
                        m_server.url(QStringLiteral("case%1/corvana-setup.sh").arg(m_case)), signature));
    // A null key leaves public_key out of the settings while the signature in the web
    // configuration stays valid.
    const QString settings = writeSettings(m_server.url(QStringLiteral("case%1/webconf.ini").arg(m_case)),
                                           m_app, fault == QLatin1String("no key") ? QString() : m_publicKey);

    Dialogs dialogs;
    Updater updater(dialogs.prompts);
    QStringList arguments{settings};
    if (silent)
        arguments << QStringLiteral("-silent");
    QVERIFY(run(arguments, dialogs, &updater));

    // With -silent the dialogs of a taken update still show; only the messages are left out.
    QCOMPARE(dialogs.updateDialogs, 1);
    QCOMPARE(dialogs.progressDialogs, 1);
    QCOMPARE(dialogs.messages,
             silent ? QStringList()
                    : QStringList{QStringLiteral("critical: Can't update, update signature not valid.")});
    // The installer was asked for, so the refusal came after the download; the downloaded file
    // must then be gone as well.
    QVERIFY(m_server.requests().contains(QStringLiteral("/case%1/corvana-setup.sh").arg(m_case)));
    QVERIFY(updater.installerPath().endsWith(QLatin1String("/corvana-setup.sh")));
    QVERIFY(!QFile::exists(updater.installerPath()));
    QTest::qWait(1000);
    QVERIFY(!QFile::exists(m_marker));
    QVERIFY(!QFile::exists(m_marker + QStringLiteral(".tampered")));
}

void TestSkyrigUpdater::latestVersion_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("silent");
    QTest::newRow("same version") << "2.1.0.5" << false;
    QTest::newRow("same version, silent") << "2.1.0.5" << true;
    QTest::newRow("older version") << "2.1.0.4" << false;
    QTest::newRow("fewer parts") << "2.1" << false;
}

void TestSkyrigUpdater::latestVersion()
{
    QFETCH(QString, offered);
    QFETCH(bool, silent);
    // No signature and no installer file: the run has to end at the version comparison, before
    // either is needed.
    writeFile(
        m_caseDir + QStringLiteral("/webconf.ini"),
        webConfig(offered, m_server.url(QStringLiteral("case%1/corvana-setup.sh").arg(m_case)), QString()));
    const QString settings =
        writeSettings(m_server.url(QStringLiteral("case%1/webconf.ini").arg(m_case)), m_app, m_publicKey);
    Dialogs dialogs;
    QStringList arguments{settings};
    if (silent)
        arguments.prepend(QStringLiteral("-silent"));
    QVERIFY(run(arguments, dialogs));
    QCOMPARE(dialogs.messages, silent ? QStringList()
                                      : QStringList{QStringLiteral(
                                            "information: You already have the latest version installed.")});
    QCOMPARE(dialogs.messageTitles, silent ? QStringList() : QStringList{QStringLiteral("Update")});
    QCOMPARE(dialogs.updateDialogs, 0);
}

void TestSkyrigUpdater::failureMessages_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("settings without url") << "settings: no url"
                                          << "Can't update, settings not set.";
    QTest::newRow("application missing") << "settings: no app file"
                                         << "Can't update, settings not set.";
    QTest::newRow("web config address not http") << "settings: ftp url"
                                                 << "Can't update, web config file not set.";
    QTest::newRow("web config address without path") << "settings: no path"
                                                     << "Can't update, web config file not set.";
    QTest::newRow("web config not found") << "web config: 404"
                                          << "Can't update, web config file error.";
    // https is taken: the plain server cannot answer the handshake, so the download itself fails.
    QTest::newRow("https address is tried") << "settings: https url"
                                            << "Can't update, web config file error.";
    QTest::newRow("web config without version") << "web config: no version"
                                                << "Can't update, web config file error.";
    // No branch of the test sets this up: it never writes an installer, so the address in the web
    // configuration leads nowhere as it is.
    QTest::newRow("installer not found") << "installer: 404"
                                         << "Can't update, udate not found.";
    QTest::newRow("installer address not http") << "installer: ftp"
                                                << "Can't update, udate not found.";
    // %1 is the download path, known only after the run, and is filled in by the test.
    QTest::newRow("installer address ends in a slash") << "installer: folder"
                                                       << "Can't download file \"%1\".";
}

void TestSkyrigUpdater::failureMessages()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    // Starts from addresses and an application that are in order, then a branch spoils one of
    // them. The later the stage, the more has to work first: an installer fault shows only after
    // the web configuration was read and the update dialog, by default, accepted.
    const QString caseUrl = m_server.url(QStringLiteral("case%1/").arg(m_case));
    QString webConfigUrl = caseUrl + QStringLiteral("webconf.ini");
    QString app = m_app;
    QString installerUrl = caseUrl + QStringLiteral("corvana-setup.sh");
    QByteArray config;
    if (fault == QLatin1String("settings: no url"))
        webConfigUrl = QString();
    else if (fault == QLatin1String("settings: no app file"))
        app = m_root.filePath(QStringLiteral("no-such-app"));
    else if (fault == QLatin1String("settings: ftp url"))
        webConfigUrl.replace(QLatin1String("http:"), QLatin1String("ftp:"));
    else if (fault == QLatin1String("settings: https url"))
        webConfigUrl.replace(QLatin1String("http:"), QLatin1String("https:"));
    else if (fault == QLatin1String("settings: no path"))
        webConfigUrl = m_server.url(QString()).chopped(1);
    else if (fault == QLatin1String("web config: no version"))
        config = "[update]\nurl=" + installerUrl.toUtf8() + '\n';
    else if (fault == QLatin1String("installer: ftp"))
        installerUrl.replace(QLatin1String("http:"), QLatin1String("ftp:"));
    else if (fault == QLatin1String("installer: folder"))
        installerUrl = caseUrl;
    // An empty config means that no file is written, which is how the 404 row gets its missing
    // file; the other rows without a text of their own offer 9.0, newer than 2.1.0.5. No row here
    // expects the signature message, so the value given for the signature does not matter.
    if (config.isEmpty() && fault != QLatin1String("web config: 404"))
        config = webConfig(QStringLiteral("9.0"), installerUrl, QStringLiteral("c2ln"));
    if (!config.isEmpty())
        writeFile(m_caseDir + QStringLiteral("/webconf.ini"), config);
    const QString settings = writeSettings(webConfigUrl, app, m_publicKey);

    Dialogs dialogs;
    Updater updater(dialogs.prompts);
    QVERIFY(run({settings}, dialogs, &updater));
    // Only the folder row has a marker; arg() on a text without one would print a warning and
    // change nothing.
    if (message.contains(QLatin1String("%1")))
        message = message.arg(updater.installerPath());
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("critical: ") + message});
    QCOMPARE(dialogs.messageTitles, QStringList{QStringLiteral("Update")});
    QTest::qWait(200);
    QVERIFY(!QFile::exists(m_marker));
}

// "-start" with an application that cannot run: the message, and then the check all the same.
void TestSkyrigUpdater::startFailureStillChecks()
{
    // The stamped stand-in without its execute permission: its version reads, it cannot start.
    const QString app = m_root.filePath(QStringLiteral("not-executable"));
    QVERIFY(QFile::copy(m_app, app));
    QVERIFY(QFile::setPermissions(app, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    writeFile(m_caseDir + QStringLiteral("/webconf.ini"),
              webConfig(QStringLiteral("0.0.0.0"), m_server.url(QStringLiteral("setup")), QString()));
    const QString settings =
        writeSettings(m_server.url(QStringLiteral("case%1/webconf.ini").arg(m_case)), app, m_publicKey);
    Dialogs dialogs;
    QVERIFY(run({QStringLiteral("-start"), settings}, dialogs));
    QCOMPARE(dialogs.messages, (QStringList{QStringLiteral("critical: Can't start application."),
                                            QStringLiteral("information: You already have the latest version "
                                                           "installed.")}));
}

// A web configuration made with skyrig-sign, served as signed or with one byte of one signed
// field changed, as anyone on the path of a plain http download could.
void TestSkyrigUpdater::signedReleaseFields_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("signedVersion");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("runs");

    const QStringList invalid{QStringLiteral("critical: Can't update, update signature not valid.")};
    QTest::newRow("as signed") << "none"
                               << "2.1.0.12" << QStringList() << true;
    QTest::newRow("one byte of the version") << "version"
                                             << "2.1.0.12" << invalid << false;
    QTest::newRow("one byte of the parameters") << "params"
                                                << "2.1.0.12" << invalid << false;
    QTest::newRow("one byte of the installer") << "installer"
                                               << "2.1.0.12" << invalid << false;
    // An old release keeps its valid signature; offered again it is still not newer.
    QTest::newRow("signed, but older than installed")
        << "none"
        << "2.1.0.4"
        << QStringList{QStringLiteral("information: You already have the latest version installed.")}
        << false;
}

void TestSkyrigUpdater::signedReleaseFields()
{
    QFETCH(QString, change);
    QFETCH(QString, signedVersion);
    QFETCH(QStringList, messages);
    QFETCH(bool, runs);

    const QString installer = m_caseDir + QStringLiteral("/corvana-setup.sh");
    writeFile(installer, m_installer);
    const QString signedParams = QStringLiteral("/quiet");
    // Signed before the change below, so the signature fits the installer as written above
    // together with signedVersion and signedParams.
    const QString signature = sign(installer, signedVersion, signedParams);
    QVERIFY(!signature.isEmpty());

    QString version = signedVersion;
    QString params = signedParams;
    if (change == QLatin1String("version")) {
        version[0] = QLatin1Char('3');
    } else if (change == QLatin1String("params")) {
        // Index 5 is the last character of /quiet, which turns into /quieu; the length stays the
        // same.
        params[5] = QLatin1Char('u');
    } else if (change == QLatin1String("installer")) {
        QByteArray changed = m_installer;
        // Replaces the last byte but one, so the file keeps its size and only its content can give
        // the change away.
        changed[changed.size() - 2] = ';';
        writeFile(installer, changed);
    }
    writeFile(m_caseDir + QStringLiteral("/webconf.ini"),
              webConfig(version, m_server.url(QStringLiteral("case%1/corvana-setup.sh").arg(m_case)),
                        signature, "params=" + params.toUtf8() + '\n'));
    const QString settings =
        writeSettings(m_server.url(QStringLiteral("case%1/webconf.ini").arg(m_case)), m_app, m_publicKey);

    Dialogs dialogs;
    QVERIFY(run({settings}, dialogs));
    QCOMPARE(dialogs.messages, messages);
    if (runs) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_marker), 10000);
        QFile marker(m_marker);
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(marker.readAll(), QByteArray("1\n/quiet\n"));
        return;
    }
    QTest::qWait(1000);
    QVERIFY(!QFile::exists(m_marker));
}

// An application whose version cannot be read would take any signed release, an old one too, as
// newer: nothing is checked then, and the user is told why.
void TestSkyrigUpdater::unreadableInstalledVersionIsNoUpdate_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("shown") << false;
    QTest::newRow("silent") << true;
}

void TestSkyrigUpdater::unreadableInstalledVersionIsNoUpdate()
{
    QFETCH(bool, silent);
    const QString app = m_root.filePath(QStringLiteral("app-without-version-note"));
    writeFile(app, "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(app, QFile::permissions(app) | QFileDevice::ExeOwner));
    const QString installer = m_caseDir + QStringLiteral("/corvana-setup.sh");
    writeFile(installer, m_installer);
    // A complete offer with a valid signature, so nothing but the unreadable version stands in the
    // way of an update.
    writeFile(m_caseDir + QStringLiteral("/webconf.ini"),
              webConfig(QStringLiteral("1.0"),
                        m_server.url(QStringLiteral("case%1/corvana-setup.sh").arg(m_case)),
                        sign(installer, QStringLiteral("1.0"))));
    QStringList arguments{
        writeSettings(m_server.url(QStringLiteral("case%1/webconf.ini").arg(m_case)), app, m_publicKey)};
    if (silent)
        arguments << QStringLiteral("-silent");
    Dialogs dialogs;
    QVERIFY(run(arguments, dialogs));
    QCOMPARE(dialogs.messages,
             silent ? QStringList()
                    : QStringList{
                          QStringLiteral("critical: Can't update, the installed version cannot be read.")});
    QCOMPARE(dialogs.updateDialogs, 0);
    // Nothing is asked of the server.
    QVERIFY(!m_server.requests().contains(QStringLiteral("/case%1/webconf.ini").arg(m_case)));
    QVERIFY(!QFile::exists(m_marker));
}

// Downloads of exactly the limits are whole, not too large.
void TestSkyrigUpdater::downloadsOfExactlyTheLimitsAreTaken()
{
    const QString installer = m_caseDir + QStringLiteral("/corvana-setup.sh");
    writeFile(installer, m_installer);
    const QByteArray config =
        webConfig(QStringLiteral("3.0"), m_server.url(QStringLiteral("case%1/corvana-setup.sh").arg(m_case)),
                  sign(installer, QStringLiteral("3.0")));
    writeFile(m_caseDir + QStringLiteral("/webconf.ini"), config);
    const QString settings =
        writeSettings(m_server.url(QStringLiteral("case%1/webconf.ini").arg(m_case)), m_app, m_publicKey);

    Dialogs dialogs;
    Updater updater(dialogs.prompts);
    Updater::Limits limits;
    // Both limits are set to the sizes to the byte: if reaching a limit already counted as passing
    // it, the run would end with a message in place of the marker.
    limits.webConfigBytes = config.size();
    limits.installerBytes = m_installer.size();
    updater.setLimits(limits);
    QVERIFY(run({settings}, dialogs, &updater));
    QCOMPARE(dialogs.messages, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_marker), 10000);
}

// Servers that send without end, say they will send too much, or take the request and go quiet:
// each download ends with its failure message and leaves nothing behind.
void TestSkyrigUpdater::transfersAreBounded_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("server"); // a mode of loopback_http.py
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("shippedSizes"); // else the installer may have 64 KiB only

    QTest::newRow("endless web configuration")
        << QStringLiteral("webconf") << QStringLiteral("endless") << false << false;
    QTest::newRow("endless web configuration, silent")
        << QStringLiteral("webconf") << QStringLiteral("endless") << true << false;
    QTest::newRow("web configuration stated too large")
        << QStringLiteral("webconf") << QStringLiteral("huge") << false << false;
    QTest::newRow("web configuration never answered")
        << QStringLiteral("webconf") << QStringLiteral("silent") << false << false;
    QTest::newRow("web configuration never answered, silent")
        << QStringLiteral("webconf") << QStringLiteral("silent") << true << false;
    QTest::newRow("endless installer")
        << QStringLiteral("installer") << QStringLiteral("endless") << false << false;
    QTest::newRow("installer stated too large")
        << QStringLiteral("installer") << QStringLiteral("huge") << false << false;
    // The one row that leaves installerBytes at its default, so that the default itself is shown
    // to refuse a stated size of this order.
    QTest::newRow("installer stated a terabyte, shipped limits")
        << QStringLiteral("installer") << QStringLiteral("huge") << false << true;
    QTest::newRow("installer never answered")
        << QStringLiteral("installer") << QStringLiteral("silent") << false << false;
    QTest::newRow("installer never answered, silent")
        << QStringLiteral("installer") << QStringLiteral("silent") << true << false;
}

void TestSkyrigUpdater::transfersAreBounded()
{
    QFETCH(QString, stage);
    QFETCH(QString, server);
    QFETCH(bool, silent);
    QFETCH(bool, shippedSizes);

    // Selects where the server misbehaves: with webconf the settings point at the mode's address
    // at once, otherwise a good web configuration comes first and leads to it.
    const bool webConfigStage = stage == QLatin1String("webconf");
    const QString installer = m_caseDir + QStringLiteral("/corvana-setup.sh");
    writeFile(installer, m_installer);
    // Written in both stages but asked for only in the installer stage. Its signature is valid and
    // 9.0 is newer, so the transfer is what has to fail.
    writeFile(m_caseDir + QStringLiteral("/webconf.ini"),
              webConfig(QStringLiteral("9.0"), m_server.url(server + QStringLiteral("/corvana-setup.sh")),
                        sign(installer, QStringLiteral("9.0"))));
    const QString webConfigUrl = webConfigStage
                                     ? m_server.url(server + QStringLiteral("/webconf.ini"))
                                     : m_server.url(QStringLiteral("case%1/webconf.ini").arg(m_case));
    QStringList arguments{writeSettings(webConfigUrl, m_app, m_publicKey)};
    if (silent)
        arguments << QStringLiteral("-silent");

    Dialogs dialogs;
    Updater updater(dialogs.prompts);
    // The real installer is a few hundred bytes; the stall time is shortened so the test is quick,
    // yet long enough that a loaded machine's loopback server is never taken for a stalled one.
    Updater::Limits limits;
    // 64 * 1024 is 65536 bytes, well above the script and yet soon reached by an endless answer.
    if (!shippedSizes)
        limits.installerBytes = 64 * 1024;
    // 3 seconds, far below the 30 that run() waits, so that a stall ends inside the wait.
    limits.stallTimeoutMs = 3000;
    updater.setLimits(limits);
    QVERIFY(run(arguments, dialogs, &updater));

    const QString message = webConfigStage ? QStringLiteral("critical: Can't update, web config file error.")
                                           : QStringLiteral("critical: Can't update, udate not found.");
    QCOMPARE(dialogs.messages, silent ? QStringList() : QStringList{message});
    QCOMPARE(dialogs.updateDialogs, webConfigStage ? 0 : 1);
    // section() drops the file name and keeps the folder. That folder has to exist for the listing
    // to mean something: a missing one would list as empty too and let the webconf rows pass.
    const QString downloads = updater.installerPath().section(QLatin1Char('/'), 0, -2);
    QVERIFY(QFileInfo(downloads).isDir());
    // Only the web configuration read before the installer download stays.
    QCOMPARE(QDir(downloads).entryList(QDir::Files | QDir::Hidden),
             webConfigStage ? QStringList() : QStringList{QStringLiteral("webconf.ini")});
    QVERIFY(!QFile::exists(m_marker));
}

// A byte every 0.2 seconds keeps a download alive however long it takes: the stall time counts
// from the last byte, not from the start.
void TestSkyrigUpdater::slowDownloadIsNoStall()
{
    const QString installer = m_caseDir + QStringLiteral("/corvana-setup.sh");
    writeFile(installer, m_installer);
    writeFile(m_caseDir + QStringLiteral("/webconf.ini"),
              webConfig(QStringLiteral("3.0"), m_server.url(QStringLiteral("stall/corvana-setup.sh")),
                        sign(installer, QStringLiteral("3.0"))));
    const QString settings =
        writeSettings(m_server.url(QStringLiteral("case%1/webconf.ini").arg(m_case)), m_app, m_publicKey);

    Dialogs dialogs;
    Updater updater(dialogs.prompts);
    Updater::Limits limits;
    // Less than half of the 5 seconds the download is left running: a stall time counted from the
    // start would end it after 2 seconds with a failure message and no cancel.
    limits.stallTimeoutMs = 2000;
    updater.setLimits(limits);
    dialogs.cancelDownload = true;
    dialogs.cancelAfterMs = 5000;
    QVERIFY(run({settings}, dialogs, &updater));
    QCOMPARE(dialogs.messages, QStringList());
    // The first part, then about one byte for every 0.2 seconds of the wait.
    QVERIFY2(dialogs.progressValueAtCancel > 4096 + 10,
             qPrintable(QString::number(dialogs.progressValueAtCancel)));
}

// Addresses as a user writes them, with blanks in folder and file names.
void TestSkyrigUpdater::addressesWithBlanks()
{
    const QString folder = m_caseDir + QStringLiteral("/release 2");
    QVERIFY(QDir().mkpath(folder));
    const QString installer = folder + QStringLiteral("/corvana setup.sh");
    writeFile(installer, m_installer);
    // Blanks are left as they are in the addresses, both here and in the web configuration;
    // encoding them is up to the updater.
    const QString folderUrl = m_server.url(QStringLiteral("case%1/release 2/").arg(m_case));
    writeFile(folder + QStringLiteral("/webconf.ini"),
              webConfig(QStringLiteral("2.2"), folderUrl + QStringLiteral("corvana setup.sh"),
                        sign(installer, QStringLiteral("2.2")), "downloading_str=Fetching %1\n"));
    const QString settings =
        writeSettings(folderUrl + QStringLiteral("webconf.ini?v=%1&d=%2"), m_app, m_publicKey);

    Dialogs dialogs;
    QVERIFY(run({QStringLiteral("-data"), QStringLiteral("a/b"), settings}, dialogs));
    QCOMPARE(dialogs.messages, QStringList());
    QCOMPARE(dialogs.progressLabel, QStringLiteral("Fetching corvana setup.sh"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_marker), 10000);
    const QStringList requests = m_server.requests();
    // In release%202 the %20 is the blank and the 2 belongs to the folder's name; arg() reads it
    // as marker 20 and leaves it alone.
    QVERIFY2(
        requests.contains(QStringLiteral("/case%1/release%202/webconf.ini?v=2.1.0.5&d=a%2Fb").arg(m_case)),
        qPrintable(requests.join(QLatin1Char(' '))));
    QVERIFY(requests.contains(QStringLiteral("/case%1/release%202/corvana%20setup.sh").arg(m_case)));
}

// Where the address puts the data value into its path, a "/" in it would add folders and ".."
// climb out of them; encoded, the value stays one segment.
void TestSkyrigUpdater::dataStaysOneSegment()
{
    // The case number is joined on with + because arg() would also replace the %1 that is meant
    // for the updater's version.
    const QString settings = writeSettings(
        m_server.url(QStringLiteral("case") + QString::number(m_case) + QStringLiteral("/%1/%2/webconf.ini")),
        m_app, m_publicKey);
    Dialogs dialogs;
    // No file is served at that address, so the check cannot succeed; the request path is the
    // thing tested, and -silent keeps messages out of the run.
    QVERIFY(run({QStringLiteral("-silent"), QStringLiteral("-data"), QStringLiteral("a/../../b"), settings},
                dialogs));
    const QStringList requests = m_server.requests();
    QVERIFY2(requests.contains(QStringLiteral("/case%1/2.1.0.5/a%2F..%2F..%2Fb/webconf.ini").arg(m_case)),
             qPrintable(requests.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestSkyrigUpdater)
#include "test_skyrig_updater.moc"
