// corvana-cli: the engine and document store of the program, driven from scripts and servers.
#include "accounting/QBConnection.h"
#include "cli/InvoiceShow.h"
#include "cli/OutboxSend.h"
#include "core/ResultLog.h"
#include "delivery/SMTPEmailSender.h"
#include "document/Document.h"
#include "document/PDFManager.h"
#include "engine/Engine.h"
#include "store/XMLDBManager.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <memory>
#include <verifier/Verifier.h>

using namespace Halvek::Invoicer;

namespace {

// Printed as it stands by --help. The command, folder and rule set names are matched by separate
// literals in main() and validateFiles(), so a change to one needs the same change here. Exit
// codes and column orders listed here are what scripts rely on.
const char* const helpText =
    "Usage: corvana-cli COMMAND [ARGUMENT...]\n"
    "\n"
    "Works on the document store of the company that the accounting connection has open, in the\n"
    "same data location and with the same settings as the Corvana program. While the program has\n"
    "the store open, commands that change it are refused; list only reads and always works.\n"
    "\n"
    "Commands:\n"
    "  import FILE...    Import invoice and credit note files (UBL, CII, ZUGFeRD 1.0), or PDF files\n"
    "                    carrying one, into the Inbox in one transaction and one commit. Prints\n"
    "                    every result log entry as\n"
    "                    message|warning|error, a tab and the text. Exit 0 when no error was\n"
    "                    recorded, else 1.\n"
    "  list FOLDER       FOLDER is inbox, received, sent or outbox. One tab-separated line per\n"
    "                    document: uuid, id, identifier, inDate (ISO 8601), date (YYYY-MM-DD),\n"
    "                    senderName, receiverName, amount, status, isReceived, ublFile, pdfFile.\n"
    "  remove UUID...    Remove stored documents and their copied files in one transaction and\n"
    "                    one commit. Exit 1 when a UUID is unknown or the store was not written.\n"
    "  render UBL_FILE...  Render each UBL invoice to a PDF that carries the UBL file as\n"
    "                    attachment, all with one renderer, and print one line per file in order:\n"
    "                    the PDF's path, or an empty line when it failed. The result log goes to\n"
    "                    standard error. Exit 1 when any file failed.\n"
    "  extract PDF_FILE  Print the path of the UBL invoice attached to the PDF. Exit 1 when there\n"
    "                    is none.\n"
    "  upload [--force] UUID...\n"
    "  upload [--force] --all\n"
    "                    Upload Inbox documents to the accounting system as bills, inside one\n"
    "                    session and one commit; uploaded ones move to Received. A document that\n"
    "                    breaks a rule of what it declares (EN 16931, Peppol BIS, XRechnung) is not\n"
    "                    uploaded unless --force is given. Prints the result log as import does.\n"
    "                    Exit 0 when no error was recorded, else 1.\n"
    "  outbox-ubl DIR    Write the UBL file of every Outbox document into DIR as UUID.xml and print\n"
    "                    one path per line, to look at or validate what would be sent. The\n"
    "                    setting EInvoice/Format says which: ubl20 (UBL 2.0 invoices, the default),\n"
    "                    peppol-bis3 or xrechnung-ubl (UBL 2.1 invoices and credit notes).\n"
    "  send ID...        Send Outbox invoices, named by the id that list outbox prints (the second\n"
    "  send --all        field), or the whole Outbox, through the program's own mailer without the\n"
    "                    send dialog, in one transaction and one commit. An invoice that would need\n"
    "                    the dialog (no company or customer e-mail address, an empty subject or\n"
    "                    text) is not sent. Prints the result log as import does. Exit 0 when every\n"
    "                    invoice was sent, else 1. The mailer gets this program's environment\n"
    "                    (VELOTRA_NAME_SERVER, VELOTRA_SMTP_PORT point it at test servers).\n"
    "  show FILE...      One tab-separated line per invoice file (XML or PDF), read without the\n"
    "                    store: FILE, SYNTAX (ubl-invoice, ubl-creditnote, cii, cii-zugferd1),\n"
    "                    customization identifier, number, issue date (YYYY-MM-DD), type code,\n"
    "                    currency, seller and buyer legal names, sum of line amounts, total\n"
    "                    without tax, tax, total with tax, amount due, number of lines. Absent\n"
    "                    terms are empty fields. A file that cannot be read gives FILE, error and\n"
    "                    the reason; exit 1 when any could not be read.\n"
    "  validate [--rules en16931|peppol|xrechnung] FILE...\n"
    "                    Check UBL Invoice or CreditNote files, CII files or PDF files carrying one\n"
    "                    against the rules of EN 16931, Peppol BIS Billing 3.0 or XRechnung (by\n"
    "                    default the one the invoice names). One tab-separated line per finding:\n"
    "                    file, fatal or warning, rule, location, text. A file that is no invoice\n"
    "                    gives one fatal line of the rule syntax. Exit 0 when no finding is fatal,\n"
    "                    else 1. Works without the accounting system and the store.\n"
    "  --help            Show this text.\n"
    "\n"
    "The accounting system is the company file open in QuickBooks: the configured one, else the\n"
    "per-user copy of the sample company.\n"
    "Every printed entry is one line: a tab, line break, carriage return or backslash in a printed\n"
    "text is written as \\t, \\n, \\r or \\\\.\n"
    "Exit 2 on a usage error.\n";

// Every printed entry is one line: a file name or party name holding a tab or a line break
// would otherwise split a field or fake an entry of its own. The backslash is escaped too, so
// that the printed text reads back to the original unambiguously.
QString oneLine(QString text)
{
    // The backslash has to go first. Done last, it would also double the backslashes that the
    // other replacements insert, and a tab would print as \\t, which reads back as a backslash and
    // a t.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return text;
}

QTextStream& out()
{
    // One buffered stream for all commands, made on first use. Text reaches standard output at a
    // flush or, for commands that don't flush, when the object is destroyed at normal exit.
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    // Buffered apart from out(), so the order in which the two appear on a terminal depends on
    // when each is flushed.
    static QTextStream stream(stderr);
    return stream;
}

// Prints the result log; true when it holds an error.
bool printLog(QTextStream& stream = out())
{
    // Walks the whole log of the process and does not empty it, so a command calls this once,
    // after its last step that can add an entry. Warnings are printed but don't count as failure.
    bool failed = false;
    for (const ResultEntry& entry : ResultLog::instance().entries()) {
        const char* kind = entry.kind == KindError     ? "error"
                           : entry.kind == KindWarning ? "warning"
                                                       : "message";
        failed = failed || entry.kind == KindError;
        // Result log texts are rich text; the console wants what a reader would see.
        stream << kind << '\t' << oneLine(ResultLog::plainText(entry.text)) << '\n';
    }
    stream.flush();
    return failed;
}

void printDocument(Document* document)
{
    // Twelve columns in the order the help text promises; scripts pick them by position, so a new
    // one belongs at the end. The amount has up to 15 significant digits, which hides binary
    // rounding: 0.1 + 0.2 prints as 0.3. Values from 1e15 up switch to exponent form.
    const QStringList fields = {
        document->uuid(),
        document->id(),
        document->identifier(),
        document->inDate().toString(Qt::ISODate),
        document->date().toString(QStringLiteral("yyyy-MM-dd")),
        document->senderName(),
        document->receiverName(),
        QString::number(document->amount(), 'g', 15),
        QString::number(document->status()),
        document->isReceived() ? QStringLiteral("true") : QStringLiteral("false"),
        // The held paths: ensurePdf() would render a PDF for an outbox invoice.
        document->heldUBLFile(),
        document->heldPDFFile(),
    };
    QStringList line;
    for (const QString& value : fields)
        line << oneLine(value);
    out() << line.join(QLatin1Char('\t')) << '\n';
}

int usageError(const QString& text)
{
    // The text may quote an argument from the command line, hence the escaping. The return value
    // lets callers report and leave in one statement.
    err() << "corvana-cli: " << oneLine(text) << "\nTry corvana-cli --help.\n";
    return 2;
}

// The program's engine over the store and the connection. Mail goes through the own mailer; with
// nobody to answer the send dialog, the sender refuses what would need it.
class Session
{
public:
    // A read-only session locks nothing and changes no file, so it may look while the program runs.
    explicit Session(bool readOnly = false) : m_sender(nullptr), m_engine(&m_connection, &m_sender, &m_store)
    {
        // Settled in the constructor, so the store knows its mode before start() can run the
        // engine's init().
        m_store.setReadOnly(readOnly);
    }
    // The body runs before any member is destroyed, so the engine and the store still exist while
    // the connection is closed.
    ~Session() { m_connection.disconnect(); }

    // On false, callers print the log, which is where the reason is looked for, and exit with 1
    // without touching the engine further.
    bool start() { return m_engine.init(); }
    Engine& engine() { return m_engine; }

    // Writes the store; the store puts the reason of a failure into the log.
    void commit() { m_engine.commit(); }

private:
    // The declaration order matters: the engine is given pointers to the three members above it.
    // Members are destroyed in reverse, so the engine goes first and never outlives what it points
    // to.
    QuickBooks::QBConnection m_connection;
    XMLDBManager m_store;
    SMTPEmailSender m_sender;
    Engine m_engine;
};

int importFiles(const QStringList& files)
{
    Session session;
    if (!session.start()) {
        printLog();
        return 1;
    }
    // Opened once around the loop, so the files share one commit instead of writing the store for
    // each.
    session.engine().beginTransaction();
    // The returned Document is not needed here and belongs to the caller, so it is deleted at
    // once; deleting null does nothing.
    for (const QString& file : files)
        delete session.engine().importFile(file);
    // Must come before printLog(), since a failed write shows only as a log entry. The exit code
    // rests on the log alone.
    session.commit();
    return printLog() ? 1 : 0;
}

int listFolder(const QString& folder)
{
    Session session(true);
    if (!session.start()) {
        printLog(err());
        return 1;
    }
    Engine& engine = session.engine();
    // The engine hands over ownership of the list's documents; they are freed after printing. The
    // last branch needs no test because main() lets only the four folder names through.
    QList<Document*> documents;
    if (folder == QLatin1String("inbox"))
        documents = engine.inboxDocuments();
    else if (folder == QLatin1String("received"))
        documents = engine.receivedDocuments();
    else if (folder == QLatin1String("sent"))
        documents = engine.sentDocuments();
    else
        documents = engine.outboxDocuments();
    for (Document* document : documents)
        printDocument(document);
    // Empties the list's buffer before the log is printed, so on a shared terminal the documents
    // come first.
    out().flush();
    qDeleteAll(documents);
    // Standard output is the list; anything the store had to say goes beside it.
    printLog(err());
    // Once the session has started the exit code is 0, whatever the log holds; only a failed start
    // gives 1.
    return 0;
}

int removeDocuments(const QStringList& uuids)
{
    Session session;
    if (!session.start()) {
        printLog();
        return 1;
    }
    Engine& engine = session.engine();
    engine.beginTransaction();
    // A UUID named twice was removed the first time and counts as removed again.
    QSet<QString> removed;
    for (const QString& uuid : uuids) {
        // Looked up one by one: building a Document of every record to find a few costs more than
        // reading the store.
        const std::unique_ptr<Document> match(engine.storedDocument(uuid));
        // The engine only borrows the pointer; the unique_ptr frees the Document at the end of
        // this round.
        if (match)
            engine.removeDocument(match.get());
        // For the arguments A A, the first round finds and removes the document and notes A. If
        // the second finds nothing, the set still holds A, so it logs a second message instead of
        // an error. An unknown UUID is in neither and logs an error, while the rest are still
        // processed.
        if (match || removed.contains(uuid)) {
            removed.insert(uuid);
            ResultLog::instance().addMessage(
                QCoreApplication::translate("corvana-cli", "Removed document %1.").arg(uuid.toHtmlEscaped()));
        } else {
            ResultLog::instance().addError(
                QCoreApplication::translate("corvana-cli", "No stored document has the UUID %1.")
                    .arg(uuid.toHtmlEscaped()));
        }
    }
    session.commit();
    return printLog() ? 1 : 0;
}

int render(const QStringList& files)
{
    // Needs no session, so neither the store nor the accounting system is opened. The flag is kept
    // apart from the log because an empty path decides failure, whatever was logged.
    bool failed = false;
    for (const QString& ubl : files) {
        // Remembers the log's length to tell whether generatePDF() explained its own failure. With
        // 3 entries before and 4 after, nothing is added; with 3 and 3, the general message below
        // fills the gap, so no failure goes unexplained.
        const qsizetype logged = ResultLog::instance().entries().size();
        const QString pdf = generatePDF(ubl);
        if (pdf.isEmpty()) {
            failed = true;
            if (ResultLog::instance().entries().size() == logged)
                ResultLog::instance().addError(
                    QCoreApplication::translate("corvana-cli", "Cannot render %1.").arg(ubl.toHtmlEscaped()));
        }
        // A line per file, so that the paths keep the order of the files.
        out() << oneLine(pdf) << '\n';
        // Flushed for each file, so a script reading the pipe gets each path as soon as its PDF is
        // finished.
        out().flush();
    }
    // Standard output holds only paths, one for each input, so log lines there would break the
    // pairing.
    printLog(err());
    return failed ? 1 : 0;
}

int extract(const QString& pdf)
{
    // The path names a file that extractUBL() has written. It is left in place for the caller to
    // use, unlike in validatePdf(), which deletes it after the check.
    const QString ubl = extractUBL(pdf);
    if (ubl.isEmpty()) {
        ResultLog::instance().addError(
            QCoreApplication::translate("corvana-cli", "The file %1 carries no UBL invoice attachment.")
                .arg(pdf.toHtmlEscaped()));
        printLog();
        return 1;
    }
    out() << oneLine(ubl) << '\n';
    return 0;
}

int showFiles(const QStringList& files)
{
    bool allRead = true;
    for (const QString& file : files) {
        bool ok = false;
        // Not passed through oneLine(): showLine() has escaped its fields already, and a second
        // pass would turn the separating tabs into text and double the backslashes.
        out() << showLine(file, ok) << '\n';
        // The file has been read by now, so one failure fixes the exit code at 1 but doesn't stop
        // the files after it from being shown.
        allRead = allRead && ok;
    }
    out().flush();
    return allRead ? 0 : 1;
}

void printFinding(const QString& file, const Halvek::Verifier::Finding& finding)
{
    const QStringList fields = {
        file,
        QString::fromLatin1(Halvek::Verifier::severityName(finding.severity).data()),
        QString::fromStdString(finding.rule),
        QString::fromStdString(finding.location),
        QString::fromStdString(finding.text),
    };
    // Each value is escaped on its own before joining; escaping the joined line would destroy the
    // separating tabs.
    QStringList line;
    for (const QString& value : fields)
        line << oneLine(value);
    out() << line.join(QLatin1Char('\t')) << '\n';
}

bool isPdf(const QString& path)
{
    // The first five bytes decide, not the file name, so a PDF without the usual suffix is
    // recognised. A file that can't be opened or is shorter gives false and goes on to
    // validateFile() as if it were XML.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// Reads the invoice a PDF carries from the file extractUBL writes, removed once it is checked.
Halvek::Verifier::Report validatePdf(const QString& pdf, Halvek::Verifier::RuleSet rules)
{
    const QString ubl = extractUBL(pdf);
    // Reported as a finding and not through the result log, so the output keeps its five columns
    // for this file as well.
    if (ubl.isEmpty()) {
        Halvek::Verifier::Report report;
        report.findings.push_back({"syntax", Halvek::Verifier::Severity::Fatal, "/",
                                   "the PDF carries no invoice of a known syntax as attachment"});
        return report;
    }
    // The report is complete before the extracted file is removed, and nothing reads that file
    // afterwards.
    Halvek::Verifier::Report report =
        Halvek::Verifier::validateFile(QFile::encodeName(ubl).toStdString(), rules);
    QFile::remove(ubl);
    return report;
}

int validateFiles(QStringList arguments)
{
    Halvek::Verifier::RuleSet rules = Halvek::Verifier::RuleSet::Automatic;
    // The option counts only as the first argument; further back it would be taken for a file
    // name.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--rules")) {
        // The size is tested before the name is read. A missing name and an unknown one both end
        // as nullopt and get the same usage error.
        const std::optional<Halvek::Verifier::RuleSet> named =
            arguments.size() > 1 ? Halvek::Verifier::ruleSetFromName(arguments.at(1).toStdString())
                                 : std::nullopt;
        if (!named)
            return usageError(QStringLiteral("--rules takes en16931, peppol or xrechnung."));
        rules = *named;
        // Drops the option and its value: --rules peppol a.xml leaves a.xml.
        arguments = arguments.mid(2);
    }
    if (arguments.isEmpty())
        return usageError(QStringLiteral("validate needs at least one file."));
    // Collected over all files, so a fatal finding in the first doesn't keep the others from being
    // checked.
    bool fatal = false;
    for (const QString& file : arguments) {
        const Halvek::Verifier::Report report =
            isPdf(file) ? validatePdf(file, rules)
                        : Halvek::Verifier::validateFile(QFile::encodeName(file).toStdString(), rules);
        for (const Halvek::Verifier::Finding& finding : report.findings)
            printFinding(file, finding);
        fatal = fatal || report.hasFatal();
    }
    out().flush();
    return fatal ? 1 : 0;
}

int uploadDocuments(const QStringList& uuids, bool all, bool force)
{
    Session session;
    if (!session.start()) {
        printLog();
        return 1;
    }
    Engine& engine = session.engine();
    // Owns every Inbox document until the end of the function; the chosen list only points into
    // it.
    const QList<Document*> inbox = engine.inboxDocuments();
    QList<Document*> chosen;
    if (all)
        chosen = inbox;
    for (const QString& uuid : uuids) {
        // Three outcomes for each UUID: a new match is queued, a repeated one is passed over
        // silently, and one without a match logs an error. That error makes the exit code 1 but
        // doesn't stop the other uploads.
        Document* match = nullptr;
        for (Document* document : inbox) {
            if (document->uuid() == uuid)
                match = document;
        }
        // A UUID named twice uploads once: a second bill of the same invoice would be a double debt.
        if (match && !chosen.contains(match))
            chosen << match;
        else if (!match)
            ResultLog::instance().addError(
                QCoreApplication::translate("corvana-cli", "No Inbox document has the UUID %1.")
                    .arg(uuid.toHtmlEscaped()));
    }
    engine.beginTransaction();
    // If the connection can't be opened, the uploads are skipped, but the commit, the clean-up and
    // the printing of the log below still run.
    if (engine.openConnection()) {
        for (Document* document : chosen) {
            const InvoiceCheck check = engine.receivedCheck(document);
            // Only fatal findings hold a document back. The check runs with --force as well; the
            // flag merely overrules its result.
            if (check.hasFatal() && !force) {
                const QString name = document->id().toHtmlEscaped();
                Engine::logRefusal(
                    QCoreApplication::translate(
                        "corvana-cli", "Invoice %1 is not uploaded: it breaks %2. --force uploads it.")
                        .arg(name, check.brokenRules()),
                    name, check);
                continue;
            }
            // The outcome is not looked at here; a failure counts towards the exit code only
            // through an error in the log.
            engine.uploadDocument(document);
        }
        // Closed once after the last document and only if it was opened, so all bills share one
        // session.
        engine.closeConnection();
    }
    session.commit();
    qDeleteAll(inbox);
    return printLog() ? 1 : 0;
}

int writeOutbox(const QString& directory)
{
    // Done before the session starts, so a bad folder fails early. A folder that already exists
    // counts as success.
    if (!QDir().mkpath(directory)) {
        err() << "corvana-cli: cannot make the folder " << oneLine(directory) << '\n';
        return 1;
    }
    // Read-only, since the documents are only written out to files and nothing in the store
    // changes.
    Session session(true);
    if (!session.start()) {
        printLog();
        return 1;
    }
    const QList<Document*> outbox = session.engine().outboxDocuments();
    bool written = true;
    for (Document* document : outbox) {
        // Named by the UUID the link made: invoice numbers may hold what a file name cannot.
        const QString path = QDir(directory).filePath(document->uuid() + QStringLiteral(".xml"));
        try {
            // The path is printed only after Write() has returned, so each printed line names a
            // finished file. An exception is caught for this document alone and the next one is
            // still tried.
            document->invoice()->Write(QFile::encodeName(path).toStdString());
            out() << oneLine(path) << '\n';
        } catch (const std::exception& error) {
            written = false;
            err() << "corvana-cli: " << oneLine(QString::fromLocal8Bit(error.what())) << '\n';
        }
    }
    out().flush();
    qDeleteAll(outbox);
    // printLog() stands on the left so that it runs in any case; with the operands swapped, a
    // failed write would short-circuit and the log would never appear.
    return printLog(err()) || !written ? 1 : 0;
}

int sendDocuments(const QStringList& arguments)
{
    Session session;
    if (!session.start()) {
        printLog();
        return 1;
    }
    // True only when --all is the sole argument. main() has already refused it beside ids, so
    // otherwise the list holds ids alone.
    const bool all = arguments == QStringList(QStringLiteral("--all"));
    const bool sent = sendOutbox(session.engine(), all ? QStringList() : arguments, all);
    // As in writeOutbox(), the log is printed first so that a failed send can't skip it. The
    // second operand catches refusals that left no error in the log.
    return printLog() || !sent ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // These place the settings and the data location; they must be the program's.
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));

    // Drops the program name; takeFirst() below then removes the command, so each branch sees only
    // its own arguments.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return usageError(QStringLiteral("no command given."));
    const QString command = arguments.takeFirst();
    // Every branch returns from inside the block, so an exception from any command ends as a
    // message and exit code 1, distinct from the 2 of a usage error.
    try {
        if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
            out() << helpText;
            return 0;
        }
        if (command == QLatin1String("import")) {
            if (arguments.isEmpty())
                return usageError(QStringLiteral("import needs at least one file."));
            return importFiles(arguments);
        }
        if (command == QLatin1String("list")) {
            static const QStringList folders = {QStringLiteral("inbox"), QStringLiteral("received"),
                                                QStringLiteral("sent"), QStringLiteral("outbox")};
            // This check is what allows listFolder() to treat every name it doesn't test for as
            // outbox.
            if (arguments.size() != 1 || !folders.contains(arguments.first()))
                return usageError(QStringLiteral("list needs one of inbox, received, sent, outbox."));
            return listFolder(arguments.first());
        }
        if (command == QLatin1String("show")) {
            if (arguments.isEmpty())
                return usageError(QStringLiteral("show needs at least one file."));
            return showFiles(arguments);
        }
        if (command == QLatin1String("remove")) {
            if (arguments.isEmpty())
                return usageError(QStringLiteral("remove needs at least one UUID."));
            return removeDocuments(arguments);
        }
        if (command == QLatin1String("upload")) {
            // Taken out first, so --force may stand anywhere. For --all --force the list shrinks
            // to --all, and both flags are true.
            const bool force = arguments.removeAll(QStringLiteral("--force")) > 0;
            const bool all = arguments == QStringList(QStringLiteral("--all"));
            // Tested after the removal, so --force by itself counts as no arguments. Mixing --all
            // with UUIDs is refused instead of guessing which was meant.
            if (arguments.isEmpty() || (!all && arguments.contains(QStringLiteral("--all"))))
                return usageError(QStringLiteral("upload needs UUIDs or --all alone."));
            return uploadDocuments(all ? QStringList() : arguments, all, force);
        }
        if (command == QLatin1String("outbox-ubl")) {
            if (arguments.size() != 1)
                return usageError(QStringLiteral("outbox-ubl needs exactly one folder."));
            return writeOutbox(arguments.first());
        }
        if (command == QLatin1String("send")) {
            // A lone --all passes and so does any list of ids; --all together with anything else,
            // even a second --all, is refused.
            if (arguments.isEmpty() || (arguments.contains(QStringLiteral("--all")) && arguments.size() > 1))
                return usageError(QStringLiteral("send needs document ids or --all alone."));
            return sendDocuments(arguments);
        }
        // Goes through even without arguments, because validateFiles() has to strip --rules before
        // it can tell whether a file was named.
        if (command == QLatin1String("validate"))
            return validateFiles(arguments);
        if (command == QLatin1String("render")) {
            if (arguments.isEmpty())
                return usageError(QStringLiteral("render needs UBL files."));
            return render(arguments);
        }
        if (command == QLatin1String("extract")) {
            if (arguments.size() != 1)
                return usageError(QStringLiteral("extract needs exactly one file."));
            return extract(arguments.first());
        }
    } catch (const std::exception& error) {
        // Exceptions pass the engine outside init; a script gets a message, not an abort.
        err() << "corvana-cli: " << oneLine(QString::fromLocal8Bit(error.what())) << '\n';
        return 1;
    }
    // Reached only when no command matched.
    return usageError(QStringLiteral("unknown command %1.").arg(command));
}
