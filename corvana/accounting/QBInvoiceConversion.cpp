// An invoice of the company file as a UBL invoice, started from a copy of the template.
#include "accounting/QBConnection.h"
#include "accounting/QBSupport.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"

#include <qbsdk/SdkError.h>

#include <QScopeGuard>
#include <QUuid>

namespace Halvek::Invoicer::QuickBooks {

using namespace Halvek::Ostrel::Common;
using Support::wide;

namespace {

// Sums and products are finished in Decimal before they come here, as with subtotal plus tax; the
// double is only the form in which the UBL amount takes the result.
Amount amountOf(const Decimal& value, const std::wstring& currency)
{
    return Amount(value.toDouble(), currency);
}

// An absent element is not reported from here, so a caller to whom absence matters asks has()
// first, as is done for SalesTaxPercentage, Amount, Quantity and Rate.
Decimal decimalOf(const QbSdk::Element& record, QStringView name)
{
    return Decimal::fromText(record.value(name));
}

// taxCategory() keeps the result under these same two values, so the category must depend on
// nothing else. A further input here would also have to go into that key, or one invoice would get
// the category of another.
TaxCategory makeTaxCategory(const Decimal& percent, const std::wstring& taxTypeCode)
{
    TaxScheme scheme;
    scheme.setTaxTypeCode(Code(taxTypeCode));
    TaxCategory category;
    category.setPercent(Numeric(percent.toDouble()));
    category.setTaxScheme(scheme);
    return category;
}

// Each call adds a PaymentTerms of its own, so the customer message, the terms name and the due
// date stand as separate entries. The entry is handed to the invoice first and filled through the
// pointer afterwards; it is not deleted here.
void addPaymentTermsNote(Halvek::Ostrel::Invoice& invoice, const QString& note)
{
    auto* terms = new PaymentTerms();
    invoice.addPaymentTerms(terms);
    terms->addNote(new Text(wide(note)));
}

// The customer record into the invoice's customer party, the template's party added to.
void convertCustomer(Halvek::Ostrel::Invoice& invoice, const QbSdk::Element& customer)
{
    // The party and its parts are made only where the template has none. Setting them without
    // asking would throw away what the template already holds.
    if (!invoice.isAccountingCustomerPartySet())
        invoice.setAccountingCustomerParty(CustomerParty());
    CustomerParty* customerParty = invoice.getAccountingCustomerParty();
    if (!customerParty->isPartySet())
        customerParty->setParty(Party());
    Party* party = customerParty->getParty();

    // Collected across the whole function, from the name, the billing address and the resale
    // number, and copied into the party at the very end. Anything set on it after that copy would
    // be lost.
    PartyLegalEntity legal;
    // The company name wins and Name stands in for it. With neither, both the party name and the
    // registration name are left out.
    const QbSdk::Element* name = customer.child(u"CompanyName");
    if (!name)
        name = customer.child(u"Name");
    if (name) {
        auto* partyName = new PartyName();
        party->addPartyName(partyName);
        partyName->setName(Name(wide(name->text())));
        legal.setRegistrationName(Name(wide(name->text())));
    }
    // The Person is made only when at least one of its three names exists, so a customer that is
    // purely a company does not bring in an empty element.
    if (customer.has(u"FirstName") || customer.has(u"MiddleName") || customer.has(u"LastName")) {
        if (!party->isPersonSet())
            party->setPerson(Person());
        Person* person = party->getPerson();
        if (customer.has(u"FirstName"))
            person->setFirstName(Name(wide(customer.value(u"FirstName"))));
        if (customer.has(u"MiddleName"))
            person->setMiddleName(Name(wide(customer.value(u"MiddleName"))));
        if (customer.has(u"LastName"))
            person->setFamilyName(Name(wide(customer.value(u"LastName"))));
    }
    if (const QbSdk::Element* bill = customer.child(u"BillAddress")) {
        if (!party->isPostalAddressSet())
            party->setPostalAddress(Address());
        // The billing address is converted twice on purpose: here into the party's address, which
        // may come from the template with values in it, and below into a fresh one, so that the
        // registration address starts with nothing from the template.
        QBConnection::convertAddress(*party->getPostalAddress(), *bill);
        Address registration;
        QBConnection::convertAddress(registration, *bill);
        legal.setRegistrationAddress(registration);
    }
    // The shipping address goes into a Delivery of the invoice, not into the party. A copy of the
    // party alone therefore lacks it, which is why the conversion cache keeps the delivery beside
    // the party.
    if (const QbSdk::Element* ship = customer.child(u"ShipAddress")) {
        Address address;
        QBConnection::convertAddress(address, *ship);
        auto* delivery = new Delivery();
        invoice.addDelivery(delivery);
        delivery->setDeliveryAddress(address);
    }
    if (customer.has(u"Contact") || customer.has(u"Phone") || customer.has(u"Fax") ||
        customer.has(u"Email")) {
        if (!party->isContactSet())
            party->setContact(Contact());
        Contact* contact = party->getContact();
        if (customer.has(u"Contact"))
            contact->setName(Name(wide(customer.value(u"Contact"))));
        if (customer.has(u"Phone"))
            contact->setTelephone(Text(wide(customer.value(u"Phone"))));
        if (customer.has(u"Fax"))
            contact->setTelefax(Text(wide(customer.value(u"Fax"))));
        if (customer.has(u"Email"))
            contact->setElectronicMail(Text(wide(customer.value(u"Email"))));
    }
    if (customer.has(u"ResaleNumber"))
        legal.setCompanyID(Identifier(wide(customer.value(u"ResaleNumber"))));
    // Added even when the customer gave no name, billing address or resale number, so a converted
    // customer has a legal entity in any case.
    party->addPartyLegalEntity(new PartyLegalEntity(legal));
}

// Names the invoice by what the user sees of it in QuickBooks: its customer and its date.
QString missingNumberWarning(const QbSdk::Element& record, const QbSdk::Element& customer)
{
    // The name is looked for in three places: the invoice's customer reference, then the
    // customer's FullName, then its Name. Name and date are escaped because the log texts are
    // treated as HTML.
    const QbSdk::Element* reference = record.child(u"CustomerRef");
    QString name = reference ? reference->value(u"FullName") : QString();
    if (name.isEmpty())
        name = customer.has(u"FullName") ? customer.value(u"FullName") : customer.value(u"Name");
    name = name.toHtmlEscaped();
    if (!record.has(u"TxnDate"))
        return QBConnection::tr("Invoice of %1 has no number.").arg(name);
    // Both values go into one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a customer name containing %2 would have the date put into it.
    return QBConnection::tr("Invoice of %1 dated %2 has no number.")
        .arg(name, record.value(u"TxnDate").toHtmlEscaped());
}

} // namespace

// A version 5 UUID is computed from its input, so the same company name and TxnID give the same
// UUID on each run. For company Acme and TxnID 1A-2 the hashed text is Acme, a newline, 1A-2. The
// newline keeps the two parts apart: AB with C and A with BC differ. Renaming the own company
// changes the UUIDs of its invoices; with no party name the company part is empty.
QString QBConnection::invoiceUuid(const QString& txnId)
{
    // Our own namespace for Outbox invoices; never change it, or every sent invoice's identity
    // would change with it.
    static const QUuid outboxNamespace(QStringLiteral("4e44953e-ecda-4ffe-883c-b433f7f0ff41"));
    QString company;
    if (companyParty().isPartySet() && companyParty().getParty()->getPartyNameCount() > 0) {
        PartyName* first = companyParty().getParty()->getPartyName(0);
        if (first->isNameSet())
            company = Support::fromWide(first->getName()->getValue());
    }
    return QUuid::createUuidV5(outboxNamespace, company + QLatin1Char('\n') + txnId)
        .toString(QUuid::WithoutBraces)
        .toLower();
}

Document* QBConnection::outgoingDocument(std::unique_ptr<Halvek::Ostrel::Invoice> invoice,
                                         const QbSdk::Element& record)
{
    // The document is made from the bare pointer while the unique_ptr still owns the invoice. Only
    // when a document came back is the invoice released to it; on failure the unique_ptr deletes
    // it. Releasing earlier would leak the invoice, not releasing at all would delete it under the
    // document.
    std::unique_ptr<Document> document(Document::fromInvoice(invoice.get()));
    if (!document) {
        ResultLog::instance().addError(tr("Unknown error in QBInvoiceToDocument"));
        return nullptr;
    }
    invoice.release();
    document->setIsReceived(false);
    document->setStatus(Document::StatusPending);
    if (record.has(u"TxnID"))
        document->setId(record.value(u"TxnID"));
    // The same UUID every time the invoice is converted when it has a TxnID.
    document->setUuid(record.has(u"TxnID") ? invoiceUuid(record.value(u"TxnID")) : QString());
    // The caller takes over the document, and the invoice with it.
    return document.release();
}

// Needs m_cache to be set. The reference points into the cache's map, where later insertions do
// not move entries, but it dies with the cache, so callers copy the category at once. A percent
// that prints as 8.25 with the type State Tax has the key 8.25, newline, State Tax.
const TaxCategory& QBConnection::taxCategory(const Decimal& percent, const std::wstring& taxTypeCode)
{
    const QString key = percent.toString() + QLatin1Char('\n') + Support::fromWide(taxTypeCode);
    auto found = m_cache->taxCategories.find(key);
    if (found == m_cache->taxCategories.end())
        found = m_cache->taxCategories.emplace(key, makeTaxCategory(percent, taxTypeCode)).first;
    return found->second;
}

// Header, customer, totals and lines are written in that order into a copy of the prepared
// template. The percentage and tax type read for the totals are needed again by each taxable line,
// so the lines come last. The result belongs to the caller; a failure in the try block ends as a
// log entry and nullptr.
Document* QBConnection::QBInvoiceToDocument(const QbSdk::Element& record, const QbSdk::Element& customer,
                                            const RecordTable& taxCodeTable)
{
    ResultLog& log = ResultLog::instance();
    // A conversion outside a fetch makes its parts for itself alone.
    const bool alone = !m_cache;
    if (alone)
        m_cache = std::make_unique<ConversionCache>();
    // Runs on each way out, exceptions included. A cache found on entry belongs to the running
    // fetch and stays; one made here is dropped, since customers and the template may have changed
    // by the next conversion.
    const auto dropCache = qScopeGuard([&] {
        if (alone)
            m_cache.reset();
    });
    try {
        // Every invoice starts from the template with the own company already in it: the party
        // does not change while a fetch runs, and is then copied with the rest.
        if (!m_cache->start) {
            m_cache->start.emplace(invoiceTemplate());
            m_cache->start->setAccountingSupplierParty(companyParty());
        }
        // A full copy, so nothing written below reaches the shared start that the next invoice is
        // copied from.
        auto invoice = std::make_unique<Halvek::Ostrel::Invoice>(*m_cache->start);
        const std::wstring currency = wide(CorvanaSettings::ublCurrencyCode());

        if (record.has(u"RefNumber"))
            invoice->setID(Identifier(wide(record.value(u"RefNumber"))));
        else
            log.addWarning(missingNumberWarning(record, customer));
        invoice->setDocumentCurrencyCode(Code(currency));
        invoice->setTaxCurrencyCode(Code(currency));
        if (record.has(u"TxnDate"))
            invoice->setIssueDate(Utils::dateFromVariant(record.dateValue(u"TxnDate")));
        else
            log.addWarning(tr("Can't find invoice TxnDate."));
        // Asks the invoice and not the record, so an issue date that came with the template also
        // serves as the tax point date when TxnDate is missing.
        if (invoice->isIssueDateSet())
            invoice->setTaxPointDate(*invoice->getIssueDate());
        if (record.has(u"DueDate")) {
            auto* terms = new PaymentTerms();
            invoice->addPaymentTerms(terms);
            terms->setSettlementPeriod(Period());
            terms->getSettlementPeriod()->setEndDate(Utils::dateFromVariant(record.dateValue(u"DueDate")));
        }
        if (const QbSdk::Element* message = record.child(u"CustomerMsgRef")) {
            if (message->has(u"FullName"))
                addPaymentTermsNote(*invoice, message->value(u"FullName"));
        }

        // A customer's party is the same on each of its invoices; it is made once per fetch.
        const QString customerId = customer.value(u"ListID");
        const auto cached = m_cache->customers.find(customerId);
        if (cached != m_cache->customers.end()) {
            // This replaces the party copied from the template. Nothing is lost by it, because the
            // cached one was itself built on the same template's party.
            invoice->setAccountingCustomerParty(cached->second.party);
            if (cached->second.delivery) {
                auto* delivery = new Delivery();
                invoice->addDelivery(delivery);
                *delivery = *cached->second.delivery;
            }
        } else {
            // Counted before the conversion so that a delivery of the template is not taken for
            // the customer's. With one in the template the count is 1; a shipping address makes it
            // 2 and the new one is at index 1. Without a shipping address it stays 1 and no
            // delivery is cached.
            const int deliveries = invoice->getDeliveryCount();
            convertCustomer(*invoice, customer);
            ConversionCache::Customer made{*invoice->getAccountingCustomerParty(), std::nullopt};
            if (invoice->getDeliveryCount() > deliveries)
                made.delivery = *invoice->getDelivery(deliveries);
            m_cache->customers.emplace(customerId, std::move(made));
        }

        const Decimal taxTotal = decimalOf(record, u"SalesTaxTotal");
        const Decimal subtotal = decimalOf(record, u"Subtotal");
        // The tax total is added for each invoice, but its subtotal with the category only when
        // the record names a sales tax item.
        auto* tax = new TaxTotal();
        invoice->addTaxTotal(tax);
        tax->setTaxAmount(amountOf(taxTotal, currency));
        Decimal percent;
        std::wstring taxTypeCode;
        if (const QbSdk::Element* salesTax = record.child(u"ItemSalesTaxRef")) {
            if (record.has(u"SalesTaxPercentage"))
                percent = decimalOf(record, u"SalesTaxPercentage");
            taxTypeCode = wide(salesTax->value(u"FullName"));
            auto* taxSubtotal = new TaxSubtotal();
            tax->addTaxSubtotal(taxSubtotal);
            taxSubtotal->setTaxAmount(amountOf(taxTotal, currency));
            taxSubtotal->setTaxCategory(taxCategory(percent, taxTypeCode));
        }
        if (!invoice->isLegalMonetaryTotalSet())
            invoice->setLegalMonetaryTotal(MonetaryTotal());
        MonetaryTotal* totals = invoice->getLegalMonetaryTotal();
        totals->setLineExtensionAmount(amountOf(subtotal, currency));
        // Added as Decimal and only then turned into an amount: a subtotal of 200.00 and a tax of
        // 16.50 give 216.50 payable.
        totals->setPayableAmount(amountOf(subtotal + taxTotal, currency));

        if (const QbSdk::Element* terms = record.child(u"TermsRef")) {
            if (terms->has(u"FullName"))
                addPaymentTermsNote(*invoice, terms->value(u"FullName"));
        }

        // Counts the lines added, not the entries read. If the second of three entries is skipped,
        // the other two still get the numbers 1 and 2.
        int lineNumber = 1;
        const auto addLine = [&](const QbSdk::Element& line) {
            convertInvoiceLine(*invoice, line, currency, lineNumber, taxCodeTable, percent, taxTypeCode);
            ++lineNumber;
        };
        // All children are walked in one pass, instead of single lines first and groups after, so
        // that both keep the record's order. A group gives no line itself, only its members that
        // have an ItemRef; a single line is left out when it has no item or its item is named
        // Subtotal.
        for (const QbSdk::Element& entry : record.children()) {
            if (entry.name() == QLatin1String("InvoiceLineRet")) {
                const QbSdk::Element* item = entry.child(u"ItemRef");
                if (item && item->value(u"FullName") != QLatin1String("Subtotal"))
                    addLine(entry);
            } else if (entry.name() == QLatin1String("InvoiceLineGroupRet")) {
                for (const QbSdk::Element* line : entry.childrenNamed(u"InvoiceLineRet")) {
                    if (line->has(u"ItemRef"))
                        addLine(*line);
                }
            }
        }

        // The local invoice is empty after this move, so the UUID below has to be set through the
        // document.
        Document* document = outgoingDocument(std::move(invoice), record);
        // A UUID the template carries would name every invoice alike; each gets its own.
        if (document)
            document->invoice()->setUUID(Identifier(wide(document->uuid())));
        return document;
    } catch (const QbSdk::SdkError& error) {
        log.addError(error.description().toHtmlEscaped());
    } catch (const ConversionError& error) {
        log.addError(tr("Unable to convert invoice %1. %2")
                         .arg(record.value(u"RefNumber").toHtmlEscaped(),
                              QString::fromUtf8(error.what()).toHtmlEscaped()));
    } catch (...) {
        log.addError(tr("Unknown error in QBInvoiceToDocument"));
    }
    return nullptr;
}

// Needs m_cache and an invoice that outlives the returned line, which the invoice holds. The
// number serves both as the line's ID and as its order line reference. When this throws, the line
// is already in the invoice, so the caller has to give up the invoice as a whole.
InvoiceLine* QBConnection::convertInvoiceLine(Halvek::Ostrel::Invoice& invoice, const QbSdk::Element& line,
                                              const std::wstring& currency, int lineNumber,
                                              const RecordTable& taxCodeTable, const Decimal& percent,
                                              const std::wstring& taxTypeCode)
{
    // Added first and filled in place, so that its elements are made in the invoice's document
    // once instead of being built apart and copied in.
    auto* converted = new InvoiceLine();
    invoice.addInvoiceLine(converted);
    const std::wstring number = std::to_wstring(lineNumber);
    converted->setID(Identifier(number));
    auto* reference = new OrderLineReference();
    converted->addOrderLineReference(reference);
    reference->setLineID(Identifier(number));

    if (line.has(u"ItemRef") || line.has(u"Desc")) {
        const QbSdk::Element* itemRef = line.child(u"ItemRef");
        const QbSdk::Element* desc = line.child(u"Desc");
        // The same item with the same text recurs across invoices; its element is made once.
        const QString key = (itemRef ? QLatin1Char('+') + itemRef->value(u"FullName") : QString()) +
                            QLatin1Char('\n') + (desc ? QLatin1Char('+') + desc->text() : QString());
        const auto cached = m_cache->items.find(key);
        if (cached != m_cache->items.end()) {
            converted->setItem(cached->second);
        } else {
            converted->setItem(Item());
            Item* item = converted->getItem();
            if (itemRef) {
                const QString fullName = itemRef->value(u"FullName");
                // Keeps what follows the last colon: Parts:Bolts:M6 becomes M6. Without a colon
                // lastIndexOf gives -1, so mid starts at 0 and the whole name stays.
                const std::wstring name = wide(fullName.mid(fullName.lastIndexOf(QLatin1Char(':')) + 1));
                item->setName(Name(name));
                item->setSellersItemIdentification(ItemIdentification());
                item->getSellersItemIdentification()->setID(Identifier(name));
            }
            if (desc)
                item->addDescription(new Text(wide(desc->text())));
            // Stored only once it is completely filled; an entry made earlier would hand later
            // lines a half-empty item.
            m_cache->items.emplace(key, *item);
        }
    }

    if (line.has(u"Amount")) {
        const Decimal amount = decimalOf(line, u"Amount");
        converted->setLineExtensionAmount(amountOf(amount, currency));
        if (const QbSdk::Element* codeRef = line.child(u"SalesTaxCodeRef")) {
            // Found by ListID, not by name. An unknown code throws rather than leaving the tax
            // out, because a line silently sent as untaxed would be wrong; the whole invoice is
            // then given up with an error. A known code that is not taxable just adds no tax.
            const auto code = taxCodeTable.constFind(codeRef->value(u"ListID"));
            if (code == taxCodeTable.constEnd())
                throw ConversionError(tr("The sales tax code %1 of line %2 is not in the company file.")
                                          .arg(codeRef->value(u"FullName"))
                                          .arg(lineNumber)
                                          .toStdString());
            if (code->boolValue(u"IsTaxable")) {
                const Decimal lineTax = (amount * percent).shifted(2);
                auto* tax = new TaxTotal();
                converted->addTaxTotal(tax);
                tax->setTaxAmount(amountOf(lineTax, currency));
                auto* subtotal = new TaxSubtotal();
                tax->addTaxSubtotal(subtotal);
                subtotal->setTaxableAmount(amountOf(amount, currency));
                subtotal->setTaxAmount(amountOf(lineTax, currency));
                subtotal->setTaxCategory(taxCategory(percent, taxTypeCode));
            }
        }
    }
    if (line.has(u"Quantity")) {
        // A quantity without a unit of measure is still written, with an empty unit.
        converted->setInvoicedQuantity(
            Quantity(decimalOf(line, u"Quantity").toDouble(),
                     line.has(u"UnitOfMeasure") ? wide(line.value(u"UnitOfMeasure")) : std::wstring()));
    }
    // The price comes from Rate alone and is not worked out from amount and quantity, so a line
    // without a rate has no price.
    if (line.has(u"Rate")) {
        converted->setPrice(Price());
        converted->getPrice()->setPriceAmount(amountOf(decimalOf(line, u"Rate"), currency));
    }
    return converted;
}

} // namespace Halvek::Invoicer::QuickBooks
