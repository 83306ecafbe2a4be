#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs xmllint, the independent XML implementation the tests check Ostrel against.
class XmlTool
{
public:
    struct Result
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    static QString xmllint();
    static Result run(const QString& program, const QStringList& arguments);
    // xmllint --nonet --noout --schema <UBL 2.0 Invoice schema> file
    static Result validate20(const QString& sharedDir, const QString& file);
    // The string value of an XPath 1.0 expression over file.
    static QString xpath(const QString& file, const QString& expression);
    // An XPath step to the element of that namespace and local name, prefixes aside.
    static QString step(const QString& ns, const QString& name);
    static QString inv();
    static QString cbc(const QString& name);
    static QString cac(const QString& name);
};
