/*
 * Implements the forms without an error parameter on top of the virtual ones: each keeps a local
 * error text, calls its counterpart and logs the reason on failure.
 */
#include "store/DBManager.h"

#include "core/ResultLog.h"

namespace Halvek::Invoicer {

namespace {

// Takes error by reference, so it sees the text the call in its first argument has written.
bool reported(bool done, const QString& error)
{
    if (!done)
        ResultLog::instance().addError(ResultLog::richText(error));
    return done;
}

} // namespace

void DBManager::open(const QString& name)
{
    QString error;
    reported(open(name, error), error);
}

void DBManager::close()
{
    QString error;
    reported(close(error), error);
}

bool DBManager::commit()
{
    QString error;
    return reported(commit(error), error);
}

void DBManager::addDocument(Document* document)
{
    QString error;
    reported(addDocument(document, error), error);
}

void DBManager::updateDocument(Document* document)
{
    QString error;
    reported(updateDocument(document, error), error);
}

} // namespace Halvek::Invoicer
