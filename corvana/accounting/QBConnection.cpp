/*
 * Reads the company data, invoices, customers and sales tax codes of a QuickBooks company file
 * through the SDK and turns them into UBL documents. Calls have an order: connect() creates the
 * session manager, beginSession() opens the session, and createRequestSet() and send() then carry
 * the queries. fetchInvoices() drives the rest: it loads the lookup tables, resolves the top-level
 * customer of each record and passes the pair to convertOrReuse(), which converts only what
 * OutboxCache cannot supply. The own company sits in process-wide statics that loadCompanyData()
 * fills on demand. SDK errors are mostly caught and written to the result log, while some helpers
 * let them through to fetchInvoices().
 */
#include "accounting/QBConnection.h"

#include "accounting/OutboxCache.h"
#include "accounting/QBSupport.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"

#include <qbsdk/SessionManager.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QXmlStreamWriter>

#include <optional>
#include <vector>

namespace Halvek::Invoicer::QuickBooks {

using namespace Halvek::Ostrel::Common;
using Support::answerOf;
using Support::wide;

QBConnection::QBConnection(QObject* parent) : Connection(parent) {}

QBConnection::~QBConnection() = default;

std::unique_ptr<QbSdk::SessionManager> QBConnection::createSessionManager()
{
    return std::make_unique<QbSdk::SessionManager>();
}

// The base class is told of the connection last, so after an SDK error isConnected() does not
// change and a later call tries again with a new session manager.
bool QBConnection::connect()
{
    if (isConnected())
        return true;
    try {
        m_session = createSessionManager();
        m_session->authPreferences().setAuthFlags(15);
        m_session->openConnection(QString(), tr("Corvana"));
    } catch (const QbSdk::SdkError& error) {
        // Outside text such as SDK messages, names and paths is HTML-escaped before it is logged,
        // here and in the other methods, so that a name like "A & B" shows as written instead of
        // being read as markup.
        ResultLog::instance().addError(error.description().toHtmlEscaped());
        return false;
    }
    return Connection::connect();
}

// Needs a successful connect() first and returns false without a log entry when there was none.
// Calling it with a session already open is harmless and returns true.
bool QBConnection::beginSession()
{
    if (!isConnected())
        return false;
    if (isSessionOpen())
        return true;
    try {
        m_session->beginSession(QString(), QbSdk::SessionManager::DoNotCare);
    } catch (const QbSdk::SdkError& error) {
        ResultLog::instance().addError(error.description().toHtmlEscaped());
        return false;
    }
    return Connection::beginSession();
}

void QBConnection::endSession()
{
    if (!isSessionOpen())
        return;
    // The session is over either way; an SDK that cannot say so cleanly is reported, not thrown
    // into the engine's list and shutdown paths.
    try {
        m_session->endSession();
    } catch (const QbSdk::SdkError& error) {
        ResultLog::instance().addError(error.description().toHtmlEscaped());
    }
    // Runs after an SDK error too, so that the base class does not go on holding a session that
    // was given up.
    Connection::endSession();
}

void QBConnection::disconnect()
{
    if (!isConnected())
        return;
    // The session has to end before the link under it closes. With no session open this call
    // returns at once.
    endSession();
    try {
        m_session->closeConnection();
    } catch (const QbSdk::SdkError& error) {
        ResultLog::instance().addError(error.description().toHtmlEscaped());
    }
    // m_session is not reset here; the manager stays until the next connect() replaces it or the
    // object is destroyed.
    Connection::disconnect();
}

std::unique_ptr<QbSdk::MsgSetRequest> QBConnection::createRequestSet() const
{
    // Tests only that a session manager exists, not that a session is open. Throwing SdkError lets
    // callers handle a missing connection in the same handler as a failed query.
    if (!m_session)
        throw QbSdk::SdkError(QbSdk::SdkError::NotConnected, tr("There is no connection to QuickBooks."));
    return m_session->createMsgSetRequest(QStringLiteral("US"), 4, 0);
}

QbSdk::MsgSetResponse QBConnection::send(const QbSdk::MsgSetRequest& request)
{
    // m_session is used without a null test: the request comes from createRequestSet(), which
    // throws when there is no manager.
    return m_session->doRequests(request);
}

SupplierParty& QBConnection::companyParty()
{
    static SupplierParty party;
    return party;
}

QbSdk::Element& QBConnection::companyRecord()
{
    static QbSdk::Element record;
    return record;
}

// Uses the first PartyName, the one loadCompanyData() fills. This can send a company query through
// supplierParty(), and the result is empty when that load fails.
QString QBConnection::companyName()
{
    SupplierParty own = supplierParty();
    if (!own.isPartySet() || own.getParty()->getPartyNameCount() == 0)
        return QString();
    PartyName* first = own.getParty()->getPartyName(0);
    return first->isNameSet() ? Support::fromWide(first->getName()->getValue()) : QString();
}

SupplierParty QBConnection::supplierParty()
{
    // A failed load leaves the party unset, so each later call queries again. Callers must test
    // isPartySet() on the result, as companyName() does.
    if (!companyParty().isPartySet())
        loadCompanyData();
    return companyParty();
}

namespace {

// The first of the named children that the record has, or null.
const QbSdk::Element* firstPresent(const QbSdk::Element& record, std::initializer_list<const char16_t*> names)
{
    // The order of the names is the order of preference. Presence decides, not content: a child
    // that is there but empty is still taken, and the names after it are not tried.
    for (const char16_t* name : names) {
        if (const QbSdk::Element* found = record.child(name))
            return found;
    }
    return nullptr;
}

QString firstValue(const QbSdk::Element& record, std::initializer_list<const char16_t*> names)
{
    const QbSdk::Element* found = firstPresent(record, names);
    return found ? found->text() : QString();
}

} // namespace

// Both failure paths return before the shared party and record are touched, so a failed reload
// keeps what an earlier load put there.
void QBConnection::loadCompanyData()
{
    ResultLog& log = ResultLog::instance();
    // Declared outside the try block because response and company below refer into it until the
    // end of the method.
    QbSdk::MsgSetResponse answer;
    try {
        auto set = createRequestSet();
        QbSdk::CompanyQuery& query = set->appendCompanyQueryRq();
        // The answer is limited to the elements named here. A field that the code below starts to
        // read must be added to this list, or it will look absent in every company file.
        for (const char* name :
             {"CompanyName", "LegalCompanyName", "Address", "LegalAddress", "CompanyAddressForCustomer",
              "Phone", "Fax", "Email", "CompanyWebSite", "EIN"})
            query.includeRetElementList().add(QLatin1String(name));
        answer = send(*set);
    } catch (const QbSdk::SdkError& error) {
        // Also the text when the query could not be sent: the caller may be outside any handler.
        log.addError(tr("Unable to load company data. %1").arg(error.description().toHtmlEscaped()));
        return;
    }
    const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::CompanyQueryRs);
    if (!response) {
        // The response list may be empty, and front() on an empty list is undefined; the message
        // then simply has no status text.
        const QString status =
            answer.responseList().empty() ? QString() : answer.responseList().front().statusMessage();
        log.addError(tr("Unable to load company data. %1").arg(status.toHtmlEscaped()));
        return;
    }
    const QbSdk::Element& company = response->detail()->front();

    // Built apart and then put in place, so that a second load replaces the party.
    Party party;
    // The object is added first and filled afterwards through the same pointer. This relies on the
    // party keeping the object itself; legal below works the same way and gets its CompanyID only
    // near the end.
    auto* name = new PartyName();
    party.addPartyName(name);
    // The two names prefer opposite sources. With CompanyName "North Mill" and LegalCompanyName
    // "North Mill Inc.", the party name is the first and the registration name the second; if only
    // one is present, both take it.
    name->setName(Name(wide(firstValue(company, {u"CompanyName", u"LegalCompanyName"}))));
    auto* legal = new PartyLegalEntity();
    party.addPartyLegalEntity(legal);
    legal->setRegistrationName(Name(wide(firstValue(company, {u"LegalCompanyName", u"CompanyName"}))));
    // The registered address prefers the legal one, while the postal address below prefers the one
    // meant for customers. A company with just Address gets it in both places, and one with no
    // address leaves both unset.
    if (const QbSdk::Element* address =
            firstPresent(company, {u"LegalAddress", u"CompanyAddressForCustomer", u"Address"})) {
        Address registration;
        convertAddress(registration, *address);
        legal->setRegistrationAddress(registration);
    }
    if (const QbSdk::Element* address =
            firstPresent(company, {u"CompanyAddressForCustomer", u"Address", u"LegalAddress"})) {
        Address postal;
        convertAddress(postal, *address);
        party.setPostalAddress(postal);
    }
    if (company.has(u"CompanyWebSite"))
        party.setWebsiteURI(Identifier(wide(company.value(u"CompanyWebSite"))));
    if (company.has(u"Email") || company.has(u"Phone") || company.has(u"Fax")) {
        Contact contact;
        if (company.has(u"Email"))
            contact.setElectronicMail(Text(wide(company.value(u"Email"))));
        if (company.has(u"Phone"))
            contact.setTelephone(Text(wide(company.value(u"Phone"))));
        if (company.has(u"Fax"))
            contact.setTelefax(Text(wide(company.value(u"Fax"))));
        party.setContact(contact);
    }
    // A missing EIN is only a warning: the party is still put in place, without a CompanyID.
    if (company.has(u"EIN"))
        legal->setCompanyID(Identifier(wide(company.value(u"EIN"))));
    else
        log.addWarning(tr("Can't find companies Employer Identification Number."));
    // Party and record are replaced together, so that terms read from companyRecord() belong to
    // the same load as the party.
    companyParty().setParty(party);
    companyRecord() = company;
}

// Converts only the children that are present; other fields of ubl stay as the caller passed them.
void QBConnection::convertAddress(Address& ubl, const QbSdk::Element& address)
{
    // Lines keep this order and absent ones leave no gap: an address with only Addr2 and Addr4
    // gets two AddressLine entries.
    for (const char16_t* line : {u"Addr2", u"Addr3", u"Addr4", u"Addr5"}) {
        if (const QbSdk::Element* part = address.child(line)) {
            auto* added = new AddressLine();
            ubl.addAddressLine(added);
            added->setLine(Text(wide(part->text())));
        }
    }
    if (address.has(u"State"))
        ubl.setCountrySubentityCode(Code(wide(address.value(u"State"))));
    if (address.has(u"City"))
        ubl.setCityName(Name(wide(address.value(u"City"))));
    // QuickBooks keeps one country text; it stands for the code and the name.
    if (address.has(u"Country")) {
        const std::wstring value = wide(address.value(u"Country"));
        Country country;
        country.setIdentificationCode(Code(value));
        country.setName(Name(value));
        ubl.setCountry(country);
    }
    if (address.has(u"PostalCode"))
        ubl.setPostalZone(Text(wide(address.value(u"PostalCode"))));
}

// The template is read once per connection object, so a later change of the setting does not reach
// a connection that already has one.
Halvek::Ostrel::Invoice& QBConnection::invoiceTemplate()
{
    if (m_template)
        return *m_template;
    // Stored before the read, so a failed read is reported once; later calls return the same
    // object without trying again.
    m_template = std::make_unique<Halvek::Ostrel::Invoice>();
    const QString configured = CorvanaSettings::ublTemplate();
    // Falls back to the application's own template when the setting is empty, names nothing that
    // exists or names a directory.
    const QString path = QFileInfo(configured).isFile() ? configured : Utils::invoiceTemplatePath();
    try {
        m_template->Read(QFile::encodeName(path).toStdString());
    } catch (const std::exception&) {
        ResultLog::instance().addError(tr("Error reading UBL template \"%1\"").arg(path.toHtmlEscaped()));
    }
    return *m_template;
}

RecordTable QBConnection::loadCustomers()
{
    RecordTable table;
    try {
        auto set = createRequestSet();
        QbSdk::CustomerQuery& query = set->appendCustomerQueryRq();
        // ListID and ParentRef must stay in this list: the first is the table's key, and
        // topLevelCustomer() follows the second. Without ParentRef every customer would look
        // top-level.
        for (const char* name : {"ListID", "CompanyName", "Name", "FirstName", "MiddleName", "LastName",
                                 "BillAddress", "ShipAddress", "Contact", "Phone", "Fax", "Email",
                                 "ResaleNumber", "AccountNumber", "ParentRef"})
            query.includeRetElementList().add(QLatin1String(name));
        const QbSdk::MsgSetResponse answer = send(*set);
        if (const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::CustomerQueryRs)) {
            // insert() replaces an entry with the same key, so the last record under a ListID
            // wins.
            for (const QbSdk::Element& customer : *response->detail())
                table.insert(customer.value(u"ListID"), customer);
        }
    } catch (const QbSdk::SdkError&) {
        // An empty table: the invoices then name customers it does not hold, which is reported.
        table.clear();
    }
    return table;
}

// Unlike loadCustomers() this has no handler: an SdkError passes to the caller, and
// fetchInvoices() then drops the whole fetch. An answer without tax codes gives an empty table.
RecordTable QBConnection::loadSalesTaxCodes()
{
    RecordTable table;
    auto set = createRequestSet();
    QbSdk::SalesTaxCodeQuery& query = set->appendSalesTaxCodeQueryRq();
    for (const char* name : {"ListID", "Name", "IsTaxable"})
        query.includeRetElementList().add(QLatin1String(name));
    const QbSdk::MsgSetResponse answer = send(*set);
    if (const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::SalesTaxCodeQueryRs)) {
        for (const QbSdk::Element& code : *response->detail())
            table.insert(code.value(u"ListID"), code);
    }
    return table;
}

// Walks up from listId until a record has no ParentRef. If job A has parent B and B has none, the
// result is Found with customer at B; if B names A as its parent, it is Loops. customer is set
// only for Found and points into table, so the table must outlive it and stay unmodified.
QBConnection::CustomerChain QBConnection::topLevelCustomer(const RecordTable& table, const QString& listId,
                                                           const QbSdk::Element*& customer)
{
    auto found = table.constFind(listId);
    if (found == table.constEnd())
        return CustomerChain::Missing;
    // Starting with listId itself also catches a customer that is its own parent. Without this set
    // a circular chain would never end.
    QSet<QString> seen{listId};
    const QbSdk::Element* record = &found.value();
    while (const QbSdk::Element* parent = record->child(u"ParentRef")) {
        const QString parentId = parent->value(u"ListID");
        if (seen.contains(parentId))
            return CustomerChain::Loops;
        seen.insert(parentId);
        found = table.constFind(parentId);
        if (found == table.constEnd())
            return CustomerChain::Missing;
        record = &found.value();
    }
    customer = record;
    return CustomerChain::Found;
}

namespace {

// Hashes the record as XML, so a change in any element the query returned changes the digest.
// Successive calls add to the same hash, which makes their order matter.
void digest(QCryptographicHash& hash, const QbSdk::Element& record)
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    record.write(writer);
    hash.addData(text);
}

// What every conversion of a fetch depends on besides its invoice and customer: the currency,
// the tax codes (in ListID order, since a table's own order is not fixed) and the own company.
QByteArray conversionContext(const RecordTable& taxCodeTable, const QString& company)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The line breaks keep neighbouring values apart; without them, different splits of the same
    // characters would give the same digest.
    hash.addData(QByteArray(CorvanaSettings::ublCurrencyCode().toUtf8() + '\n' + company.toUtf8() + '\n'));
    // The EN 16931 documents take these settings in as well.
    QStringList eInvoice{CorvanaSettings::eInvoiceFormat(), CorvanaSettings::eInvoiceSellerVATID(),
                         CorvanaSettings::eInvoiceSellerEndpoint(), CorvanaSettings::eInvoiceSellerIBAN(),
                         CorvanaSettings::eInvoiceSellerBIC()};
    // Hash keys come in no fixed order, so they are sorted before they are added as
    // "name=category" lines. Otherwise equal settings could give different digests and cause
    // needless conversions.
    const QHash<QString, QString> categories = CorvanaSettings::eInvoiceVATCategories();
    QStringList mapped = categories.keys();
    mapped.sort();
    for (const QString& name : std::as_const(mapped))
        eInvoice << name + QLatin1Char('=') + categories.value(name);
    // The reasons are added without their category, so position alone tells them apart. An empty
    // reason still takes its line.
    for (const char* category : {"E", "AE", "K", "G", "O"})
        eInvoice << CorvanaSettings::eInvoiceExemptionReason(QLatin1String(category));
    hash.addData(eInvoice.join(QLatin1Char('\n')).toUtf8());
    QStringList ids = taxCodeTable.keys();
    ids.sort();
    for (const QString& id : std::as_const(ids))
        digest(hash, taxCodeTable.value(id));
    return hash.result();
}

} // namespace

Document* QBConnection::convert(const QbSdk::Element& record, const QbSdk::Element& customer,
                                const RecordTable& taxCodeTable, OutputFormat format)
{
    return format == OutputFormat::Ubl20 ? QBInvoiceToDocument(record, customer, taxCodeTable)
                                         : QBTransactionToEInvoice(record, customer, taxCodeTable, format);
}

// An empty list can mean that there was nothing to send or that the fetch was given up. A lost
// customer or an SDK error gives up the whole fetch and is logged; a looping parent chain costs
// only its own invoice.
QList<Document*> QBConnection::fetchInvoices(const QDate&)
{
    ResultLog& log = ResultLog::instance();
    QList<Document*> documents;
    // This cache lasts for one fetch, and the guard drops it on every way out, early returns and
    // exceptions included. m_outbox below stays with the connection, since the next fetch reuses
    // its documents.
    m_cache = std::make_unique<ConversionCache>();
    const auto dropCache = qScopeGuard([this] { m_cache.reset(); });
    if (!m_outbox)
        m_outbox = std::make_unique<OutboxCache>();
    m_outbox->beginFetch(QDateTime::currentDateTime());
    try {
        auto set = createRequestSet();
        set->appendInvoiceQueryRq().setIncludeLineItems(true);
        const QbSdk::MsgSetResponse answer = send(*set);
        const QbSdk::Response* response = answerOf(answer, QbSdk::ResponseType::InvoiceQueryRs);
        const OutputFormat format = outputFormat();
        // Without invoices there may still be credit memos to send, in the formats that have them.
        if (!response && format == OutputFormat::Ubl20)
            return documents;
        const RecordTable customerTable = loadCustomers();
        const RecordTable taxCodeTable = loadSalesTaxCodes();
        // companyName() is asked only when a party is already loaded; otherwise it would send a
        // company query from here. Until then the context holds an empty name.
        const QByteArray context =
            conversionContext(taxCodeTable, companyParty().isPartySet() ? companyName() : QString());
        // Keyed by the address of a record in customerTable, which works because that table is not
        // modified during the fetch. Invoices for different jobs of one top-level customer share a
        // single digest.
        QHash<const QbSdk::Element*, QByteArray> customerDigests;
        // Credit memos have no place in UBL 2.0's invoice; the EN 16931 formats send them as
        // credit notes beside the invoices.
        std::optional<QbSdk::MsgSetResponse> memos;
        if (format != OutputFormat::Ubl20) {
            auto memoSet = createRequestSet();
            QbSdk::CreditMemoQuery& query = memoSet->appendCreditMemoQueryRq();
            query.setIncludeLineItems(true);
            query.setIncludeLinkedTxns(true);
            memos = send(*memoSet);
        }
        // memos stays unset for UBL 2.0. It is declared outside the block that fills it because
        // memoResponse and records still refer to its contents in the loop below.
        const QbSdk::Response* memoResponse =
            memos ? answerOf(*memos, QbSdk::ResponseType::CreditMemoQueryRs) : nullptr;
        // Holds addresses only, invoices first and credit memos after them, so that one loop
        // serves both kinds. answer and memos must live until that loop ends.
        std::vector<const QbSdk::Element*> records;
        if (response) {
            for (const QbSdk::Element& invoice : *response->detail())
                records.push_back(&invoice);
        }
        if (memoResponse) {
            for (const QbSdk::Element& memo : *memoResponse->detail())
                records.push_back(&memo);
        }
        for (const QbSdk::Element* record : records) {
            // From here on the name invoice also covers credit memos, which go through the same
            // customer lookup and conversion.
            const QbSdk::Element& invoice = *record;
            const QbSdk::Element* customerRef = invoice.child(u"CustomerRef");
            // A record without CustomerRef is looked up under an empty id, which is why the
            // Missing case below tests customerRef before reading its name.
            const QString customerId = customerRef ? customerRef->value(u"ListID") : QString();
            const QbSdk::Element* customer = nullptr;
            switch (topLevelCustomer(customerTable, customerId, customer)) {
            case CustomerChain::Found:
                documents.append(
                    convertOrReuse(invoice, *customer, taxCodeTable, format, context, customerDigests));
                // A null stands for a failed conversion. It is taken out again, so the list holds
                // no nulls and the remaining invoices are still delivered.
                if (!documents.last())
                    documents.removeLast();
                break;
            case CustomerChain::Loops:
                log.addError(tr("Unable to convert invoice %1: the parents of its customer %2 lead back to "
                                "a customer already met.")
                                 .arg(invoice.value(u"RefNumber").toHtmlEscaped(),
                                      customerRef->value(u"FullName").toHtmlEscaped()));
                break;
            case CustomerChain::Missing:
                // The company file and its customer list disagree: no list is better than a
                // list that silently lacks invoices.
                qDeleteAll(documents);
                log.addError(
                    tr("Unable to read the invoices: the customer %1 of invoice %2, or one of its "
                       "parents, is not in the customer list of the company file.")
                        .arg(customerRef ? customerRef->value(u"FullName").toHtmlEscaped() : QString(),
                             invoice.value(u"RefNumber").toHtmlEscaped()));
                return {};
            }
        }
    } catch (const QbSdk::SdkError& error) {
        // The caller gets an empty list, so the documents gathered before the error have to be
        // deleted here.
        qDeleteAll(documents);
        log.addError(error.description().toHtmlEscaped());
        return {};
    }
    // Reached only after all records were walked; the early returns above leave without it.
    m_outbox->endFetch();
    return documents;
}

Document* QBConnection::convertOrReuse(const QbSdk::Element& invoice, const QbSdk::Element& customer,
                                       const RecordTable& taxCodeTable, OutputFormat format,
                                       const QByteArray& context,
                                       QHash<const QbSdk::Element*, QByteArray>& customerDigests)
{
    const QString txnId = invoice.value(u"TxnID");
    // QuickBooks moves EditSequence on every change of the transaction; without one nothing says
    // that the invoice is unchanged, and it is converted every time.
    const QbSdk::Element* version = invoice.child(u"EditSequence");
    if (!version)
        version = invoice.child(u"TimeModified");
    // Without a TxnID there is nothing to file the document under, and without a version nothing
    // to compare, so the result is converted directly and bypasses m_outbox.
    if (txnId.isEmpty() || !version)
        return convert(invoice, customer, taxCodeTable, format);

    auto customerDigest = customerDigests.find(&customer);
    if (customerDigest == customerDigests.end()) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        digest(hash, customer);
        customerDigest = customerDigests.insert(&customer, hash.result());
    }
    // Both digests are SHA-1 and 20 bytes long, so the parts cannot run into each other: an
    // EditSequence of "1234" gives 20 + 20 + 1 + 4 = 45 bytes. The letter keeps an EditSequence
    // from matching a TimeModified with the same text. The format is not added separately, as the
    // context already takes in the eInvoiceFormat() setting.
    const QByteArray key = context + *customerDigest +
                           QByteArray(version->name() == QLatin1String("EditSequence") ? "E" : "T") +
                           version->text().toUtf8();
    if (Document* reused = m_outbox->find(txnId, key))
        return reused;

    ResultLog& log = ResultLog::instance();
    // Marks where this conversion's messages begin. With 3 entries before and 2 added, mid(3)
    // hands just those 2 to keep(). This needs the log to do nothing but grow during convert().
    const qsizetype before = log.entries().size();
    Document* converted = convert(invoice, customer, taxCodeTable, format);
    // A failed conversion is not kept, so the next fetch tries the invoice again even if it has
    // not changed.
    if (!converted)
        return nullptr;
    return m_outbox->keep(txnId, key, converted, log.entries().mid(before));
}

} // namespace Halvek::Invoicer::QuickBooks
