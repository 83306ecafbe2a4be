#include "versionnote/FileVersion.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <skyrig/UpdatePrompts.h>
#include <skyrig/UpdateSignature.h>
#include <skyrig/Updater.h>

namespace {

// Fills the lowest-numbered placeholder still present, as QString::arg does; a text without any
// placeholder stays as it is (arg would warn about it).
QString fillPlaceholder(const QString& text, const QString& value)
{
    static const QRegularExpression placeholder(QStringLiteral("%L?[0-9]"));
    return text.contains(placeholder) ? text.arg(value) : text;
}

// Addresses are taken as a user writes them: a blank in a folder name is encoded rather than the
// address refused.
QUrl addressUrl(const QString& address)
{
    return QUrl(address, QUrl::TolerantMode);
}

bool isUsableAddress(const QString& address)
{
    const QUrl url = addressUrl(address);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.path().isEmpty();
}

} // namespace

Updater::Updater(UpdatePrompts& prompts, QObject* parent)
    : QObject(parent), m_prompts(prompts), m_tempDir(QDir::tempPath() + QStringLiteral("/Skyrig-XXXXXX"))
{
    if (m_tempDir.isValid()) {
        m_webConfigPath = m_tempDir.path() + QStringLiteral("/webconf.ini");
        m_installerPath = m_tempDir.path() + QLatin1Char('/');
    }
    connect(&m_network, &QNetworkAccessManager::finished, this, &Updater::getFileDone);
}

Updater::~Updater() = default;

bool Updater::parseArguments(const QStringList& arguments, const QString& defaultSettingsPath)
{
    m_settingsPath = defaultSettingsPath;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("-start")) {
            m_startApp = true;
        } else if (argument == QLatin1String("-silent")) {
            m_silent = true;
        } else if (argument == QLatin1String("-data")) {
            // A trailing "-data" has no value: the data stays empty.
            if (++i < arguments.size())
                m_data = arguments.at(i);
        } else if (QFileInfo(argument).isFile()) {
            m_settingsPath = argument;
        } else {
            return false;
        }
    }
    return true;
}

bool Updater::checkForUpdate()
{
    if (!readSettings()) {
        showError(tr("Can't update, settings not set."));
        return false;
    }
    if (m_startApp && !QProcess::startDetached(m_appPath, {}, QFileInfo(m_appPath).absolutePath()))
        showError(tr("Can't start application."));
    // "0.0.0.0" is what an application without a readable version note gives; against it any
    // signed release, an old one too, would count as newer.
    const QString installed = fileVersion(m_appPath);
    if (compareVersions(installed, QStringLiteral("0.0.0.0")) == 0) {
        showError(tr("Can't update, the installed version cannot be read."));
        return false;
    }
    m_stage = StageWebConfig;
    // The data value comes from the command line: encoded, it cannot change the address's shape.
    // That includes "/": where the address puts "%2" into its path, a "/" would add folders (or
    // ".." climb out of them); in the query an encoded "/" reads the same to the server.
    const QString data = QString::fromLatin1(QUrl::toPercentEncoding(m_data));
    const QString address = fillPlaceholder(fillPlaceholder(m_webConfigAddress, installed), data);
    if (download(address, m_webConfigPath, m_limits.webConfigBytes))
        return true;
    showError(tr("Can't update, web config file not set."));
    return false;
}

bool Updater::readSettings()
{
    QSettings settings(m_settingsPath, QSettings::IniFormat);
    if (!settings.contains(QStringLiteral("update/url")) || !settings.contains(QStringLiteral("update/app")))
        return false;
    // A relative application path is taken from the settings file's folder, where the shipped
    // settings file sits beside the application.
    const QString app = settings.value(QStringLiteral("update/app")).toString();
    const QFileInfo appFile(QFileInfo(m_settingsPath).absoluteDir(), app);
    if (app.isEmpty() || !appFile.isFile())
        return false;
    m_appPath = appFile.absoluteFilePath();
    m_webConfigAddress = settings.value(QStringLiteral("update/url")).toString();
    m_publicKey = settings.value(QStringLiteral("update/public_key")).toString();
    return true;
}

bool Updater::download(const QString& address, const QString& localPath, qint64 maxBytes)
{
    if (!isUsableAddress(address))
        return false;
    if (QFile::exists(localPath))
        QFile::remove(localPath);
    m_downloadFile.setFileName(localPath);
    if (!m_downloadFile.open(QIODevice::WriteOnly)) {
        showError(tr("Can't download file \"%1\".").arg(localPath));
        return false;
    }
    m_writeFailed = false;
    m_maxBytes = maxBytes;
    m_receivedBytes = 0;
    QNetworkRequest request(addressUrl(address));
    // A server that takes the connection and then sends nothing would keep a silent run going
    // for ever.
    request.setTransferTimeout(m_limits.stallTimeoutMs);
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &Updater::checkStatedSize);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &Updater::updateDataReadProgress);
    connect(m_reply, &QNetworkReply::readyRead, this, &Updater::downloadReadyRead);
    return true;
}

// A download that says it is too large is ended before it fills the disk.
void Updater::checkStatedSize()
{
    if (m_ended || !m_reply)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_maxBytes) {
        m_writeFailed = true;
        m_reply->abort();
    }
}

void Updater::downloadReadyRead()
{
    if (m_ended || !m_reply)
        return;
    const QByteArray bytes = m_reply->readAll();
    m_receivedBytes += bytes.size();
    // Nothing past the limit is written; abort() ends the download through getFileDone.
    if (m_receivedBytes > m_maxBytes) {
        m_writeFailed = true;
        m_reply->abort();
        return;
    }
    if (m_downloadFile.write(bytes) != bytes.size())
        m_writeFailed = true;
}

void Updater::updateDataReadProgress(qint64 bytesRead, qint64 totalBytes)
{
    m_prompts.setProgress(bytesRead, totalBytes);
}

void Updater::cancelDownload()
{
    // The program ends: the request is left running and the partial file stays.
    end();
}

void Updater::getFileDone(QNetworkReply* reply)
{
    if (m_ended || reply != m_reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    m_downloadFile.close();
    if (reply->error() != QNetworkReply::NoError || m_writeFailed) {
        // A part of a file is of no use, and may be most of a disk.
        m_downloadFile.remove();
        showError(m_stage == StageWebConfig ? tr("Can't update, web config file error.")
                                            : tr("Can't update, udate not found."));
        end();
        return;
    }
    if (m_stage == StageInstaller) {
        finishInstaller();
        return;
    }
    switch (readWebConfig()) {
    case WebConfig::Unreadable:
        end();
        return;
    case WebConfig::NoNewerVersion:
        showInformation(tr("You already have the latest version installed."));
        end();
        return;
    case WebConfig::NewerVersion:
        if (!askForUpdate()) {
            end();
            return;
        }
        startInstallerDownload();
        return;
    }
}

Updater::WebConfig Updater::readWebConfig()
{
    QSettings config(m_webConfigPath, QSettings::IniFormat);
    if (!config.contains(QStringLiteral("update/version")) ||
        !config.contains(QStringLiteral("update/url"))) {
        showError(tr("Can't update, web config file error."));
        return WebConfig::Unreadable;
    }
    m_version = config.value(QStringLiteral("update/version")).toString();
    m_description = config.value(QStringLiteral("update/description_str")).toString();
    m_installerAddress = config.value(QStringLiteral("update/url")).toString();
    m_installerParams = config.value(QStringLiteral("update/params")).toString();
    m_downloadingLabel = config.value(QStringLiteral("update/downloading_str")).toString();
    m_signature = config.value(QStringLiteral("update/signature")).toString();
    return compareVersions(fileVersion(m_appPath), m_version) < 0 ? WebConfig::NewerVersion
                                                                  : WebConfig::NoNewerVersion;
}

bool Updater::askForUpdate()
{
    return m_prompts.askForUpdate(m_description);
}

void Updater::startInstallerDownload()
{
    m_stage = StageInstaller;
    // An unusable address would otherwise end the program without a word after "Install...".
    if (!isUsableAddress(m_installerAddress)) {
        showError(tr("Can't update, udate not found."));
        end();
        return;
    }
    // The name is the last path segment; it holds no "/" (a decoded "%2F" splits it too), so the
    // download stays in our directory. An address ending in "/" leaves the directory itself,
    // which cannot be opened for writing.
    const QString fileName = addressUrl(m_installerAddress).fileName();
    m_installerPath += fileName;
    if (!download(m_installerAddress, m_installerPath, m_limits.installerBytes)) {
        end();
        return;
    }
    m_prompts.showProgress(tr("Downloading update "), fillPlaceholder(m_downloadingLabel, fileName),
                           [this] { cancelDownload(); });
}

void Updater::finishInstaller()
{
    m_prompts.closeProgress();
    // Downloaded code runs only when the publisher's signature covers exactly these bytes, as the
    // version offered and with the argument it is given.
    if (!UpdateSignature::verify({m_installerPath, m_version, m_installerParams}, m_publicKey, m_signature)) {
        QFile::remove(m_installerPath);
        showError(tr("Can't update, update signature not valid."));
        end();
        return;
    }
    if (!runInstaller())
        showError(tr("Can't update, error starting update application."));
    end();
}

bool Updater::runInstaller()
{
    QFile::setPermissions(m_installerPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!QProcess::startDetached(m_installerPath, {m_installerParams}))
        return false;
    // The installer may still open its own file once it runs: our folder stays.
    m_tempDir.setAutoRemove(false);
    return true;
}

void Updater::showError(const QString& text)
{
    if (m_silent)
        return;
    m_prompts.showError(tr("Update"), text);
}

void Updater::showInformation(const QString& text)
{
    if (m_silent)
        return;
    m_prompts.showInformation(tr("Update"), text);
}

void Updater::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_prompts.closeProgress();
    emit finished();
}

// Compares dotted versions part by part as numbers (a part that is not a number counts as 0). A
// version that runs out of parts within the first four decides by its number of parts, so "1.0"
// against "1.0.0.0" gives -2.
int Updater::compareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QStringList right = b.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < 4; ++i) {
        if (i >= left.size() || i >= right.size())
            return int(left.size() - right.size());
        const qint64 difference = qint64(left.at(i).toInt()) - qint64(right.at(i).toInt());
        if (difference != 0)
            return int(std::clamp<qint64>(difference, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max()));
    }
    return 0;
}

void Updater::setLimits(const Limits& limits)
{
    m_limits = limits;
}

QString Updater::installerPath() const
{
    return m_installerPath;
}
