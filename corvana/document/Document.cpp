/*
 * Builds a Document from an invoice file or a loaded model, and makes the files it lacks when they
 * are asked for. A PDF first yields its embedded invoice to a temporary XML file; from there it
 * takes the same path as a plain XML file: load the model, copy the summary fields, note paths and
 * digest. Later, ensurePdf() draws on invoice() and ensureUbl(), so a simple request may read,
 * write and render. Failure shows as an empty path or a null pointer. Temporary files are listed
 * in an object shared with clones, which deletes them when its last holder goes.
 */
#include "document/Document.h"

#include "core/Utils.h"
#include "document/FindingsPage.h"
#include "document/InvoiceCheck.h"
#include "document/InvoiceChoice.h"
#include "document/PDFManager.h"
#include "document/PdfAttachments.h"

#include <ciireader/InvoiceFile.h>
#include <ostrel/Invoice.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <QUuid>
#include <QXmlStreamReader>

#include <exception>
#include <optional>

namespace Halvek::Invoicer {

namespace {

QString fromWide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// First PartyName's Name, else the legal name, else first PartyIdentification's ID, else empty.
// EN 16931 requires only the legal name; a party without a trading name is shown by it.
QString partyName(Halvek::Ostrel::Common::Party* party)
{
    if (party->getPartyNameCount() > 0)
        return fromWide(party->getPartyName(0)->getName()->getValue());
    if (party->getPartyLegalEntityCount() > 0 && party->getPartyLegalEntity(0)->isRegistrationNameSet())
        return fromWide(party->getPartyLegalEntity(0)->getRegistrationName()->getValue());
    if (party->getPartyIdentificationCount() > 0)
        return fromWide(party->getPartyIdentification(0)->getID()->getValue());
    return QString();
}

// The amount due; where the document states none (ZUGFeRD 1.0 BASIC need not), the total with tax
// less what was paid before, plus the rounding, as EN 16931 computes it. Throws MissingElement
// when there is no total either.
double amountDue(Halvek::Ostrel::Common::MonetaryTotal* total)
{
    // The test is whether the amount is stated, not whether it is non-zero: a payable amount of
    // 0.00 on a paid invoice stands.
    if (total->isPayableAmountSet())
        return total->getPayableAmount()->getValue();
    double due = total->getTaxInclusiveAmount()->getValue();
    // With a total of 119.00, 19.00 prepaid and a rounding of 0.01, the result is 119.00 - 19.00 +
    // 0.01 = 100.01.
    if (total->isPrepaidAmountSet())
        due -= total->getPrepaidAmount()->getValue();
    if (total->isPayableRoundingAmountSet())
        due += total->getPayableRoundingAmount()->getValue();
    return due;
}

QString sha256Of(const QString& path)
{
    // The file is fed to the hash as a stream, so a large PDF is not held in memory. One that
    // cannot be opened or read to its end gives an empty string, not the digest of a part.
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

Document::Document(QObject* parent) : QObject(parent) {}

struct Document::TemporaryFiles
{
    QStringList paths;
    ~TemporaryFiles()
    {
        for (const QString& path : std::as_const(paths))
            QFile::remove(path);
    }
};

// Defined here, where the invoice class is complete: the unique_ptr member cannot delete a type
// that is only forward-declared, as it is in the header.
Document::~Document() = default;

// Pass only files that were created for this Document: what is listed here gets deleted. The list
// is made at the first call, so a Document without temporary files has none.
void Document::ownTemporaryFile(const QString& path)
{
    if (!m_temporaryFiles)
        m_temporaryFiles = std::make_shared<TemporaryFiles>();
    m_temporaryFiles->paths.append(path);
}

std::unique_ptr<Document> Document::clone() const
{
    auto copy = std::make_unique<Document>();
    copy->m_id = m_id;
    copy->m_inDate = m_inDate;
    copy->m_date = m_date;
    copy->m_identifier = m_identifier;
    copy->m_senderName = m_senderName;
    copy->m_receiverName = m_receiverName;
    copy->m_amount = m_amount;
    copy->m_status = m_status;
    copy->m_isReceived = m_isReceived;
    copy->m_sendError = m_sendError;
    copy->m_ublFile = m_ublFile;
    copy->m_pdfFile = m_pdfFile;
    copy->m_uuid = m_uuid;
    copy->m_sourceSha256 = m_sourceSha256;
    copy->m_fileIsUbl = m_fileIsUbl;
    // A model not yet loaded is not loaded for the copy; the clone reads it from the same file
    // when asked.
    if (m_invoice)
        copy->m_invoice = std::make_unique<Halvek::Ostrel::Invoice>(*m_invoice);
    // Sharing the list, not copying it, keeps the files until both Documents are gone.
    copy->m_temporaryFiles = m_temporaryFiles;
    return copy;
}

Halvek::Ostrel::Invoice* loadInvoice(const QString& path)
{
    QString reason;
    return loadInvoice(path, reason);
}

// The caller owns the returned invoice. `isUbl` is written only on success, so after a failure it
// keeps the value the caller gave it.
Halvek::Ostrel::Invoice* loadInvoice(const QString& path, QString& reason, bool* isUbl)
{
    using Halvek::CiiReader::Syntax;
    auto invoice = std::make_unique<Halvek::Ostrel::Invoice>();
    try {
        const Syntax syntax =
            Halvek::CiiReader::readInvoiceFile(QFile::encodeName(path).toStdString(), *invoice);
        // The model looks alike whatever the syntax was, so this flag is what later tells
        // ensurePdf() whether the file itself can go to the renderer.
        if (isUbl)
            *isUbl = syntax == Syntax::UblInvoice || syntax == Syntax::UblCreditNote;
    } catch (const Halvek::Ostrel::ReadError& e) {
        reason = QString::fromStdString(e.reason());
        return nullptr;
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
        return nullptr;
    }
    return invoice.release();
}

Document* Document::fromFile(const QString& path)
{
    QString refusal;
    QString warning;
    return fromFile(path, refusal, warning);
}

Document* Document::fromFile(const QString& path, QString& refusal, QString& warning)
{
    refusal.clear();
    warning.clear();
    // The suffix alone decides, in any letter case. Everything but a PDF is read as XML, with no
    // PDF path, so that one is rendered on first request.
    if (QFileInfo(path).suffix().toLower() != QLatin1String("pdf"))
        return fromXmlFile(path, QString(), refusal);

    PdfContent content;
    if (!PdfAttachments::read(path, content, refusal))
        return nullptr;
    InvoiceChoice::Kind kind;
    const int chosen = InvoiceChoice::choose(content.attachments, kind, refusal);
    if (chosen < 0)
        return nullptr;
    const PdfAttachment& attachment = content.attachments.at(chosen);

    // The invoice goes the way of an XML file, from a file of the Document's own (and its clones'),
    // removed with the last of them.
    QTemporaryFile extracted(QDir::tempPath() + QStringLiteral("/corvana-XXXXXX.xml"));
    if (!extracted.open() || extracted.write(attachment.bytes) != attachment.bytes.size() ||
        !extracted.flush()) {
        refusal =
            QStringLiteral("the invoice %1 cannot be written to the temporary folder").arg(attachment.name);
        return nullptr;
    }
    // Closed so that the reader can open it by name; a QTemporaryFile keeps its name and its file
    // after close().
    extracted.close();
    QString reason;
    Document* document = fromXmlFile(extracted.fileName(), path, reason);
    if (!document) {
        refusal = QStringLiteral("its invoice %1 (%2) cannot be read: %3")
                      .arg(attachment.name, InvoiceChoice::kindName(kind), reason);
        return nullptr;
    }
    // Up to here each early return lets QTemporaryFile delete the file. Now the Document takes
    // over; the two lines belong together, or the file would vanish under it or stay behind for
    // good.
    extracted.setAutoRemove(false);
    document->ownTemporaryFile(extracted.fileName());
    if ((kind == InvoiceChoice::Cii || kind == InvoiceChoice::CiiZugferd1) &&
        (!content.pdfaMark || !content.hybridMark)) {
        const QString missing = !content.pdfaMark && !content.hybridMark
                                    ? QStringLiteral("the PDF/A and Factur-X marks")
                                : !content.pdfaMark ? QStringLiteral("the PDF/A mark")
                                                    : QStringLiteral("the Factur-X mark");
        warning = QStringLiteral("its metadata lacks %1 of a hybrid invoice").arg(missing);
    }
    return document;
}

Document* Document::fromXmlFile(const QString& ublPath, const QString& pdfPath, QString& refusal)
{
    bool isUbl = true;
    Halvek::Ostrel::Invoice* invoice = loadInvoice(ublPath, refusal, &isUbl);
    if (!invoice)
        return nullptr;
    Document* document = fromInvoice(invoice);
    if (!document) {
        refusal = tr("it lacks the invoice number, the issue date, a party or the amount due");
        // fromInvoice() takes the model only on success, so here it is still ours to delete.
        delete invoice;
        return nullptr;
    }
    document->setPDFFile(pdfPath);
    document->setUBLFile(ublPath);
    document->m_fileIsUbl = isUbl;
    // The digest is of the file as received: the PDF when the invoice came in one.
    document->m_sourceSha256 = sha256Of(pdfPath.isEmpty() ? ublPath : pdfPath);
    return document;
}

Document* Document::fromInvoice(Halvek::Ostrel::Invoice* invoice)
{
    if (!invoice)
        return nullptr;
    // The fields are filled before the Document owns the model. If a getter throws because an
    // element is missing, the half-filled Document goes and the caller's invoice is untouched.
    auto document = std::make_unique<Document>();
    document->m_status = StatusPending;
    document->m_isReceived = true;
    try {
        if (invoice->isUUIDSet())
            document->m_uuid = fromWide(invoice->getUUID()->getValue());
        document->m_inDate = QDateTime::currentDateTime();
        // The invoice number serves as both id and identifier at first; setId() can change the one
        // without the other.
        document->m_id = fromWide(invoice->getID()->getValue());
        const auto* issueDate = invoice->getIssueDate();
        document->m_date = QDate(issueDate->getYear(), issueDate->getMonth(), issueDate->getDay());
        document->m_identifier = document->m_id;
        document->m_senderName = partyName(invoice->getAccountingSupplierParty()->getParty());
        document->m_receiverName = partyName(invoice->getAccountingCustomerParty()->getParty());
        document->m_amount = amountDue(invoice->getLegalMonetaryTotal());
        // A credit note stating 50.00 is held as -50.00.
        if (invoice->isCreditNote())
            document->m_amount = -document->m_amount;
    } catch (...) {
        return nullptr;
    }
    document->m_invoice.reset(invoice);
    return document.release();
}

QString Document::ensureUbl()
{
    if (m_ublFile.isEmpty() && m_invoice) {
        const QString path = Utils::tempFileName(QStringLiteral(".xml"));
        try {
            m_invoice->Write(QFile::encodeName(path).toStdString());
            // The path is kept only after a complete write. After a failure it stays empty, so the
            // next call tries again.
            m_ublFile = path;
            ownTemporaryFile(path);
        } catch (const std::exception&) {
            QFile::remove(path);
        }
    }
    return QDir::toNativeSeparators(m_ublFile);
}

void Document::setUBLFile(const QString& path)
{
    // Only the path changes: a model already loaded, a rendered PDF and a remembered currency stay
    // as they are.
    m_ublFile = QDir::fromNativeSeparators(path);
}

QString Document::ensurePdf()
{
    if (m_pdfFile.isEmpty()) {
        // Whoever reads or prints a received invoice sees what it breaks before booking it: the
        // file as received is checked, CII as well.
        const InvoiceCheck check =
            m_isReceived ? InvoiceCheck::ofFile(m_ublFile, Halvek::Verifier::RuleSet::AsDeclared)
                         : InvoiceCheck();
        // The renderer reads UBL: a CII file is rendered from the model written as UBL.
        const bool fromModel = !m_ublFile.isEmpty() && invoice() && !m_fileIsUbl;
        QString ubl;
        // The condition above calls invoice() before it tests m_fileIsUbl because loading sets
        // that flag: for a stored CII file it is still true until then.
        if (fromModel) {
            ubl = Utils::tempFileName(QStringLiteral(".xml"));
            try {
                m_invoice->Write(QFile::encodeName(ubl).toStdString());
            } catch (const std::exception&) {
                // No PDF: the empty path is the answer, as for a failed rendering.
                QFile::remove(ubl);
                ubl.clear();
            }
        } else {
            // Also taken when the held file could not be loaded: the renderer then gets that file
            // as it is.
            ubl = ensureUbl();
        }
        if (!ubl.isEmpty()) {
            // Declared outside the condition so that the findings file still exists while
            // generatePDF() reads it.
            std::optional<FindingsPage> page;
            if (!check.findings.isEmpty())
                page.emplace(check);
            m_pdfFile = QDir::fromNativeSeparators(generatePDF(ubl, page ? page->file() : QString()));
            // Only a PDF rendered here is listed for deletion; one given through setPDFFile()
            // belongs to someone else.
            if (!m_pdfFile.isEmpty())
                ownTemporaryFile(m_pdfFile);
            // This UBL served the rendering alone, and m_ublFile still names the file as received.
            // In the other case `ubl` is the Document's own file and must stay.
            if (fromModel)
                QFile::remove(ubl);
        }
    }
    return QDir::toNativeSeparators(m_pdfFile);
}

void Document::setPDFFile(const QString& path)
{
    m_pdfFile = QDir::fromNativeSeparators(path);
}

// A clone taken before the first request has no UUID to copy and makes a different one.
QString Document::uuid()
{
    if (m_uuid.isEmpty())
        m_uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    return m_uuid;
}

Halvek::Ostrel::Invoice* Document::invoice()
{
    if (!m_invoice && !m_ublFile.isEmpty()) {
        QString reason;
        // A failed load leaves no model, so the next call reads the file again. The Document keeps
        // ownership of the returned pointer.
        m_invoice.reset(loadInvoice(m_ublFile, reason, &m_fileIsUbl));
    }
    return m_invoice.get();
}

QString Document::currency()
{
    if (m_currencyKnown)
        return m_currency;
    // Set before the lookup, so that a missing file or code is remembered too and a list does not
    // open the file again at each repaint.
    m_currencyKnown = true;
    if (m_invoice) {
        if (m_invoice->isDocumentCurrencyCodeSet())
            m_currency = fromWide(m_invoice->getDocumentCurrencyCode()->getValue());
        return m_currency;
    }
    QFile file(m_ublFile);
    if (m_ublFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return m_currency;
    // The code stands in the header, before the parties and lines: the reader stops there. It
    // resolves no external entity and reads no document type.
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement())
        return m_currency;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("DocumentCurrencyCode")) {
            m_currency = reader.readElementText().trimmed();
            break;
        }
        if (reader.name() == QLatin1String("InvoiceLine"))
            break;
        // Skipping the whole element keeps the loop on the root's direct children, so a code
        // nested deeper is not taken.
        reader.skipCurrentElement();
    }
    return m_currency;
}

bool Document::operator==(const Document& other) const
{
    return !differs(other);
}

bool Document::differs(const Document& other) const
{
    // Only the id counts: "INV-7" and "inv-7" are equal even if their amounts differ. Both
    // operators come through this virtual method, so an override changes them together.
    return !hasId(other.m_id);
}

} // namespace Halvek::Invoicer
