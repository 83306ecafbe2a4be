#pragma once

#include <qbsdk/Response.h>

namespace QbSdk {

// The answer to a message set: one response per request processed, in request order.
class MsgSetResponse
{
public:
    // Decodes qbXML response text; raises SdkError::MalformedResponse when it is not one.
    static MsgSetResponse fromXMLString(const QString& text);

    const std::vector<Response>& responseList() const { return m_responses; }
    // The qbXML text the responses were decoded from.
    const QString& toXMLString() const { return m_text; }

private:
    QString m_text;
    std::vector<Response> m_responses;
};

} // namespace QbSdk
