/*
 * Writes the findings of an invoice check to an XML file that ensurePdf() hands to the renderer.
 * The constructor does all the work; if the folder or the file cannot be made, m_file stays empty.
 * The object has to outlive the rendering, since the file sits in its own folder.
 */
#include "document/FindingsPage.h"

#include "document/InvoiceCheck.h"

#include <QFile>
#include <QXmlStreamWriter>

namespace Halvek::Invoicer {

namespace {

// Every text is already in the reader's words: the layout holds none of its own for the page.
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
        // The attributes written next still belong to this element; the writer closes it when
        // something else follows.
        xml.writeEmptyElement(QStringLiteral("Finding"));
        xml.writeAttribute(QStringLiteral("severity"),
                           finding.fatal ? QStringLiteral("fatal") : QStringLiteral("warning"));
        // The label is translated for the reader, while the severity above is the same word in
        // every language.
        xml.writeAttribute(QStringLiteral("label"),
                           finding.fatal ? InvoiceCheck::tr("Error") : InvoiceCheck::tr("Warning"));
        xml.writeAttribute(QStringLiteral("rule"), finding.rule);
        xml.writeAttribute(QStringLiteral("location"), finding.location);
        xml.writeAttribute(QStringLiteral("text"), finding.text);
    }
    xml.writeEndDocument();
    return !xml.hasError() && file.error() == QFileDevice::NoError;
}

} // namespace

FindingsPage::FindingsPage(const InvoiceCheck& check)
{
    const QString file = m_folder.filePath(QStringLiteral("findings.xml"));
    if (m_folder.isValid() && writeFindings(file, check))
        m_file = file;
}

} // namespace Halvek::Invoicer
