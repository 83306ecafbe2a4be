/*
 * Guards a request processor with two nested states, connected and session open. The calls run
 * openConnection, beginSession, the requests, endSession and closeConnection; one made out of turn
 * throws SdkError, though closeConnection ends an open session itself. A session exists only
 * within a connection, so requests test the session flag alone. Creating a message set needs
 * neither state.
 */
#include <qbsdk/CompanyFileProcessor.h>
#include <qbsdk/SessionManager.h>

namespace QbSdk {

SessionManager::SessionManager() : m_processor(std::make_unique<CompanyFileProcessor>()) {}

// Takes ownership of the processor, which must not be null because it is called without a test.
SessionManager::SessionManager(std::unique_ptr<RequestProcessor> processor)
    : m_processor(std::move(processor))
{}

SessionManager::~SessionManager()
{
    // An object dropped with its session open must not leave the company file held.
    if (m_sessionOpen)
        m_processor->close();
}

void SessionManager::openConnection(const QString& applicationId, const QString& applicationName)
{
    Q_UNUSED(applicationId)
    if (m_connected)
        throw SdkError(SdkError::AlreadyConnected, QStringLiteral("The connection is already open."));
    if (applicationName.isEmpty())
        throw SdkError(SdkError::InvalidValue, QStringLiteral("An application name is required to connect."));
    // State changes only after both checks pass, so a failed call leaves the manager as it was.
    m_applicationName = applicationName;
    m_connected = true;
}

void SessionManager::beginSession(const QString& companyFileName, OpenMode mode)
{
    if (!m_connected)
        throw SdkError(SdkError::NotConnected,
                       QStringLiteral("There is no open connection to begin a session on."));
    if (m_sessionOpen)
        throw SdkError(SdkError::SessionAlreadyOpen, QStringLiteral("A session is already open."));
    // An enum variable can hold a number outside its named modes, so the value is checked before
    // it reaches the processor.
    if (mode != SingleUser && mode != MultiUser && mode != DoNotCare)
        throw SdkError(SdkError::InvalidValue, QStringLiteral("%1 is not an open mode.").arg(int(mode)));
    m_processor->open(companyFileName, mode);
    // Set after open() returns: if that throws, no session is recorded and the destructor does not
    // close one.
    m_sessionOpen = true;
}

std::unique_ptr<MsgSetRequest> SessionManager::createMsgSetRequest(const QString& country, int majorVersion,
                                                                   int minorVersion) const
{
    // The request kinds are written as qbXML 4.0 for the US edition; another version or
    // country would need other element sets.
    if (country != QLatin1String("US") || majorVersion != 4 || minorVersion != 0)
        throw SdkError(SdkError::UnsupportedVersion,
                       QStringLiteral("qbXML %1.%2 for the country \"%3\" is not supported; this SDK writes "
                                      "qbXML 4.0 for \"US\".")
                           .arg(majorVersion)
                           .arg(minorVersion)
                           .arg(country));
    return std::make_unique<MsgSetRequest>(country, majorVersion, minorVersion);
}

MsgSetResponse SessionManager::doRequests(const MsgSetRequest& request)
{
    // Typed requests take the same text path as raw XML, so one session check serves both; it runs
    // after the request has been serialised.
    return MsgSetResponse::fromXMLString(doRequestsFromXMLString(request.toXMLString()));
}

QString SessionManager::doRequestsFromXMLString(const QString& requestText)
{
    requireSession();
    return m_processor->processRequest(requestText);
}

void SessionManager::endSession()
{
    requireSession();
    m_processor->close();
    m_sessionOpen = false;
}

void SessionManager::closeConnection()
{
    if (!m_connected)
        throw SdkError(SdkError::NotConnected, QStringLiteral("There is no open connection to close."));
    // The session goes first, which keeps the rule that no session outlives its connection.
    if (m_sessionOpen)
        endSession();
    m_connected = false;
}

void SessionManager::requireSession() const
{
    if (!m_sessionOpen)
        throw SdkError(SdkError::NoSession, QStringLiteral("No session is open."));
}

} // namespace QbSdk
