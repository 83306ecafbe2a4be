#pragma once

#include <qbsdk/MsgSetRequest.h>
#include <qbsdk/MsgSetResponse.h>
#include <qbsdk/RequestProcessor.h>
#include <qbsdk/SdkError.h>

#include <memory>

namespace QbSdk {

// Authorisation preferences of a connection: which product editions the application accepts.
// The embedded company file accepts any value; it is kept for the processor's use.
class AuthPreferences
{
public:
    void setAuthFlags(int flags) { m_flags = flags; }
    int authFlags() const { return m_flags; }

private:
    int m_flags = 0;
};

// The entry point of the SDK layer, used in this order:
//
//   QbSdk::SessionManager session;
//   session.authPreferences().setAuthFlags(15);
//   session.openConnection(QString(), "Corvana");
//   session.beginSession(QString(), QbSdk::SessionManager::DoNotCare);
//   std::unique_ptr<QbSdk::MsgSetRequest> set = session.createMsgSetRequest("US", 4, 0);
//   set->appendInvoiceQueryRq().setIncludeLineItems(true);
//   QbSdk::MsgSetResponse answer = session.doRequests(*set);
//   const QbSdk::Response& first = answer.responseList().at(0);
//   session.endSession();
//   session.closeConnection();
//
// Every call raises SdkError when it cannot do what was asked.
class SessionManager
{
public:
    using OpenMode = RequestProcessor::OpenMode;
    static constexpr OpenMode SingleUser = RequestProcessor::SingleUser;
    static constexpr OpenMode MultiUser = RequestProcessor::MultiUser;
    static constexpr OpenMode DoNotCare = RequestProcessor::DoNotCare;

    // With the embedded company file as processor.
    SessionManager();
    explicit SessionManager(std::unique_ptr<RequestProcessor> processor);
    ~SessionManager();

    AuthPreferences& authPreferences() { return m_authPreferences; }

    void openConnection(const QString& applicationId, const QString& applicationName);
    // An empty file name opens the configured company file (CompanyFileLocation).
    void beginSession(const QString& companyFileName, OpenMode mode);
    std::unique_ptr<MsgSetRequest> createMsgSetRequest(const QString& country, int majorVersion,
                                                       int minorVersion) const;
    MsgSetResponse doRequests(const MsgSetRequest& request);
    // The same for a message set already in qbXML text; answers with the response text.
    QString doRequestsFromXMLString(const QString& requestText);
    void endSession();
    void closeConnection();

    bool isConnected() const { return m_connected; }
    bool isSessionOpen() const { return m_sessionOpen; }
    const QString& applicationName() const { return m_applicationName; }

private:
    void requireSession() const;

    std::unique_ptr<RequestProcessor> m_processor;
    AuthPreferences m_authPreferences;
    QString m_applicationName;
    bool m_connected = false;
    bool m_sessionOpen = false;
};

} // namespace QbSdk
