// InvoiceQuery with IncludeLineItems over a generated company of 5,000 invoices: request
// encoded, answered by the embedded company file, response decoded into records. Reported as
// a ratio against a bare parse (every token read, nothing kept) of the company file in the
// same run. Opening the session (loading the file) is reported against the same baseline.

#include "BenchSupport.h"

#include <qbsdk/SessionManager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Generates a company file from a fixed random seed and, in every round, times a plain token scan
// of it, the opening of a session on it and an invoice query with lines. The writer helpers share
// the XML writer, the random generator and one running number, so the order of their calls decides
// what the file contains. One SDK connection serves all rounds, but each round begins and ends its
// own session and so loads the file anew. The medians of the SDK steps are then divided by that of
// the scan.
constexpr int Invoices = 5000;
constexpr int Rounds = 7;

// Only customers also have records in this file; the items, tax codes, terms and the group appear
// solely through such references.
void writeRef(QXmlStreamWriter& w, const QString& name, const QString& listId, const QString& fullName)
{
    w.writeStartElement(name);
    w.writeTextElement(QStringLiteral("ListID"), listId);
    w.writeTextElement(QStringLiteral("FullName"), fullName);
    w.writeEndElement();
}

// Adds n to 0x80000000 and prints it as eight upper-case hex digits before a fixed suffix, so
// id(10) is 8000000A-1765000000. The sum is unsigned because it would not fit a signed int.
QString id(int n)
{
    return QStringLiteral("%1-1765000000").arg(0x80000000u + uint(n), 8, 16, QLatin1Char('0')).toUpper();
}

// The element name is a parameter because customers carry their ID as ListID and invoices as
// TxnID. The times and the edit sequence are the same for every record.
void writeHeader(QXmlStreamWriter& w, const QString& idName, int n)
{
    w.writeTextElement(idName, id(n));
    w.writeTextElement(QStringLiteral("TimeCreated"), QStringLiteral("2026-11-02T10:15:00-05:00"));
    w.writeTextElement(QStringLiteral("TimeModified"), QStringLiteral("2026-11-02T10:15:00-05:00"));
    w.writeTextElement(QStringLiteral("EditSequence"), QStringLiteral("1765000000"));
}

// Draws the item first and then the quantity; another draw in between would change everything
// generated after it. Item 7 with quantity 3 gives a rate of 5 + 7 * 3.25 = 27.75, an amount of
// 83.25 and, being odd, the code Tax.
void writeLine(QXmlStreamWriter& w, int& next, QRandomGenerator& random)
{
    const int item = int(random.bounded(20));
    // The upper bound is exclusive, so quantities run from 1 to 11.
    const int quantity = int(random.bounded(1, 12));
    // All rates are multiples of 0.25, which a double holds exactly, so the printed amounts carry
    // no rounding error.
    const double rate = 5 + item * 3.25;
    w.writeStartElement(QStringLiteral("InvoiceLineRet"));
    w.writeTextElement(QStringLiteral("TxnLineID"), id(next++));
    writeRef(w, QStringLiteral("ItemRef"), id(100 + item), QStringLiteral("Item %1").arg(item));
    w.writeTextElement(QStringLiteral("Desc"), QStringLiteral("Description of item %1, per unit").arg(item));
    w.writeTextElement(QStringLiteral("Quantity"), QString::number(quantity));
    w.writeTextElement(QStringLiteral("Rate"), QString::number(rate, 'f', 2));
    w.writeTextElement(QStringLiteral("Amount"), QString::number(quantity * rate, 'f', 2));
    writeRef(w, QStringLiteral("SalesTaxCodeRef"), id(item % 2 ? 1 : 2),
             item % 2 ? QStringLiteral("Tax") : QStringLiteral("Non"));
    w.writeEndElement();
}

bool generate(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter w(&file);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("CompanyFile"));
    // The fixed seed yields the same sequence on every run, so results from different runs refer
    // to the same invoices.
    QRandomGenerator random(20261218);
    for (int c = 0; c < 50; ++c) {
        w.writeStartElement(QStringLiteral("CustomerRet"));
        // Customers take the numbers 10 to 59. That leaves 1 to 5 for tax codes, terms, sales tax
        // and the group, and 100 to 119 for items, so no two kinds share an ID.
        writeHeader(w, QStringLiteral("ListID"), 10 + c);
        w.writeTextElement(QStringLiteral("Name"), QStringLiteral("Customer %1").arg(c));
        w.writeTextElement(QStringLiteral("FullName"), QStringLiteral("Customer %1").arg(c));
        w.writeTextElement(QStringLiteral("Sublevel"), QStringLiteral("0"));
        w.writeEndElement();
    }
    // Starts above all the list numbers and is shared by invoices, lines and groups, so each of
    // their IDs occurs once.
    int next = 1000;
    for (int i = 0; i < Invoices; ++i) {
        const int customer = int(random.bounded(50));
        w.writeStartElement(QStringLiteral("InvoiceRet"));
        writeHeader(w, QStringLiteral("TxnID"), next++);
        w.writeTextElement(QStringLiteral("TxnNumber"), QString::number(i + 1));
        writeRef(w, QStringLiteral("CustomerRef"), id(10 + customer),
                 QStringLiteral("Customer %1").arg(customer));
        w.writeTextElement(QStringLiteral("TxnDate"), QStringLiteral("2026-11-02"));
        w.writeTextElement(QStringLiteral("RefNumber"), QString::number(10000 + i));
        w.writeStartElement(QStringLiteral("BillAddress"));
        w.writeTextElement(QStringLiteral("Addr1"), QStringLiteral("Customer %1").arg(customer));
        w.writeTextElement(QStringLiteral("Addr2"), QStringLiteral("%1 High Street").arg(100 + customer));
        w.writeTextElement(QStringLiteral("City"), QStringLiteral("Columbus"));
        w.writeTextElement(QStringLiteral("State"), QStringLiteral("OH"));
        w.writeTextElement(QStringLiteral("PostalCode"), QStringLiteral("43215"));
        w.writeEndElement();
        writeRef(w, QStringLiteral("TermsRef"), id(3), QStringLiteral("Net 30"));
        w.writeTextElement(QStringLiteral("DueDate"), QStringLiteral("2026-12-02"));
        w.writeTextElement(QStringLiteral("Subtotal"), QStringLiteral("100.00"));
        writeRef(w, QStringLiteral("ItemSalesTaxRef"), id(4), QStringLiteral("County"));
        w.writeTextElement(QStringLiteral("SalesTaxPercentage"), QStringLiteral("7.5"));
        w.writeTextElement(QStringLiteral("SalesTaxTotal"), QStringLiteral("7.50"));
        // Gives 2 to 6 lines, the upper bound again being exclusive.
        const int lines = int(random.bounded(2, 7));
        for (int l = 0; l < lines; ++l)
            writeLine(w, next, random);
        // Every fifth invoice gets a group with two more lines nested in it, so that the decoder
        // has to handle both forms.
        if (i % 5 == 0) {
            w.writeStartElement(QStringLiteral("InvoiceLineGroupRet"));
            w.writeTextElement(QStringLiteral("TxnLineID"), id(next++));
            writeRef(w, QStringLiteral("ItemGroupRef"), id(5), QStringLiteral("Package"));
            w.writeTextElement(QStringLiteral("IsPrintItemsInGroup"), QStringLiteral("true"));
            w.writeTextElement(QStringLiteral("TotalAmount"), QStringLiteral("50.00"));
            writeLine(w, next, random);
            writeLine(w, next, random);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndDocument();
    // Write errors are not returned by the writer's calls and must be asked of the file.
    return file.error() == QFileDevice::NoError;
}

int fail(const char* text)
{
    std::fprintf(stderr, "bench_qbsdk_invoices: %s\n", text);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("company.xml"));
    if (!dir.isValid() || !generate(path))
        return fail("cannot write the generated company file");
    // Opened only to make sure that the file can be read and to note its size for the report. Each
    // round opens it again for itself.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail("cannot read the generated company file");
    const qint64 bytes = file.size();
    file.close();

    // Errors from the SDK calls arrive as exceptions and end the run with their description and
    // exit code 1.
    try {
        QbSdk::SessionManager session;
        session.openConnection(QString(), QStringLiteral("bench"));
        std::vector<double> bare, open, query;
        size_t records = 0;
        for (int round = 0; round < Rounds; ++round) {
            QElapsedTimer clock;
            // Started before the file is opened, so the baseline includes reading it from disk, as
            // loading it in beginSession must do too.
            clock.start();
            QFile in(path);
            in.open(QIODevice::ReadOnly);
            QXmlStreamReader reader(in.readAll());
            qint64 tokens = 0;
            while (!reader.atEnd()) {
                reader.readNext();
                // The count is the only thing kept from the scan; zero tokens would mean that
                // nothing was read.
                ++tokens;
            }
            // The loop also ends when the reader meets an error, so a broken file has to be told
            // apart from a complete one here.
            if (reader.hasError() || tokens == 0)
                return fail("the bare parse failed");
            bare.push_back(Bench::milliseconds(clock));

            clock.restart();
            session.beginSession(path, QbSdk::SessionManager::DoNotCare);
            open.push_back(Bench::milliseconds(clock));

            // Restarted before the request is created, so building the request, the exchange and
            // taking the first response all count as the query.
            clock.restart();
            auto set = session.createMsgSetRequest(QStringLiteral("US"), 4, 0);
            set->appendInvoiceQueryRq().setIncludeLineItems(true);
            const QbSdk::MsgSetResponse answer = session.doRequests(*set);
            const QbSdk::Response& response = answer.responseList().at(0);
            query.push_back(Bench::milliseconds(clock));
            // The null check also protects the size() call below, which goes through detail().
            if (response.statusCode() != 0 || !response.detail())
                return fail("the invoice query failed");
            records = response.detail()->size();
            // Closes the session so that the next round's beginSession has to open the company
            // file again.
            session.endSession();
        }
        // A query that returned fewer invoices would make the ratio look better than it is. The
        // number tested is that of the last round.
        if (records != size_t(Invoices))
            return fail("the invoice query did not return every invoice");
        const double baseline = Bench::median(bare);
        std::printf("company file: %d invoices, %.1f MB\n", Invoices, double(bytes) / 1e6);
        std::printf("bare parse of the company file: %.1f ms (median of %d)\n", baseline, Rounds);
        std::printf(
            "InvoiceQuery with lines, encoded, answered, decoded: %.1f ms, ratio %.2f (target <= 3)\n",
            Bench::median(query), Bench::median(query) / baseline);
        std::printf("beginSession (company file loaded): %.1f ms, ratio %.2f\n", Bench::median(open),
                    Bench::median(open) / baseline);
    } catch (const QbSdk::SdkError& error) {
        return fail(qPrintable(error.description()));
    }
    return 0;
}
