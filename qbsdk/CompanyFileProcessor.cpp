/*
 * Answers qbXML message sets from a company file held in memory. open loads the file,
 * processRequest handles the messages one after another, and close drops the file. Queries read
 * the loaded records, while adds lock the file, load it afresh, build the record through a handler
 * and save. Answers point into the company's records, so each is written out before the next
 * message, whose add may replace them.
 */
#include "RequestHandling.h"
#include "atomicsave/AtomicSaveFile.h"

#include <qbsdk/CompanyFileLocation.h>
#include <qbsdk/CompanyFileProcessor.h>
#include <qbsdk/SdkError.h>

#include <QDir>
#include <QLockFile>
#include <QXmlStreamWriter>

namespace QbSdk {

using namespace detail;

namespace {

// Answers are held whole in memory, as text and then as records.
const qsizetype maxResponseSize = 64 * 1024 * 1024;
// How long an add waits for another process's change of the company file to end.
const int lockWaitMs = 10000;

// The filter applies to the record's direct children; whatever lies deeper in a kept child is
// written whole.
void writeRecord(QXmlStreamWriter& writer, const Element& record, const RecordFilter& filter)
{
    writer.writeStartElement(record.name());
    for (const Element& child : record.children()) {
        if (filter.keeps(child.name()))
            child.write(writer);
    }
    writer.writeEndElement();
}

// About the length of a record as written, to keep an answer within maxResponseSize before it
// is built.
qsizetype writtenSize(const Element& element, const RecordFilter* filter = nullptr)
{
    // The name counts twice, for the start and end tags, and 16 is an allowance for the rest: a
    // TxnID with 8 characters of text counts 2 * 5 + 8 + 16 = 34.
    qsizetype size = 2 * element.name().size() + element.text().size() + 16;
    for (const Element& child : element.children()) {
        if (!filter || filter->keeps(child.name()))
            size += writtenSize(child);
    }
    return size;
}

// An add changes the file: another process may have changed it since this session read it, so
// it is read again under the lock and the record added to what it holds now.
Outcome add(const Element& rq, CompanyFile& company)
{
    Outcome outcome;
    const QString path = company.path();
    // Held until this function returns by whichever path, so that loading, numbering and saving
    // form one step for other processes using the same lock file.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs)) {
        // These keep their empty values when the lock's details cannot be read, and the message
        // then speaks of another program. LockFailedError means someone else holds the lock; other
        // errors, such as a folder that cannot be written, get the second text.
        qint64 pid = 0;
        QString host;
        QString application;
        lock.getLockInfo(&pid, &host, &application);
        outcome.status = Status::error(
            3180,
            lock.error() == QLockFile::LockFailedError
                ? QStringLiteral("There was an error when saving the record: the company file \"%1\" is "
                                 "being changed by %2 (process %3 on %4). Nothing was changed.")
                      .arg(QDir::toNativeSeparators(path),
                           application.isEmpty() ? QStringLiteral("another program") : application)
                      .arg(pid)
                      .arg(host)
                : QStringLiteral("There was an error when saving the record: the company file \"%1\" "
                                 "cannot be locked. Nothing was changed.")
                      .arg(QDir::toNativeSeparators(path)));
        return outcome;
    }
    // Under the lock no other process saves the file: what a killed save left is cleared here,
    // where it would otherwise pile up beside the file.
    removeAbandonedSaves(path);
    try {
        // When load throws, the assignment does not take place and the session keeps the records
        // it had. The exception becomes a status, so one failed add does not end the whole message
        // set.
        company = CompanyFile::load(path);
    } catch (const SdkError& error) {
        outcome.status = Status::error(
            3180, QStringLiteral("There was an error when saving the record: %1 Nothing was changed.")
                      .arg(error.description()));
        return outcome;
    }
    // The last branch takes whatever name is left, relying on processRequest to send only the four
    // add requests here. A new kind of add needs a branch here and its name there.
    const QString& name = rq.name();
    if (name == QLatin1String("BillAddRq"))
        outcome = billAdd(rq, company);
    else if (name == QLatin1String("VendorCreditAddRq"))
        outcome = vendorCreditAdd(rq, company);
    else if (name == QLatin1String("VendorAddRq"))
        outcome = vendorAdd(rq, company);
    else
        outcome = itemInventoryAdd(rq, company);
    // Without a record there is nothing to save, and the handler's status goes back as it is.
    if (!outcome.created)
        return outcome;
    company.records().push_back(std::move(*outcome.created));
    QString error;
    if (company.save(error)) {
        // The pointer is taken after push_back, which may move the records, and holds until they
        // change again.
        outcome.records.push_back(&company.records().back());
    } else {
        // Nothing is kept that the file does not hold.
        company.records().pop_back();
        outcome.status = Status::error(
            3180,
            QStringLiteral("There was an error when saving the record: the company file \"%1\" cannot be "
                           "written (%2). Nothing was changed.")
                .arg(QDir::toNativeSeparators(path), error));
    }
    return outcome;
}

} // namespace

// The mode makes no difference here, and an empty name means the location that CompanyFileLocation
// finds. If loading throws, a company opened earlier stays open.
void CompanyFileProcessor::open(const QString& companyFileName, OpenMode mode)
{
    Q_UNUSED(mode)
    const QString path = companyFileName.isEmpty() ? CompanyFileLocation::resolve() : companyFileName;
    m_company = CompanyFile::load(path);
}

void CompanyFileProcessor::close()
{
    m_company.reset();
}

QString CompanyFileProcessor::processRequest(const QString& requestText)
{
    if (!m_company)
        throw SdkError(SdkError::NoSession, QStringLiteral("No company file is open."));
    bool stopOnError = true;
    std::vector<Message> messages;
    // The whole text is read before the first request is carried out, so a malformed message set
    // raises its error before an add can change the file.
    readMessages(requestText, stopOnError, messages);

    QString out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("QBXML"));
    writer.writeStartElement(QStringLiteral("QBXMLMsgsRs"));
    CompanyFile& company = *m_company;
    for (const Message& message : messages) {
        const Element& rq = message.element;
        const QString& name = rq.name();
        Outcome outcome;
        if (name == QLatin1String("BillAddRq") || name == QLatin1String("VendorCreditAddRq") ||
            name == QLatin1String("VendorAddRq") || name == QLatin1String("ItemInventoryAddRq")) {
            outcome = add(rq, company);
        } else {
            const std::vector<Element>& records = company.records();
            if (name == QLatin1String("InvoiceQueryRq"))
                outcome = query(rq, records, {QStringLiteral("InvoiceRet")}, QueryKind::Invoice);
            else if (name == QLatin1String("CreditMemoQueryRq"))
                outcome = query(rq, records, {QStringLiteral("CreditMemoRet")}, QueryKind::Invoice);
            else if (name == QLatin1String("CompanyQueryRq"))
                outcome = query(rq, records, {QStringLiteral("CompanyRet")}, QueryKind::Company);
            else if (name == QLatin1String("CustomerQueryRq"))
                outcome = query(rq, records, {QStringLiteral("CustomerRet")}, QueryKind::List);
            else if (name == QLatin1String("VendorQueryRq"))
                outcome = query(rq, records, {QStringLiteral("VendorRet")}, QueryKind::List);
            else if (name == QLatin1String("SalesTaxCodeQueryRq"))
                outcome = query(rq, records, {QStringLiteral("SalesTaxCodeRet")}, QueryKind::List);
            else if (name == QLatin1String("ItemQueryRq"))
                outcome = query(rq, records, itemKinds, QueryKind::List);
            else
                outcome.status = Status::error(1030, QStringLiteral("The request %1 is not supported by this "
                                                                    "company file.")
                                                         .arg(name));
        }
        if (!outcome.status.isError()) {
            // The limit covers the whole text, not one answer: what is already written counts
            // along with the estimate for these records. With 60 million characters written,
            // records of another 10 million pass the limit of 67,108,864 and are refused.
            qsizetype size = out.size();
            for (const Element* record : outcome.records)
                size += writtenSize(*record, &outcome.filter);
            if (size > maxResponseSize) {
                outcome.records.clear();
                outcome.status = Status::error(
                    1000,
                    QStringLiteral("The answer would be larger than 64 MB. Ask for fewer records at a time "
                                   "(MaxReturned, ListID, FullName, TxnID or RefNumber) or send fewer "
                                   "requests in one message set."));
            } else {
                // Room for the answer at once, instead of growing the text copy by copy.
                out.reserve(size);
            }
        }

        // Swaps the two letters at the end: BillAddRq is answered by BillAddRs.
        writer.writeStartElement(name.left(name.size() - 2) + QStringLiteral("Rs"));
        if (!message.requestId.isEmpty())
            writer.writeAttribute(QStringLiteral("requestID"), message.requestId);
        writer.writeAttribute(QStringLiteral("statusCode"), QString::number(outcome.status.code));
        writer.writeAttribute(QStringLiteral("statusSeverity"), outcome.status.severity);
        writer.writeAttribute(QStringLiteral("statusMessage"), outcome.status.message);
        if (!outcome.status.isError()) {
            for (const Element* record : outcome.records)
                writeRecord(writer, *record, outcome.filter);
        }
        writer.writeEndElement();
        // Requests after the failed one get no answer at all, while answers already written stay.
        // A status that is not an error does not stop the run.
        if (outcome.status.isError() && stopOnError)
            break;
    }
    // Also closes QBXMLMsgsRs and QBXML, which are still open here.
    writer.writeEndDocument();
    return out;
}

} // namespace QbSdk
