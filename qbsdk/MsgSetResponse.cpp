#include "MsgSetResponse.h"

#include "SdkError.h"

#include <QXmlStreamReader>

namespace QbSdk {

namespace {

// Deep enough for a bill's group lines; a response nested deeper is not qbXML.
const int maxRecordDepth = 16;

bool readResponses(QXmlStreamReader& reader, std::vector<Response>& responses)
{
    if (!skipToRoot(reader, QStringLiteral("QBXML")))
        return false;
    bool seenMsgs = false;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("QBXMLMsgsRs") || seenMsgs) {
            reader.skipCurrentElement();
            continue;
        }
        seenMsgs = true;
        while (reader.readNextStartElement()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            bool codeOk = false;
            const int code = attributes.value(QLatin1String("statusCode")).toInt(&codeOk);
            if (!codeOk) {
                reader.raiseError(
                    QStringLiteral("the response %1 has no valid statusCode").arg(reader.name()));
                return false;
            }
            Element rs;
            if (!readSubtree(reader, rs, maxRecordDepth))
                return false;
            responses.emplace_back(rs.name(), attributes.value(QLatin1String("requestID")).toString(), code,
                                   attributes.value(QLatin1String("statusSeverity")).toString(),
                                   attributes.value(QLatin1String("statusMessage")).toString(),
                                   std::move(rs.children()));
        }
    }
    if (!reader.hasError() && !seenMsgs)
        reader.raiseError(QStringLiteral("there is no QBXMLMsgsRs element"));
    return !reader.hasError();
}

} // namespace

MsgSetResponse MsgSetResponse::fromXMLString(const QString& text)
{
    MsgSetResponse set;
    set.m_text = text;
    QXmlStreamReader reader(text);
    if (!readResponses(reader, set.m_responses))
        throw SdkError(SdkError::MalformedResponse,
                       QStringLiteral("The qbXML response cannot be read: %1.").arg(readerError(reader)));
    return set;
}

} // namespace QbSdk
