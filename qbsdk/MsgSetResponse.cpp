/*
 * Turns the text of a response into a MsgSetResponse with one Response per child of QBXMLMsgsRs.
 * fromXMLString tests size and markup, then lets readResponses walk the elements. readResponses
 * reports failure by leaving an error in the reader and returning false, and fromXMLString makes
 * the SdkError out of it. The text itself is kept unchanged beside the parsed responses.
 */
#include <qbsdk/MsgSetResponse.h>
#include <qbsdk/SdkError.h>

#include <QXmlStreamReader>

namespace QbSdk {

namespace {

// Deep enough for a bill's group lines; a response nested deeper is not qbXML.
const int maxRecordDepth = 16;
// A company file answers at most 100 requests a set in at most 64 MB; room for other processors.
const qsizetype maxResponseSize = 128 * 1024 * 1024;
const qsizetype maxResponses = 1000;
const qsizetype maxResponseElements = 10'000'000;

bool readResponses(QXmlStreamReader& reader, std::vector<Response>& responses)
{
    if (!skipToRoot(reader, QStringLiteral("QBXML")))
        return false;
    bool seenMsgs = false;
    while (reader.readNextStartElement()) {
        // Other children of QBXML, and a second QBXMLMsgsRs, are skipped here, whereas
        // readMessages refuses their like in a request.
        if (reader.name() != QLatin1String("QBXMLMsgsRs") || seenMsgs) {
            reader.skipCurrentElement();
            continue;
        }
        seenMsgs = true;
        while (reader.readNextStartElement()) {
            if (qsizetype(responses.size()) >= maxResponses) {
                reader.raiseError(
                    QStringLiteral("the message set holds more than %1 responses").arg(maxResponses));
                return false;
            }
            // Taken now because readSubtree moves the reader past this start element, and they are
            // still needed after it.
            const QXmlStreamAttributes attributes = reader.attributes();
            bool codeOk = false;
            const int code = attributes.value(QLatin1String("statusCode")).toInt(&codeOk);
            // A missing or empty statusCode fails the conversion as well; without this test it
            // would read as 0.
            if (!codeOk) {
                reader.raiseError(
                    QStringLiteral("the response %1 has no valid statusCode").arg(reader.name()));
                return false;
            }
            Element rs;
            if (!readSubtree(reader, rs, maxRecordDepth))
                return false;
            // The children are moved out of rs, so it must not be relied on after this call.
            responses.emplace_back(rs.name(), attributes.value(QLatin1String("requestID")).toString(), code,
                                   attributes.value(QLatin1String("statusSeverity")).toString(),
                                   attributes.value(QLatin1String("statusMessage")).toString(),
                                   std::move(rs.children()));
        }
    }
    // An error already raised is left alone, so broken XML keeps its own message.
    if (!reader.hasError() && !seenMsgs)
        reader.raiseError(QStringLiteral("there is no QBXMLMsgsRs element"));
    return !reader.hasError();
}

} // namespace

MsgSetResponse MsgSetResponse::fromXMLString(const QString& text)
{
    MsgSetResponse set;
    if (text.size() > maxResponseSize)
        throw SdkError(SdkError::MalformedResponse,
                       QStringLiteral("The qbXML response is larger than 128 MB."));
    QString error;
    if (!checkMarkup(text, maxAttributesPerElement, maxResponseElements, error))
        throw SdkError(SdkError::MalformedResponse,
                       QStringLiteral("The qbXML response cannot be read: %1.").arg(error));
    set.m_text = text;
    QXmlStreamReader reader(text);
    if (!readResponses(reader, set.m_responses))
        throw SdkError(SdkError::MalformedResponse,
                       QStringLiteral("The qbXML response cannot be read: %1.").arg(readerError(reader)));
    return set;
}

} // namespace QbSdk
