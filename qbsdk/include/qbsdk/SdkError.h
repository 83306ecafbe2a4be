#pragma once

#include <QString>

#include <exception>
#include <string>

namespace QbSdk {

// What an SDK call raises when it cannot do what was asked. The description is written for
// the user: the link puts it in the result log as it stands.
class SdkError : public std::exception
{
public:
    enum Code
    {
        NotConnected = 1,      // a session call before openConnection or after closeConnection
        AlreadyConnected,      // openConnection twice
        NoSession,             // doRequests or endSession without a session
        SessionAlreadyOpen,    // beginSession twice
        UnsupportedVersion,    // createMsgSetRequest for another country or qbXML version
        InvalidValue,          // a value that its field cannot hold (an amount "abc", a bad date)
        CompanyFileMissing,    // the company file does not exist
        CompanyFileUnreadable, // it cannot be opened or read
        CompanyFileMalformed,  // it is not a well-formed company file
        CompanyFileNotCopied,  // the per-user copy of the sample company cannot be made
        MalformedRequest,      // request text that is not a qbXML message set
        MalformedResponse,     // response text that is not a qbXML message set
    };

    SdkError(Code code, const QString& description);

    Code code() const { return m_code; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Code m_code;
    QString m_description;
    std::string m_what;
};

} // namespace QbSdk
