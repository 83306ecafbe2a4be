/*
 * Takes invoices from XML to a delivered PDF and back, and judges the PDFs with pdfdetach, qpdf,
 * pdftotext and pdfinfo instead of the code under test. generatePDF and extractUBL signal failure
 * by an empty path, while what the user is told goes to the shared ResultLog, so many cases
 * compare both. The log, the settings and one long-lived renderer process are shared by all cases,
 * and init() resets them before each. Failing renderers are played by a shell script named java at
 * the front of PATH, which takes effect only because the renderer was stopped first.
 */
#include "EnvironmentGuard.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"
#include "document/PDFManager.h"
#include "document/Renderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <sys/types.h>

using Halvek::Invoicer::CorvanaSettings;
using Halvek::Invoicer::Document;
using Halvek::Invoicer::extractUBL;
using Halvek::Invoicer::generatePDF;
using Halvek::Invoicer::PDFManager;
using Halvek::Invoicer::Renderer;
using Halvek::Invoicer::ResultLog;

namespace {

QString fixture(const QString& name)
{
    return testData(QStringLiteral("delivery/") + name);
}

struct ToolResult
{
    // Stays -1 when the tool does not start, crashes or runs out of time, so none of these can be
    // mistaken for the exit code 0 that the callers ask for.
    int exitCode = -1;
    QString output;
};

ToolResult runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolResult result;
    // waitForFinished also returns false for a program that could not be started, so a missing
    // tool ends here at once. One still running after a minute is killed when the QProcess goes
    // out of scope.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    // Both streams are joined, standard output first, so that a failed check can print everything
    // the tool said.
    result.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return result;
}

// The final "-" makes pdftotext write to standard output. A failed run gives an empty text, which
// makes every search for an expected word fail.
QString pdfText(const QString& pdf)
{
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
        .output;
}

// The PDF files in the temporary directory, where the intermediate and delivered PDFs go.
QSet<QString> temporaryPdfs()
{
    const QStringList names = QDir(QDir::tempPath()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

// Writes each entry as "kind:text", so that one comparison covers severity and wording together.
// Entries of every kind are included, warnings too; an error shows as "3:".
QStringList errors()
{
    QStringList texts;
    for (const auto& entry : ResultLog::instance().entries())
        texts.append(QString::number(entry.kind) + QLatin1Char(':') + entry.text);
    return texts;
}

// A stand-in "java" on PATH for what the real renderer never does on purpose: a fixed mix of
// standard error and standard output, or hanging past the time limit.
QString writeScript(const QString& directory, const QString& body)
{
    // The file must be called exactly "java", since it stands in for the program looked up by that
    // name on PATH.
    const QString path = directory + QStringLiteral("/java");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\n" + body.toUtf8() + '\n');
    file.close();
    // Without the execute permission the lookup on PATH would pass the script over and go on to a
    // real java further along.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// The temporary directory belongs to the object, which lives for the whole run. Files that one
// case puts there are still present in the next, so the cases use different names in it.
class TestPDFManager : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    // Runs once before the cases, and a failure here keeps all of them from running. The
    // organization and application names are set first because Qt builds its standard settings and
    // data locations from them.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        QVERIFY(m_dir.isValid());
        // Checked up front because a missing renderer gives just an empty path with nothing in the
        // log, as rendererMissingGivesNothing shows. Without this check the rendering cases would
        // fail with no hint of the cause.
        const QString app = qEnvironmentVariable("CORVANA_APP_DIR");
        QVERIFY2(QFileInfo::exists(app + QStringLiteral("/ubl2un/ubl2pdf.jar")), qPrintable(app));
    }

    // QTest calls this before every test function and again before every data row, so rows of the
    // same test do not share a renderer or a log either.
    void init()
    {
        // Each case meets the java its PATH names, not a renderer kept from the case before.
        Renderer::shared().stop();
        // The cases compare the whole log or its size, so an entry left by an earlier case would
        // fail them.
        ResultLog::instance().clear();
        // Undoes what rendererFailureIsOneErrorWithItsDiagnostics sets: that test switches to a
        // stylesheet that is empty or missing, and later cases would otherwise inherit it.
        CorvanaSettings::setIsPDFTemplateUN(true);
        CorvanaSettings::setPdfTemplateUN(4);
    }

    // UBL to PDF and back: the attachment comes out byte for byte, the PDF is sound and shows the
    // invoice. The input path has blanks, which must reach both tools as one argument each.
    void roundTripKeepsTheUblAndShowsTheInvoice()
    {
        const QString folder = m_dir.filePath(QStringLiteral("folder with blanks"));
        QVERIFY(QDir().mkpath(folder));
        const QString xml = folder + QStringLiteral("/invoice 2041.xml");
        QVERIFY(QFile::copy(fixture(QStringLiteral("invoice.xml")), xml));
        // Taken before the PDF is made, so that the set difference further down holds only files
        // that appeared during this call, whatever was lying in the directory already.
        const QSet<QString> before = temporaryPdfs();

        const QString pdf = generatePDF(xml);
        // The log is the failure message, because the empty path says nothing about the cause.
        QVERIFY2(!pdf.isEmpty(), qPrintable(errors().join(QLatin1Char('\n'))));
        QVERIFY(errors().isEmpty());
        QVERIFY(QFileInfo::exists(pdf));
        // Only the delivered PDF is left: the renderer's intermediate one is gone.
        QCOMPARE(temporaryPdfs() - before, QSet<QString>{QFileInfo(pdf).fileName()});

        const ToolResult listing = runTool(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), pdf});
        QCOMPARE(listing.exitCode, 0);
        QVERIFY2(listing.output.contains(QStringLiteral("1 embedded files")), qPrintable(listing.output));
        QVERIFY2(listing.output.contains(QStringLiteral("invoice 2041.xml")), qPrintable(listing.output));
        // qpdf returns 0 only if it has neither errors nor warnings to report, so this also
        // rejects a PDF that it could merely repair.
        const ToolResult check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));

        // Read back as text, which shows that the letters can be searched and copied and are not
        // just drawn. The amount is expected as formatted for the reader, with a thousands
        // separator and currency.
        const QString text = pdfText(pdf);
        for (const char* shown :
             {"INV-2041", "Brightwater Joinery Ltd", "Kestrel Outfitters GmbH", "1,537.50 EUR"})
            QVERIFY2(text.contains(QLatin1String(shown)), shown);

        // Extraction writes a new file and hands it over to the caller, hence the removal after
        // the comparison.
        const QString ubl = extractUBL(pdf);
        QVERIFY(!ubl.isEmpty());
        QCOMPARE(readAll(ubl), readAll(fixture(QStringLiteral("invoice.xml"))));
        QFile::remove(ubl);
    }

    // A received invoice's PDF lists what its check found on a page after the invoice; one that
    // passed, and an own invoice, get no such page.
    void receivedInvoiceListsItsFindingsOnTheLastPage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("received");
        QTest::addColumn<QStringList>("lastPage"); // what the page after the invoice shows, if any
        // Used for a received and for an own invoice, so that between those two rows only the
        // received flag differs and the findings page can be put down to it.
        const QString breaking =
            QStringLiteral("verifier/seller-without-vat-id-and-a-line-off-by-a-cent.xml");
        QTest::newRow("received, breaking rules")
            << breaking << true
            << QStringList({QStringLiteral("Checked against EN 16931: 3 errors, 1 warning"),
                            QStringLiteral("Error"), QStringLiteral("BR-S-02"), QStringLiteral("BR-S-03"),
                            QStringLiteral("Warning"), QStringLiteral("CORVANA-LINE"),
                            QStringLiteral("/Invoice/cac:AllowanceCharge"),
                            QStringLiteral("(standard rated) needs the seller VAT"),
                            QStringLiteral("Invoice INV-2027-0043")});
        // The place of the finding is given as a path in the CII document the sender wrote, not in
        // UBL terms, although the PDF is made from a UBL form of the invoice.
        QTest::newRow("received CII, breaking rules")
            << QStringLiteral("verifier/cii-seller-without-vat-id.xml") << true
            << QStringList({QStringLiteral("Checked against EN 16931: 3 errors"), QStringLiteral("BR-S-03"),
                            QStringLiteral("/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction/")});
        QTest::newRow("received, passing")
            << QStringLiteral("verifier/complete-invoice.xml") << true << QStringList();
        QTest::newRow("own invoice") << breaking << false << QStringList();
    }

    void receivedInvoiceListsItsFindingsOnTheLastPage()
    {
        QFETCH(QString, file);
        QFETCH(bool, received);
        QFETCH(QStringList, lastPage);
        Document document;
        // Both the file and the flag have to be set before ensurePdf(), which makes the PDF and
        // decides there whether a findings page follows the invoice.
        document.setUBLFile(testData(file));
        document.setIsReceived(received);
        const QString pdf = document.ensurePdf();
        QVERIFY2(!pdf.isEmpty(), qPrintable(errors().join(QLatin1Char('\n'))));
        const ToolResult info = runTool(QStringLiteral("pdfinfo"), {pdf});
        // pdfinfo pads the label with blanks, so a line such as "Pages:          2" is matched
        // with \s+ and gives "2".
        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.output);
        QVERIFY2(pages.hasMatch(), qPrintable(info.output));
        const QString last = pages.captured(1);
        // Setting the first and the last page to the same number limits the text to that one page;
        // a finding printed elsewhere would not count.
        const QString lastText =
            runTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"), last,
                     QStringLiteral("-l"), last, pdf, QStringLiteral("-")})
                .output;
        // An empty list means that no findings page may exist. The PDF must then have exactly one
        // page, so the fixtures of these rows have to be invoices that fit on one.
        if (lastPage.isEmpty()) {
            QCOMPARE(last, QStringLiteral("1"));
            QVERIFY2(!pdfText(pdf).contains(QLatin1String("Checked against")), qPrintable(lastText));
            return;
        }
        // At least two and not exactly two, because the invoice itself may take more than one page
        // before the findings.
        QVERIFY2(last.toInt() >= 2, qPrintable(info.output));
        // Plain substring search: an expected text is found only if the layout keeps it on one
        // line, which is why long messages and paths are given as fragments.
        for (const QString& shown : lastPage)
            QVERIFY2(lastText.contains(shown), qPrintable(shown + QLatin1String(" not in:\n") + lastText));
        // The invoice itself is laid out as before, ahead of that page.
        const QString first = runTool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-l"),
                                       QStringLiteral("1"), pdf, QStringLiteral("-")})
                                  .output;
        // Checked for both rows that have findings, so their two fixtures, one UBL and one CII,
        // must name the same party.
        QVERIFY(first.contains(QLatin1String("Tilework Utrecht")));
        QVERIFY(!first.contains(QLatin1String("Checked against")));
        // A UBL invoice is attached as received (a CII one as its model written in UBL).
        const QByteArray attached = readAll(extractUBL(pdf));
        QVERIFY(!attached.isEmpty());
        // Tells the two syntaxes apart by the unprefixed root "<Invoice ". A CII file has
        // rsm:CrossIndustryInvoice there, so for it only the presence of an attachment is checked.
        if (readAll(testData(file)).contains("<Invoice "))
            QCOMPARE(attached, readAll(testData(file)));
    }

    // The UBL inside the PDF carries a plain file name: a temporary file of ours is named after
    // the invoice's ID, made safe as a file name; a user's file keeps its own name (above).
    void attachmentCarriesAPlainName_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("invoice number") << QStringLiteral("INV-2041") << QStringLiteral("INV-2041.xml");
        // The slash becomes "_", and the blank and "#" that stand together become a single "_",
        // which gives "2026_11_7".
        QTest::newRow("separators and blanks")
            << QStringLiteral("2026/11 #7") << QStringLiteral("2026_11_7.xml");
        // The dots at the start are dropped and each slash becomes "_": "../../x" turns into
        // "_.._x". The name can then neither start a path to a parent directory nor be a hidden
        // file.
        QTest::newRow("leading dots") << QStringLiteral("../../x") << QStringLiteral("_.._x.xml");
        // Three slashes are one run and leave a single "_", so the name before the extension is
        // not empty.
        QTest::newRow("nothing usable") << QStringLiteral("///") << QStringLiteral("_.xml");
    }

    void attachmentCarriesAPlainName()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QByteArray content = readAll(fixture(QStringLiteral("invoice.xml")));
        // The ID is put in by replacing the literal element, which therefore has to appear in the
        // fixture exactly like this. It is escaped because it becomes XML text.
        content.replace(QByteArrayLiteral("<cbc:ID>INV-2041</cbc:ID>"),
                        QByteArray("<cbc:ID>" + id.toHtmlEscaped().toUtf8() + "</cbc:ID>"));
        // A name from the program's own temporary naming is what sets this case apart from the
        // round trip, where the user's file name "invoice 2041.xml" is kept.
        const QString xml = Utils::tempFileName(QStringLiteral(".xml"));
        QFile file(xml);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        const QString pdf = generatePDF(xml);
        QVERIFY2(!pdf.isEmpty(), qPrintable(errors().join(QLatin1Char('\n'))));
        const ToolResult listing = runTool(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), pdf});
        // pdfdetach lists an attachment as "1: name". Including the number and the line break pins
        // down both ends, so a longer name that merely contains the expected one does not pass.
        QVERIFY2(listing.output.contains(QStringLiteral("1: ") + name + QLatin1Char('\n')),
                 qPrintable(listing.output));
        // The random temporary name must not show up in a document that goes to a customer, and
        // neither may any directory, which the slash check on the next line covers.
        QVERIFY2(!listing.output.contains(QFileInfo(xml).fileName()), qPrintable(listing.output));
        QVERIFY2(!listing.output.contains(QLatin1Char('/')), qPrintable(listing.output));
        const QString ubl = extractUBL(pdf);
        // Only the name is made plain. The ID inside the invoice stays as written, and the
        // attachment comes back unchanged.
        QCOMPARE(readAll(ubl), content);
        QFile::remove(ubl);
        QFile::remove(xml);
        QFile::remove(pdf);
    }

    // A letter no font of the layout has is set as "#": the PDF is still delivered, and the log
    // says which letters the reader will not see.
    void missingLetterIsAWarning()
    {
        const QString pdf = generatePDF(testData(QStringLiteral("renderer/letter-no-font-has.xml")));
        QVERIFY2(!pdf.isEmpty(), qPrintable(errors().join(QLatin1Char('\n'))));
        const auto entries = ResultLog::instance().entries();
        // One entry in all: the warning is logged beside a delivered PDF, and no error goes with
        // it.
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().kind, int(Halvek::Invoicer::KindWarning));
        const QString text = entries.first().text;
        QVERIFY2(text.startsWith(QStringLiteral(
                     "The PDF shows some letters of the invoice as \"#\":<br>ubl2pdf: Glyph ")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("not available")), qPrintable(text));
        // The log shows rich text, where a bare line break would be lost, so the tool's line
        // breaks have to arrive as "<br>".
        QVERIFY(!text.contains(QLatin1Char('\n')));
    }

    // A clean render logs nothing.
    void everyLetterShownLogsNothing()
    {
        // The counterpart to the missing letter: a warning that came up for any output of the
        // renderer would be caught here.
        QVERIFY(!generatePDF(fixture(QStringLiteral("invoice.xml"))).isEmpty());
        QVERIFY2(ResultLog::instance().entries().isEmpty(), qPrintable(errors().join(QLatin1Char('\n'))));
    }

    void rendererFailureIsOneErrorWithItsDiagnostics_data()
    {
        QTest::addColumn<QString>("stylesheet");
        QTest::addColumn<QString>("diagnostic");
        // Both rows let the renderer run and fail by itself, so the diagnostic is its own. The
        // empty setting is passed on as an empty argument and is not replaced by a default.
        QTest::newRow("no stylesheet chosen") << QString() << QStringLiteral("empty -xsl value");
        QTest::newRow("stylesheet missing")
            << m_dir.filePath(QStringLiteral("gone.xsl")) << QStringLiteral("stylesheet not found");
    }

    void rendererFailureIsOneErrorWithItsDiagnostics()
    {
        QFETCH(QString, stylesheet);
        QFETCH(QString, diagnostic);
        // The built-in template has to be switched off, or the stylesheet set on the next line
        // would not be used.
        CorvanaSettings::setIsPDFTemplateUN(false);
        CorvanaSettings::setPdfTemplate(stylesheet);
        const QSet<QString> before = temporaryPdfs();

        QCOMPARE(generatePDF(fixture(QStringLiteral("invoice.xml"))), QString());

        const auto entries = ResultLog::instance().entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().kind, int(Halvek::Invoicer::KindError));
        const QString text = entries.first().text;
        // The tool's message has to follow the opening quote directly, which shows that nothing
        // else was printed ahead of it.
        QVERIFY2(
            text.startsWith(QStringLiteral("Unable to generate PDF file.<br>Tool returned: \"ubl2pdf: ")),
            qPrintable(text));
        QVERIFY2(text.contains(diagnostic), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("<br>\"")), qPrintable(text)); // the tool's last line break
        QVERIFY(!text.contains(QLatin1Char('\n')));
        // The JVM announces on standard error that it has picked up this variable when it is set.
        // That line is no part of the failure and must not reach the user.
        QVERIFY2(!text.contains(QStringLiteral("JDK_JAVA_OPTIONS")), qPrintable(text));
        // Equal snapshots show that a failed render leaves no intermediate PDF behind.
        QCOMPARE(temporaryPdfs(), before);
    }

    // Standard error comes before standard output, both escaped for the rich-text log, each
    // line break a "<br>".
    void toolOutputIsEscapedAndOrdered()
    {
        EnvironmentGuard path("PATH");
        QTemporaryDir bin;
        // The script writes to standard output first, so the order expected below cannot come from
        // the order of writing. printf turns \r\n into a Windows line break, which must end up as
        // one "<br>" and not two, and the exit code makes the run a failure.
        QVERIFY(!writeScript(bin.path(), QStringLiteral("echo 'out <i>first</i>'\n"
                                                        "printf 'err & one\\r\\nerr two\\n' >&2\n"
                                                        "exit 3"))
                     .isEmpty());
        // The script's directory comes first so that it hides an installed java; the system
        // directories stay for the commands that such scripts call.
        qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");

        QCOMPARE(generatePDF(fixture(QStringLiteral("invoice.xml"))), QString());
        // The leading "3:" is the kind of the log entry and has nothing to do with the script's
        // exit code, which happens to be 3 as well.
        QCOMPARE(errors(), QStringList{QStringLiteral("3:Unable to generate PDF file.<br>Tool returned: \""
                                                      "err &amp; one<br>err two<br>"
                                                      "out &lt;i&gt;first&lt;/i&gt;<br>\"")});
    }

    void javaMissingFromPathIsReported()
    {
        EnvironmentGuard path("PATH");
        QTemporaryDir empty;
        // PATH holds one empty directory, so no java can be found at all. This is a different case
        // from a java that starts and fails, and it has a message of its own without any tool
        // output.
        qputenv("PATH", QFile::encodeName(empty.path()));
        const QSet<QString> before = temporaryPdfs();

        QCOMPARE(generatePDF(fixture(QStringLiteral("invoice.xml"))), QString());
        QCOMPARE(errors(), QStringList{QStringLiteral("3:Can not generate PDF because can not start Java")});
        QCOMPARE(temporaryPdfs(), before);
    }

    // A renderer still running when the wait ends has failed, and is not left running.
    void hangingRendererIsStoppedAndFails()
    {
        EnvironmentGuard path("PATH");
        QTemporaryDir bin;
        const QString pidFile = bin.filePath(QStringLiteral("pid"));
        // exec replaces the shell with sleep under the same process ID, so the number written by
        // $$ is that of the process that hangs. Without exec, stopping the shell could leave sleep
        // running unnoticed.
        QVERIFY(!writeScript(bin.path(), QStringLiteral("echo $$ > '%1'\nexec sleep 120").arg(pidFile))
                     .isEmpty());
        qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(generatePDF(fixture(QStringLiteral("invoice.xml"))), QString());
        // Sits between the 30 seconds the renderer is given and the 120 seconds of the sleep:
        // passing means the wait was cut off and not sat out.
        QVERIFY(timer.elapsed() < 60000);

        // The quotes are empty because the script prints nothing; the line about the time limit is
        // what explains the failure to the user.
        QCOMPARE(errors(),
                 QStringList{QStringLiteral("3:Unable to generate PDF file.<br>The renderer did not finish "
                                            "within 30 seconds.<br>Tool returned: \"\"")});
        const QByteArray pid = readAll(pidFile).trimmed();
        QVERIFY(!pid.isEmpty());
        // An entry in /proc lasts until the parent has collected the ended process, so its absence
        // shows that the renderer was both stopped and waited for.
        QVERIFY2(!QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid)), pid.constData());
    }

    // The JVM stays for the next invoice; one killed between two invoices is started again and
    // the invoice rendered all the same.
    void killedRendererIsStartedAgain()
    {
        QVERIFY(!generatePDF(fixture(QStringLiteral("invoice.xml"))).isEmpty());
        // Read after the first render, because init() stopped the renderer and a new one is
        // started by the job.
        const qint64 first = Renderer::shared().processId();
        QVERIFY(first > 0);
        QVERIFY(!generatePDF(fixture(QStringLiteral("invoice.xml"))).isEmpty());
        // The same process ID after a second render proves that the JVM was kept and not started
        // anew for each invoice.
        QCOMPARE(Renderer::shared().processId(), first);

        // A result of 0 means that the process was still there to be signalled. No pause follows,
        // so the next job may meet a renderer whose end has not been noticed yet.
        QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
        const QString pdf = generatePDF(fixture(QStringLiteral("invoice.xml")));
        QVERIFY2(!pdf.isEmpty(), qPrintable(errors().join(QLatin1Char('\n'))));
        // The restart is not reported: the user gets the PDF, and the log holds neither an error
        // nor a warning.
        QCOMPARE(errors(), QStringList());
        QVERIFY(pdfText(pdf).contains(QLatin1String("INV-2041")));
        const qint64 second = Renderer::shared().processId();
        // A new, valid process ID shows that the PDF came from a fresh process.
        QVERIFY(second > 0 && second != first);
    }

    // A renderer that dies on the job is started once more for it, not again and again.
    void rendererDyingTwiceFailsAfterOneRetry()
    {
        EnvironmentGuard path("PATH");
        QTemporaryDir bin;
        // Each start of the script appends a line to this file, which makes the number of starts
        // countable after the processes have ended.
        const QString starts = bin.filePath(QStringLiteral("starts"));
        // "read job" holds the script until a line arrives on its standard input, so it dies after
        // it was given work and not while starting. Only then does the retry apply that this case
        // is about.
        QVERIFY(
            !writeScript(bin.path(),
                         QStringLiteral("echo start >> '%1'\nread job\necho 'dying' >&2\nexit 9").arg(starts))
                 .isEmpty());
        qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");

        QCOMPARE(generatePDF(fixture(QStringLiteral("invoice.xml"))), QString());
        // "dying" appears once although two processes printed it, so the message carries the
        // output of a single attempt.
        QCOMPARE(errors(), QStringList{QStringLiteral(
                               "3:Unable to generate PDF file.<br>Tool returned: \"dying<br>\"")});
        // Two lines are the first start and the one retry. A third would mean that a job which
        // kills the renderer is tried over and over.
        QCOMPARE(readAll(starts), QByteArray("start\nstart\n"));
    }

    void rendererMissingGivesNothing()
    {
        EnvironmentGuard appDir("CORVANA_APP_DIR");
        // Points the program to a directory that does not exist, so the jar is not found. The log
        // stays empty, which leaves the empty path as the only sign of failure.
        qputenv("CORVANA_APP_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("nowhere"))));
        QCOMPARE(generatePDF(fixture(QStringLiteral("invoice.xml"))), QString());
        QCOMPARE(errors(), QStringList());
    }

    void extractFindsTheUblAttachment_data()
    {
        // The fixtures are attached in the order given, and "expected" names the one whose bytes
        // must come out. An empty name means that nothing may be extracted.
        QTest::addColumn<QStringList>("attachments");
        QTest::addColumn<QString>("expected");
        // The text file goes in first, so taking the first attachment without looking at its
        // content would fail.
        QTest::newRow("UBL after another file")
            << QStringList{QStringLiteral("delivery-notes.txt"), QStringLiteral("invoice.xml")}
            << QStringLiteral("invoice.xml");
        QTest::newRow("CII invoice only")
            << QStringList{QStringLiteral("cii-invoice.xml")} << QStringLiteral("cii-invoice.xml");
        QTest::newRow("UBL quotation only") << QStringList{QStringLiteral("quotation.xml")} << QString();
        QTest::newRow("no attachment") << QStringList() << QString();
    }

    void extractFindsTheUblAttachment()
    {
        QFETCH(QStringList, attachments);
        QFETCH(QString, expected);
        QString pdf = fixture(QStringLiteral("one-blank-page.pdf"));
        for (const QString& name : attachments) {
            // Each call makes a new PDF from the one before, so the path has to be carried along
            // for the attachments to add up in one file.
            pdf = PDFManager::attachFile(pdf, fixture(name));
            QVERIFY(!pdf.isEmpty());
        }
        if (!attachments.isEmpty())
            QCOMPARE(PDFManager::unpackFiles(pdf).size(), attachments.size());

        const QString ubl = extractUBL(pdf);
        // Compared before the content, so that a file extracted against expectation fails the rows
        // that expect none.
        QCOMPARE(ubl.isEmpty(), expected.isEmpty());
        if (!expected.isEmpty())
            QCOMPARE(readAll(ubl), readAll(fixture(expected)));
        QFile::remove(ubl);
    }

    // The UBL attachment is found wherever the unpacked files are listed. The order in which
    // the file system lists a folder is its own (by name hash on ext4, by creation on others), so
    // the test learns it from a first unpack of the same names and puts the invoice last.
    void extractFindsTheUblListedLast()
    {
        QStringList names;
        for (int i = 0; i < 8; ++i)
            names.append(QStringLiteral("attachment-%1.xml").arg(i));
        // Builds the PDF with qpdf under fixed attachment names. The one equal to ublName gets the
        // invoice and the others a quotation, so an empty ublName gives a PDF without any invoice.
        // Each --add-attachment group has to be closed by "--", and every attachment needs a key
        // of its own.
        const auto pdfWith = [&](const QString& output, const QString& ublName) {
            QStringList arguments = {fixture(QStringLiteral("one-blank-page.pdf")), output};
            for (const QString& name : names)
                arguments << QStringLiteral("--add-attachment")
                          << fixture(name == ublName ? QStringLiteral("invoice.xml")
                                                     : QStringLiteral("quotation.xml"))
                          << QStringLiteral("--key=") + name << QStringLiteral("--filename=") + name
                          << QStringLiteral("--");
            const ToolResult made = runTool(QStringLiteral("qpdf"), arguments);
            return made.exitCode == 0 ? output : QString();
        };
        const QString probe = pdfWith(m_dir.filePath(QStringLiteral("probe.pdf")), QString());
        QVERIFY(!probe.isEmpty());
        const QStringList listed = PDFManager::unpackFiles(probe);
        QCOMPARE(listed.size(), names.size());
        const QString last = QFileInfo(listed.last()).fileName();
        // unpackFiles leaves its directory to the caller, so the test clears it away itself.
        QDir(QFileInfo(listed.last()).path()).removeRecursively();

        const QString pdf = pdfWith(m_dir.filePath(QStringLiteral("ubl-listed-last.pdf")), last);
        QVERIFY(!pdf.isEmpty());
        const QStringList unpacked = PDFManager::unpackFiles(pdf);
        // Confirms what the test builds on: a second unpack of the same names lists the same one
        // last. Should that not hold, the case fails here and does not pass without having tested
        // the last position.
        QCOMPARE(QFileInfo(unpacked.last()).fileName(), last);
        QDir(QFileInfo(unpacked.last()).path()).removeRecursively();
        const QString ubl = extractUBL(pdf);
        QCOMPARE(readAll(ubl), readAll(fixture(QStringLiteral("invoice.xml"))));
        QFile::remove(ubl);
    }

    void extractFromThirdPartyPdfs_data()
    {
        QTest::addColumn<QString>("file");
        // Holds the namespace that must appear in the extracted XML, since these files have no
        // fixture to compare with. Empty means that the PDF has no invoice to extract.
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("UBL 2.1 invoice")
            << QStringLiteral("oca-edi__AzureInterior.pdf")
            << QByteArray("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
        QTest::newRow("UBL quotation") << QStringLiteral("oca-edi__quote-PO00004.pdf") << QByteArray();
        QTest::newRow("CII beside a picture and a PDF")
            << QStringLiteral("horstoeko-zugferd__pdf_zf_en16931_2.pdf")
            << QByteArray("urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100");
    }

    void extractFromThirdPartyPdfs()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, expected);
        const QString shared = qEnvironmentVariable("CORVANA_SHARED_DIR");
        const QString pdf = shared + QStringLiteral("/corpus/pdf/") + file;
        // The corpus lies outside the test data, so its absence skips the row and does not fail
        // it.
        if (shared.isEmpty() || !QFileInfo::exists(pdf))
            QSKIP("the third-party corpus (CORVANA_SHARED_DIR) is not available");
        const QString xml = extractUBL(pdf);
        QCOMPARE(xml.isEmpty(), expected.isEmpty());
        if (!xml.isEmpty())
            QVERIFY(readAll(xml).contains(expected));
        QFile::remove(xml);
    }

    void damagedOrMissingPdfGivesNothing_data()
    {
        QTest::addColumn<QString>("pdf");
        QTest::newRow("damaged") << fixture(QStringLiteral("damaged.pdf"));
        // A readable file of the wrong type, as opposed to a broken PDF or a path that leads
        // nowhere; all three have to end the same way.
        QTest::newRow("not a PDF") << fixture(QStringLiteral("invoice.xml"));
        QTest::newRow("missing") << fixture(QStringLiteral("no-such.pdf"));
    }

    void damagedOrMissingPdfGivesNothing()
    {
        QFETCH(QString, pdf);
        // All three operations return empty results and log nothing, so it is left to the caller
        // to tell the user.
        QCOMPARE(extractUBL(pdf), QString());
        QCOMPARE(PDFManager::unpackFiles(pdf), QStringList());
        QCOMPARE(PDFManager::attachFile(pdf, fixture(QStringLiteral("invoice.xml"))), QString());
        QCOMPARE(errors(), QStringList());
    }

    // Attachment names are outside input: whatever directories they name, unpacking writes into
    // its own directory only.
    void unpackWritesInsideItsDirectoryOnly()
    {
        const QString target = m_dir.filePath(QStringLiteral("absolute-target"));
        const QString absoluteName = target + QStringLiteral("/abs.xml");
        // Where "../x.xml" would land if it were followed from an unpack directory placed directly
        // in the temporary directory.
        const QString parentName = QDir::tempPath() + QStringLiteral("/x.xml");
        // A precondition: a file already there would make the same check at the end fail for the
        // wrong reason.
        QVERIFY(!QFileInfo::exists(parentName));
        const QString pdf = m_dir.filePath(QStringLiteral("names-with-directories.pdf"));
        const QString ubl = fixture(QStringLiteral("invoice.xml"));
        // The three names try the parent directory, an absolute path and a nested folder. The keys
        // differ from the file names, so the attachments stay distinct whatever is made of their
        // names.
        const ToolResult made =
            runTool(QStringLiteral("qpdf"),
                    {fixture(QStringLiteral("one-blank-page.pdf")), pdf, QStringLiteral("--add-attachment"),
                     ubl, QStringLiteral("--key=a"), QStringLiteral("--filename=../x.xml"),
                     QStringLiteral("--"), QStringLiteral("--add-attachment"), ubl, QStringLiteral("--key=b"),
                     QStringLiteral("--filename=") + absoluteName, QStringLiteral("--"),
                     QStringLiteral("--add-attachment"), ubl, QStringLiteral("--key=c"),
                     QStringLiteral("--filename=sub/dir/y.xml"), QStringLiteral("--")});
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));

        const QStringList files = PDFManager::unpackFiles(pdf);
        // None may be dropped: a name with directories is reduced to a plain one, and the file is
        // still delivered.
        QCOMPARE(files.size(), 3);
        const QString directory = QFileInfo(files.first()).path();
        QVERIFY(directory.startsWith(QDir::tempPath() + QLatin1Char('/')));
        for (const QString& file : files) {
            QCOMPARE(QFileInfo(file).path(), directory);
            QCOMPARE(readAll(file), readAll(ubl));
        }
        QVERIFY(!QFileInfo::exists(parentName));
        // The directory in the absolute name did not exist before, so its absence shows that
        // unpacking did not create it either.
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(directory + QStringLiteral("/sub")));
        QVERIFY(QFileInfo(extractUBL(pdf)).path() != directory); // a fresh directory per unpack
    }

private:
    // Made together with the test object, before any case runs, so initTestCase() only has to
    // check that it is valid. It is removed with its contents when the run ends.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestPDFManager)
#include "test_pdfmanager.moc"
