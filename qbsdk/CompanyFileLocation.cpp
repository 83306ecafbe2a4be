/*
 * Decides which company file to use. The environment variable comes before the stored setting, and
 * that before the default path. resolve() goes further than configuredPath(): when the default
 * file doesn't exist yet, it makes one from the sample company.
 */
#include <qbsdk/CompanyFile.h>
#include <qbsdk/CompanyFileLocation.h>
#include <qbsdk/SdkError.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace QbSdk {

namespace {

const QString settingKey = QStringLiteral("QBSdk/CompanyFile");

} // namespace

QString CompanyFileLocation::configuredPath()
{
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable());
    if (!fromEnvironment.isEmpty())
        return QDir::fromNativeSeparators(fromEnvironment);
    const QString fromSettings = QSettings().value(settingKey).toString();
    if (!fromSettings.isEmpty())
        return QDir::fromNativeSeparators(fromSettings);
    return defaultPath();
}

// An empty path removes the setting, which brings the default path back unless the environment
// variable names another.
void CompanyFileLocation::setConfiguredPath(const QString& path)
{
    QSettings settings;
    if (path.isEmpty())
        settings.remove(settingKey);
    else
        settings.setValue(settingKey, QDir::fromNativeSeparators(path));
}

QString CompanyFileLocation::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/company/Company.xml");
}

QString CompanyFileLocation::samplePath()
{
    const QString overridden = qEnvironmentVariable("CORVANA_APP_DIR");
    const QString appDir = overridden.isEmpty() ? QCoreApplication::applicationDirPath()
                                                : QDir::fromNativeSeparators(QDir::cleanPath(overridden));
    return appDir + QStringLiteral("/company/SampleCompany.xml");
}

QString CompanyFileLocation::resolve()
{
    const QString path = configuredPath();
    // Only the default file is ever made here. Any other path is returned even if nothing is
    // there, and CompanyFile::load() then reports it as missing.
    if (path != defaultPath() || QFileInfo::exists(path))
        return path;

    const auto fail = [&path](const QString& reason) {
        return SdkError(SdkError::CompanyFileNotCopied,
                        QStringLiteral("The company file \"%1\" cannot be made from the sample company: %2")
                            .arg(QDir::toNativeSeparators(path), reason));
    };
    // A sample that cannot be loaded is reported as CompanyFileNotCopied, with the load error as
    // the reason.
    CompanyFile sample = [&]() {
        try {
            return CompanyFile::load(samplePath());
        } catch (const SdkError& error) {
            throw fail(error.description());
        }
    }();
    // Moves the sample so that its newest transaction falls on today: if that was ten days ago,
    // every date moves ten days forward and the gaps between them stay. A sample without
    // transaction dates is copied unmoved.
    const QDate newest = sample.newestTxnDate();
    if (newest.isValid())
        sample.shiftDates(newest.daysTo(QDate::currentDate()));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw fail(QStringLiteral("its folder cannot be created."));
    QString error;
    if (!sample.saveAs(path, error))
        throw fail(error + QLatin1Char('.'));
    return path;
}

} // namespace QbSdk
