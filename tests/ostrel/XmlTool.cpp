/*
 * Runs xmllint as a child process and builds the XPath steps for querying UBL files with it.
 * Validation and XPath queries both pass through one runner, which waits for the program and
 * collects its exit code and output; nothing is kept between calls. The steps compare local name
 * and namespace, so expressions joined from them with slashes work whatever prefixes a file uses.
 */
#include "XmlTool.h"

#include <QProcess>
#include <QStandardPaths>

QString XmlTool::xmllint()
{
    return QStandardPaths::findExecutable(QStringLiteral("xmllint"));
}

XmlTool::Result XmlTool::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Result result;
    // This is also false when the program could not be started, for instance because xmllint()
    // found none and returned an empty path. The exit code then keeps its initial -1.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        result.err = "did not finish: " + process.errorString().toUtf8();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

XmlTool::Result XmlTool::validate20(const QString& sharedDir, const QString& file)
{
    return run(xmllint(), {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"),
                           sharedDir + QStringLiteral("/ubl/xsd-2.0/maindoc/UBL-Invoice-2.0.xsd"), file});
}

QString XmlTool::xpath(const QString& file, const QString& expression)
{
    const Result result =
        run(xmllint(), {QStringLiteral("--nonet"), QStringLiteral("--xpath"), expression, file});
    QString text = QString::fromUtf8(result.out);
    // Only the one line end that closes the output is dropped; others belong to the value.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QString XmlTool::step(const QString& ns, const QString& name)
{
    return QStringLiteral("*[local-name()='%1' and namespace-uri()='%2']").arg(name, ns);
}

QString XmlTool::inv()
{
    return QStringLiteral("/") +
           step(QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"),
                QStringLiteral("Invoice"));
}

QString XmlTool::cbc(const QString& name)
{
    return step(QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"), name);
}

QString XmlTool::cac(const QString& name)
{
    return step(QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"),
                name);
}
