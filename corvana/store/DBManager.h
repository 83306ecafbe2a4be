#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace Halvek::Invoicer {

class Document;

// The engine's view of the document store. Changes live in memory until commit or close.
//
// An operation that can fail returns false and gives its reason in `error`, plain text the
// caller can show. The forms without `error` hand the reason to the result log instead, for
// callers whose only answer to a failure is to tell the user.
class DBManager : public QObject
{
    Q_OBJECT

public:
    explicit DBManager(QObject* parent = nullptr) : QObject(parent) {}

    virtual bool open(QString name, QString& error) = 0;
    virtual bool close(QString& error) = 0;
    virtual void beginTransaction() = 0;
    virtual bool commit(QString& error) = 0;
    // New Documents, children of the store, of the folder given by the two values. Deleted in list
    // order (the oldest list first where several are held) each deletion costs Qt nothing; in
    // another order each searches the store's children.
    virtual QList<Document*> documents(bool received, int status) = 0;
    // A new Document, child of the store, of the first record with this UUID (compared exactly),
    // or none: a lookup by UUID need not build a Document of every record.
    virtual Document* document(const QString& uuid) = 0;
    // Refused with a reason when a file cannot be copied into the store or a text cannot be
    // stored; the store is then unchanged.
    virtual bool addDocument(Document* document, QString& error) = 0;
    virtual bool updateDocument(Document* document, QString& error) = 0;
    virtual void removeDocument(Document* document) = 0;

    // True when the folder holds a record with this ID and sender name, both compared ignoring
    // letter case as the store matches records. The duplicate checks of an import ask this for
    // every file: answered from the records, it spares building and releasing two whole folders
    // of Documents per file.
    virtual bool containsDocument(bool received, int status, const QString& id,
                                  const QString& senderName) = 0;

    void open(const QString& name);
    void close();
    bool commit();
    void addDocument(Document* document);
    void updateDocument(Document* document);
};

} // namespace Halvek::Invoicer
