#pragma once

#include "accounting/Connection.h"

#include <QDate>
#include <QStringList>

namespace Halvek::Invoicer::Testing {

// An accounting system whose answers the test sets.
class FakeConnection : public Connection
{
public:
    bool connectResult = true;
    bool sessionResult = true;
    bool uploadResult = true;
    bool throwOnCompanyName = false;
    QStringList invoiceIds; // fetchInvoices makes one own invoice per entry
    QString ownMail;
    int companyNameCalls = 0;
    QDate fetchedFrom;
    QString question;     // what uploadQuestion asks of every document
    QStringList uploaded; // the identifiers of the documents uploadBill was given

    bool connect() override;
    bool beginSession() override;
    QList<Document*> fetchInvoices(const QDate& from) override;
    bool uploadBill(Document* document) override;
    QString uploadQuestion(Document*) override { return question; }
    QString companyName() override;
    Halvek::Ostrel::Common::SupplierParty supplierParty() override;
};

} // namespace Halvek::Invoicer::Testing
