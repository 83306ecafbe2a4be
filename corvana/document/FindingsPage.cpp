#include "document/FindingsPage.h"

#include "document/InvoiceCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamWriter>

namespace Halvek::Invoicer {

namespace {

bool writeFindings(const QString& path, const InvoiceCheck& check)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Findings"));
    xml.writeAttribute(QStringLiteral("summary"), check.summary());
    for (const InvoiceCheck::Finding& finding : check.findings) {
        xml.writeEmptyElement(QStringLiteral("Finding"));
        xml.writeAttribute(QStringLiteral("severity"),
                           finding.fatal ? QStringLiteral("fatal") : QStringLiteral("warning"));
        xml.writeAttribute(QStringLiteral("label"),
                           finding.fatal ? InvoiceCheck::tr("Error") : InvoiceCheck::tr("Warning"));
        xml.writeAttribute(QStringLiteral("rule"), finding.rule);
        xml.writeAttribute(QStringLiteral("location"), finding.location);
        xml.writeAttribute(QStringLiteral("text"), finding.text);
    }
    xml.writeEndDocument();
    return !xml.hasError() && file.error() == QFileDevice::NoError;
}

bool writeStylesheet(const QString& path, const QString& layout, const QString& findings)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString xsl = QStringLiteral("http://www.w3.org/1999/XSL/Transform");
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument();
    xml.writeNamespace(xsl, QStringLiteral("xsl"));
    xml.writeStartElement(xsl, QStringLiteral("stylesheet"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeEmptyElement(xsl, QStringLiteral("import"));
    xml.writeAttribute(
        QStringLiteral("href"),
        QUrl::fromLocalFile(QFileInfo(layout).absoluteFilePath()).toString(QUrl::FullyEncoded));
    // An importing stylesheet's parameter wins over the layout's empty default.
    xml.writeStartElement(xsl, QStringLiteral("param"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("findings"));
    xml.writeCharacters(QUrl::fromLocalFile(findings).toString(QUrl::FullyEncoded));
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError() && file.error() == QFileDevice::NoError;
}

} // namespace

FindingsPage::FindingsPage(const InvoiceCheck& check, const QString& layout)
{
    if (!m_folder.isValid())
        return;
    const QString findings = m_folder.filePath(QStringLiteral("findings.xml"));
    const QString stylesheet = m_folder.filePath(QStringLiteral("invoice-with-findings.xsl"));
    if (writeFindings(findings, check) && writeStylesheet(stylesheet, layout, findings))
        m_stylesheet = stylesheet;
}

} // namespace Halvek::Invoicer
