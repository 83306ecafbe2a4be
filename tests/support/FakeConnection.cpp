/*
 * Answers accounting calls from fields the test sets beforehand, and notes in others what it was
 * asked, for checking afterwards.
 */
#include "FakeConnection.h"

#include "document/Document.h"

#include <ostrel/Invoice.h>

#include <stdexcept>

namespace Halvek::Invoicer::Testing {

bool FakeConnection::connect()
{
    // If connectResult is false, the base class is not called at all.
    return connectResult && Connection::connect();
}

bool FakeConnection::uploadBill(Document* document)
{
    // Noted whatever the result, so a refused upload is listed too.
    uploaded << document->identifier();
    return uploadResult;
}

bool FakeConnection::beginSession()
{
    return sessionResult && Connection::beginSession();
}

QList<Document*> FakeConnection::fetchInvoices(const QDate& from)
{
    fetchedFrom = from;
    QList<Document*> list;
    for (const QString& id : invoiceIds) {
        // Made anew on each call and not kept here, so freeing them falls to the caller.
        auto* document = new Document;
        document->setId(id);
        document->setIsReceived(false);
        document->setStatus(Document::StatusPending);
        list << document;
    }
    return list;
}

QString FakeConnection::companyName()
{
    // Counted before the throw, so failed calls count too.
    ++companyNameCalls;
    if (throwOnCompanyName)
        throw std::runtime_error("company file <locked>");
    return QStringLiteral("Fenwick Joinery");
}

Halvek::Ostrel::Common::SupplierParty FakeConnection::supplierParty()
{
    Halvek::Ostrel::Common::SupplierParty party;
    // With ownMail empty, the party is returned without a contact.
    if (!ownMail.isEmpty()) {
        Halvek::Ostrel::Common::Contact contact;
        contact.setElectronicMail(Halvek::Ostrel::Common::Text(ownMail.toStdWString()));
        Halvek::Ostrel::Common::Party own;
        own.setContact(contact);
        party.setParty(own);
    }
    return party;
}

} // namespace Halvek::Invoicer::Testing
