/*
 * Sends chosen Outbox documents and records each outcome in the result log. Ids are first matched
 * against one list of the Outbox, then the matches are sent inside a transaction and batch, and a
 * single commit writes the store. A failure at any stage only clears the return flag, so the
 * remaining documents are still tried.
 */
#include "cli/OutboxSend.h"

#include "core/ResultLog.h"
#include "delivery/Sender.h"
#include "document/Document.h"
#include "engine/Engine.h"

#include <QCoreApplication>

namespace Halvek::Invoicer {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("corvana-cli", text);
}

} // namespace

bool sendOutbox(Engine& engine, const QStringList& ids, bool all)
{
    const QList<Document*> outbox = engine.outboxDocuments();
    bool complete = true;
    // Holds borrowed pointers into outbox, which owns the documents; they are freed once, at the
    // end.
    QList<Document*> chosen;
    if (all)
        chosen = outbox;
    for (const QString& id : ids) {
        Document* match = nullptr;
        for (Document* document : outbox) {
            if (document->hasId(id)) {
                match = document;
                break;
            }
        }
        if (!match) {
            ResultLog::instance().addError(
                tr("There is no document %1 in the Outbox.").arg(id.toHtmlEscaped()));
            complete = false;
        } else if (!chosen.contains(match)) {
            chosen << match;
        }
    }

    engine.beginTransaction();
    // Nobody is there to review a message: the sender sends what is complete and refuses the rest.
    engine.beginBatch();
    for (Document* document : chosen) {
        if (engine.sendDocument(document) == Sender::ResultSent)
            ResultLog::instance().addMessage(
                tr("Sent invoice %1 (document %2).")
                    .arg(document->identifier().toHtmlEscaped(), document->id().toHtmlEscaped()));
        else
            complete = false;
    }
    engine.endBatch();
    // Commits even after a refused send, so the documents that did go out are recorded.
    if (!engine.commit()) {
        ResultLog::instance().addError(tr("The document database could not be written."));
        complete = false;
    }
    qDeleteAll(outbox);
    return complete;
}

} // namespace Halvek::Invoicer
