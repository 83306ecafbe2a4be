#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace Halvek::Invoicer {

class Document;

// The engine's view of the document store. Changes live in memory until commit or close.
class DBManager : public QObject
{
    Q_OBJECT

public:
    explicit DBManager(QObject* parent = nullptr) : QObject(parent) {}

    virtual void open(QString name) = 0;
    virtual void close() = 0;
    virtual void beginTransaction() = 0;
    virtual bool commit() = 0;
    // New Documents, children of the store, of the folder given by the two values.
    virtual QList<Document*> documents(bool received, int status) = 0;
    virtual void addDocument(Document* document) = 0;
    virtual void updateDocument(Document* document) = 0;
    virtual void removeDocument(Document* document) = 0;

    // True when the folder holds a record with this ID and sender name, both compared ignoring
    // letter case as the store matches records. The duplicate checks of an import ask this for
    // every file: answered from the records, it spares building and releasing two whole folders
    // of Documents per file.
    virtual bool containsDocument(bool received, int status, const QString& id,
                                  const QString& senderName) = 0;
};

} // namespace Halvek::Invoicer
