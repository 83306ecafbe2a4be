#pragma once

#include "accounting/Connection.h"
#include "accounting/Decimal.h"

#include <ostrel/Invoice.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <string>

namespace QbSdk {
class Element;
class MsgSetRequest;
class MsgSetResponse;
class SessionManager;
} // namespace QbSdk

namespace Halvek::Invoicer::QuickBooks {

class OutboxCache;

// ListID to the record QuickBooks returned under it (customers, sales tax codes).
using RecordTable = QHash<QString, QbSdk::Element>;
// A name to the ListID of the vendor or item that carries it; keys compare exactly.
using ListIdTable = QHash<QString, QString>;

// The vendors of the company file by the three things a supplier is known by.
struct VendorTable
{
    ListIdTable byTaxIdent;    // VendorTaxIdent, as normalizedTaxIdent makes it
    ListIdTable byCompanyName; // CompanyName, else Name (what the vendor is shown as)
    ListIdTable byName;        // Name
    // Every vendor as read, for the lookups that ignore letter case.
    struct Vendor
    {
        QString listId;
        QString name;
        QString companyName;
        QString taxIdent; // normalized
    };
    QList<Vendor> all;
};

// The accounting link to QuickBooks over its SDK: the company's own invoices become the Outbox,
// received invoices become bills. The session manager exists from the first connect on; what
// fails is reported to the result log.
//
// The single steps below the Connection operations are public so that each can be driven alone.
class QBConnection : public Connection
{
    Q_OBJECT

public:
    explicit QBConnection(QObject* parent = nullptr);
    // Neither ends the session nor closes the link: the engine disconnects at shutdown.
    ~QBConnection() override;

    bool beginSession() override;
    void endSession() override;
    bool connect() override;
    void disconnect() override;
    // Every invoice of the company file; from is not used. Only the invoices that changed since
    // the last fetch of this connection are converted again.
    QList<Document*> fetchInvoices(const QDate& from) override;
    bool uploadBill(Document* document) override;
    QString uploadQuestion(Document* document) override;
    QString companyName() override;
    Halvek::Ostrel::Common::SupplierParty supplierParty() override;

    // Session and queries.
    std::unique_ptr<QbSdk::MsgSetRequest> createRequestSet() const;
    void loadCompanyData();
    Halvek::Ostrel::Invoice& invoiceTemplate();
    static void convertAddress(Halvek::Ostrel::Common::Address& ubl, const QbSdk::Element& address);
    RecordTable loadCustomers();
    RecordTable loadSalesTaxCodes();
    enum class CustomerChain
    {
        Found,
        Missing, // the ListID or one of its parents is not in the table
        Loops    // a parent chain that comes back to a customer already seen
    };
    // The top-level customer of the customer entered under listId, following ParentRef.
    static CustomerChain topLevelCustomer(const RecordTable& table, const QString& listId,
                                          const QbSdk::Element*& customer);

    // What the Outbox is written as: the setting EInvoice/Format; an unknown value is UBL 2.0
    // with a warning.
    enum class OutputFormat
    {
        Ubl20,
        PeppolBis3,
        XRechnungUbl
    };
    static OutputFormat outputFormat();
    // The VAT category (UNCL 5305) of a line with the sales tax code, on an invoice of the rate.
    static QString vatCategory(const QbSdk::Element& taxCode, const Decimal& percent);
    // An invoice (InvoiceRet) or credit memo (CreditMemoRet) as an EN 16931 invoice or credit note
    // in UBL 2.1 of the format (not Ubl20): a new Document the caller owns, or none.
    Document* QBTransactionToEInvoice(const QbSdk::Element& record, const QbSdk::Element& customer,
                                      const RecordTable& taxCodeTable, OutputFormat format);

    // Invoice to UBL document: a new Document the caller owns, or none when the conversion failed.
    // Its UUID is named after the own company and the TxnID, so an invoice keeps its identity
    // from fetch to fetch and from process to process.
    Document* QBInvoiceToDocument(const QbSdk::Element& invoice, const QbSdk::Element& customer,
                                  const RecordTable& taxCodeTable);
    // A fault of one invoice that ends its conversion; what() is the text for the result log.
    class ConversionError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };
    // Vendor and item lookup and creation for the bill upload.
    VendorTable loadVendors();
    ListIdTable loadItems();
    QString createVendor(Halvek::Ostrel::Common::SupplierParty& supplier);
    QString createItem(Halvek::Ostrel::Common::InvoiceLine& line);

    // QuickBooks holds 41 characters in a vendor's names and 31 in an item's.
    static constexpr int vendorNameLimit = 41;
    static constexpr int itemNameLimit = 31;
    // A name that fits the limit: a longer one keeps its start and ends in "~" and four hex
    // digits of its digest, so that two long names with the same start stay apart and the same
    // name is shortened alike at every upload.
    static QString fittedName(const QString& name, int limit);
    // A tax identifier as compared: letters and digits only, upper case.
    static QString normalizedTaxIdent(const QString& ident);
    // The supplier's company name (PartyName, else RegistrationName) and vendor name
    // (RegistrationName, else PartyName), whole.
    static QString supplierCompanyName(Halvek::Ostrel::Common::Party& party);
    static QString supplierVendorName(Halvek::Ostrel::Common::Party& party);
    // The supplier's tax identifier: its VAT id (PartyTaxScheme), else its legal CompanyID, else its
    // first PartyIdentification.
    static QString supplierTaxIdent(Halvek::Ostrel::Common::Party& party);

    const QString& incomeAccountId() const { return m_incomeAccountId; }
    const QString& assetAccountId() const { return m_assetAccountId; }

protected:
    // The session manager connect() starts with; a test gives it another request processor.
    virtual std::unique_ptr<QbSdk::SessionManager> createSessionManager();

private:
    // The own company, shared by every connection of the process; no party until a load succeeds.
    static Halvek::Ostrel::Common::SupplierParty& companyParty();
    // The company record the party was made from, for the terms the party has no place for.
    static QbSdk::Element& companyRecord();
    // A warning about the company or a customer, given once per fetch however many invoices share it.
    void warnOnce(const QString& text);
    static QString invoiceUuid(const QString& txnId);
    // The converted invoice as a pending outgoing Document that owns it, named after the record's
    // TxnID; none (and an error logged) when no Document could be made of it.
    static Document* outgoingDocument(std::unique_ptr<Halvek::Ostrel::Invoice> invoice,
                                      const QbSdk::Element& record);
    const Halvek::Ostrel::Common::TaxCategory& taxCategory(const Decimal& percent,
                                                           const std::wstring& taxTypeCode);
    // The line converted into a new InvoiceLine that is added to invoice, which owns it, from the
    // parts of the conversion under way; throws ConversionError when the line's tax code is not in
    // the table.
    Halvek::Ostrel::Common::InvoiceLine*
    convertInvoiceLine(Halvek::Ostrel::Invoice& invoice, const QbSdk::Element& line,
                       const std::wstring& currency, int lineNumber, const RecordTable& taxCodeTable,
                       const Decimal& percent, const std::wstring& taxTypeCode);
    // What tells an invoice of our own apart: the company's names, postal codes and tax
    // identifier (normalized), as the company file holds them.
    struct OwnCompany
    {
        QStringList names;
        QStringList postalCodes;
        QString taxIdent;
    };
    OwnCompany loadOwnCompany();
    // The invoice's Document from the last fetch when nothing it depends on changed, else
    // converted and kept for the next fetch.
    // The record in the format: QBInvoiceToDocument for UBL 2.0, else QBTransactionToEInvoice.
    Document* convert(const QbSdk::Element& record, const QbSdk::Element& customer,
                      const RecordTable& taxCodeTable, OutputFormat format);
    Document* convertOrReuse(const QbSdk::Element& invoice, const QbSdk::Element& customer,
                             const RecordTable& taxCodeTable, OutputFormat format, const QByteArray& context,
                             QHash<const QbSdk::Element*, QByteArray>& customerDigests);
    // Sends a request set; raises the SDK's errors.
    QbSdk::MsgSetResponse send(const QbSdk::MsgSetRequest& request);

    std::unique_ptr<QbSdk::SessionManager> m_session;
    std::unique_ptr<Halvek::Ostrel::Invoice> m_template;
    QString m_incomeAccountId;
    QString m_cogsAccountId;
    QString m_assetAccountId;
    // The document being uploaded, as the vendor and item entries name it ("Invoice 17").
    QString m_uploading;
    // The parts that repeat from invoice to invoice (a customer's party, an item, a tax
    // category), made once while fetchInvoices runs (or for one conversion outside it): building
    // UBL elements is most of a conversion, and copying a finished one costs a fraction of it.
    struct ConversionCache;
    std::unique_ptr<ConversionCache> m_cache;
    // What the fetches so far converted, for the next to reuse.
    std::unique_ptr<OutboxCache> m_outbox;
};

} // namespace Halvek::Invoicer::QuickBooks
