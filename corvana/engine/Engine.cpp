#include "engine/Engine.h"

#include "accounting/Connection.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "delivery/Sender.h"
#include "document/Document.h"
#include "store/DBManager.h"

#include <ostrel/Invoice.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace Halvek::Invoicer {

namespace {

QString contactMail(Halvek::Ostrel::Common::Party* party)
{
    if (!party->isContactSet())
        return QString();
    Halvek::Ostrel::Common::Contact* contact = party->getContact();
    if (!contact->isElectronicMailSet())
        return QString();
    return QString::fromStdWString(contact->getElectronicMail()->getValue());
}

QString findingText(const QString& name, const InvoiceCheck::Finding& finding)
{
    return Engine::tr("Invoice %1 breaks rule %2 at %3: %4")
        .arg(name, finding.rule.toHtmlEscaped(), finding.location.toHtmlEscaped(),
             finding.text.toHtmlEscaped());
}

// The rules a received document breaks, one log entry each: fatal ones as errors, the rest as
// warnings. The document stays imported; the log tells the user before it is booked.
void logFindings(const QString& name, const InvoiceCheck& check)
{
    for (const InvoiceCheck::Finding& finding : check.findings) {
        if (finding.fatal)
            ResultLog::instance().addError(findingText(name, finding));
        else
            ResultLog::instance().addWarning(findingText(name, finding));
    }
}

// The rule set an outgoing invoice is held to, by the output format it is written in. The
// plain UBL 2.0 format follows no EN 16931 customization: only our arithmetic checks apply to it.
Halvek::Verifier::RuleSet rulesOfFormat(const QString& format)
{
    if (format == QLatin1String("peppol-bis3"))
        return Halvek::Verifier::RuleSet::Peppol;
    if (format == QLatin1String("xrechnung-ubl"))
        return Halvek::Verifier::RuleSet::XRechnung;
    return Halvek::Verifier::RuleSet::Arithmetic;
}

} // namespace

Engine::Engine(Connection* connection, Sender* sender, DBManager* store, QObject* parent)
    : QObject(parent), m_connection(connection), m_sender(sender), m_store(store)
{}

bool Engine::init()
{
    try {
        if (!m_connection->connect())
            return false;
        if (!m_connection->beginSession())
            return false;
        QString error;
        const bool opened = m_store->open(m_connection->companyName(), error);
        m_connection->endSession();
        // A store that is in use by another process or cannot be read is no reason to lose it.
        if (!opened)
            ResultLog::instance().addError(ResultLog::richText(error));
        return opened;
    } catch (const std::exception& error) {
        ResultLog::instance().addError(QString::fromLocal8Bit(error.what()).toHtmlEscaped());
        return false;
    }
}

void Engine::shutdown()
{
    fileUnfiled();
    m_store->close();
    m_connection->disconnect();
}

void Engine::setSender(Sender* sender)
{
    delete m_sender;
    m_sender = sender;
}

Document* Engine::importFile(const QString& path)
{
    // Paths go into rich text; a file name may hold markup.
    const QString shown = path.toHtmlEscaped();
    // Looked at before anything opens it: a pipe would hold the import (and the window) in open()
    // until someone writes to it, and a device may never end.
    const QFileInfo file(path);
    if (file.exists() && !file.isFile()) {
        ResultLog::instance().addError(tr("Cannot import file %1. It is not a regular file.").arg(shown));
        return nullptr;
    }
    QString refusal;
    QString warning;
    Document* document = Document::fromFile(path, refusal, warning);
    if (!document) {
        if (refusal.isEmpty())
            ResultLog::instance().addError(tr("Cannot import file %1. There is no UBL").arg(shown));
        else
            ResultLog::instance().addError(
                tr("Cannot import file %1. There is no UBL: %2.").arg(shown, ResultLog::richText(refusal)));
        return nullptr;
    }
    // Compared ignoring letter case, as the store matches records: an import that differed only
    // in case would otherwise pass and then overwrite the stored record, moving a Received
    // document back to the Inbox. The store answers without building the folder lists.
    if (m_store->containsDocument(true, Document::StatusProcessed, document->id(), document->senderName())) {
        ResultLog::instance().addError(tr("Cannot import file %1. The file already imported.").arg(shown));
        delete document;
        return nullptr;
    }
    if (m_store->containsDocument(true, Document::StatusPending, document->id(), document->senderName())) {
        ResultLog::instance().addError(
            tr("Cannot import file %1. The file already in the Inbox.").arg(shown));
        delete document;
        return nullptr;
    }
    document->setStatus(Document::StatusPending);
    document->setIsReceived(true);
    QString error;
    if (!m_store->addDocument(document, error)) {
        ResultLog::instance().addError(
            tr("Cannot import file %1. %2").arg(shown, ResultLog::richText(error)));
        delete document;
        return nullptr;
    }
    if (!warning.isEmpty())
        ResultLog::instance().addWarning(
            tr("File %1: %2; it is imported all the same.").arg(shown, ResultLog::richText(warning)));
    // The digest names the very bytes kept, which in some countries are the invoice itself.
    ResultLog::instance().addMessage(
        tr("Successfuly imported file: %1 (SHA-256 %2)").arg(shown, document->sourceSha256()));
    logFindings(document->id().isEmpty() ? shown : document->id().toHtmlEscaped(), receivedCheck(document));
    return document;
}

QList<Document*> Engine::inboxDocuments()
{
    return m_store->documents(true, Document::StatusPending);
}

QList<Document*> Engine::receivedDocuments()
{
    return m_store->documents(true, Document::StatusProcessed);
}

QList<Document*> Engine::sentDocuments()
{
    return m_store->documents(false, Document::StatusProcessed);
}

Document* Engine::storedDocument(const QString& uuid)
{
    Document* document = m_store->document(uuid);
    const auto inAFolder = [](const Document* stored) {
        return stored->status() == Document::StatusProcessed ||
               (stored->isReceived() && stored->status() == Document::StatusPending);
    };
    if (document && !inAFolder(document)) {
        delete document;
        return nullptr;
    }
    return document;
}

QList<Document*> Engine::outboxDocuments()
{
    const QList<Document*> sent = sentDocuments();
    const QDate since = QDate::currentDate().addMonths(-2);
    m_connection->beginSession();
    QList<Document*> fetched = m_connection->fetchInvoices(since);
    // One sent Document takes away at most one fetched Document.
    for (const Document* done : sent + m_unfiled) {
        for (int i = 0; i < fetched.size(); ++i) {
            if (fetched.at(i)->hasId(done->id())) {
                delete fetched.takeAt(i);
                break;
            }
        }
    }
    qDeleteAll(sent);
    m_connection->endSession();
    return fetched;
}

int Engine::sendDocument(Document* document)
{
    Halvek::Ostrel::Common::SupplierParty own = m_connection->supplierParty();
    const QString from = own.isPartySet() ? contactMail(own.getParty()) : QString();
    QString to;
    Halvek::Ostrel::Invoice* invoice = document->invoice();
    if (invoice && invoice->isAccountingCustomerPartySet() &&
        invoice->getAccountingCustomerParty()->isPartySet())
        to = contactMail(invoice->getAccountingCustomerParty()->getParty());
    // A receiver rejects an invoice that breaks the rules of its format: it is not sent at all.
    // A file that is gone is no broken invoice: making its PDF fails, and the sender says so.
    const QString ubl = document->ensureUbl();
    if (QFileInfo(ubl).isFile()) {
        const InvoiceCheck check =
            InvoiceCheck::ofFile(ubl, rulesOfFormat(CorvanaSettings::eInvoiceFormat()));
        if (check.hasFatal()) {
            const QString name = document->identifier().isEmpty() ? document->id() : document->identifier();
            logRefusal(
                tr("Invoice %1 is not sent: it breaks %2.").arg(name.toHtmlEscaped(), check.brokenRules()),
                name.toHtmlEscaped(), check);
            return Sender::ResultFailed;
        }
    }
    const int result = m_sender->send(from, to, document);
    if (result == Sender::ResultSent)
        fileSent(document);
    return result;
}

void Engine::fileSent(Document* document)
{
    document->setStatus(Document::StatusProcessed);
    QString error;
    if (!m_store->addDocument(document, error)) {
        // The customer has the mail: offering the invoice again would send it twice.
        ResultLog::instance().addError(
            tr("Invoice %1 was sent, but it could not be filed in the Sent folder: %2 It is filed "
               "again with the next change saved and is not offered for sending meanwhile.")
                .arg(document->identifier().toHtmlEscaped(), ResultLog::richText(error)));
        Document* kept = document->clone().release();
        kept->setParent(this);
        m_unfiled.append(kept);
    }
}

bool Engine::fileUnfiled()
{
    for (qsizetype i = 0; i < m_unfiled.size();) {
        Document* document = m_unfiled.at(i);
        QString error;
        if (m_store->addDocument(document, error)) {
            delete m_unfiled.takeAt(i);
            continue;
        }
        ResultLog::instance().addError(
            tr("Invoice %1, already sent, still could not be filed in the Sent folder: %2")
                .arg(document->identifier().toHtmlEscaped(), ResultLog::richText(error)));
        ++i;
    }
    return m_unfiled.isEmpty();
}

void Engine::uploadDocument(Document* document)
{
    if (m_connection->uploadBill(document)) {
        document->setStatus(Document::StatusProcessed);
        m_store->updateDocument(document);
    }
}

QString Engine::uploadQuestion(Document* document)
{
    return m_connection->uploadQuestion(document);
}

void Engine::removeDocument(Document* document)
{
    m_checks.remove(document->uuid());
    m_store->removeDocument(document);
}

InvoiceCheck Engine::receivedCheck(Document* document)
{
    const QString file = document->heldUBLFile();
    if (file.isEmpty())
        return InvoiceCheck();
    const QFileInfo info(file);
    CachedCheck& cached = m_checks[document->uuid()];
    if (cached.file != file || cached.modified != info.lastModified() || cached.size != info.size()) {
        cached.file = file;
        cached.modified = info.lastModified();
        cached.size = info.size();
        cached.check = InvoiceCheck::ofFile(file, Halvek::Verifier::RuleSet::AsDeclared);
    }
    return cached.check;
}

void Engine::logRefusal(const QString& refusal, const QString& name, const InvoiceCheck& check)
{
    ResultLog::instance().addError(refusal);
    for (const InvoiceCheck::Finding& finding : check.findings) {
        if (finding.fatal)
            ResultLog::instance().addError(findingText(name, finding));
    }
}

void Engine::beginBatch()
{
    m_sender->setBatch();
}

void Engine::endBatch()
{
    m_sender->clearBatch();
}

void Engine::beginTransaction()
{
    m_store->beginTransaction();
}

bool Engine::commit()
{
    fileUnfiled();
    return m_store->commit();
}

bool Engine::openConnection()
{
    return m_connection->beginSession();
}

void Engine::closeConnection()
{
    m_connection->endSession();
}

} // namespace Halvek::Invoicer
