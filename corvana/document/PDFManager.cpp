#include "document/PDFManager.h"

#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/InvoiceChoice.h"
#include "document/PdfAttachments.h"
#include "document/Renderer.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <exception>

namespace Halvek::Invoicer {

namespace {

// The user's messages of these functions, in the translation context "Document".
struct DocumentTexts
{
    Q_DECLARE_TR_FUNCTIONS(Document)
};

// The renderer sets a letter that no font of the layout has as "#" and still succeeds; it names
// each such letter on standard error. Those lines, one per letter, as the renderer wrote them.
QString missingLetters(const QByteArray& standardError)
{
    QStringList lines;
    for (const QByteArray& line : standardError.split('\n'))
        if (line.startsWith("ubl2pdf: Glyph") && line.contains("not available"))
            lines.append(QString::fromLocal8Bit(line.trimmed()));
    return lines.join(QLatin1Char('\n'));
}

// The name the UBL file carries inside the PDF, which its reader sees when saving it: the file's
// own, or, for a temporary file of ours, one made from the invoice's ID ("INV-2041.xml").
QString attachmentName(const QString& xml)
{
    const QFileInfo file(xml);
    if (file.absolutePath() != QFileInfo(QDir::tempPath()).absoluteFilePath())
        return file.fileName();
    QString id;
    try {
        Halvek::Ostrel::Invoice invoice;
        invoice.Read(QFile::encodeName(xml).toStdString());
        if (invoice.isIDSet())
            id = QString::fromStdWString(invoice.getID()->getValue());
    } catch (const std::exception&) {
        // An ID that cannot be read leaves the generic name.
    }
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    id = id.replace(unsafe, QStringLiteral("_")).left(100);
    while (id.startsWith(QLatin1Char('.')))
        id.remove(0, 1);
    return (id.isEmpty() ? QStringLiteral("invoice") : id) + QStringLiteral(".xml");
}

} // namespace

QString generatePDF(const QString& xml, const QString& findings)
{
    if (!QFileInfo::exists(Utils::rendererPath()))
        return QString();

    const QString intermediate = Utils::tempFileName(QStringLiteral(".pdf"));
    const Renderer::Result run =
        Renderer::shared().render(xml, CorvanaSettings::pdfStylesheet(), intermediate, findings);

    if (!run.started) {
        ResultLog::instance().addError(DocumentTexts::tr("Can not generate PDF because can not start Java"));
        return QString();
    }
    if (!run.succeeded) {
        // Whatever the renderer left behind is no PDF to deliver.
        QFile::remove(intermediate);
        QString message = DocumentTexts::tr("Unable to generate PDF file.") + QLatin1String("<br>");
        if (!run.finished)
            message +=
                DocumentTexts::tr("The renderer did not finish within 30 seconds.") + QLatin1String("<br>");
        message += DocumentTexts::tr("Tool returned: ") + QLatin1Char('"') +
                   ResultLog::richText(QString::fromLocal8Bit(run.standardError) +
                                       QString::fromLocal8Bit(run.standardOutput)) +
                   QLatin1Char('"');
        ResultLog::instance().addError(message);
        return QString();
    }

    const QString missing = missingLetters(run.standardError);
    if (!missing.isEmpty())
        ResultLog::instance().addWarning(
            DocumentTexts::tr("The PDF shows some letters of the invoice as \"#\":") + QLatin1String("<br>") +
            ResultLog::richText(missing));

    QString delivered;
    QFile file(xml);
    if (file.open(QIODevice::ReadOnly)) {
        delivered = Utils::tempFileName(QStringLiteral(".pdf"));
        QString error;
        if (!PdfAttachments::attach(intermediate, attachmentName(xml), file.readAll(), delivered, error))
            delivered.clear();
    }
    QFile::remove(intermediate);
    return delivered;
}

QString extractUBL(const QString& pdf)
{
    PdfContent content;
    QString error;
    if (!PdfAttachments::read(pdf, content, error))
        return QString();
    InvoiceChoice::Kind kind;
    const int chosen = InvoiceChoice::choose(content.attachments, kind, error);
    if (chosen < 0)
        return QString();
    // The caller's file, not a folder of ours: it holds the invoice alone.
    const QByteArray& bytes = content.attachments.at(chosen).bytes;
    QFile file(Utils::tempFileName(QStringLiteral(".xml")));
    if (!file.open(QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return QString();
    }
    return file.fileName();
}

QStringList PDFManager::unpackFiles(const QString& pdf)
{
    PdfContent content;
    QString error;
    if (!PdfAttachments::read(pdf, content, error) || content.attachments.isEmpty())
        return QStringList();
    const QString directory = Utils::tempFileName();
    if (directory.isEmpty() || !QDir().mkpath(directory))
        return QStringList();

    // Names come from the PDF: each file is written under its bare name inside the folder, so
    // "../x.xml" or "/tmp/x.xml" stay in it; names that are no file name, and repeats, are numbered.
    QStringList files;
    for (int i = 0; i < content.attachments.size(); ++i) {
        QString name = content.attachments.at(i).name;
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
        name.remove(QChar(0));
        const QString path = QStringLiteral("%1/%2").arg(directory, name);
        const bool usable = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
                            !files.contains(path);
        const QString target = usable ? path : QStringLiteral("%1/attachment-%2").arg(directory).arg(i + 1);
        QFile file(target);
        if (!file.open(QIODevice::NewOnly) || file.write(content.attachments.at(i).bytes) < 0) {
            QDir(directory).removeRecursively();
            return QStringList();
        }
        files.append(target);
    }
    return files;
}

QString PDFManager::attachFile(const QString& pdf, const QString& file)
{
    QFile attachment(file);
    if (!attachment.open(QIODevice::ReadOnly))
        return QString();
    const QString output = Utils::tempFileName(QStringLiteral(".pdf"));
    QString error;
    if (!PdfAttachments::attach(pdf, QFileInfo(file).fileName(), attachment.readAll(), output, error))
        return QString();
    return output;
}

} // namespace Halvek::Invoicer
