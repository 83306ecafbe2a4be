/*
 * Copies the fields of a Document into a binding record and back, converting text, dates and
 * status on the way. fillRecord and documentFromRecord mirror each other, so a field added to one
 * belongs in the other too, and in RecordWriter::append, which writes the same elements; otherwise
 * its value is lost between saving and loading.
 */
#include "store/RecordMapping.h"

#include "document/Document.h"
#include "store/InDateCodec.h"

#include <DBSchema.hxx>

namespace Halvek::Invoicer {

namespace {

xml_schema::date dateToRecord(const QDate& date)
{
    // An invalid date is stored as 0000-00-00, the value readDB also puts in for unreadable dates.
    if (!date.isValid())
        return xml_schema::date(0, 0, 0);
    return xml_schema::date(date.year(), date.month(), date.day());
}

} // namespace

// A null QString and an empty one both become "", so a record does not keep the difference.
std::string toStd(const QString& text)
{
    return text.toStdString();
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

void fillRecord(DBDocument& record, Document* document)
{
    record.setUUID(toStd(document->uuid()));
    record.setID(toStd(document->id()));
    // The paths as the Document holds them: ensurePdf() would render a PDF.
    record.setUBLFile(toStd(document->heldUBLFile()));
    record.setPDFFile(toStd(document->heldPDFFile()));
    // InDate goes through its codec because its time of day is kept as well; Date carries only the
    // day and gets no time zone.
    record.setInDate(inDateToRecord(document->inDate()));
    record.setDate(dateToRecord(document->date()));
    record.setIdentifier(toStd(document->identifier()));
    record.setSenderName(toStd(document->senderName()));
    record.setReceiverName(toStd(document->receiverName()));
    record.setStatus(qint64(document->status()));
    record.setIsReceived(document->isReceived());
    record.setSendError(toStd(document->sendError()));
    record.setAmount(document->amount());
}

Document* documentFromRecord(const DBDocument& record, QObject* parent)
{
    auto* document = new Document(parent);
    document->setUuid(fromStd(record.getUUID()));
    document->setId(fromStd(record.getID()));
    document->setUBLFile(fromStd(record.getUBLFile()));
    document->setPDFFile(fromStd(record.getPDFFile()));
    document->setInDate(inDateFromRecord(record.getInDate()));
    const xml_schema::date& date = record.getDate();
    // The null date comes back as QDate(0, 0, 0), which is invalid, so an unset date survives the
    // round trip.
    document->setDate(QDate(date.year(), date.month(), date.day()));
    document->setIdentifier(fromStd(record.getIdentifier()));
    document->setSenderName(fromStd(record.getSenderName()));
    document->setReceiverName(fromStd(record.getReceiverName()));
    document->setStatus(int(record.getStatus()));
    document->setIsReceived(record.getIsReceived());
    document->setSendError(fromStd(record.getSendError()));
    document->setAmount(record.getAmount());
    return document;
}

} // namespace Halvek::Invoicer
