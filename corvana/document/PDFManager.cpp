#include "document/PDFManager.h"

#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <exception>
#include <memory>

namespace Halvek::Invoicer {

namespace {

constexpr int toolTimeout = 30000; // milliseconds, for each child process

struct ToolRun
{
    bool started = false;
    bool finished = false;  // within the time limit; a child still running then has been killed
    bool succeeded = false; // finished normally with exit code 0
    QByteArray standardOutput;
    QByteArray standardError;
};

QString archiveOption(const QString& archive)
{
    const QString option = QStringLiteral("-XX:SharedArchiveFile=") + QDir::toNativeSeparators(archive);
    // The launcher splits the variable at blanks; quotes keep a path with blanks in one piece.
    return option.contains(QLatin1Char(' ')) ? QLatin1Char('"') + option + QLatin1Char('"') : option;
}

// The environment of a Java child (the renderer, or pdftk, which is a Java program too). Most of
// a render is the JVM starting up: the options of the build and the class-data archive made for
// the child, when there is one, roughly halve that. Options the user set come last and win.
QProcessEnvironment javaEnvironment(const QString& archive)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString options = QStringLiteral(CORVANA_JVM_OPTIONS);
    if (QFileInfo::exists(archive))
        options += QLatin1Char(' ') + archiveOption(archive);
    const QString inherited = environment.value(QStringLiteral("JDK_JAVA_OPTIONS"));
    if (!inherited.isEmpty())
        options += QLatin1Char(' ') + inherited;
    environment.insert(QStringLiteral("JDK_JAVA_OPTIONS"), options.trimmed());
    return environment;
}

ToolRun runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    ToolRun run;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(toolTimeout))
        return run;
    run.started = true;
    process.closeWriteChannel(); // nothing is written to the tools; a prompt must not stall them

    run.finished = process.waitForFinished(toolTimeout) || process.state() == QProcess::NotRunning;
    if (!run.finished) {
        process.kill();
        process.waitForFinished(toolTimeout);
    }
    run.standardOutput = process.readAllStandardOutput();
    run.standardError = process.readAllStandardError();
    run.succeeded = run.finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

// The launcher announces the options it picked up from JDK_JAVA_OPTIONS on standard error. They
// are ours, not the renderer's diagnostics, so that line is left out of what the user sees.
QByteArray withoutLauncherNote(const QByteArray& standardError)
{
    static const QByteArray note("NOTE: Picked up JDK_JAVA_OPTIONS:");
    if (!standardError.startsWith(note))
        return standardError;
    const qsizetype end = standardError.indexOf('\n');
    return end < 0 ? QByteArray() : standardError.mid(end + 1);
}

// The user's messages of these functions, in the translation context "Document".
struct DocumentTexts
{
    Q_DECLARE_TR_FUNCTIONS(Document)
};

QString pdftkArchive()
{
    return Utils::applicationDir() + QStringLiteral("/pdftk.jsa");
}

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

QString generatePDF(const QString& xml, const QString& stylesheet)
{
    const QString renderer = Utils::rendererPath();
    if (!QFileInfo::exists(renderer))
        return QString();

    const QString intermediate = Utils::tempFileName(QStringLiteral(".pdf"));
    const QStringList arguments = {
        QStringLiteral("-classpath"),
        renderer,
        QStringLiteral("-Djavax.xml.transform.TransformerFactory=com.icl.saxon.TransformerFactoryImpl"),
        QStringLiteral("d.m"),
        QStringLiteral("-xml"),
        xml,
        QStringLiteral("-xsl"),
        stylesheet.isEmpty() ? CorvanaSettings::pdfStylesheet() : stylesheet,
        QStringLiteral("-pdf"),
        intermediate,
    };
    const QString archive = QFileInfo(renderer).path() + QStringLiteral("/ubl2pdf.jsa");
    const ToolRun run = runTool(QStringLiteral("java"), arguments, javaEnvironment(archive));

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
                   ResultLog::richText(QString::fromLocal8Bit(withoutLauncherNote(run.standardError)) +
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

    // pdftk names the attachment after the file it is given: a copy under the plain name.
    QString attachment = xml;
    std::unique_ptr<QTemporaryDir> staging;
    const QString name = attachmentName(xml);
    if (name != QFileInfo(xml).fileName()) {
        staging = std::make_unique<QTemporaryDir>();
        if (staging->isValid() && QFile::copy(xml, staging->filePath(name)))
            attachment = staging->filePath(name);
    }
    const QString delivered = PDFManager::attachFile(intermediate, attachment);
    QFile::remove(intermediate);
    return delivered;
}

QString extractUBL(const QString& pdf)
{
    if (!QFileInfo::exists(pdf))
        return QString();

    const QStringList attachments = PDFManager::unpackFiles(pdf);
    Halvek::Ostrel::Invoice invoice;
    for (const QString& attachment : attachments) {
        try {
            invoice.Read(QFile::encodeName(attachment).toStdString());
            return attachment;
        } catch (const std::exception&) {
            // Not a UBL invoice (another attachment of the PDF): try the next one.
        }
    }
    // Nobody will ask for what was unpacked: the received files go with their folder.
    if (!attachments.isEmpty())
        QDir(QFileInfo(attachments.first()).path()).removeRecursively();
    return QString();
}

QStringList PDFManager::unpackFiles(const QString& pdf)
{
    if (!QFileInfo::exists(Utils::pdftkPath()))
        return QStringList();

    const QString directory = Utils::tempFileName();
    if (directory.isEmpty() || !QDir().mkpath(directory))
        return QStringList();

    // pdftk writes each attachment under its bare file name, so names like "../x.xml" or
    // "/tmp/x.xml" from the PDF stay inside the directory; only regular files there are listed.
    const ToolRun run = runTool(Utils::pdftkPath(),
                                {pdf, QStringLiteral("unpack_files"), QStringLiteral("output"), directory},
                                javaEnvironment(pdftkArchive()));
    if (!run.succeeded) {
        QDir(directory).removeRecursively();
        return QStringList();
    }

    QStringList files;
    const QStringList names =
        QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted);
    for (const QString& name : names)
        files.append(QStringLiteral("%1/%2").arg(directory, name));
    // A folder that holds no file is of no use to anyone who asked.
    if (files.isEmpty())
        QDir(directory).removeRecursively();
    return files;
}

QString PDFManager::attachFile(const QString& pdf, const QString& file)
{
    if (!QFileInfo::exists(Utils::pdftkPath()))
        return QString();

    const QString output = Utils::tempFileName(QStringLiteral(".pdf"));
    const ToolRun run = runTool(Utils::pdftkPath(),
                                {pdf, QStringLiteral("attach_files"), file, QStringLiteral("output"), output},
                                javaEnvironment(pdftkArchive()));
    if (!run.succeeded) {
        QFile::remove(output);
        return QString();
    }
    return output;
}

bool PDFManager::openFile(const QString& path)
{
    // The Windows shell refused a file the user may not read with "access denied" and was asked
    // again to open it elevated ("runas"). The desktop has no elevated open: such a file stays
    // refused, everything else goes to the desktop's handler for its type.
    const QFileInfo info(path);
    if (info.exists() && !info.isReadable())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace Halvek::Invoicer
