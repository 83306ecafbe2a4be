#include "accounting/Connection.h"

namespace Halvek::Invoicer {

bool Connection::beginSession()
{
    m_sessionOpen = true;
    return true;
}

void Connection::endSession()
{
    m_sessionOpen = false;
}

bool Connection::connect()
{
    m_connected = true;
    return true;
}

QString Connection::uploadQuestion(Document*)
{
    return QString();
}

void Connection::disconnect()
{
    if (m_sessionOpen)
        endSession();
    m_connected = false;
}

} // namespace Halvek::Invoicer
