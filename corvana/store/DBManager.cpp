#include "DBManager.h"

#include "Document.h"

#include <algorithm>

namespace Halvek::Invoicer {

bool DBManager::containsDocument(bool received, int status, const QString& id, const QString& senderName)
{
    const QList<Document*> list = documents(received, status);
    const bool found = std::any_of(list.begin(), list.end(), [&](const Document* document) {
        return document->id().compare(id, Qt::CaseInsensitive) == 0 &&
               document->senderName().compare(senderName, Qt::CaseInsensitive) == 0;
    });
    qDeleteAll(list);
    return found;
}

} // namespace Halvek::Invoicer
