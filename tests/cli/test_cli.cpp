// corvana-cli run as a program on the isolated data location, with real files, the sample
// company as the company file QuickBooks has open, and real mail servers on loopback.
#include "EnvironmentGuard.h"
#include "LoopbackMail.h"
#include "SmtpSink.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "WatchedFifo.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Nothing listens there: a send that no test pointed at its own servers goes nowhere.
const QByteArray deadNameServer = QByteArrayLiteral("127.0.0.1:9");

// Tests pass the returned path to the program and expect the same string back in its output, so
// both sides must be built from this one result.
QString fixture(const QString& name)
{
    return testData(QStringLiteral("store/") + name);
}

// What one finished run of the program left behind. The default exit code of -1 stays when the
// program did not start, crashed or ran too long, and it matches none of the codes 0, 1 and 2 that
// the tests expect.
struct Run
{
    int exitCode = -1;
    QStringList lines; // standard output, without empty lines
    QString output;
    QString errors;
};

// Runs the program to its end and blocks meanwhile. The child inherits the environment of this
// process, which is how a variable set by qputenv or an EnvironmentGuard reaches it; such settings
// must therefore be in place before the call.
Run cli(const QStringList& arguments)
{
    QProcess process;
    process.start(qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/corvana-cli"), arguments);
    Run run;
    // The limit is two minutes for the whole run, however many files it is given. A program that
    // could not be started also ends here, because waitForFinished then returns false. A process
    // still running is killed when QProcess is destroyed on return.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Without SkipEmptyParts the last line break would add an empty entry and each line count
    // would be one too high. It also drops lines that are empty on purpose, so a test that cares
    // about those has to split output itself.
    run.lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.output = out;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The fields of the one document that list prints for the folder; none when it fails or prints
// another number of documents.
QStringList onlyListed(const QString& folder)
{
    const Run list = cli({QStringLiteral("list"), folder});
    // Callers compare the number of fields with 12 before they use at(), so the empty list
    // returned here fails that comparison instead of reaching an index out of range.
    if (list.exitCode != 0 || list.lines.size() != 1)
        return {};
    // Empty fields are kept, unlike empty lines in cli(). An Inbox entry whose last field is empty
    // still gives 12 fields.
    return list.lines.first().split(QLatin1Char('\t'));
}

// The store of the company the link opens: the per-user copy of the sample company.
const QString companyStore = QStringLiteral("/Brightwater Landscape & Garden Supply");

// The ids (second field) of the documents that list printed.
QStringList ids(const QStringList& lines)
{
    QStringList list;
    for (const QString& line : lines)
        list << line.section(QLatin1Char('\t'), 1, 1);
    return list;
}

// The program's data directory as the isolated environment places it.
QString dataDirectory()
{
    // Read anew on each call, so it follows the variable as it is at that moment, the same value
    // that a child started then would inherit.
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Halvek Software/Corvana/db");
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init before each test and
// before each row of a test with data. A store therefore lasts through the several runs of one
// test but never into the next one.
class TestCli : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the tests altogether, since most of them need the
        // folder to put their files in.
        QVERIFY(m_files.isValid());
        qputenv("VELOTRA_NAME_SERVER", deadNameServer);
    }

    // Removing a directory that does not exist counts as success, so this also suits tests that
    // made no store. It clears the data directory only: settings and the files in m_files survive
    // it and are the business of the test that made them.
    void init() { QDir(dataDirectory()).removeRecursively(); }

    void importPrintsTheLogAndListShowsTheInbox()
    {
        const QString good = fixture(QStringLiteral("invoice-with-contacts.xml"));
        // The characters < & > have a meaning in XML and HTML. The log is expected to show them as
        // they are in the path, not as entities.
        const QString odd = m_files.filePath(QStringLiteral("order <&> copy.xml"));
        QVERIFY(QFile::copy(fixture(QStringLiteral("not-an-invoice.xml")), odd));
        // The same file is given twice on purpose: the first import stores it and the second must
        // be refused as already in the Inbox. The third is refused for its content. One success
        // does not hide the two failures, so the exit code is 1.
        const Run import = cli({QStringLiteral("import"), good, good, odd});
        QCOMPARE(import.exitCode, 1);
        // The whole list is compared, which fixes the wording, the order (that of the arguments)
        // and the absence of further lines. The two-argument arg() fills %1 and %2 in one pass, so
        // nothing inside the path is taken for a place to fill.
        QCOMPARE(
            import.lines,
            QStringList(
                {QStringLiteral("message\tSuccessfuly imported file: %1 (SHA-256 %2)")
                     .arg(good, sha256(good)),
                 QStringLiteral("error\tCannot import file %1. The file already in the Inbox.").arg(good),
                 QStringLiteral("error\tCannot import file %1. There is no UBL: its root element is "
                                "{urn:oasis:names:specification:ubl:schema:xsd:Order-2}Order.")
                     .arg(odd)}));
        QVERIFY(QFile::exists(dataDirectory() + companyStore));

        const QStringList fields = onlyListed(QStringLiteral("inbox"));
        // Must come before the at() calls below, which need indexes 0 to 11 to exist.
        QCOMPARE(fields.size(), 12);
        QCOMPARE(fields.at(0), QStringLiteral("4a6e0c2b-51f3-4d8e-9b7a-0c1d2e3f4a5b"));
        QCOMPARE(fields.at(1), QStringLiteral("INV-7"));
        QCOMPARE(fields.at(2), QStringLiteral("INV-7"));
        const QDateTime inDate = QDateTime::fromString(fields.at(3), Qt::ISODate);
        // The time of the import differs from run to run, so a window of 300 seconds to either
        // side is accepted. The text that was printed is shown when the check fails.
        QVERIFY2(qAbs(inDate.secsTo(QDateTime::currentDateTime())) < 300, qPrintable(fields.at(3)));
        QCOMPARE(fields.at(4), QStringLiteral("2026-12-01"));
        QCOMPARE(fields.at(5), QStringLiteral("Quarry Lane Tools"));
        QCOMPARE(fields.at(6), QStringLiteral("Fenwick Joinery"));
        QCOMPARE(fields.at(7), QStringLiteral("310.25"));
        QCOMPARE(fields.at(8), QStringLiteral("1"));
        QCOMPARE(fields.at(9), QStringLiteral("true"));
        // The stored copy is named after the UUID of the document, not after the imported file;
        // the test of remove relies on the same path.
        QCOMPARE(fields.at(10),
                 dataDirectory() + QStringLiteral("/files/4a6e0c2b-51f3-4d8e-9b7a-0c1d2e3f4a5b.xml"));
        QCOMPARE(fields.at(11), QString());

        // Nothing was uploaded or sent in this test, so an import must not make entries in these
        // two folders. An empty folder is a success with no output, not an error.
        for (const QString& folder : {QStringLiteral("received"), QStringLiteral("sent")}) {
            const Run empty = cli({QStringLiteral("list"), folder});
            QCOMPARE(empty.exitCode, 0);
            QVERIFY2(empty.lines.isEmpty(), qPrintable(folder));
        }
        // The outbox comes from the sample company, not from the store.
        const Run outbox = cli({QStringLiteral("list"), QStringLiteral("outbox")});
        QCOMPARE(outbox.exitCode, 0);
        QVERIFY(!outbox.lines.isEmpty());
        // The tenth field is false on each Outbox line, while the imported invoice above shows
        // true in the same place.
        for (const QString& line : outbox.lines)
            QCOMPARE(line.split(QLatin1Char('\t')).at(9), QStringLiteral("false"));
    }

    // A pipe is refused at once, not waited on, and the rest of the batch goes on.
    void importRefusesAPipeAtOnce()
    {
        // The pipe comes first in the batch, ahead of a good invoice. If the program stopped or
        // hung at it, the second line expected below would be missing.
        const WatchedFifo fifo(m_files.filePath(QStringLiteral("pipe.xml")));
        QVERIFY(fifo.isValid());
        const QString good = fixture(QStringLiteral("invoice-with-contacts.xml"));
        const Run import = cli({QStringLiteral("import"), fifo.path(), good});
        // Checked before the exit code, so that a program that opened the pipe fails with this
        // message and not with a bare mismatch of numbers.
        QVERIFY2(!fifo.readerWasStuck(), "corvana-cli opened the pipe");
        QCOMPARE(import.exitCode, 1);
        QCOMPARE(
            import.lines,
            QStringList(
                {QStringLiteral("error\tCannot import file %1. It is not a regular file.").arg(fifo.path()),
                 QStringLiteral("message\tSuccessfuly imported file: %1 (SHA-256 %2)")
                     .arg(good, sha256(good))}));
    }

    // Tabs, line breaks and backslashes in what is printed are written as \t, \n, \r and \\, so
    // every entry is one line and a crafted file name cannot pass for an entry of its own.
    void printedTextsKeepEachEntryOnOneLine()
    {
        // In the C++ literal the first two backslashes are one character, and the others make a
        // real line break, tab and carriage return. Printed raw, this name would start a new line
        // reading error, tab, forged, just like an entry of the log.
        const QString crafted = m_files.filePath(QStringLiteral("back\\slash\nerror\tforged\r.xml"));
        QFile::remove(crafted);
        QVERIFY(QFile::copy(fixture(QStringLiteral("not-an-invoice.xml")), crafted));
        const QString tabbed = m_files.filePath(QStringLiteral("supplier with tab and break.xml"));
        QFile file(tabbed);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The character references become a real tab and a real line break once the XML is parsed,
        // so the supplier's name carries them into list. The path of this file has only spaces and
        // is expected unchanged in the log.
        file.write(readAll(fixture(QStringLiteral("invoice-with-contacts.xml")))
                       .replace("Quarry Lane Tools", "Quarry&#9;Lane&#10;Tools"));
        // Closing writes out what QFile still buffers. Both the program and sha256() read the file
        // from disk afterwards and need its full content.
        file.close();
        // The expected text after escaping: four backslashes in the literal are two on output, and
        // \\n is a backslash followed by the letter n. The single backslash of the name has to be
        // doubled, or it could not be told from the start of an escape.
        const QString shownCrafted =
            m_files.filePath(QStringLiteral("back\\\\slash\\nerror\\tforged\\r.xml"));

        const Run import = cli({QStringLiteral("import"), crafted, tabbed});
        QCOMPARE(import.exitCode, 1);
        QCOMPARE(
            import.lines,
            QStringList({QStringLiteral("error\tCannot import file %1. There is no UBL: its root element is "
                                        "{urn:oasis:names:specification:ubl:schema:xsd:Order-2}Order.")
                             .arg(shownCrafted),
                         QStringLiteral("message\tSuccessfuly imported file: %1 (SHA-256 %2)")
                             .arg(tabbed, sha256(tabbed))}));

        const QStringList fields = onlyListed(QStringLiteral("inbox"));
        QCOMPARE(fields.size(), 12);
        QCOMPARE(fields.at(5), QStringLiteral("Quarry\\tLane\\nTools"));

        // The folder name itself holds a line break and a tab. Unescaped, each written path would
        // fall into two lines, the second beginning with error and a tab; the check below then
        // fails because that line lacks the expected start.
        const QString folder = m_files.filePath(QStringLiteral("out\nerror\tthere"));
        const Run written = cli({QStringLiteral("outbox-ubl"), folder});
        QCOMPARE(written.exitCode, 0);
        QVERIFY(!written.lines.isEmpty());
        for (const QString& line : written.lines)
            QVERIFY2(line.startsWith(m_files.filePath(QStringLiteral("out\\nerror\\tthere/"))),
                     qPrintable(line));
    }

    // What the commands write to the temporary folder on the way (UBL files of Outbox invoices,
    // their PDFs, the invoice read out of a PDF) is gone when they end; only the PDF that render
    // was asked for stays.
    void commandsLeaveNothingInTheTemporaryFolder()
    {
        QTemporaryDir scratch;
        // Declared after scratch and so destroyed before it: the guard on TMPDIR ends while the
        // folder still exists.
        const EnvironmentGuard temporary("TMPDIR", QFile::encodeName(scratch.path()));
        // Hidden entries are listed too, so a leftover whose name begins with a dot is also found.
        // The folder is read again on each call.
        const auto left = [&] {
            return QDir(scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };

        const Run render =
            cli({QStringLiteral("render"), fixture(QStringLiteral("invoice-with-contacts.xml"))});
        QCOMPARE(render.exitCode, 0);
        QCOMPARE(render.lines.size(), 1);
        // render prints the path of its PDF, and that file name must be the only entry left in the
        // folder.
        QCOMPARE(left(), QStringList(QFileInfo(render.lines.first()).fileName()));
        const QString pdf = m_files.filePath(QStringLiteral("rendered.pdf"));
        QFile::remove(pdf);
        // Moving the PDF out of the scratch folder makes an empty folder the expected result for
        // each later step. The target is removed first because rename() does not overwrite an
        // existing file.
        QVERIFY(QFile::rename(render.lines.first(), pdf));

        QCOMPARE(cli({QStringLiteral("import"), pdf}).exitCode, 0);
        QCOMPARE(left(), QStringList());
        // Its findings do not matter here, only that the invoice was read out of the PDF.
        const Run validate = cli({QStringLiteral("validate"), pdf});
        // Exit code 2 is kept for wrong usage, while 0 and 1 both mean that the file was checked.
        // A PDF whose invoice could not be read gives a finding with the rule name syntax, which
        // the next check rules out.
        QVERIFY(validate.exitCode != 2);
        QVERIFY2(validate.lines.filter(QStringLiteral("\tsyntax\t")).isEmpty(),
                 qPrintable(validate.lines.join(QLatin1Char('\n'))));
        QCOMPARE(left(), QStringList());
        // The invoice imported from the PDF is still in the Inbox here, as init does not run
        // within a test, so there is a document to upload.
        QCOMPARE(cli({QStringLiteral("upload"), QStringLiteral("--all")}).exitCode, 0);
        QCOMPARE(left(), QStringList());

        const Run outbox = cli({QStringLiteral("list"), QStringLiteral("outbox")});
        // Guards at(0) and at(1) below, which need two Outbox lines.
        QVERIFY(outbox.lines.size() >= 2);
        // Nobody receives them (the name server is dead), but each was rendered to be sent.
        const Run send = cli({QStringLiteral("send"), ids(outbox.lines).at(0), ids(outbox.lines).at(1)});
        QCOMPARE(send.exitCode, 1);
        QCOMPARE(left(), QStringList());
    }

    void corpusImportsAndLists()
    {
        const QString corpus = qEnvironmentVariable("CORVANA_SHARED_DIR") + QStringLiteral("/corpus/ubl");
        // The corpus is optional. Without it the test is reported as skipped, not as passed.
        if (!QDir(corpus).exists())
            QSKIP("CORVANA_SHARED_DIR holds no UBL corpus");
        QStringList files;
        for (const QString& folder : QDir(corpus).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString& name :
                 QDir(corpus + QLatin1Char('/') + folder).entryList({QStringLiteral("*.xml")}))
                files << QStringLiteral("%1/%2/%3").arg(corpus, folder, name);
        }
        // Keeps the test from passing on next to nothing, for instance when the corpus keeps its
        // files at another depth than one folder below its root.
        QVERIFY(files.size() > 50);
        // One run takes the whole corpus, so the time limit in cli() covers all the files
        // together.
        const Run import = cli(QStringList(QStringLiteral("import")) + files);
        // One outcome per file; the rules an imported invoice breaks follow it, one line each.
        static const QRegularExpression outcome(
            QStringLiteral("^(message\tSuccessfuly imported file: |error\tCannot import file )"));
        static const QRegularExpression finding(QStringLiteral("^(error|warning)\tInvoice .* breaks rule "));
        // Outcomes must equal the files, and outcomes plus findings must equal all lines, so a
        // line of any other kind is noticed. With 60 files and 25 findings, 60 outcomes and 85
        // lines are expected. Both patterns are anchored with ^, since filter() would otherwise
        // match anywhere in a line.
        QCOMPARE(import.lines.filter(outcome).size(), files.size());
        QCOMPARE(import.lines.filter(outcome).size() + import.lines.filter(finding).size(),
                 import.lines.size());
        // Only successful imports are logged as message; refusals are errors and findings are
        // errors or warnings. This count is therefore what the Inbox must hold afterwards.
        const int imported =
            int(import.lines.filter(QRegularExpression(QStringLiteral("^message\t"))).size());
        QVERIFY(imported > 20);
        const Run list = cli({QStringLiteral("list"), QStringLiteral("inbox")});
        QCOMPARE(list.exitCode, 0);
        QCOMPARE(list.lines.size(), imported);
    }

    // A credit note reduces what is owed: list prints its amount with a leading minus.
    void creditNoteListsNegative()
    {
        const QString note = testData(QStringLiteral("receive/ubl-credit-note.xml"));
        QCOMPARE(cli({QStringLiteral("import"), note}).exitCode, 0);
        const Run list = cli({QStringLiteral("list"), QStringLiteral("inbox")});
        QCOMPARE(list.exitCode, 0);
        QCOMPARE(list.lines.size(), 1);
        const QStringList fields = list.lines.first().split(QLatin1Char('\t'));
        QCOMPARE(fields.value(1), QStringLiteral("CN-5501"));
        QCOMPARE(fields.value(5), QStringLiteral("Tuincentrum Peeters BV"));
        // The amounts 10 and 2.1 make 12.1, which show prints without a sign for this same file;
        // the minus belongs to list alone. value() gives an empty string for a missing field, so a
        // short line fails the comparison and not the index.
        QCOMPARE(fields.value(7), QStringLiteral("-12.1"));
    }

    void showPrintsTheTermsAndExitsOneOnAnUnreadableFile()
    {
        const QString note = testData(QStringLiteral("receive/ubl-credit-note.xml"));
        const QString cii = testData(QStringLiteral("receive/cii-credit-note-381.xml"));
        const QString order = fixture(QStringLiteral("not-an-invoice.xml"));
        // This line is expected in two runs below, alone and beside an unreadable file, and must
        // be the same in both. It has 15 tab-separated fields, the first being the path exactly as
        // it was given.
        const QString noteLine =
            note + QStringLiteral("\tubl-creditnote\turn:cen.eu:en16931:2017\tCN-5501\t2026-03-02\t381\t"
                                  "EUR\tTuincentrum Peeters BV\tFenwick Joinery\t10\t10\t2.1\t12.1\t"
                                  "12.1\t1");
        // The two notes use different XML formats, ubl-creditnote and cii, yet give the same
        // fields in the same order.
        const Run good = cli({QStringLiteral("show"), note, cii});
        QCOMPARE(good.exitCode, 0);
        QCOMPARE(
            good.lines,
            QStringList(
                {noteLine, cii + QStringLiteral("\tcii\turn:cen.eu:en16931:2017\tGS-2026-0042\t2026-02-12\t"
                                                "381\tEUR\tGartenbau Lindner GmbH\tFenwick Joinery\t80\t80\t"
                                                "15.2\t95.2\t95.2\t1")}));
        // The unreadable file gets its line on standard output, in its place among the others and
        // with its path first. render differs: it leaves an empty line there and writes the error
        // to standard error.
        const Run mixed = cli({QStringLiteral("show"), note, order});
        QCOMPARE(mixed.exitCode, 1);
        QCOMPARE(mixed.lines,
                 QStringList(
                     {noteLine, order + QStringLiteral(
                                            "\terror\tits root element is "
                                            "{urn:oasis:names:specification:ubl:schema:xsd:Order-2}Order")}));
        // show only reads: no store is made.
        QVERIFY(!QFileInfo::exists(dataDirectory()));
    }

    void listOfAnUnreadableStoreChangesNothing()
    {
        // init has just removed this directory, and QFile::copy does not create missing folders.
        QVERIFY(QDir().mkpath(dataDirectory()));
        const QString store = dataDirectory() + companyStore;
        QVERIFY(QFile::copy(fixture(QStringLiteral("truncated-store.xml")), store));
        const Run list = cli({QStringLiteral("list"), QStringLiteral("inbox")});
        QCOMPARE(list.exitCode, 1);
        QVERIFY(list.lines.isEmpty());
        // The damage is reported on standard error only. Standard output stays empty, so a script
        // reading the list gets no line that it could take for a document.
        QCOMPARE(
            list.errors,
            QStringLiteral("error\tThe document database %1 is damaged and could not be read.\n").arg(store));
        // The store must still be the only entry, so no lock, backup or replacement was left
        // beside it. mid(1) drops the leading slash that companyStore carries for being joined to
        // a directory.
        QCOMPARE(QDir(dataDirectory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList(companyStore.mid(1)));
        QCOMPARE(readAll(store), readAll(fixture(QStringLiteral("truncated-store.xml"))));
    }

    // Looking creates nothing either: no data directory, no lock.
    void listOnAFreshHomeCreatesNothing()
    {
        const Run list = cli({QStringLiteral("list"), QStringLiteral("inbox")});
        // A store that does not exist counts as an empty folder and gives 0, whereas one that
        // cannot be read gives 1 in the test above.
        QCOMPARE(list.exitCode, 0);
        QVERIFY(list.lines.isEmpty());
        QVERIFY(!QFileInfo::exists(dataDirectory()));
    }

    void removeTakesStoredDocumentsAndReportsUnknownOnes()
    {
        QCOMPARE(
            cli({QStringLiteral("import"), fixture(QStringLiteral("invoice-with-contacts.xml"))}).exitCode,
            0);
        const QString copy =
            dataDirectory() + QStringLiteral("/files/4a6e0c2b-51f3-4d8e-9b7a-0c1d2e3f4a5b.xml");
        // Shows that the copy was there at first; otherwise its absence at the end would prove
        // nothing about remove.
        QVERIFY(QFile::exists(copy));
        const Run unknown = cli({QStringLiteral("remove"), QStringLiteral("0000")});
        // An unknown id is a failure that leaves the store alone: the next check still finds the
        // one document.
        QCOMPARE(unknown.exitCode, 1);
        QCOMPARE(cli({QStringLiteral("list"), QStringLiteral("inbox")}).lines.size(), 1);

        // Named twice it is removed once and reported both times.
        const QString uuid = QStringLiteral("4a6e0c2b-51f3-4d8e-9b7a-0c1d2e3f4a5b");
        // Both arguments are the same document. The second must not be treated as unknown, which
        // would give exit code 1 as for 0000 above.
        const Run removed = cli({QStringLiteral("remove"), uuid, uuid});
        QCOMPARE(removed.exitCode, 0);
        QCOMPARE(removed.lines.filter(QStringLiteral("Removed document ") + uuid).size(), 2);
        QVERIFY(!QFile::exists(copy));
        QVERIFY(cli({QStringLiteral("list"), QStringLiteral("inbox")}).lines.isEmpty());
    }

    void renderThenExtractGivesTheUblBack()
    {
        const Run render =
            cli({QStringLiteral("render"), fixture(QStringLiteral("invoice-with-contacts.xml"))});
        QCOMPARE(render.exitCode, 0);
        QCOMPARE(render.lines.size(), 1);
        QFile pdf(render.lines.first());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF begins with these five bytes, so this tells a real PDF from an empty file or an
        // error text at the printed path.
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));

        const Run extract = cli({QStringLiteral("extract"), render.lines.first()});
        QCOMPARE(extract.exitCode, 0);
        QCOMPARE(extract.lines.size(), 1);
        QFile ubl(extract.lines.first());
        QVERIFY(ubl.open(QIODevice::ReadOnly));
        // extract prints the path of a file it wrote. The UUID of the original invoice inside it
        // shows that the XML went into the PDF and came out again.
        QVERIFY(ubl.readAll().contains("4a6e0c2b-51f3-4d8e-9b7a-0c1d2e3f4a5b"));
    }

    // Many files, one renderer: a line per file in order, empty for the one that failed, whose
    // error goes to standard error.
    void renderTakesManyFilesInOrder()
    {
        const QString good = fixture(QStringLiteral("invoice-with-contacts.xml"));
        const QString bad = fixture(QStringLiteral("not-an-invoice.xml"));
        const Run run = cli({QStringLiteral("render"), good, bad, good});
        QCOMPARE(run.exitCode, 1);
        // Split from output because run.lines has no empty lines. Two paths around an empty line,
        // with a final line break, give four parts: path, empty, path, empty. Line i thus still
        // belongs to argument i.
        const QStringList lines = run.output.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4); // three lines and what follows the last line break
        QCOMPARE(lines.at(1), QString());
        QCOMPARE(lines.at(3), QString());
        for (int i : {0, 2}) {
            QFile pdf(lines.at(i));
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        }
        // The same invoice rendered twice in one run must give two files, or the second would
        // overwrite the first.
        QVERIFY(lines.at(0) != lines.at(2));
        QVERIFY2(run.errors.contains(QLatin1String("error\tUnable to generate PDF file.")),
                 qPrintable(run.errors));
    }

    // One tab-separated line per finding, exit 1 with a fatal one; nothing but findings on output.
    void validatePrintsOneLinePerFinding()
    {
        const QString complete = testData(QStringLiteral("verifier/complete-invoice.xml"));
        const QString empty = testData(QStringLiteral("verifier/empty-invoice.xml"));
        const QString other = testData(QStringLiteral("verifier/not-an-invoice.xml"));

        const Run passing = cli({QStringLiteral("validate"), complete});
        QCOMPARE(passing.exitCode, 0);
        QVERIFY(passing.lines.isEmpty());

        // The complete invoice stands between two that have findings. It must add no line, which
        // the set of file names below confirms.
        const Run run = cli({QStringLiteral("validate"), empty, complete, other});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.lines.size() > 10);
        QSet<QString> files;
        for (const QString& line : run.lines) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            // The five fields are the file, the severity, the rule, the place in the document
            // beginning with a slash, and the text. A tab printed raw inside the text would raise
            // the count.
            QCOMPARE(fields.size(), 5);
            QVERIFY(fields.at(1) == QLatin1String("fatal") || fields.at(1) == QLatin1String("warning"));
            QVERIFY(fields.at(3).startsWith(QLatin1Char('/')));
            files.insert(fields.at(0));
        }
        QCOMPARE(files, QSet<QString>({empty, other}));
        QVERIFY(run.lines.contains(
            empty + QStringLiteral("\tfatal\tBR-02\t/\tThe invoice has no invoice number (BT-1).")));
        // A file that is no invoice gets one finding with the rule name syntax. The empty invoice
        // can be read, so it is measured against the rules instead and adds no such line.
        const QStringList syntax = run.lines.filter(QRegularExpression(QStringLiteral("\tsyntax\t")));
        QCOMPARE(syntax.size(), 1);
        QVERIFY(syntax.first().startsWith(other + QStringLiteral("\tfatal\tsyntax\t/\t")));
    }

    void validateRulesCanBeForced()
    {
        const QString complete = testData(QStringLiteral("verifier/complete-invoice.xml"));
        const Run peppol =
            cli({QStringLiteral("validate"), QStringLiteral("--rules"), QStringLiteral("peppol"), complete});
        // The same file passes without --rules in the test above, so the failure comes from the
        // forced set alone. Under xrechnung below it gets a warning only, and the exit code stays
        // 0.
        QCOMPARE(peppol.exitCode, 1);
        QVERIFY(!peppol.lines.filter(QStringLiteral("\tPEPPOL-EN16931-R004\t")).isEmpty());
        const Run xrechnung = cli(
            {QStringLiteral("validate"), QStringLiteral("--rules"), QStringLiteral("xrechnung"), complete});
        QCOMPARE(xrechnung.exitCode, 0);
        QVERIFY(!xrechnung.lines.filter(QStringLiteral("\twarning\tBR-DE-21\t")).isEmpty());
    }

    // A PDF is checked by the invoice it carries; one without is no invoice.
    void validateReadsTheInvoiceOfAPdf()
    {
        const Run render =
            cli({QStringLiteral("render"), testData(QStringLiteral("verifier/complete-invoice.xml"))});
        QCOMPARE(render.exitCode, 0);
        const Run carried = cli({QStringLiteral("validate"), render.lines.first()});
        QCOMPARE(carried.exitCode, 0);
        // The PDF was made from the complete invoice, so it must validate as the XML does, with no
        // findings at all.
        QVERIFY2(carried.lines.isEmpty(), qPrintable(carried.lines.join(QLatin1Char('\n'))));

        const QString blank = testData(QStringLiteral("core/blank-page.pdf"));
        const Run none = cli({QStringLiteral("validate"), blank});
        QCOMPARE(none.exitCode, 1);
        QCOMPARE(none.lines.size(), 1);
        QVERIFY(none.lines.first().startsWith(blank + QStringLiteral("\tfatal\tsyntax\t/\t")));
    }

    // An Inbox invoice that breaks rules of what it declares is not booked unless --force asks
    // for it; the log says why, rule by rule.
    void uploadKeepsBackAnInvoiceThatBreaksRulesUnlessForced()
    {
        const Run import =
            cli({QStringLiteral("import"),
                 testData(QStringLiteral("verifier/seller-without-vat-id-and-a-line-off-by-a-cent.xml"))});
        QCOMPARE(import.exitCode, 1); // its fatal findings are errors of the import's log
        const Run inbox = cli({QStringLiteral("list"), QStringLiteral("inbox")});
        QCOMPARE(inbox.lines.size(), 1);
        // The first field is the UUID, by which upload names its document; ids() would give the
        // invoice number.
        const QString uuid = inbox.lines.first().section(QLatin1Char('\t'), 0, 0);

        const Run refused = cli({QStringLiteral("upload"), uuid});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.lines.value(0),
                 QStringLiteral("error\tInvoice INV-2027-0043 is not uploaded: it breaks 3 "
                                "rules of EN 16931. --force uploads it."));
        // Three lines are expected after the headline, though only BR-S-02 and BR-S-03 can match.
        // At least one of them must appear twice, so the 3 in the headline counts places where a
        // rule is broken, not different rules.
        QCOMPARE(refused.lines.mid(1)
                     .filter(QRegularExpression(
                         QStringLiteral("^error\tInvoice INV-2027-0043 breaks rule BR-S-0[23] at /Invoice/")))
                     .size(),
                 3);
        QCOMPARE(refused.lines.filter(QStringLiteral("CORVANA-LINE")), QStringList());
        // A refused invoice stays in the Inbox and does not show up among the received ones, so it
        // can be uploaded again with --force.
        QCOMPARE(ids(cli({QStringLiteral("list"), QStringLiteral("inbox")}).lines),
                 QStringList(QStringLiteral("INV-2027-0043")));
        QVERIFY(cli({QStringLiteral("list"), QStringLiteral("received")}).lines.isEmpty());

        const Run forced = cli({QStringLiteral("upload"), QStringLiteral("--force"), uuid});
        // The forced run is judged by its effect: no refusal in the log, and the invoice moved
        // from the Inbox to the received ones. The log is shown when a check fails.
        QVERIFY2(forced.lines.filter(QStringLiteral("not uploaded")).isEmpty(),
                 qPrintable(forced.lines.join('\n')));
        QVERIFY2(cli({QStringLiteral("list"), QStringLiteral("inbox")}).lines.isEmpty(),
                 qPrintable(forced.lines.join('\n')));
        QCOMPARE(ids(cli({QStringLiteral("list"), QStringLiteral("received")}).lines),
                 QStringList(QStringLiteral("INV-2027-0043")));
    }

    void failuresExitOne_data()
    {
        // The column name and type must agree with the QFETCH in failuresExitOne. Each row is a
        // complete command line that is well formed but cannot be carried out.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("extract without attachment")
            << QStringList({QStringLiteral("extract"), qEnvironmentVariable("CORVANA_TEST_DATA") +
                                                           QStringLiteral("/core/blank-page.pdf")});
        QTest::newRow("send an id the Outbox lacks")
            << QStringList({QStringLiteral("send"), QStringLiteral("TXN-1")});
    }

    void failuresExitOne()
    {
        QFETCH(QStringList, arguments);
        const Run run = cli(arguments);
        QCOMPARE(run.exitCode, 1);
        // These commands report the failure in their log on standard output, so the error is
        // looked for in lines and not in errors.
        QVERIFY(!run.lines.filter(QRegularExpression(QStringLiteral("^error\t"))).isEmpty());
    }

    void usageErrorsExitTwo_data()
    {
        // These command lines are wrong in themselves, so each must give 2 and not the 1 of a
        // command that ran and failed.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("unknown command") << QStringList(QStringLiteral("post"));
        QTest::newRow("send nothing") << QStringList(QStringLiteral("send"));
        QTest::newRow("send all and an id")
            << QStringList({QStringLiteral("send"), QStringLiteral("--all"), QStringLiteral("TXN-1")});
        QTest::newRow("import nothing") << QStringList(QStringLiteral("import"));
        QTest::newRow("show nothing") << QStringList(QStringLiteral("show"));
        QTest::newRow("unknown folder") << QStringList({QStringLiteral("list"), QStringLiteral("trash")});
        QTest::newRow("validate nothing") << QStringList(QStringLiteral("validate"));
        // The file named here need not exist, because the unknown rule set is already refused as
        // wrong usage.
        QTest::newRow("validate with unknown rules")
            << QStringList({QStringLiteral("validate"), QStringLiteral("--rules"), QStringLiteral("zugferd"),
                            QStringLiteral("a.xml")});
        // The word after --rules is taken as its value, which leaves no file to validate.
        QTest::newRow("validate rules without files")
            << QStringList({QStringLiteral("validate"), QStringLiteral("--rules"), QStringLiteral("peppol")});
        QTest::newRow("upload force only")
            << QStringList({QStringLiteral("upload"), QStringLiteral("--force")});
        QTest::newRow("render nothing") << QStringList(QStringLiteral("render"));
        QTest::newRow("extract two") << QStringList(
            {QStringLiteral("extract"), QStringLiteral("a"), QStringLiteral("b")});
    }

    void usageErrorsExitTwo()
    {
        QFETCH(QStringList, arguments);
        const Run run = cli(arguments);
        QCOMPARE(run.exitCode, 2);
        // Standard output stays empty on wrong usage; the hint at --help goes to standard error.
        QVERIFY(run.lines.isEmpty());
        QVERIFY(run.errors.contains(QLatin1String("--help")));
    }

    // The sample company's Outbox to a local mail exchanger for every customer domain.
    void sendAllDeliversTheSampleOutbox()
    {
        // The records are written as options of dnsmasq. One host, mx.sink.test, stands on
        // loopback, and each customer domain gets an MX entry with preference 10 that points to
        // it.
        QStringList records{QStringLiteral("--host-record=mx.sink.test,127.0.0.1")};
        const QString company = QString::fromUtf8(
            readAll(qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/company/SampleCompany.xml")));
        static const QRegularExpression email(QStringLiteral("<Email>[^<@]*@([^<]+)</Email>"));
        QSet<QString> domains;
        for (const QRegularExpressionMatch& match : email.globalMatch(company))
            domains.insert(match.captured(1));
        QVERIFY(domains.size() > 5);
        for (const QString& domain : domains)
            records << QStringLiteral("--mx-host=%1,mx.sink.test,10").arg(domain);
        LoopbackMail mail(records);
        const QString mailFailure = mail.start();
        QVERIFY2(mailFailure.isEmpty(), qPrintable(mailFailure));

        // Listed before the send, because sent invoices leave the Outbox. This is the total that
        // the sent and the refused ones must add up to.
        const QStringList outbox = ids(cli({QStringLiteral("list"), QStringLiteral("outbox")}).lines);
        QVERIFY(outbox.size() > 20);
        const Run send = cli({QStringLiteral("send"), QStringLiteral("--all")});
        QStringList sent;
        QStringList refused;
        static const QRegularExpression sentLine(
            QStringLiteral("^message\tSent invoice \\S+ \\(document (\\S+)\\)\\.$"));
        // Lines that match neither form are passed over here. An invoice reported in some other
        // way would still be noticed, as the sum below would fall short of the Outbox.
        for (const QString& line : send.lines) {
            const QRegularExpressionMatch match = sentLine.match(line);
            if (match.hasMatch())
                sent << match.captured(1);
            else if (line.startsWith(QLatin1String("error\tInvoice ")))
                refused << line;
        }
        // Only invoices without a customer address are refused, and every other one goes out.
        QCOMPARE(refused.filter(QStringLiteral("was not sent: the invoice has no recipient address.")).size(),
                 refused.size());
        QCOMPARE(sent.size() + refused.size(), outbox.size());
        QVERIFY(sent.size() > 20);
        // A single invoice without an address is enough for exit code 1, although the others were
        // delivered.
        QCOMPARE(send.exitCode, refused.isEmpty() ? 0 : 1);
        QCOMPARE(mail.messages().size(), sent.size());
        const QJsonObject first = envelopeOf(mail.messages().first());
        QVERIFY(domains.contains(first.value(QStringLiteral("rcpt_tos"))
                                     .toArray()
                                     .first()
                                     .toString()
                                     .section(QLatin1Char('@'), 1)));
        QVERIFY(readAll(mail.messages().first()).contains("Content-Type: application/pdf"));

        QStringList listed = ids(cli({QStringLiteral("list"), QStringLiteral("sent")}).lines);
        // Both lists are sorted because the order of the Sent folder need not be the order in
        // which the invoices went out.
        listed.sort();
        sent.sort();
        QCOMPARE(listed, sent);
        QCOMPARE(ids(cli({QStringLiteral("list"), QStringLiteral("outbox")}).lines).size(), refused.size());

        const Run again = cli({QStringLiteral("send"), QStringLiteral("--all")});
        // What is left in the Outbox has no address, so a second run sends nothing and the
        // server's message count stays as it was. Invoices already sent must not go out twice.
        QCOMPARE(again.lines.filter(QRegularExpression(QStringLiteral("^message\t"))), QStringList());
        QCOMPARE(mail.messages().size(), sent.size());
    }

    // The user's own mail server with STARTTLS and a login: the whole Outbox goes through it,
    // and a wrong password or a certificate nobody vouches for sends and files nothing.
    void sendThroughTheMailServer_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("trustAuthority");
        // The error text also decides how the test proceeds: with an error only two invoices are
        // tried and nothing may be delivered, without one the whole Outbox goes out.
        QTest::addColumn<QString>("error"); // empty: everything goes out

        QTest::newRow("delivered") << QByteArray("s3cret pass") << true << QString();
        QTest::newRow("wrong password")
            << QByteArray("s3cret pass?") << true << QStringLiteral("The mail server refused the login.");
        QTest::newRow("untrusted certificate")
            << QByteArray("s3cret pass") << false
            << QStringLiteral("The mail server's certificate is not trusted: unable to get local issuer "
                              "certificate.");
    }

    void sendThroughTheMailServer()
    {
        QFETCH(QByteArray, password);
        QFETCH(bool, trustAuthority);
        QFETCH(QString, error);

        quint16 port = 0;
        {
            // Listening on port 0 lets the system pick a free port. The inner block ends the
            // probe, and so releases the port, before the relay starts on it.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        SmtpSink relay;
        const QString started = relay.start(QStringLiteral("127.0.0.1"), port,
                                            {QStringLiteral("--starttls"), QStringLiteral("--login"),
                                             QStringLiteral("office"), QStringLiteral("s3cret pass")});
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Halvek Software"),
                           QStringLiteral("Corvana"));
        settings.setValue(QStringLiteral("Preferences/Relay/Host"), QStringLiteral("localhost"));
        settings.setValue(QStringLiteral("Preferences/Relay/Port"), port);
        settings.setValue(QStringLiteral("Preferences/Relay/Security"), QStringLiteral("starttls"));
        settings.setValue(QStringLiteral("Preferences/Relay/User"), QStringLiteral("office"));
        // QSettings may keep changes in memory for a while. The program is another process and
        // reads them from storage, so they must be written out before it starts.
        settings.sync();
        // The password reaches the program through the environment and is not among the settings
        // above. The relay is told its own password, so the row with the extra question mark is
        // refused at login.
        EnvironmentGuard secret("CORVANA_SMTP_PASSWORD", password);
        // OpenSSL reads its trusted authorities from these two variables. The file is either the
        // relay's own authority or a path where no test puts a file, and the folder does not
        // exist, so the authorities installed on the machine play no part.
        EnvironmentGuard authority(
            "SSL_CERT_FILE",
            QFile::encodeName(trustAuthority ? relay.authorityFile() : m_files.filePath("none")));
        EnvironmentGuard authorities("SSL_CERT_DIR", QByteArrayLiteral("/nonexistent"));

        QStringList outbox = ids(cli({QStringLiteral("list"), QStringLiteral("outbox")}).lines);
        QVERIFY(outbox.size() > 20);
        // A failing login fails every message alike: two show it without rendering them all.
        const QStringList chosen = error.isEmpty() ? outbox : outbox.mid(0, 2);
        const Run send = cli(error.isEmpty() ? QStringList{QStringLiteral("send"), QStringLiteral("--all")}
                                             : QStringList{QStringLiteral("send")} + chosen);
        // Done directly after the send and before its results are checked, since a failed check
        // leaves the function at once and init does not clear settings. Left in place, they would
        // point later sends at a relay that has stopped.
        settings.remove(QStringLiteral("Preferences/Relay"));
        settings.sync();
        // The password must not appear in the log or among the errors, above all in the row where
        // the login is refused.
        QVERIFY(!send.lines.join(QLatin1Char('\n')).contains(QString::fromLatin1(password)));
        QVERIFY(!send.errors.contains(QString::fromLatin1(password)));

        QStringList sent = ids(cli({QStringLiteral("list"), QStringLiteral("sent")}).lines);
        if (!error.isEmpty()) {
            QCOMPARE(send.exitCode, 1);
            // Each of the two chosen invoices reports the error for itself. The relay then holds
            // no message and the Sent folder no document, so a failed send is not filed as done.
            QCOMPARE(send.lines.filter(error).size(), chosen.size());
            QCOMPARE(relay.messages(), QStringList());
            QCOMPARE(sent, QStringList());
            return;
        }
        // Invoices without a customer address stay behind, as with direct delivery.
        const QStringList refused =
            send.lines.filter(QStringLiteral("was not sent: the invoice has no recipient"));
        QCOMPARE(sent.size() + refused.size(), outbox.size());
        QCOMPARE(relay.messages().size(), sent.size());
        QSet<QString> messageIds;
        for (const QString& eml : relay.messages()) {
            // Each stored message is parsed, and a message that cannot be read shows up as an
            // error entry, whose text is then printed.
            const QJsonObject seen = inspectMessage(eml);
            QVERIFY2(!seen.contains(QStringLiteral("error")),
                     qPrintable(seen.value(QStringLiteral("error")).toString()));
            const QJsonObject raw = seen.value(QStringLiteral("raw_headers")).toObject();
            const QString company = QStringLiteral("Brightwater Landscape & Garden Supply");
            QCOMPARE(seen.value(QStringLiteral("from_display_name")).toString(), company);
            const QString address = seen.value(QStringLiteral("from_address")).toString();
            // Replies must go to the address the invoice came from, written in angle brackets and
            // without a name.
            QCOMPARE(raw.value(QStringLiteral("Reply-To")).toString(), QStringLiteral("<%1>").arg(address));
            const QRegularExpressionMatch subject =
                QRegularExpression(QStringLiteral("^Invoice (\\S+) from (.*)$"))
                    .match(seen.value(QStringLiteral("subject")).toString());
            QVERIFY2(subject.hasMatch(), qPrintable(seen.value(QStringLiteral("subject")).toString()));
            QCOMPARE(subject.captured(2), company);
            const QJsonArray parts = seen.value(QStringLiteral("parts")).toArray();
            QCOMPARE(parts.size(), 2);
            // The invoice number captured from the subject must also name the attachment: a
            // subject of Invoice 1042 from the company needs Invoice-1042.pdf as the second part.
            QCOMPARE(parts.at(1).toObject().value(QStringLiteral("filename")).toString(),
                     QStringLiteral("Invoice-%1.pdf").arg(subject.captured(1)));
            QVERIFY(raw.contains(QStringLiteral("Date")));
            messageIds.insert(raw.value(QStringLiteral("Message-ID")).toString());
            QVERIFY(envelopeOf(eml).value(QStringLiteral("authenticated")).toBool());
        }
        // A set drops duplicates, so equal sizes mean that no two messages share a Message-ID. A
        // missing header would be stored as an empty string, which the next check excludes.
        QCOMPARE(messageIds.size(), relay.messages().size());
        QVERIFY(!messageIds.contains(QString()));
    }

    void helpNamesEveryCommand()
    {
        const Run help = cli({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        const QString text = help.lines.join(QLatin1Char('\n'));
        // The words are looked for one by one, so the help may be laid out freely as long as each
        // fragment stays on one line. The fragment itself is the failure message and names what is
        // missing.
        for (const char* word :
             {"import FILE", "show FILE", "list FOLDER", "remove UUID", "render UBL_FILE...",
              "extract PDF_FILE", "send ID", "send --all", "message|warning|error", "ISO 8601",
              "validate [--rules en16931|peppol|xrechnung] FILE"})
            QVERIFY2(text.contains(QLatin1String(word)), word);
    }

private:
    // Shared by the tests for the whole run and deleted with the object. Names in it must differ
    // between tests, or the old file must be removed first, because QFile::copy and rename refuse
    // an existing target.
    QTemporaryDir m_files;
};

// Supplies main() with a QCoreApplication, so the tests need no display. The moc output is
// included after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
