#pragma once

#include <QString>

namespace QbSdk {

// What answers qbXML message sets: the embedded company file by default. A session manager
// talks to it only in qbXML text, so another processor can take its place.
class RequestProcessor
{
public:
    enum OpenMode
    {
        SingleUser = 0,
        MultiUser = 1,
        DoNotCare = 2
    };

    virtual ~RequestProcessor() = default;

    // Opens the company file; an empty name means the configured one. Raises SdkError.
    virtual void open(const QString& companyFileName, OpenMode mode) = 0;
    // Answers a qbXML message set with a qbXML response set. Raises SdkError.
    virtual QString processRequest(const QString& requestText) = 0;
    virtual void close() = 0;
};

} // namespace QbSdk
