#pragma once

#include <xercesc/dom/DOMElement.hpp>

#include <optional>
#include <string>
#include <vector>
#include <verifier/Verifier.h>

// The business terms (BT) and groups (BG) of EN 16931, read from either syntax, so that the
// rules are written once. Each value keeps the element it was read from, for the location of a
// finding; a group keeps its own element, or the nearest one present when it is absent.
namespace Halvek::Verifier::detail {

using Element = XERCES_CPP_NAMESPACE::DOMElement;

struct Value
{
    const Element* element = nullptr; // null when absent
    std::string text;                 // trimmed

    bool present() const { return element != nullptr; }
    // Present and not blank, as the rules read "shall be present".
    bool has() const { return element && !text.empty(); }
    std::optional<double> number() const;
    // Digits after the decimal point, for the rules on decimals.
    int decimals() const;
};

struct Address
{
    const Element* at = nullptr;
    Value line1, line2, line3, city, postcode, subdivision, country;
};

struct Identifier
{
    Value id;
    Value scheme;
    Value version; // a classification's list version
};

struct Party
{
    const Element* at = nullptr; // null when the party is absent
    Value name;
    Value tradingName;
    std::vector<Identifier> ids; // BT-29 / BT-46 / BT-60
    Identifier legalId;          // BT-30 / BT-47 / BT-61
    Value vatId;                 // BT-31 / BT-48 / BT-63
    Value taxRegistrationId;     // BT-32
    Identifier endpoint;         // BT-34 / BT-49
    Address address;
    const Element* contact = nullptr; // BG-6 / BG-9
    Value contactName, contactPhone, contactEmail;
};

struct AllowanceCharge
{
    const Element* at = nullptr;
    bool charge = false;
    Value indicator;
    Value amount, baseAmount, percent;
    Value vatCode, vatRate; // document level only
    Value reason, reasonCode;
    std::vector<Value> reasonCodes; // every one given, for the code list rules
};

struct Period
{
    const Element* at = nullptr;
    Value start, end;
};

struct ItemAttribute
{
    const Element* at = nullptr;
    Value name, value;
};

struct Line
{
    const Element* at = nullptr;
    Value id, note, objectId, orderLineReference;
    int objectIds = 0; // invoiced object references (BT-128) given
    Value quantity, unitCode;
    Value netAmount, netAmountCurrency;
    Value netPrice, baseQuantity, baseQuantityUnit, grossPrice, priceDiscount, priceChargeIndicator;
    Value vatCode, vatRate;
    Value itemName, itemDescription, sellerItemId, buyerItemId;
    std::vector<Identifier> standardIds; // BT-157
    std::vector<Identifier> classifications;
    Value originCountry;
    std::vector<ItemAttribute> attributes;
    Period period;
    std::vector<AllowanceCharge> allowances, charges;
};

struct VatBreakdown
{
    const Element* at = nullptr;
    Value taxable, taxableCurrency, tax, taxCurrency, code, rate, exemptionReason, exemptionCode;
    Value taxPointDate, taxPointCode; // CII keeps BT-7 and BT-8 here
};

struct PaymentMeans
{
    const Element* at = nullptr;
    Value code, text, remittance;
    std::vector<Value> accounts;            // BT-84
    std::vector<Value> accountInstitutions; // BT-86, beside each account
    bool card = false;
    Value cardNumber;
    Value mandate, debitedAccount;
};

struct DocumentReference
{
    const Element* at = nullptr;
    Value id, date, typeCode, description, uri;
    Value binary, binaryMime, binaryFilename;
};

struct Totals
{
    const Element* at = nullptr;
    Value lineTotal, allowanceTotal, chargeTotal, taxExclusive, taxInclusive, prepaid, rounding, payable;
    Value vatTotal;               // BT-110, in the invoice currency
    Value vatTotalAccounting;     // BT-111, in the VAT accounting currency
    std::vector<Value> vatTotals; // every VAT total amount with its currency in currencies
    std::vector<Value> vatTotalCurrencies;
    int vatTotalsWithBreakdown = 0; // UBL: TaxTotal elements with and without TaxSubtotal
    int vatTotalsWithoutBreakdown = 0;
};

struct Invoice
{
    Syntax syntax = Syntax::Unknown;
    bool creditNote = false;
    const Element* root = nullptr;
    Value number, issueDate, typeCode, currency, taxCurrency, taxPointDate, taxPointCode, dueDate;
    Value buyerReference, projectReference, contractReference, orderReference, salesOrderReference;
    Value receivingAdvice, despatchAdvice, tenderReference, invoicedObject, accountingCost, paymentTerms;
    Value customization, process;
    Value creditorReference; // BT-90
    std::vector<Value> notes;
    std::vector<DocumentReference> preceding;
    std::vector<DocumentReference> supporting;
    Party seller, buyer, payee, taxRepresentative;
    Party deliveryParty; // BT-70 and the deliver to address
    Value deliveryDate, deliveryLocationId, deliveryLocationScheme;
    const Element* delivery = nullptr;
    Period period;
    std::vector<PaymentMeans> payments;
    std::vector<AllowanceCharge> allowances, charges;
    Totals totals;
    std::vector<VatBreakdown> vat;
    std::vector<Line> lines;
    // Syntax facts the syntax rules read.
    std::vector<const Element*> binaryWithoutMime;
    std::vector<Value> amountCurrencies; // currencyID of every amount
    std::vector<Identifier> schemedIds;  // every identifier that names its scheme
    std::vector<Value> taxPointCodes;    // every VAT point date code (BT-8) given
    int invoicedObjects = 0;             // invoiced object identifiers (BT-18) given
    // Elements with neither child elements nor text; gathered only for the rule sets that forbid them.
    std::vector<const Element*> emptyElements;
};

// Fill the terms from a UBL Invoice or CreditNote, or from a CII CrossIndustryInvoice.
void readUbl(const Element* root, Invoice& invoice);
void readCii(const Element* root, Invoice& invoice);

// Every element below root, root included, that holds neither an element nor text.
void gatherEmptyElements(const Element* root, std::vector<const Element*>& empty);

// An XPath-like path of the element: names with their prefixes, positions where a name repeats.
std::string locationOf(const Element* element);

} // namespace Halvek::Verifier::detail
