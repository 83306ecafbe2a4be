#pragma once

#include <ostrel/SupplierParty.h>

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

namespace Halvek::Invoicer {

class Document;

// The engine's view of an accounting system. The two flags change only through the base
// implementations of the first four operations, which a link calls once its own work succeeded.
class Connection : public QObject
{
    Q_OBJECT

public:
    explicit Connection(QObject* parent = nullptr) : QObject(parent) {}

    bool isConnected() const { return m_connected; }
    bool isSessionOpen() const { return m_sessionOpen; }

    virtual bool beginSession();
    virtual void endSession();
    // These hide QObject's signal connection helpers inside this class; call them qualified.
    virtual bool connect();
    virtual void disconnect();
    // New Documents of the own invoices; they belong to the caller.
    virtual QList<Document*> fetchInvoices(const QDate& from) = 0;
    virtual bool uploadBill(Document* document) = 0;
    // What the user should confirm before the document is uploaded (its buyer is clearly another
    // company); empty when there is nothing to ask. Called inside the session, like uploadBill.
    virtual QString uploadQuestion(Document* document);
    virtual QString companyName() = 0;
    virtual Halvek::Ostrel::Common::SupplierParty supplierParty() = 0;

private:
    bool m_connected = false;
    bool m_sessionOpen = false;
};

} // namespace Halvek::Invoicer
