#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Halvek::Ostrel::Common {
class Date;
}

// Every place where the program finds its tools, stylesheets, templates, help and data.
// Paths use "/" separators; the application directory is the directory of the running program
// unless CORVANA_APP_DIR names another installation (used by tests and by the build tree).
class Utils : public QObject
{
    Q_OBJECT

public:
    static QString applicationDir();
    static QString updaterExecutable();
    static QStringList updaterArguments();
    static QString helpFile();
    static QString tempFileName();
    static QString tempFileName(const QString& suffix);
    static QString mailerPath();
    static QString rendererPath();
    static QString unStylesheetPath(int language);
    static QString invoiceTemplatePath();
    static QString dataLocation();

    // OLE automation dates: days since 1899-12-30, the fraction being the time of day.
    static Halvek::Ostrel::Common::Date dateFromVariant(double value);
    static double dateToVariant(const Halvek::Ostrel::Common::Date& date);

    // The address of a help page ("Index.html" when the page is empty).
    static QUrl helpPageUrl(const QString& page);
};
