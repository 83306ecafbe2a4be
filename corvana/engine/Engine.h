#pragma once

#include "document/InvoiceCheck.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace Halvek::Invoicer {

class Connection;
class DBManager;
class Document;
class Sender;

// Moves documents between the folders: imports received files, lists the folders, sends own
// invoices, uploads received ones and removes documents, reporting to the result log.
class Engine : public QObject
{
    Q_OBJECT

public:
    Engine(Connection* connection, Sender* sender, DBManager* store, QObject* parent = nullptr);

    bool init();
    void shutdown();
    // Deletes the current sender.
    void setSender(Sender* sender);

    // The Document added to the Inbox (the caller's), or none when the file was refused.
    Document* importFile(const QString& path);
    QList<Document*> inboxDocuments();
    QList<Document*> receivedDocuments();
    QList<Document*> sentDocuments();
    // The stored Document of the Inbox, Received or Sent folder with this UUID (the store's
    // child), or none.
    Document* storedDocument(const QString& uuid);
    QList<Document*> outboxDocuments();
    // On success the document is filed as sent (fileSent); one handed to the user's mail program
    // waits for fileSent until the user confirms that it went out.
    int sendDocument(Document* document);
    // Marks the document sent and files it in the Sent folder; when the store refuses it, the
    // engine keeps a copy, files it again at each commit and never offers it for sending again.
    void fileSent(Document* document);
    void uploadDocument(Document* document);
    // The accounting link's question before uploading the document; empty: none.
    QString uploadQuestion(Document* document);
    void removeDocument(Document* document);

    // What a received document's stored file breaks, held to the rules it declares. Kept per
    // document while its file stays the same, so that listing the Inbox again checks nothing.
    InvoiceCheck receivedCheck(Document* document);
    // Logs why a document is not uploaded or sent: the refusal, then each fatal finding.
    static void logRefusal(const QString& refusal, const QString& name, const InvoiceCheck& check);

    void beginBatch();
    void endBatch();
    void beginTransaction();
    bool commit();
    bool openConnection();
    void closeConnection();

private:
    // Gives the store the sent invoices it could not file before; true when none is left.
    bool fileUnfiled();

    Connection* m_connection;
    Sender* m_sender;
    DBManager* m_store;
    // Sent invoices that the store could not file yet, children of the engine.
    QList<Document*> m_unfiled;

    struct CachedCheck
    {
        QString file;
        QDateTime modified;
        qint64 size = 0;
        InvoiceCheck check;
    };
    // By document UUID.
    QHash<QString, CachedCheck> m_checks;
};

} // namespace Halvek::Invoicer
