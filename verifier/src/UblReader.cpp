// The UBL 2.1 binding of the business terms (Invoice and CreditNote).
#include "Binding.h"

namespace Halvek::Verifier::detail {

namespace {

// Used for the postal address of a party and for the delivery location.
Address readAddress(const Element* address)
{
    Address a;
    a.at = address;
    // An absent address comes back with `at` null and its values absent. BR-DE-10 and BR-DE-11
    // test that `at` before they ask for a city or post code.
    if (!address)
        return a;
    a.line1 = childValue(address, u"StreetName");
    a.line2 = childValue(address, u"AdditionalStreetName");
    a.line3 = pathValue(address, {u"AddressLine", u"Line"});
    a.city = childValue(address, u"CityName");
    a.postcode = childValue(address, u"PostalZone");
    a.subdivision = childValue(address, u"CountrySubentity");
    a.country = pathValue(address, {u"Country", u"IdentificationCode"});
    return a;
}

// Reads seller, buyer, payee and tax representative alike. readUbl then replaces the name of the
// last two, because the name taken here is the registered one of the legal entity.
Party readParty(const Element* party)
{
    Party p;
    p.at = party;
    // readUbl passes on whatever its lookup found, so null is a normal input here; the result is
    // then a party whose `at` is null.
    if (!party)
        return p;
    p.endpoint = identifier(child(party, u"EndpointID"));
    // One entry is added for each PartyIdentification, whether or not it holds an ID.
    forEachChild(party, u"PartyIdentification",
                 [&](const Element* e) { p.ids.push_back(identifier(child(e, u"ID"))); });
    p.tradingName = pathValue(party, {u"PartyName", u"Name"});
    p.address = readAddress(child(party, u"PostalAddress"));
    // The scheme decides the target: the conditional yields a reference to the member to assign.
    // Exactly "VAT" fills vatId, and another scheme or none fills taxRegistrationId. When two
    // entries have the same target, the later one stays.
    forEachChild(party, u"PartyTaxScheme", [&](const Element* e) {
        const Value scheme = pathValue(e, {u"TaxScheme", u"ID"});
        (scheme.text == "VAT" ? p.vatId : p.taxRegistrationId) = childValue(e, u"CompanyID");
    });
    const Element* legal = child(party, u"PartyLegalEntity");
    p.name = childValue(legal, u"RegistrationName");
    p.legalId = identifier(child(legal, u"CompanyID"));
    const Element* contact = child(party, u"Contact");
    // The element is kept beside its values because the rules ask about both: BR-DE-2 wants the
    // group to exist, BR-DE-5 to BR-DE-7 want its content.
    p.contact = contact;
    p.contactName = childValue(contact, u"Name");
    p.contactPhone = childValue(contact, u"Telephone");
    p.contactEmail = childValue(contact, u"ElectronicMail");
    return p;
}

AllowanceCharge readAllowanceCharge(const Element* e)
{
    AllowanceCharge ac;
    ac.at = e;
    ac.indicator = childValue(e, u"ChargeIndicator");
    ac.charge = ac.indicator.text == "true";
    ac.amount = childValue(e, u"Amount");
    ac.baseAmount = childValue(e, u"BaseAmount");
    ac.percent = childValue(e, u"MultiplierFactorNumeric");
    ac.reason = childValue(e, u"AllowanceChargeReason");
    // reasonCode holds a single code for rules about the allowance as a whole; the loop below
    // keeps every code given, so a repeated one can still be checked.
    ac.reasonCode = childValue(e, u"AllowanceChargeReasonCode");
    forEachChild(e, u"AllowanceChargeReasonCode",
                 [&](const Element* c) { ac.reasonCodes.push_back(valueOf(c)); });
    // These stay absent when the element names no TaxCategory.
    const Element* category = child(e, u"TaxCategory");
    ac.vatCode = childValue(category, u"ID");
    ac.vatRate = childValue(category, u"Percent");
    return ac;
}

void readAllowancesCharges(const Element* parent, std::vector<AllowanceCharge>& allowances,
                           std::vector<AllowanceCharge>& charges)
{
    // The qualified name selects the shared helper of the enclosing namespace, which has the same
    // name as this wrapper. The wrapper adds the UBL element name and the UBL reader, so that the
    // document and its lines are read in the same way.
    detail::readAllowancesCharges(parent, u"AllowanceCharge", readAllowanceCharge, allowances, charges);
}

Period readPeriod(const Element* e)
{
    // The order must follow the members of Period: at, start, end. Both callers test for the
    // element first, so a missing period keeps the default with `at` null.
    return {e, childValue(e, u"StartDate"), childValue(e, u"EndDate")};
}

// Serves both the preceding invoices under BillingReference and the additional document
// references; for the former the caller then replaces `at`.
DocumentReference readReference(const Element* e)
{
    DocumentReference r;
    r.at = e;
    r.id = childValue(e, u"ID");
    r.date = childValue(e, u"IssueDate");
    r.typeCode = childValue(e, u"DocumentTypeCode");
    r.description = childValue(e, u"DocumentDescription");
    const Element* attachment = child(e, u"Attachment");
    r.uri = pathValue(attachment, {u"ExternalReference", u"URI"});
    // Content, MIME code and file name are taken from this one element, so they belong together.
    // The file name is what BR-DE-22 compares between attachments.
    const Element* binary = child(attachment, u"EmbeddedDocumentBinaryObject");
    r.binary = valueOf(binary);
    r.binaryMime = attribute(binary, u"mimeCode");
    r.binaryFilename = attribute(binary, u"filename");
    return r;
}

// `creditNote` must be the flag of the whole document, since it decides which quantity element is
// looked for.
Line readLine(const Element* e, bool creditNote)
{
    Line l;
    l.at = e;
    l.id = childValue(e, u"ID");
    l.note = childValue(e, u"Note");
    // Only the name that fits the document type is tried, CreditedQuantity or InvoicedQuantity;
    // the other is not a fallback.
    const Element* quantity = child(e, creditNote ? u"CreditedQuantity" : u"InvoicedQuantity");
    l.quantity = valueOf(quantity);
    l.unitCode = attribute(quantity, u"unitCode");
    const Element* net = child(e, u"LineExtensionAmount");
    l.netAmount = valueOf(net);
    l.netAmountCurrency = attribute(net, u"currencyID");
    // With several references objectId ends up with the last one, while objectIds counts them all,
    // so that a rule can notice the repetition.
    forEachChild(e, u"DocumentReference", [&](const Element* r) {
        l.objectId = childValue(r, u"ID");
        ++l.objectIds;
    });
    l.orderLineReference = pathValue(e, {u"OrderLineReference", u"LineID"});
    // Without a period l.period stays at its default, with `at` null.
    if (const Element* period = child(e, u"InvoicePeriod"))
        l.period = readPeriod(period);
    readAllowancesCharges(e, l.allowances, l.charges);
    const Element* item = child(e, u"Item");
    l.itemName = childValue(item, u"Name");
    l.itemDescription = childValue(item, u"Description");
    l.sellerItemId = pathValue(item, {u"SellersItemIdentification", u"ID"});
    l.buyerItemId = pathValue(item, {u"BuyersItemIdentification", u"ID"});
    // A broken line may hold more than one item; each item's identifier is checked.
    forEachChild(e, u"Item", [&](const Element* i) {
        // An item without this identifier adds no entry, so standardIds holds identifiers that
        // exist and may be shorter than the number of items.
        if (const Element* id = descend(i, {u"StandardItemIdentification", u"ID"}))
            l.standardIds.push_back(identifier(id));
    });
    // One entry for each CommodityClassification of the item, in the order the loop meets them.
    forEachChild(item, u"CommodityClassification", [&](const Element* c) {
        l.classifications.push_back(classification(child(c, u"ItemClassificationCode")));
    });
    l.originCountry = pathValue(item, {u"OriginCountry", u"IdentificationCode"});
    const Element* category = child(item, u"ClassifiedTaxCategory");
    l.vatCode = childValue(category, u"ID");
    l.vatRate = childValue(category, u"Percent");
    // A property is kept even when its name or value is missing; its own element is stored with
    // it, so a finding can point at it.
    forEachChild(item, u"AdditionalItemProperty", [&](const Element* p) {
        l.attributes.push_back({p, childValue(p, u"Name"), childValue(p, u"Value")});
    });
    const Element* price = child(e, u"Price");
    l.netPrice = childValue(price, u"PriceAmount");
    const Element* base = child(price, u"BaseQuantity");
    l.baseQuantity = valueOf(base);
    l.baseQuantityUnit = attribute(base, u"unitCode");
    // The allowance inside Price describes how the net price came about: Amount is the discount
    // and BaseAmount the price before it. It goes into the price fields and not into l.allowances
    // or l.charges.
    const Element* priceAc = child(price, u"AllowanceCharge");
    l.priceDiscount = childValue(priceAc, u"Amount");
    l.grossPrice = childValue(priceAc, u"BaseAmount");
    l.priceChargeIndicator = childValue(priceAc, u"ChargeIndicator");
    return l;
}

} // namespace

// Expects a root that syntaxOf has recognised as UBL, and a fresh Invoice, because the lists are
// appended to and several fallbacks ask whether a value is still absent.
void readUbl(const Element* root, Invoice& inv)
{
    inv.syntax = Syntax::Ubl;
    inv.root = root;
    // Set before anything else depends on it: the type code, the due date, the lines and their
    // quantities are all chosen by this flag.
    inv.creditNote = named(root, u"CreditNote");
    inv.customization = childValue(root, u"CustomizationID");
    inv.process = childValue(root, u"ProfileID");
    inv.number = childValue(root, u"ID");
    inv.issueDate = childValue(root, u"IssueDate");
    inv.dueDate = childValue(root, u"DueDate");
    inv.typeCode = childValue(root, inv.creditNote ? u"CreditNoteTypeCode" : u"InvoiceTypeCode");
    forEachChild(root, u"Note", [&](const Element* e) { inv.notes.push_back(valueOf(e)); });
    inv.taxPointDate = childValue(root, u"TaxPointDate");
    inv.currency = childValue(root, u"DocumentCurrencyCode");
    inv.taxCurrency = childValue(root, u"TaxCurrencyCode");
    inv.accountingCost = childValue(root, u"AccountingCost");
    inv.buyerReference = childValue(root, u"BuyerReference");
    // The period and its code come from a single InvoicePeriod here.
    if (const Element* period = child(root, u"InvoicePeriod")) {
        inv.period = readPeriod(period);
        inv.taxPointCode = childValue(period, u"DescriptionCode");
    }
    // Goes over all periods again to collect each code given, since taxPointCode can hold only one
    // and would hide a second.
    forEachChild(root, u"InvoicePeriod", [&](const Element* period) {
        if (const Element* code = child(period, u"DescriptionCode"))
            inv.taxPointCodes.push_back(valueOf(code));
    });
    const Element* order = child(root, u"OrderReference");
    inv.orderReference = childValue(order, u"ID");
    inv.salesOrderReference = childValue(order, u"SalesOrderID");
    // `at` is moved to the BillingReference itself, so the entry has a location even when
    // InvoiceDocumentReference is missing. Such an entry still counts as a preceding invoice, for
    // instance for BR-DE-26.
    forEachChild(root, u"BillingReference", [&](const Element* e) {
        inv.preceding.push_back(readReference(child(e, u"InvoiceDocumentReference")));
        inv.preceding.back().at = e;
    });
    inv.despatchAdvice = pathValue(root, {u"DespatchDocumentReference", u"ID"});
    inv.receivingAdvice = pathValue(root, {u"ReceiptDocumentReference", u"ID"});
    inv.tenderReference = pathValue(root, {u"OriginatorDocumentReference", u"ID"});
    inv.contractReference = pathValue(root, {u"ContractDocumentReference", u"ID"});
    // The helper is given projectReference as well, so this loop has to run before the fallback
    // that follows it.
    forEachChild(root, u"AdditionalDocumentReference", [&](const Element* e) {
        fileAdditionalReference(inv, readReference(e), inv.projectReference);
    });
    // ProjectReference is read only when the additional references have given no project.
    if (!inv.projectReference.present())
        inv.projectReference = pathValue(root, {u"ProjectReference", u"ID"});

    // Seller and payee must be complete before the SEPA search below. It goes through the seller's
    // identifiers first and keeps the first match, so the payee's is used only when the seller has
    // none.
    inv.seller = readParty(descend(root, {u"AccountingSupplierParty", u"Party"}));
    inv.buyer = readParty(descend(root, {u"AccountingCustomerParty", u"Party"}));
    inv.payee = readParty(child(root, u"PayeeParty"));
    inv.taxRepresentative = readParty(child(root, u"TaxRepresentativeParty"));
    // For a payee the name stands in PartyName, which readParty files as the trading name. The
    // test of `at` leaves an absent payee untouched.
    if (inv.payee.at)
        inv.payee.name = inv.payee.tradingName;
    // The SEPA creditor identifier is a party identifier of the seller or the payee.
    for (const Party* party : {&inv.seller, &inv.payee})
        for (const Identifier& i : party->ids)
            if (i.scheme.text == "SEPA" && !inv.creditorReference.present())
                inv.creditorReference = i.id;
    // The same replacement as for the payee: the name from PartyName takes the place of the
    // registered one.
    if (inv.taxRepresentative.at)
        inv.taxRepresentative.name = inv.taxRepresentative.tradingName;

    if (const Element* delivery = child(root, u"Delivery")) {
        inv.delivery = delivery;
        inv.deliveryDate = childValue(delivery, u"ActualDeliveryDate");
        const Element* location = child(delivery, u"DeliveryLocation");
        const Element* id = child(location, u"ID");
        inv.deliveryLocationId = valueOf(id);
        inv.deliveryLocationScheme = attribute(id, u"schemeID");
        // The Delivery element stands for the party, so a delivery with only a date or an address
        // still has a location to report.
        inv.deliveryParty.at = delivery;
        inv.deliveryParty.name = pathValue(delivery, {u"DeliveryParty", u"PartyName", u"Name"});
        inv.deliveryParty.address = readAddress(child(location, u"Address"));
    }

    // Each PaymentMeans becomes its own entry, so the rules can judge the combination of transfer,
    // card and debit details within one of them.
    forEachChild(root, u"PaymentMeans", [&](const Element* e) {
        PaymentMeans p;
        p.at = e;
        p.code = childValue(e, u"PaymentMeansCode");
        p.text = attribute(child(e, u"PaymentMeansCode"), u"name");
        p.remittance = childValue(e, u"PaymentID");
        // Both lists grow together, so index i of one belongs to index i of the other. An account
        // without an ID still adds its entry, and creditTransfer takes any entry as a sign of a
        // transfer.
        forEachChild(e, u"PayeeFinancialAccount", [&](const Element* a) {
            p.accounts.push_back(childValue(a, u"ID"));
            p.accountInstitutions.push_back(pathValue(a, {u"FinancialInstitutionBranch", u"ID"}));
        });
        // The flag records that card details were given, even if they lack a number.
        if (const Element* card = child(e, u"CardAccount")) {
            p.card = true;
            p.cardNumber = childValue(card, u"PrimaryAccountNumberID");
        }
        const Element* mandate = child(e, u"PaymentMandate");
        p.mandate = childValue(mandate, u"ID");
        p.debitedAccount = pathValue(mandate, {u"PayerFinancialAccount", u"ID"});
        // The root of a UBL credit note has no DueDate; its due date stands in the payment means.
        // The test for presence makes the first one found win over those of later payment means.
        if (inv.creditNote && !inv.dueDate.present())
            inv.dueDate = childValue(e, u"PaymentDueDate");
        // p is moved from, so whatever reads it has to come before this line.
        inv.payments.push_back(std::move(p));
    });
    inv.paymentTerms = pathValue(root, {u"PaymentTerms", u"Note"});
    readAllowancesCharges(root, inv.allowances, inv.charges);

    // The VAT total in the invoice currency is BT-110 and carries the breakdown; one in the VAT
    // accounting currency is BT-111.
    std::vector<const Element*> breakdownTotals;
    // First pass over the totals: it counts them by kind, files each amount, and remembers the
    // elements whose amount fileVatTotal did not claim. Their subtotals are read afterwards.
    forEachChild(root, u"TaxTotal", [&](const Element* e) {
        // The conditional picks one of the two counters, and the increment acts on the counter
        // itself.
        ++(child(e, u"TaxSubtotal") ? inv.totals.vatTotalsWithBreakdown
                                    : inv.totals.vatTotalsWithoutBreakdown);
        const Element* amount = child(e, u"TaxAmount");
        // A true result keeps the element out of breakdownTotals, so its subtotals do not enter
        // inv.vat. That keeps amounts of another currency from mixing with the breakdown.
        if (!fileVatTotal(inv, valueOf(amount), attribute(amount, u"currencyID")))
            breakdownTotals.push_back(e);
    });
    for (const Element* total : breakdownTotals)
        forEachChild(total, u"TaxSubtotal", [&](const Element* e) {
            VatBreakdown v;
            v.at = e;
            const Element* taxable = child(e, u"TaxableAmount");
            // Each amount is stored with its own currencyID, since the taxable amount and the tax
            // could name different ones.
            v.taxable = valueOf(taxable);
            v.taxableCurrency = attribute(taxable, u"currencyID");
            const Element* tax = child(e, u"TaxAmount");
            v.tax = valueOf(tax);
            v.taxCurrency = attribute(tax, u"currencyID");
            const Element* category = child(e, u"TaxCategory");
            v.code = childValue(category, u"ID");
            v.rate = childValue(category, u"Percent");
            v.exemptionReason = childValue(category, u"TaxExemptionReason");
            v.exemptionCode = childValue(category, u"TaxExemptionReasonCode");
            inv.vat.push_back(std::move(v));
        });

    const Element* totals = child(root, u"LegalMonetaryTotal");
    inv.totals.at = totals;
    inv.totals.lineTotal = childValue(totals, u"LineExtensionAmount");
    inv.totals.taxExclusive = childValue(totals, u"TaxExclusiveAmount");
    inv.totals.taxInclusive = childValue(totals, u"TaxInclusiveAmount");
    inv.totals.allowanceTotal = childValue(totals, u"AllowanceTotalAmount");
    inv.totals.chargeTotal = childValue(totals, u"ChargeTotalAmount");
    inv.totals.prepaid = childValue(totals, u"PrepaidAmount");
    inv.totals.rounding = childValue(totals, u"PayableRoundingAmount");
    inv.totals.payable = childValue(totals, u"PayableAmount");

    // As with the quantity, only lines of the name that fits the document type are read.
    forEachChild(root, inv.creditNote ? u"CreditNoteLine" : u"InvoiceLine",
                 [&](const Element* e) { inv.lines.push_back(readLine(e, inv.creditNote)); });
    // Facts of the syntax itself that the UBL rules read, gathered in the same walk.
    scanAmounts(root, inv, [&](const Element* e) {
        // The test is for the presence of the attribute. The elements collected here are what
        // UBL-DT-06 reports on.
        if (named(e, u"EmbeddedDocumentBinaryObject") && !e->hasAttribute(u"mimeCode"))
            inv.binaryWithoutMime.push_back(e);
    });
}

} // namespace Halvek::Verifier::detail
