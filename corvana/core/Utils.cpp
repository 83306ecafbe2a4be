/*
 * Builds the paths of the program's tools, stylesheets, templates and help from the application
 * directory, and converts between OLE day numbers and calendar dates. The path functions put names
 * together without checking that the files exist.
 */
#include "core/Utils.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cmath>

namespace {

// The position in this table is the number kept in the user's settings, so entries must keep their
// places; inserting one in the middle would change the language of existing users.
const char* const unStylesheets[] = {
    "CraneUBL2UN380Invoice-BiH.xsl", "CraneUBL2UN380Invoice-CZ.xsl", "CraneUBL2UN380Invoice-DA.xsl",
    "CraneUBL2UN380Invoice-DE.xsl",  "CraneUBL2UN380Invoice-EN.xsl", "CraneUBL2UN380Invoice-ES.xsl",
    "CraneUBL2UN380Invoice-FI.xsl",  "CraneUBL2UN380Invoice-FR.xsl", "CraneUBL2UN380Invoice-IS.xsl",
    "CraneUBL2UN380Invoice-IT.xsl",  "CraneUBL2UN380Invoice-NL.xsl", "CraneUBL2UN380Invoice-NO.xsl",
    "CraneUBL2UN380Invoice-PT.xsl",  "CraneUBL2UN380Invoice-SK.xsl",
};
constexpr int unStylesheetCount = int(sizeof unStylesheets / sizeof unStylesheets[0]);

const QDate oleEpoch(1899, 12, 30);

QString inAppDir(const QString& name)
{
    return QStringLiteral("%1/%2").arg(Utils::applicationDir(), name);
}

} // namespace

// The variable is read at each call, and an empty one counts as unset. cleanPath drops a trailing
// slash, so callers can append "/name" without doubling it.
QString Utils::applicationDir()
{
    const QString overridden = qEnvironmentVariable("CORVANA_APP_DIR");
    if (!overridden.isEmpty())
        return QDir::fromNativeSeparators(QDir::cleanPath(overridden));
    return QCoreApplication::applicationDirPath();
}

QString Utils::updaterExecutable()
{
    return QStringLiteral("Skyrig");
}

QStringList Utils::updaterArguments()
{
    return {QStringLiteral("Skyrig.ini")};
}

QString Utils::helpFile()
{
    // The help is a folder of HTML pages; its name keeps the compiled help file's stem.
    return QStringLiteral("CorvanaHelp");
}

QString Utils::tempFileName()
{
    QTemporaryFile file;
    if (!file.open())
        return QString();
    return file.fileName(); // removed again when `file` goes out of scope
}

QString Utils::tempFileName(const QString& suffix)
{
    return tempFileName() + suffix;
}

QString Utils::mailerPath()
{
    return inAppDir(QStringLiteral("Velotra"));
}

QString Utils::rendererPath()
{
    return QStringLiteral("%1/ubl2un/%2").arg(applicationDir(), QStringLiteral("ubl2pdf.jar"));
}

// Valid numbers are 0 to 13; others give an empty string. Number 4 gives the file ending in
// "-EN.xsl" below ubl2un.
QString Utils::unStylesheetPath(int language)
{
    if (language < 0 || language >= unStylesheetCount)
        return QString();
    return QStringLiteral("%1/ubl2un/%2").arg(applicationDir(), QLatin1String(unStylesheets[language]));
}

// CorvanaSettings::ublTemplate() spells out the same file name for its default, so a rename has to
// be made in both places.
QString Utils::invoiceTemplatePath()
{
    return QStringLiteral("%1/InvoiceTemplate.xml").arg(applicationDir());
}

QString Utils::dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Truncation goes toward zero: 2.75 becomes 2 and gives 1900-01-01. Rounding down instead would
// turn -1.25 into -2, a day too early.
Halvek::Ostrel::Common::Date Utils::dateFromVariant(double value)
{
    // The integer part counts days from the epoch in either direction; the fraction is always
    // a time of day, so -1.25 is 06:00 on 1899-12-29 and its day is that of -1.
    const QDate day = oleEpoch.addDays(qint64(std::trunc(value)));
    return Halvek::Ostrel::Common::Date(day.year(), day.month(), day.day());
}

// The result is a whole number without a time of day: 1900-01-01 gives 2.
double Utils::dateToVariant(const Halvek::Ostrel::Common::Date& date)
{
    const QDate day(date.getYear(), date.getMonth(), date.getDay());
    return double(oleEpoch.daysTo(day));
}

// The page is taken as part of a file path, so a "#" in it is encoded as a character of the name
// and does not start an anchor.
QUrl Utils::helpPageUrl(const QString& page)
{
    const QString topic = page.isEmpty() ? QStringLiteral("Index.html") : page;
    return QUrl::fromLocalFile(QStringLiteral("%1/%2/%3").arg(applicationDir(), helpFile(), topic));
}
