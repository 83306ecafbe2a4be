#pragma once

#include "accounting/Connection.h"

namespace Halvek::Invoicer {

// An accounting link that holds nothing and accepts everything: lets the program and the console
// front end run where no accounting system is present.
class TempConnection : public Connection
{
    Q_OBJECT

public:
    explicit TempConnection(QObject* parent = nullptr) : Connection(parent) {}

    QList<Document*> fetchInvoices(const QDate& from) override;
    bool uploadBill(Document* document) override;
    QString companyName() override;
    Halvek::Ostrel::Common::SupplierParty supplierParty() override;
};

} // namespace Halvek::Invoicer
