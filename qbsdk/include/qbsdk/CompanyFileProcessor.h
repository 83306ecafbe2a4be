#pragma once

#include <qbsdk/CompanyFile.h>
#include <qbsdk/RequestProcessor.h>

#include <optional>

namespace QbSdk {

// The embedded request processor: answers the nine request kinds from a company file held in
// memory for the session, as QuickBooks would, and saves the file after every change.
//
// Queries return every record of their list (ItemQuery: every item kind, each under its own
// element); ListID/FullName (TxnID/RefNumber for invoices), MaxReturned and ActiveStatus
// narrow them, IncludeRetElement keeps only the named elements of each record, and invoices
// carry their lines only with IncludeLineItems. Adds check required fields, lengths, number,
// date and boolean forms, references (3140) and unique names (3100), then create the record
// with a fresh ListID or TxnID, EditSequence and TimeCreated. An element the processor does
// not know is ignored and reported with status 530 (a warning).
class CompanyFileProcessor : public RequestProcessor
{
public:
    void open(const QString& companyFileName, OpenMode mode) override;
    QString processRequest(const QString& requestText) override;
    void close() override;

private:
    std::optional<CompanyFile> m_company;
};

} // namespace QbSdk
