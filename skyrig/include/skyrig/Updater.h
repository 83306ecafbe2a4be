#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QNetworkReply;
class UpdatePrompts;

// Checks the web configuration named by the local settings file for a newer version of the
// application, offers it, downloads the installer, checks its signature and starts it. Every path
// ends with finished(), on which the program ends. What it asks and tells the user goes through
// its prompts.
class Updater : public QObject
{
    Q_OBJECT

public:
    enum Stage
    {
        StageNone = 0,
        StageWebConfig = 1,
        StageInstaller = 3
    };

    // What a download may cost. A transfer that goes past its size or moves no byte for the stall
    // time fails like any other failed download.
    struct Limits
    {
        // A web configuration is a few keys and a description.
        qint64 webConfigBytes = 1024 * 1024;
        // Several times what an installer of the application needs.
        qint64 installerBytes = 512 * 1024 * 1024;
        int stallTimeoutMs = 30000;
    };

    explicit Updater(UpdatePrompts& prompts, QObject* parent = nullptr);
    ~Updater() override;

    // Takes the command line without the program name; false when the program must end at once
    // (an argument that is neither an option nor an existing file).
    bool parseArguments(const QStringList& arguments, const QString& defaultSettingsPath);
    // Reads the settings, launches the application with "-start" and starts the web configuration
    // download; false when the program must end.
    bool checkForUpdate();

    // Negative when a is older than b, zero when equal, positive when newer; see the .cpp.
    static int compareVersions(const QString& a, const QString& b);

    // Tests make the limits small enough to reach quickly.
    void setLimits(const Limits& limits);
    QString installerPath() const;

signals:
    void finished();

public slots:
    void getFileDone(QNetworkReply* reply);
    void updateDataReadProgress(qint64 bytesRead, qint64 totalBytes);
    void cancelDownload();
    void downloadReadyRead();

private:
    enum class WebConfig
    {
        Unreadable,
        NoNewerVersion,
        NewerVersion
    };

    bool readSettings();
    bool download(const QString& address, const QString& localPath, qint64 maxBytes);
    void checkStatedSize();
    WebConfig readWebConfig();
    bool askForUpdate();
    void startInstallerDownload();
    void finishInstaller();
    bool runInstaller();
    void showError(const QString& text);
    void showInformation(const QString& text);
    void end();

    UpdatePrompts& m_prompts;
    QNetworkAccessManager m_network;
    QNetworkReply* m_reply = nullptr;
    QFile m_downloadFile;
    // Downloads go to a directory of our own: a fixed name in the shared temporary directory
    // could be planted or linked by another user.
    QTemporaryDir m_tempDir;
    QString m_webConfigPath;
    int m_stage = StageNone;
    QString m_settingsPath;
    QString m_installerPath;
    QString m_appPath;
    QString m_webConfigAddress;
    QString m_version;
    QString m_description;
    QString m_installerAddress;
    QString m_installerParams;
    QString m_downloadingLabel;
    QString m_signature;
    QString m_publicKey;
    bool m_silent = false;
    bool m_startApp = false;
    QString m_data;
    bool m_writeFailed = false;
    Limits m_limits;
    qint64 m_maxBytes = 0;
    qint64 m_receivedBytes = 0;
    bool m_ended = false;
};
