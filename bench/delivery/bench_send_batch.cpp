// bench_send_batch [ROUNDS]: sends a batch of 20 Outbox invoices through the own mailer to
// aiosmtpd on loopback, from the first render to the last message accepted: as "corvana-cli send"
// does it (the engine, PDFs rendered ahead in parallel, one send after the other), and one by one
// through the SMTP sender (render, attach, Velotra), which also shows the split between making the
// PDFs and delivering them. Interleaved with both, so that all see the same machine load, the
// same 20 invoices with Debian's tools: "fop" render + "pdftk attach_files" + "swaks" delivery each.
// Prints the median wall time of a batch for each and the ratios against the tools.
#include "BenchSupport.h"
#include "LoopbackMail.h"
#include "accounting/Connection.h"
#include "cli/OutboxSend.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "delivery/SMTPEmailSender.h"
#include "document/Document.h"
#include "engine/Engine.h"
#include "store/XMLDBManager.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Halvek::Invoicer;

namespace {

// Sets the number of generated invoice files, the length of the tools' loop and the message count
// expected at the end, so all three change together.
constexpr int batchSize = 20;

// Accumulates one side's time over a whole batch within a round. total() is the sum of the two
// parts and not a clock of its own, so work between the timed stretches, such as checks and file
// removal, is not counted.
struct Split
{
    double render = 0;   // seconds making the PDFs
    double delivery = 0; // seconds handing them to the server
    double total() const { return render + delivery; }
};

// The accounting system of the batch: one own invoice per file.
class BatchConnection : public Connection
{
public:
    explicit BatchConnection(const QStringList& files) : m_files(files) {}

    // Ignores the date, so each fetch reads the whole batch from disk again. A file that does not
    // load is left out without a message; the batch then comes up short, which the message count
    // at the end of main reveals. The connection keeps no pointer to the documents it returns.
    QList<Document*> fetchInvoices(const QDate&) override
    {
        QList<Document*> fetched;
        for (const QString& file : m_files) {
            if (Document* document = Document::fromFile(file)) {
                // Marks the invoice as our own rather than a received one before the engine gets
                // to see it.
                document->setIsReceived(false);
                fetched << document;
            }
        }
        return fetched;
    }
    bool uploadBill(Document*) override { return false; }
    QString companyName() override { return QStringLiteral("Bench Supplies"); }
    // Fills in nothing but the electronic mail address. It is the same address that main passes as
    // the sender on the other two paths, so all three send as the same supplier.
    Halvek::Ostrel::Common::SupplierParty supplierParty() override
    {
        Halvek::Ostrel::Common::Contact contact;
        contact.setElectronicMail(Halvek::Ostrel::Common::Text(L"billing@supplier.test"));
        Halvek::Ostrel::Common::Party own;
        own.setContact(contact);
        Halvek::Ostrel::Common::SupplierParty party;
        party.setParty(own);
        return party;
    }

private:
    QStringList m_files;
};

// Prints what the process-wide result log holds at the moment of failure. The log is cleared just
// before the engine's send, so after a failure in the one-by-one part it can also show entries
// from the engine's send of the same round.
void printLog()
{
    for (const ResultEntry& entry : ResultLog::instance().entries())
        std::fprintf(stderr, "  %s\n", qPrintable(entry.text));
}

} // namespace

int main(int argc, char** argv)
{
    // Declared first and so destroyed last: the directory with the invoices and PDFs outlives
    // everything below that works in it.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    Bench::isolateRun(home, CORVANA_DEFAULT_APP_DIR);

    QCoreApplication application(argc, argv);
    const int rounds = Bench::argument(argc, argv, 1, 3);
    const QString app = qEnvironmentVariable("CORVANA_APP_DIR");
    // At least one round is needed for the medians to have values. Exit status 2 means a wrong
    // call or a missing renderer; failures during the run give 1.
    if (rounds <= 0 || !QFileInfo::exists(app + QStringLiteral("/ubl2un/ubl2pdf.jar"))) {
        std::fprintf(stderr, "usage: bench_send_batch [ROUNDS]; needs the renderer in %s/ubl2un\n",
                     qPrintable(app));
        return 2;
    }

    LoopbackMail mail({QStringLiteral("--mx-host=customer.test,mx.customer.test,10"),
                       QStringLiteral("--mx-host=fenwick.customer.test,mx.customer.test,10"),
                       QStringLiteral("--host-record=mx.customer.test,127.0.0.1")});
    const QString mailFailure = mail.start();
    if (!mailFailure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(mailFailure));
        return 1;
    }
    const quint16 port = mail.port();

    // Twenty invoices, each its own file as the accounting link writes them, with its own ID and
    // UUID so that the store keeps them apart.
    const QByteArray invoice = [] {
        // A fixture that cannot be opened gives an empty array here; the loop below notices it
        // through content.isEmpty() and ends the run.
        QFile file(QStringLiteral(CORVANA_DEFAULT_TEST_DATA "/delivery/outbox-to-fenwick.xml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QStringList invoices;
    for (int i = 0; i < batchSize; ++i) {
        QByteArray content = invoice;
        // The copies get INV-201 to INV-220. replace() changes every occurrence, so references to
        // the number inside the invoice stay consistent with it.
        content.replace("INV-101", QByteArray("INV-" + QByteArray::number(201 + i)));
        // The last group of a UUID has twelve digits. Adding i to 100000000000 keeps that length:
        // the copy with i = 19 ends in 100000000019.
        content.replace("6d0f1c2e-8a44-4b7e-9e1a-2f3b4c5d6e01",
                        QByteArray("6d0f1c2e-8a44-4b7e-9e1a-" + QByteArray::number(100000000000LL + i)));
        QFile copy(home.filePath(QStringLiteral("invoice-%1.xml").arg(i)));
        if (content.isEmpty() || !copy.open(QIODevice::WriteOnly) || copy.write(content) != content.size())
            return 1;
        invoices << copy.fileName();
    }
    // The template is chosen before pdfStylesheet() is asked for, so that fop is given the
    // stylesheet that belongs to the same settings our own renderer runs under.
    CorvanaSettings::setIsPDFTemplateUN(true);
    CorvanaSettings::setPdfTemplateUN(4);
    const QString stylesheet = CorvanaSettings::pdfStylesheet();
    const QString configuration = app + QStringLiteral("/ubl2un/fop.xconf");
    const QString from = QStringLiteral("billing@supplier.test");
    const QString to = QStringLiteral("accounts@customer.test");

    std::vector<double> aheadTotal, oursTotal, oursRender, oursDelivery, toolsTotal, toolsRender,
        toolsDelivery;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        // As corvana-cli send --all, on a fresh store so that the whole batch is in the Outbox.
        QDir(Utils::dataLocation()).removeRecursively();
        double ahead = 0;
        {
            // The engine holds pointers to the three objects declared before it. Being declared
            // last it is destroyed first, so none of them goes away while the engine still exists.
            BatchConnection connection(invoices);
            XMLDBManager store;
            SMTPEmailSender sender(nullptr);
            Engine engine(&connection, &sender, &store);
            if (!engine.init())
                return 1;
            // Drops the entries from starting the engine and from earlier rounds, so that a
            // failure prints what this send logged.
            ResultLog::instance().clear();
            timer.start();
            const bool sent = sendOutbox(engine, QStringList(), true);
            // Read before shutdown(), so the figure covers rendering and sending but neither
            // starting nor closing the engine.
            ahead = timer.nsecsElapsed() / 1e9;
            engine.shutdown();
            if (!sent) {
                std::fprintf(stderr, "corvana-cli's send failed\n");
                printLog();
                return 1;
            }
        }

        Split ours;
        // One sender serves all invoices of the round, and it is set up before any clock starts.
        SMTPEmailSender sender(nullptr);
        sender.setBatch();
        for (const QString& ubl : invoices) {
            Document document;
            document.setIdentifier(QStringLiteral("INV-101"));
            document.setUBLFile(ubl);
            // What the sender does first, timed on its own: the same call makes the same file.
            timer.start();
            const QString pdf = document.ensurePdf();
            ours.render += timer.nsecsElapsed() / 1e9;
            timer.start();
            const int result = sender.send(from, to, &document);
            ours.delivery += timer.nsecsElapsed() / 1e9;
            // Checked after both clocks have been read, so the checks add nothing to either
            // figure. One failed invoice ends the whole run, since a batch with a gap could not be
            // compared.
            if (pdf.isEmpty() || result != Sender::ResultSent) {
                std::fprintf(stderr, "our send failed for %s\n", qPrintable(ubl));
                printLog();
                return 1;
            }
        }

        Split tools;
        for (int i = 0; i < batchSize; ++i) {
            const QString rendered = home.filePath(QStringLiteral("fop-%1.pdf").arg(i));
            const QString attached = home.filePath(QStringLiteral("attached-%1.pdf").arg(i));
            timer.start();
            // The && chain skips pdftk when fop fails, and the later ok && skips swaks as well.
            // Attaching the UBL counts as rendering here because making our own PDF includes it
            // too.
            bool ok =
                Bench::runs(QStringLiteral("fop"),
                            {QStringLiteral("-q"), QStringLiteral("-c"), configuration,
                             QStringLiteral("-xml"), invoices.at(i), QStringLiteral("-xsl"), stylesheet,
                             QStringLiteral("-pdf"), rendered}) &&
                Bench::runs(QStringLiteral("pdftk"), {rendered, QStringLiteral("attach_files"),
                                                      invoices.at(i), QStringLiteral("output"), attached});
            tools.render += timer.nsecsElapsed() / 1e9;
            timer.start();
            // swaks is given the server address and port directly, so it needs no lookup of the
            // mail host. The @ before the path makes it attach the file's content.
            ok = ok && Bench::runs(QStringLiteral("swaks"),
                                   {QStringLiteral("--server"), QStringLiteral("127.0.0.1"),
                                    QStringLiteral("--port"), QString::number(port), QStringLiteral("--from"),
                                    from, QStringLiteral("--to"), to, QStringLiteral("--h-Subject"),
                                    CorvanaSettings::mailSubject(), QStringLiteral("--body"),
                                    CorvanaSettings::mailText(), QStringLiteral("--attach-type"),
                                    QStringLiteral("application/pdf"), QStringLiteral("--attach"),
                                    QLatin1Char('@') + attached});
            tools.delivery += timer.nsecsElapsed() / 1e9;
            if (!ok) {
                std::fprintf(stderr, "fop, pdftk or swaks failed for %s\n", qPrintable(invoices.at(i)));
                return 1;
            }
            // The next round uses the same names, so it has to find no PDFs left over from this
            // one.
            QFile::remove(rendered);
            QFile::remove(attached);
        }
        std::printf(
            "round %d: send with render-ahead %.2f s; one by one %.2f s (render %.2f, delivery %.2f); "
            "tools %.2f s (render %.2f, delivery %.2f)\n",
            round + 1, ahead, ours.total(), ours.render, ours.delivery, tools.total(), tools.render,
            tools.delivery);
        // Shows each round as it finishes even when the output goes to a pipe or a file, where
        // stdout is buffered in blocks.
        std::fflush(stdout);
        aheadTotal.push_back(ahead);
        oursTotal.push_back(ours.total());
        oursRender.push_back(ours.render);
        oursDelivery.push_back(ours.delivery);
        toolsTotal.push_back(tools.total());
        toolsRender.push_back(tools.render);
        toolsDelivery.push_back(tools.delivery);
    }
    // Each round sends the batch three times: through the engine, one by one and with the tools.
    // With the default of 3 rounds that makes 3 * 20 * 3 = 180 messages. A different number means
    // that some side was timed for mail that did not arrive exactly once, so no medians are
    // printed.
    if (mail.messages().size() != 3 * batchSize * rounds) {
        std::fprintf(stderr, "the server accepted %lld messages, not %d\n",
                     static_cast<long long>(mail.messages().size()), 3 * batchSize * rounds);
        return 1;
    }

    std::printf("send batch of %d invoices, %d rounds (medians)\n", batchSize, rounds);
    std::printf("  corvana-cli send (PDFs rendered ahead)    %.2f s\n", Bench::median(aheadTotal));
    // The three medians are taken separately and may come from different rounds, so render and
    // delivery need not add up to the total.
    std::printf("  SMTP sender one by one                    %.2f s  (render %.2f s, delivery %.2f s)\n",
                Bench::median(oursTotal), Bench::median(oursRender), Bench::median(oursDelivery));
    std::printf("  fop + pdftk + swaks                       %.2f s  (render %.2f s, delivery %.2f s)\n",
                Bench::median(toolsTotal), Bench::median(toolsRender), Bench::median(toolsDelivery));
    // This divides the two medians instead of taking the median of per-round ratios: 5 s against
    // 25 s prints 0.20x. The target is only printed; missing it does not change the exit status.
    std::printf("  ratio, corvana-cli send                   %.2fx (target <= 0.25x)\n",
                Bench::median(aheadTotal) / Bench::median(toolsTotal));
    std::printf("  ratio, one by one                         %.2fx\n",
                Bench::median(oursTotal) / Bench::median(toolsTotal));
    return 0;
}
