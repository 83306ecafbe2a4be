// An invoice or credit memo of the company file as an EN 16931 invoice or credit note in UBL 2.1,
// with the identifiers and rules of Peppol BIS Billing 3.0 or XRechnung 3.0. HACKING.md lists
// which company-file field feeds which business term.
#include "accounting/QBConnection.h"
#include "accounting/QBSupport.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"

#include <qbsdk/SdkError.h>

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <vector>
#include <verifier/Verifier.h>

namespace Halvek::Invoicer::QuickBooks {

using namespace Halvek::Ostrel::Common;
using Support::wide;

namespace {

// The customization identifier names the specification the document claims to follow, and
// meetsRules() picks its rule set by the same test on the format. A format added here needs both
// choices extended together, or a document would claim one specification and be checked against
// another.
const QString peppolCustomization =
    QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0");
const QString xrechnungCustomization =
    QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0");
// Both specifications share this profile, the Peppol billing process, so it is set without looking
// at the format.
const QString billingProfile = QStringLiteral("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0");

// Money is rounded to cents while it is still a Decimal, and only then turned into the double that
// Amount takes. Unit prices do not come through here, because they may need more than two
// decimals.
Amount amountOf(const Decimal& value, const std::wstring& currency)
{
    return Amount(value.rounded(2).toDouble(), currency);
}

// Figures are parsed from the text of the record and not by way of a double, so that the sums
// built from them stay decimal: ten lines of 0.10 add up to exactly 1.00.
Decimal decimalOf(const QbSdk::Element& record, QStringView name)
{
    return Decimal::fromText(record.value(name));
}

// A VAT identifier is a country prefix and the national number; blanks and dots are how people
// write it, not part of it. The prefixes are those of VAT numbers in Europe (Greece's is EL,
// Northern Ireland's XI), so that a US resale number such as "OH-98-221745" is not taken for one.
QString vatIdentifier(const QString& text)
{
    // The form alone is not enough: "OH-98-221745" is compacted to "OH98221745" and matches it,
    // and only the prefix list turns it away, since OH is not in it.
    static const QRegularExpression form(QStringLiteral("^([A-Z]{2})[0-9A-Z+*]{2,13}$"));
    static const QStringList prefixes =
        QStringLiteral("AT BE BG CY CZ DE DK EE EL ES FI FR HR HU IE IT LT LU LV "
                       "MT NL PL PT RO SE SI SK XI GB CH NO IS LI")
            .split(QLatin1Char(' '));
    // Upper case and the removal of blanks, dots and hyphens come before the match, so "be
    // 0477.472.701" is recognised and comes back as "BE0477472701".
    QString compact = text.toUpper();
    compact.remove(QRegularExpression(QStringLiteral("[\\s.\\-]")));
    const QRegularExpressionMatch match = form.match(compact);
    // An empty result means that the text is no VAT identifier. The callers rely on that, both to
    // fall back to a setting and to decide whether an EIN is a registration number.
    return match.hasMatch() && prefixes.contains(match.captured(1)) ? compact : QString();
}

// SCHEME:ID with an EAS code (four digits, or EM for an e-mail address).
bool parseEndpoint(const QString& text, QString& scheme, QString& id)
{
    // The first colon separates the two parts, and any later one stays in the identifier. Blanks
    // around the colon and at both ends are dropped: " 0208 : 0477472701 " gives the scheme 0208
    // and the identifier 0477472701. EM has to be in capitals.
    static const QRegularExpression form(QStringLiteral("^\\s*([0-9]{4}|EM)\\s*:\\s*(\\S.*?)\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    // The two outputs are written only on a match, so after false they hold whatever the caller
    // put there.
    scheme = match.captured(1);
    id = match.captured(2);
    return true;
}

Identifier endpointOf(const QString& scheme, const QString& id)
{
    Identifier endpoint(wide(id));
    endpoint.setSchemeID(wide(scheme));
    return endpoint;
}

// The country of a QuickBooks address as an ISO 3166 code: a code as it stands, or the name of
// one of the countries our customers write out; empty for anything else.
QString countryCode(const QString& text)
{
    const QString country = text.trimmed();
    // The size is tested first, which keeps at(0) and at(1) within range for an empty or
    // one-letter text.
    if (country.size() == 2 && country.at(0).isLetter() && country.at(1).isLetter())
        return country.toUpper();
    static const QHash<QString, QString> names = {
        {QStringLiteral("belgium"), QStringLiteral("BE")},
        {QStringLiteral("belgie"), QStringLiteral("BE")},
        {QStringLiteral("belgique"), QStringLiteral("BE")},
        {QStringLiteral("germany"), QStringLiteral("DE")},
        {QStringLiteral("deutschland"), QStringLiteral("DE")},
        {QStringLiteral("netherlands"), QStringLiteral("NL")},
        {QStringLiteral("the netherlands"), QStringLiteral("NL")},
        {QStringLiteral("nederland"), QStringLiteral("NL")},
        {QStringLiteral("france"), QStringLiteral("FR")},
        {QStringLiteral("luxembourg"), QStringLiteral("LU")},
        {QStringLiteral("austria"), QStringLiteral("AT")},
        {QStringLiteral("switzerland"), QStringLiteral("CH")},
        {QStringLiteral("united kingdom"), QStringLiteral("GB")},
        {QStringLiteral("usa"), QStringLiteral("US")},
        {QStringLiteral("united states"), QStringLiteral("US")},
    };
    // The names in the table are lower case and without the diaeresis. Lowering the case has to
    // come first, because only the small letter is replaced: "België" becomes "belgië" and then
    // "belgie", which gives BE.
    QString key = country.toLower();
    key.replace(QChar(0xEB), QLatin1Char('e')); // België
    // A name that is not in the table yields an empty string, and addressOf() then writes no
    // country at all instead of a made-up code.
    return names.value(key);
}

// EN 16931 places the street and the next line in their own elements and allows one more line.
Address addressOf(const QbSdk::Element& address)
{
    Address ubl;
    // Only the lines that are present are collected, so gaps close up: with Addr2 and Addr4
    // filled, the first becomes the street and the second the additional street. Addr1 is not
    // read.
    std::vector<QString> lines;
    for (const char16_t* name : {u"Addr2", u"Addr3", u"Addr4", u"Addr5"}) {
        if (address.has(name))
            lines.push_back(address.value(name));
    }
    if (!lines.empty())
        ubl.setStreetName(Name(wide(lines[0])));
    if (lines.size() > 1)
        ubl.setAdditionalStreetName(Name(wide(lines[1])));
    // Everything from the third line on has to share the one line that is left. With all four
    // fields filled, Addr4 "Building C" and Addr5 "Floor 2" become "Building C, Floor 2".
    if (lines.size() > 2) {
        QStringList rest;
        for (std::size_t i = 2; i < lines.size(); ++i)
            rest << lines[i];
        auto* line = new AddressLine();
        ubl.addAddressLine(line);
        line->setLine(Text(wide(rest.join(QStringLiteral(", ")))));
    }
    if (address.has(u"City"))
        ubl.setCityName(Name(wide(address.value(u"City"))));
    if (address.has(u"PostalCode"))
        ubl.setPostalZone(Text(wide(address.value(u"PostalCode"))));
    if (address.has(u"State"))
        ubl.setCountrySubentity(Text(wide(address.value(u"State"))));
    // The country is read without asking whether it is there, because countryCode() answers an
    // empty or unknown text with an empty code, and the element is then left out.
    const QString country = countryCode(address.value(u"Country"));
    if (!country.isEmpty()) {
        Country code;
        code.setIdentificationCode(Code(wide(country)));
        ubl.setCountry(code);
    }
    return ubl;
}

// UN/ECE Recommendation 20 codes for the units people type into QuickBooks; anything else is
// counted in ones.
QString unitCode(const QString& unit)
{
    // The keys are lower case, as the lookup trims and lowers the typed unit first: "Hrs " finds
    // HUR, while "box" is not listed and falls back to C62, the code for one.
    static const QHash<QString, QString> codes = {
        {QStringLiteral("hr"), QStringLiteral("HUR")},   {QStringLiteral("hrs"), QStringLiteral("HUR")},
        {QStringLiteral("hour"), QStringLiteral("HUR")}, {QStringLiteral("hours"), QStringLiteral("HUR")},
        {QStringLiteral("day"), QStringLiteral("DAY")},  {QStringLiteral("days"), QStringLiteral("DAY")},
        {QStringLiteral("kg"), QStringLiteral("KGM")},   {QStringLiteral("m"), QStringLiteral("MTR")},
        {QStringLiteral("m2"), QStringLiteral("MTK")},   {QStringLiteral("m3"), QStringLiteral("MTQ")},
        {QStringLiteral("l"), QStringLiteral("LTR")},    {QStringLiteral("t"), QStringLiteral("TNE")},
        {QStringLiteral("ea"), QStringLiteral("H87")},   {QStringLiteral("each"), QStringLiteral("H87")},
        {QStringLiteral("pc"), QStringLiteral("H87")},   {QStringLiteral("pcs"), QStringLiteral("H87")},
    };
    return codes.value(unit.trimmed().toLower(), QStringLiteral("C62"));
}

// The codes are compared with the first two letters of an IBAN, so Greece is GR here, although its
// VAT identifiers begin with EL.
bool isSepaCountry(const QString& code)
{
    static const QStringList sepa = {
        QStringLiteral("AT"), QStringLiteral("BE"), QStringLiteral("BG"), QStringLiteral("HR"),
        QStringLiteral("CY"), QStringLiteral("CZ"), QStringLiteral("DK"), QStringLiteral("EE"),
        QStringLiteral("FI"), QStringLiteral("FR"), QStringLiteral("DE"), QStringLiteral("GR"),
        QStringLiteral("HU"), QStringLiteral("IE"), QStringLiteral("IT"), QStringLiteral("LV"),
        QStringLiteral("LT"), QStringLiteral("LU"), QStringLiteral("MT"), QStringLiteral("NL"),
        QStringLiteral("PL"), QStringLiteral("PT"), QStringLiteral("RO"), QStringLiteral("SK"),
        QStringLiteral("SI"), QStringLiteral("ES"), QStringLiteral("SE"), QStringLiteral("IS"),
        QStringLiteral("LI"), QStringLiteral("NO"), QStringLiteral("CH"), QStringLiteral("GB"),
        QStringLiteral("MC"), QStringLiteral("SM"), QStringLiteral("VA"), QStringLiteral("AD"),
    };
    return sepa.contains(code);
}

// The VAT category codes of EN 16931: S standard rate, Z zero rate, E exempt, AE reverse charge, K
// intra-Community supply, G export, O outside the scope of VAT, L and M the taxes of the Canary
// Islands and of Ceuta and Melilla. vatCategory() accepts a configured category or the name of a
// tax code only if it is in this list, in exactly this spelling.
const QStringList& categoryCodes()
{
    static const QStringList codes = {QStringLiteral("S"),  QStringLiteral("Z"), QStringLiteral("E"),
                                      QStringLiteral("AE"), QStringLiteral("K"), QStringLiteral("G"),
                                      QStringLiteral("O"),  QStringLiteral("L"), QStringLiteral("M")};
    return codes;
}

// The categories whose rate is the invoice's sales tax rate; the others carry 0, O none at all.
bool chargesTax(const QString& category)
{
    return category == QLatin1String("S") || category == QLatin1String("L") || category == QLatin1String("M");
}

// One entry of the VAT breakdown, identified by category and rate together. The taxable amount is
// net: lines raise it and discounts lower it, so that over all the groups it adds up to the total
// without tax.
struct VatGroup
{
    QString category;
    Decimal percent;
    Decimal taxable;
};

// Lines, allowances and the breakdown all describe their category through this function, so the
// same category and rate look alike in all three. The exemption reason is asked for only in the
// breakdown, which is where EN 16931 places it.
TaxCategory taxCategoryOf(const QString& category, const Decimal& percent, bool withReason)
{
    TaxCategory ubl;
    ubl.setID(Identifier(wide(category)));
    // Category O must not carry a rate, not even 0. The other untaxed categories do state their 0.
    if (category != QLatin1String("O"))
        ubl.setPercent(Numeric(percent.toDouble()));
    if (withReason) {
        // The reason comes from the settings by category. An empty one writes no element, since an
        // empty reason would say nothing.
        const QString reason = CorvanaSettings::eInvoiceExemptionReason(category);
        if (!reason.isEmpty())
            ubl.addTaxExemptionReason(new Text(wide(reason)));
    }
    TaxScheme scheme;
    scheme.setID(Identifier(L"VAT"));
    ubl.setTaxScheme(scheme);
    return ubl;
}

// Used for the seller and the buyer alike. The scheme VAT is what marks the number as a VAT
// identifier and not as some other tax registration.
void addVatIdentifier(Party& party, const QString& vat)
{
    auto* tax = new PartyTaxScheme();
    party.addPartyTaxScheme(tax);
    tax->setCompanyID(Identifier(wide(vat)));
    TaxScheme scheme;
    scheme.setID(Identifier(L"VAT"));
    tax->setTaxScheme(scheme);
}

// The document checked by the rules of its format, as it will be sent: each finding in the log,
// fatal ones as errors. False when one is fatal.
bool meetsRules(Halvek::Ostrel::Invoice& invoice, QBConnection::OutputFormat format, const QString& number)
{
    // The rules read a file, so the invoice is written to a temporary directory that is removed
    // with its contents when this function returns. The report is held in memory and does not need
    // the file any more.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.xml"));
    invoice.Write(QFile::encodeName(path).toStdString());
    // Any format but XRechnung is checked by the Peppol rules, which matches the choice of
    // customization identifier in QBTransactionToEInvoice().
    const Halvek::Verifier::Report report = Halvek::Verifier::validateFile(
        QFile::encodeName(path).toStdString(), format == QBConnection::OutputFormat::XRechnungUbl
                                                   ? Halvek::Verifier::RuleSet::XRechnung
                                                   : Halvek::Verifier::RuleSet::Peppol);
    ResultLog& log = ResultLog::instance();
    for (const Halvek::Verifier::Finding& finding : report.findings) {
        // The texts are escaped because the log shows HTML, and a finding may quote markup from
        // the document. All four go into one arg() call, which replaces the markers in a single
        // pass, so a "%1" inside a finding is not taken for a marker.
        const QString text =
            QBConnection::tr("Invoice %1 breaks rule %2 at %3: %4")
                .arg(number.toHtmlEscaped(), QString::fromStdString(finding.rule).toHtmlEscaped(),
                     QString::fromStdString(finding.location).toHtmlEscaped(),
                     QString::fromStdString(finding.text).toHtmlEscaped());
        if (finding.severity == Halvek::Verifier::Severity::Fatal)
            log.addError(text);
        else
            log.addWarning(text);
    }
    // Warnings alone do not hold a document back. Only a fatal finding leads to the closing
    // message and to false.
    if (!report.hasFatal())
        return true;
    log.addError(QBConnection::tr("Invoice %1 is not offered for sending until the company file mends what "
                                  "the rules above name.")
                     .arg(number.toHtmlEscaped()));
    return false;
}

} // namespace

// Maps the setting to a format. An unknown value does not stop the export but falls back to UBL
// 2.0 with a warning, while "ubl20" itself gets there silently. The warning goes straight to the
// log and not through warnOnce(), which needs the conversion cache.
QBConnection::OutputFormat QBConnection::outputFormat()
{
    const QString format = CorvanaSettings::eInvoiceFormat();
    if (format == QLatin1String("peppol-bis3"))
        return OutputFormat::PeppolBis3;
    if (format == QLatin1String("xrechnung-ubl"))
        return OutputFormat::XRechnungUbl;
    if (format != QLatin1String("ubl20"))
        ResultLog::instance().addWarning(
            tr("The e-invoice format \"%1\" is unknown; the Outbox is written as UBL 2.0.")
                .arg(format.toHtmlEscaped()));
    return OutputFormat::Ubl20;
}

// The first answer that fits wins: the category set for the name of this tax code, then the name
// if it is itself a category code, then E for a code that is not taxable, and last the rate. A
// taxable code named "Tax" thus gives S at 21 percent and Z at 0, and a code named "AE" gives AE
// whatever its taxable flag says.
QString QBConnection::vatCategory(const QbSdk::Element& taxCode, const Decimal& percent)
{
    const QString name = taxCode.value(u"Name");
    const QHash<QString, QString> overrides = CorvanaSettings::eInvoiceVATCategories();
    const auto chosen = overrides.constFind(name);
    // A configured value that is no known category is passed over, and the decision goes on as if
    // nothing had been set for this code.
    if (chosen != overrides.constEnd() && categoryCodes().contains(*chosen))
        return *chosen;
    if (categoryCodes().contains(name))
        return name;
    if (!taxCode.boolValue(u"IsTaxable"))
        return QStringLiteral("E");
    return percent.sign() == 0 ? QStringLiteral("Z") : QStringLiteral("S");
}

// For findings about the company or a customer, which would otherwise come back with every invoice
// of a run. The cache remembers the exact text, so the same message naming another customer is
// still logged. m_cache must exist when this is called.
void QBConnection::warnOnce(const QString& text)
{
    if (m_cache->warnings.insert(text).second)
        ResultLog::instance().addWarning(text);
}

// Builds the document from the header down: identifiers, seller, buyer, delivery and payment
// first, then the lines, which also fill the VAT groups and the list of discounts. Allowances, VAT
// breakdown and totals are worked out from those, so they have to come after the lines. The
// finished invoice must pass meetsRules() before outgoingDocument() takes it over. On any failure
// the reason is logged and the result is null.
Document* QBConnection::QBTransactionToEInvoice(const QbSdk::Element& record, const QbSdk::Element& customer,
                                                const RecordTable& taxCodeTable, OutputFormat format)
{
    ResultLog& log = ResultLog::instance();
    // When a caller has already set up the cache, it is shared and left in place, so warnings are
    // not repeated across its invoices. A call on its own makes one and drops it again at the end.
    const bool alone = !m_cache;
    if (alone)
        m_cache = std::make_unique<ConversionCache>();
    // The guard runs on every way out, the early return after failed rules and exceptions
    // included, so a cache made here does not outlive the call and silence later warnings.
    const auto dropCache = qScopeGuard([&] {
        if (alone)
            m_cache.reset();
    });
    // Whatever is not a credit memo is treated as an invoice. The flag decides the kind of
    // document, its type code, the place of the due date and the names of the line records.
    const bool credit = record.name() == QLatin1String("CreditMemoRet");
    const QString number = record.value(u"RefNumber");
    try {
        // The company data is loaded on the first conversion that finds the party not set, and has
        // to be there before companyRecord() is read below.
        if (!companyParty().isPartySet())
            loadCompanyData();
        const QbSdk::Element& company = companyRecord();
        // The UBL 2.0 template cannot be carried over: its version and whatever else it holds
        // would be judged by rules it was never written for.
        auto invoice = std::make_unique<Halvek::Ostrel::Invoice>(
            credit ? Halvek::Ostrel::Invoice::Kind::CreditNote : Halvek::Ostrel::Invoice::Kind::Invoice);
        const std::wstring currency = wide(CorvanaSettings::ublCurrencyCode());

        invoice->setCustomizationID(Identifier(
            wide(format == OutputFormat::XRechnungUbl ? xrechnungCustomization : peppolCustomization)));
        invoice->setProfileID(Identifier(wide(billingProfile)));
        if (record.has(u"RefNumber"))
            invoice->setID(Identifier(wide(number)));
        else
            log.addWarning(tr("Can't find invoice RefNumber."));
        if (record.has(u"TxnDate"))
            invoice->setIssueDate(Utils::dateFromVariant(record.dateValue(u"TxnDate")));
        else
            log.addWarning(tr("Can't find invoice TxnDate."));
        // A credit note has no due date of its own in UBL 2.1; it goes with the payment means.
        if (record.has(u"DueDate") && !credit)
            invoice->setDueDate(Utils::dateFromVariant(record.dateValue(u"DueDate")));
        // 381 is the code for a credit note, 380 the one for a commercial invoice.
        invoice->setTypeCode(Code(credit ? L"381" : L"380"));
        if (const QbSdk::Element* message = record.child(u"CustomerMsgRef")) {
            if (message->has(u"FullName"))
                invoice->addNote(new Text(wide(message->value(u"FullName"))));
        }
        invoice->setDocumentCurrencyCode(Code(currency));
        // Peppol asks for a buyer reference or an order reference, and XRechnung for the buyer
        // reference in any case. The invoice number therefore stands in when there is no purchase
        // order, while the order reference is written only for a real one.
        const QString order = record.value(u"PONumber").trimmed();
        invoice->setBuyerReference(Text(wide(order.isEmpty() ? number : order)));
        if (!order.isEmpty()) {
            OrderReference reference;
            reference.setID(Identifier(wide(order)));
            invoice->setOrderReference(reference);
        }
        if (credit) {
            for (const QbSdk::Element* linked : record.childrenNamed(u"LinkedTxn")) {
                // A credit memo can be linked to other kinds of transactions too. Only invoices
                // with a number count as preceding invoices, and each of them gets its own
                // reference.
                if (linked->value(u"TxnType") != QLatin1String("Invoice") || !linked->has(u"RefNumber"))
                    continue;
                auto* billing = new BillingReference();
                invoice->addBillingReference(billing);
                DocumentReference reference;
                reference.setID(Identifier(wide(linked->value(u"RefNumber"))));
                billing->setInvoiceDocumentReference(reference);
            }
        }

        // The seller.
        const QString sellerVat = [&] {
            // An EIN that reads as a VAT identifier wins over the setting. The setting serves
            // companies whose EIN field holds something else, and it has to pass the same test.
            const QString fromEin = vatIdentifier(company.value(u"EIN"));
            return fromEin.isEmpty() ? vatIdentifier(CorvanaSettings::eInvoiceSellerVATID()) : fromEin;
        }();
        {
            Party party;
            QString scheme;
            QString id;
            // The configured endpoint comes first, the e-mail address under the scheme EM second.
            // A setting that does not parse is treated like one that is missing.
            if (parseEndpoint(CorvanaSettings::eInvoiceSellerEndpoint(), scheme, id))
                party.setEndpointID(endpointOf(scheme, id));
            else if (company.has(u"Email"))
                party.setEndpointID(endpointOf(QStringLiteral("EM"), company.value(u"Email")));
            else
                warnOnce(tr("The company has no electronic address: set EInvoice/SellerEndpoint (SCHEME:ID) "
                            "or give the company an e-mail address."));
            const QString tradingName = company.value(u"CompanyName");
            if (!tradingName.isEmpty()) {
                auto* name = new PartyName();
                party.addPartyName(name);
                name->setName(Name(wide(tradingName)));
            }
            // The first address record that exists is used as a whole. Fields it lacks are not
            // filled in from the next one.
            for (const char16_t* source : {u"LegalAddress", u"Address", u"CompanyAddressForCustomer"}) {
                if (const QbSdk::Element* address = company.child(source)) {
                    party.setPostalAddress(addressOf(*address));
                    break;
                }
            }
            if (!sellerVat.isEmpty()) {
                addVatIdentifier(party, sellerVat);
            } else {
                warnOnce(tr("The company has no VAT identifier: give its EIN with the country prefix "
                            "(BE0477472701) or set EInvoice/SellerVATID."));
            }
            auto* legal = new PartyLegalEntity();
            party.addPartyLegalEntity(legal);
            // The registered name is required even when the company file has only a trading name,
            // which is then used for both.
            legal->setRegistrationName(Name(
                wide(company.has(u"LegalCompanyName") ? company.value(u"LegalCompanyName") : tradingName)));
            // An EIN that is no VAT identifier is the company's registration number.
            if (company.has(u"EIN") && vatIdentifier(company.value(u"EIN")).isEmpty())
                legal->setCompanyID(Identifier(wide(company.value(u"EIN"))));
            if (company.has(u"Phone") || company.has(u"Email")) {
                Contact contact;
                // No person is named for the seller, so the trading name also serves as the name
                // of the contact.
                if (!tradingName.isEmpty())
                    contact.setName(Name(wide(tradingName)));
                if (company.has(u"Phone"))
                    contact.setTelephone(Text(wide(company.value(u"Phone"))));
                if (company.has(u"Email"))
                    contact.setElectronicMail(Text(wide(company.value(u"Email"))));
                party.setContact(contact);
            } else if (format == OutputFormat::XRechnungUbl) {
                warnOnce(tr("XRechnung asks for the seller's phone number and e-mail address: the company "
                            "has neither."));
            }
            SupplierParty supplier;
            supplier.setParty(party);
            invoice->setAccountingSupplierParty(supplier);
        }

        // The buyer.
        const QString customerName =
            customer.has(u"CompanyName") ? customer.value(u"CompanyName") : customer.value(u"Name");
        const QString buyerVat = vatIdentifier(customer.value(u"ResaleNumber"));
        {
            Party party;
            QString scheme;
            QString id;
            // An ordinary account number without a scheme does not match the form and falls
            // through to the customer's e-mail address.
            if (parseEndpoint(customer.value(u"AccountNumber"), scheme, id))
                party.setEndpointID(endpointOf(scheme, id));
            else if (customer.has(u"Email"))
                party.setEndpointID(endpointOf(QStringLiteral("EM"), customer.value(u"Email")));
            else
                warnOnce(tr("The customer %1 has no electronic address: give its AccountNumber as SCHEME:ID "
                            "or an e-mail address.")
                             .arg(customerName.toHtmlEscaped()));
            if (!customerName.isEmpty()) {
                auto* name = new PartyName();
                party.addPartyName(name);
                name->setName(Name(wide(customerName)));
            }
            // The address on the transaction goes before the one in the customer record, which may
            // have changed since the invoice was made out.
            if (const QbSdk::Element* bill = record.child(u"BillAddress"))
                party.setPostalAddress(addressOf(*bill));
            else if (const QbSdk::Element* customerBill = customer.child(u"BillAddress"))
                party.setPostalAddress(addressOf(*customerBill));
            // A missing VAT identifier is no finding yet, as many buyers need none. Whether this
            // invoice needs one is known only after the lines have been sorted into categories.
            if (!buyerVat.isEmpty()) {
                addVatIdentifier(party, buyerVat);
            }
            auto* legal = new PartyLegalEntity();
            party.addPartyLegalEntity(legal);
            legal->setRegistrationName(Name(wide(customerName)));
            if (customer.has(u"Contact") || customer.has(u"Phone") || customer.has(u"Email")) {
                Contact contact;
                if (customer.has(u"Contact"))
                    contact.setName(Name(wide(customer.value(u"Contact"))));
                if (customer.has(u"Phone"))
                    contact.setTelephone(Text(wide(customer.value(u"Phone"))));
                if (customer.has(u"Email"))
                    contact.setElectronicMail(Text(wide(customer.value(u"Email"))));
                party.setContact(contact);
            }
            CustomerParty buyer;
            buyer.setParty(party);
            invoice->setAccountingCustomerParty(buyer);
        }

        if (record.has(u"ShipDate") || record.has(u"ShipAddress")) {
            auto* delivery = new Delivery();
            invoice->addDelivery(delivery);
            if (record.has(u"ShipDate"))
                delivery->setActualDeliveryDate(Utils::dateFromVariant(record.dateValue(u"ShipDate")));
            if (const QbSdk::Element* ship = record.child(u"ShipAddress")) {
                Location location;
                location.setAddress(addressOf(*ship));
                delivery->setDeliveryLocation(location);
            }
        }

        // Blanks are removed and letters raised, because the first two characters are compared
        // with the country list and the number is written without grouping.
        const QString iban = CorvanaSettings::eInvoiceSellerIBAN().remove(QLatin1Char(' ')).toUpper();
        if (!iban.isEmpty()) {
            auto* means = new PaymentMeans();
            invoice->addPaymentMeans(means);
            // 58 stands for a SEPA credit transfer and takes both a SEPA account and euros. A
            // German account on an invoice in dollars gets 30, the plain credit transfer.
            const bool sepa = isSepaCountry(iban.left(2)) && currency == L"EUR";
            means->setPaymentMeansCode(Code(sepa ? L"58" : L"30"));
            if (credit && record.has(u"DueDate"))
                means->setPaymentDueDate(Utils::dateFromVariant(record.dateValue(u"DueDate")));
            // The invoice number is given as the payment reference, so that the seller can match
            // the incoming transfer to the invoice.
            if (!number.isEmpty())
                means->addPaymentID(new Identifier(wide(number)));
            FinancialAccount account;
            account.setID(Identifier(wide(iban)));
            const QString bic = CorvanaSettings::eInvoiceSellerBIC().remove(QLatin1Char(' ')).toUpper();
            if (!bic.isEmpty()) {
                Branch branch;
                branch.setID(Identifier(wide(bic)));
                account.setFinancialInstitutionBranch(branch);
            }
            means->setPayeeFinancialAccount(account);
        } else if (format == OutputFormat::XRechnungUbl) {
            // XRechnung wants payment instructions on every invoice; without an account there is
            // only the code for a means not named.
            auto* means = new PaymentMeans();
            invoice->addPaymentMeans(means);
            means->setPaymentMeansCode(Code(L"1"));
            warnOnce(tr("XRechnung asks for payment instructions: set EInvoice/SellerIBAN (and "
                        "EInvoice/SellerBIC) for credit transfers."));
        }
        if (const QbSdk::Element* terms = record.child(u"TermsRef")) {
            if (terms->has(u"FullName")) {
                auto* paymentTerms = new PaymentTerms();
                invoice->addPaymentTerms(paymentTerms);
                paymentTerms->addNote(new Text(wide(terms->value(u"FullName"))));
            }
        }

        // Lines, discounts and the VAT breakdown.
        const Decimal percent = decimalOf(record, u"SalesTaxPercentage");
        std::vector<VatGroup> groups;
        // Finds the group for a category or opens a new one, with the sales tax rate of the
        // invoice for S, L and M and 0 for the others. The returned reference points into the
        // vector and holds only until the next group is added, so it must not be kept across
        // another call.
        const auto groupOf = [&](const QString& category) -> VatGroup& {
            const Decimal rate = chargesTax(category) ? percent : Decimal();
            for (VatGroup& group : groups) {
                // Rates are compared by the sign of their difference, which goes by value and not
                // by how many decimals were written.
                if (group.category == category && (group.percent - rate).sign() == 0)
                    return group;
            }
            groups.push_back({category, rate, Decimal()});
            return groups.back();
        };
        Decimal lineTotal;
        Decimal allowanceTotal;
        struct Allowance
        {
            QString reason;
            Decimal amount;
            QString category;
            Decimal percent;
        };
        // Discounts are set aside while the lines are read and written out as allowances after the
        // loop.
        std::vector<Allowance> allowances;
        // Only lines that are written take a number, so the numbering has no gap where a discount
        // stood.
        int lineNumber = 1;
        const QString lineName =
            credit ? QStringLiteral("CreditMemoLineRet") : QStringLiteral("InvoiceLineRet");
        const QString groupName =
            credit ? QStringLiteral("CreditMemoLineGroupRet") : QStringLiteral("InvoiceLineGroupRet");
        // The line must have an ItemRef, as it is used below without a check. Both places that
        // call this make sure of it.
        const auto addLine = [&](const QbSdk::Element& line) {
            // Each amount is rounded to cents before it is added anywhere, so the totals equal the
            // sum of the figures that are printed on the lines.
            const Decimal amount = decimalOf(line, u"Amount").rounded(2);
            QString category = QStringLiteral("E");
            if (const QbSdk::Element* codeRef = line.child(u"SalesTaxCodeRef")) {
                const auto code = taxCodeTable.constFind(codeRef->value(u"ListID"));
                // Without the tax code the category would be a guess, so the exception ends the
                // whole conversion. It is caught below and logged with the invoice number.
                if (code == taxCodeTable.constEnd())
                    throw ConversionError(tr("The sales tax code %1 of line %2 is not in the company file.")
                                              .arg(codeRef->value(u"FullName"))
                                              .arg(lineNumber)
                                              .toStdString());
                category = vatCategory(*code, percent);
            }
            const QString fullName = line.child(u"ItemRef")->value(u"FullName");
            // An item's full name carries its parents: "Services:Consulting" becomes "Consulting".
            // Without a colon lastIndexOf() gives -1, so the text is taken from position 0, which
            // is all of it.
            const QString itemName = fullName.mid(fullName.lastIndexOf(QLatin1Char(':')) + 1);
            VatGroup& group = groupOf(category);
            if (amount.sign() < 0) {
                // A discount item: an allowance on the document, in the category of its line.
                const QString reason = line.has(u"Desc") ? line.value(u"Desc") : itemName;
                // An allowance is stated as a positive amount: a discount line of -10.00 is kept
                // as 10.00 and raises the allowance total by that much, while the taxable amount
                // of its group goes down by 10.00.
                allowances.push_back({reason, Decimal() - amount, category, group.percent});
                allowanceTotal = allowanceTotal - amount;
                group.taxable = group.taxable + amount;
                return;
            }
            auto* converted = new InvoiceLine();
            invoice->addInvoiceLine(converted);
            converted->setID(Identifier(std::to_wstring(lineNumber)));
            ++lineNumber;
            // A line without a quantity counts as one, so that its price equals its amount.
            const Decimal quantity =
                line.has(u"Quantity") ? decimalOf(line, u"Quantity") : Decimal::fromText(u"1");
            converted->setInvoicedQuantity(
                Quantity(quantity.toDouble(), wide(unitCode(line.value(u"UnitOfMeasure")))));
            converted->setLineExtensionAmount(amountOf(amount, currency));
            // The empty item is set first, so that getItem() has one to return. The calls that
            // follow fill it in through that pointer.
            converted->setItem(Item());
            Item* item = converted->getItem();
            if (line.has(u"Desc"))
                item->addDescription(new Text(wide(line.value(u"Desc"))));
            item->setName(Name(wide(itemName)));
            item->setSellersItemIdentification(ItemIdentification());
            item->getSellersItemIdentification()->setID(Identifier(wide(itemName)));
            item->setClassifiedTaxCategory(taxCategoryOf(category, group.percent, false));
            converted->setPrice(Price());
            // The recorded rate is preferred. Without one the price is derived: 100.00 for 8
            // pieces gives 12.5. A quantity of 0 takes the amount itself and so avoids dividing by
            // zero.
            const double price = line.has(u"Rate")      ? decimalOf(line, u"Rate").toDouble()
                                 : quantity.sign() != 0 ? amount.toDouble() / quantity.toDouble()
                                                        : amount.toDouble();
            converted->getPrice()->setPriceAmount(Amount(price, currency));
            lineTotal = lineTotal + amount;
            group.taxable = group.taxable + amount;
        };
        // The children are taken in the order of the record, so single lines and item groups keep
        // their places in the numbering.
        for (const QbSdk::Element& entry : record.children()) {
            if (entry.name() == lineName) {
                const QbSdk::Element* item = entry.child(u"ItemRef");
                // Lines without an item are only text. A Subtotal line repeats the sum of lines
                // already read, so adding it would count them twice.
                if (item && item->value(u"FullName") != QLatin1String("Subtotal"))
                    addLine(entry);
            } else if (entry.name() == groupName) {
                // Only the member lines of a group are converted. The group record itself is not
                // added as a line, since its members already make up its amount.
                for (const QbSdk::Element* line : entry.childrenNamed(lineName)) {
                    if (line->has(u"ItemRef"))
                        addLine(*line);
                }
            }
        }
        for (const Allowance& allowance : allowances) {
            auto* charge = new AllowanceCharge();
            invoice->addAllowanceCharge(charge);
            // False marks an allowance, which is deducted. True would make the same amount a
            // surcharge.
            charge->setChargeIndicator(false);
            charge->addAllowanceChargeReason(new Text(wide(allowance.reason)));
            charge->setAmount(amountOf(allowance.amount, currency));
            charge->addTaxCategory(
                new TaxCategory(taxCategoryOf(allowance.category, allowance.percent, false)));
        }

        bool needsBuyerVat = false;
        Decimal taxTotal;
        auto* tax = new TaxTotal();
        invoice->addTaxTotal(tax);
        for (const VatGroup& group : groups) {
            // Each category's tax is its taxable amount at its rate, in cents, as the sums are
            // checked against it; QuickBooks' own sales tax figure may differ by rounding.
            const Decimal taxable = group.taxable.rounded(2);
            // With 10.03 at 21 percent the tax is 2.1063, written as 2.11. The total is summed
            // from these rounded figures, because EN 16931 wants it to equal the sum of the
            // amounts in the breakdown.
            const Decimal amount = (taxable * group.percent).shifted(2).rounded(2);
            taxTotal = taxTotal + amount;
            auto* subtotal = new TaxSubtotal();
            tax->addTaxSubtotal(subtotal);
            subtotal->setTaxableAmount(amountOf(taxable, currency));
            subtotal->setTaxAmount(amountOf(amount, currency));
            // E, AE, K, G and O have to explain why no VAT is charged. Z is a real rate that
            // happens to be 0 and must not carry a reason.
            const bool exempt = !chargesTax(group.category) && group.category != QLatin1String("Z");
            subtotal->setTaxCategory(taxCategoryOf(group.category, group.percent, exempt));
            needsBuyerVat = needsBuyerVat || group.category == QLatin1String("AE") ||
                            group.category == QLatin1String("K");
        }
        tax->setTaxAmount(amountOf(taxTotal, currency));
        // This goes straight to the log because it names a single invoice. It does not stop the
        // conversion by itself; that is left to the rules below.
        if (needsBuyerVat && buyerVat.isEmpty())
            log.addWarning(tr("Invoice %1: reverse charge and intra-Community supply need the VAT identifier "
                              "of the customer %2 (its ResaleNumber with the country prefix).")
                               .arg(number.toHtmlEscaped(), customerName.toHtmlEscaped()));

        MonetaryTotal totals;
        // A line of 100.00 and a discount of 10.00 at 21 percent give a line total of 100.00,
        // allowances of 10.00, 90.00 without tax, 18.90 of tax and 108.90 with tax.
        const Decimal taxExclusive = lineTotal - allowanceTotal;
        totals.setLineExtensionAmount(amountOf(lineTotal, currency));
        totals.setTaxExclusiveAmount(amountOf(taxExclusive, currency));
        totals.setTaxInclusiveAmount(amountOf(taxExclusive + taxTotal, currency));
        // The allowance total is written only when there are allowances to go with it.
        if (!allowances.empty())
            totals.setAllowanceTotalAmount(amountOf(allowanceTotal, currency));
        // The amount due is the full total with tax. Payments already recorded in the company file
        // are not deducted.
        totals.setPayableAmount(amountOf(taxExclusive + taxTotal, currency));
        invoice->setLegalMonetaryTotal(totals);

        // The check needs the finished document, so it comes after the totals. On failure the
        // invoice is released here, and meetsRules() has already logged why.
        if (!meetsRules(*invoice, format, number))
            return nullptr;
        // The rules leave cbc:UUID out of the invoice, so the document alone carries it.
        return outgoingDocument(std::move(invoice), record);
    } catch (const QbSdk::SdkError& error) {
        log.addError(error.description().toHtmlEscaped());
    } catch (const ConversionError& error) {
        log.addError(tr("Unable to convert invoice %1. %2")
                         .arg(number.toHtmlEscaped(), QString::fromUtf8(error.what()).toHtmlEscaped()));
    } catch (...) {
        log.addError(tr("Unknown error in QBInvoiceToDocument"));
    }
    // Reached only from the handlers above, each of which has logged an error, so the caller can
    // skip the invoice without a message of its own.
    return nullptr;
}

} // namespace Halvek::Invoicer::QuickBooks
