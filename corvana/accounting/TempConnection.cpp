/*
 * Answers accounting calls with fixed values and ignores their arguments, so uploadBill() reports
 * success although no bill is stored anywhere.
 */
#include "accounting/TempConnection.h"

namespace Halvek::Invoicer {

QList<Document*> TempConnection::fetchInvoices(const QDate&)
{
    return {};
}

bool TempConnection::uploadBill(Document*)
{
    return true;
}

QString TempConnection::companyName()
{
    return QStringLiteral("ssseee");
}

Halvek::Ostrel::Common::SupplierParty TempConnection::supplierParty()
{
    return Halvek::Ostrel::Common::SupplierParty();
}

} // namespace Halvek::Invoicer
