// The UN/CEFACT CII D16B binding of the business terms.
#include "Binding.h"

namespace Halvek::Verifier::detail {

namespace {

// The date text is taken from a DateTimeString child of the named element. Only that text is kept,
// as written; its attributes are not looked at here, and a missing child gives an unset value.
Value dateValue(const Element* parent, const char16_t* name)
{
    return pathValue(parent, {name, u"DateTimeString"});
}

// Gives an address even for a null element: at is then null and the fields stay unset, so a caller
// can pass on the result of child() without a check of its own.
Address readAddress(const Element* address)
{
    Address a;
    a.at = address;
    if (!address)
        return a;
    a.line1 = childValue(address, u"LineOne");
    a.line2 = childValue(address, u"LineTwo");
    a.line3 = childValue(address, u"LineThree");
    a.city = childValue(address, u"CityName");
    a.postcode = childValue(address, u"PostcodeCode");
    a.subdivision = childValue(address, u"CountrySubDivisionName");
    a.country = childValue(address, u"CountryID");
    return a;
}

// Shared by the seller, buyer, tax representative, payee and ship-to party. A null element gives a
// party with a null at, so at tells an absent party from one that is present but bare.
Party readParty(const Element* party)
{
    Party p;
    p.at = party;
    if (!party)
        return p;
    // ID entries come before GlobalID entries in ids, whatever their order in the document.
    forEachChild(party, u"ID", [&](const Element* e) { p.ids.push_back(identifier(e)); });
    forEachChild(party, u"GlobalID", [&](const Element* e) { p.ids.push_back(identifier(e)); });
    p.name = childValue(party, u"Name");
    const Element* legal = child(party, u"SpecifiedLegalOrganization");
    p.legalId = identifier(child(legal, u"ID"));
    p.tradingName = childValue(legal, u"TradingBusinessName");
    const Element* contact = child(party, u"DefinedTradeContact");
    // The element is kept beside its values, so a contact that is present but has no name, phone
    // or mail still shows.
    p.contact = contact;
    p.contactName = childValue(contact, u"PersonName");
    p.contactPhone = pathValue(contact, {u"TelephoneUniversalCommunication", u"CompleteNumber"});
    p.contactEmail = pathValue(contact, {u"EmailURIUniversalCommunication", u"URIID"});
    p.address = readAddress(child(party, u"PostalTradeAddress"));
    p.endpoint = identifier(descend(party, {u"URIUniversalCommunication", u"URIID"}));
    // The scheme of the registration picks the field: FC goes to taxRegistrationId, another scheme
    // such as VA goes to vatId. When a kind repeats, the later one replaces the earlier.
    forEachChild(party, u"SpecifiedTaxRegistration", [&](const Element* e) {
        const Element* id = child(e, u"ID");
        (attribute(id, u"schemeID").text == "FC" ? p.taxRegistrationId : p.vatId) = valueOf(id);
    });
    return p;
}

// Serves header and line alike, since both are read through the same element names.
AllowanceCharge readAllowanceCharge(const Element* e)
{
    AllowanceCharge ac;
    ac.at = e;
    ac.indicator = pathValue(e, {u"ChargeIndicator", u"Indicator"});
    // This flag decides between allowances and charges in the Binding.h template. The exact text
    // true makes a charge; an absent indicator leaves the entry among the allowances. The raw
    // indicator is kept beside the flag.
    ac.charge = ac.indicator.text == "true";
    ac.amount = childValue(e, u"ActualAmount");
    ac.baseAmount = childValue(e, u"BasisAmount");
    ac.percent = childValue(e, u"CalculationPercent");
    ac.reason = childValue(e, u"Reason");
    // reasonCode is the first code alone, reasonCodes the full set, so a repeated code stays
    // visible.
    ac.reasonCode = childValue(e, u"ReasonCode");
    forEachChild(e, u"ReasonCode", [&](const Element* c) { ac.reasonCodes.push_back(valueOf(c)); });
    const Element* tax = child(e, u"CategoryTradeTax");
    ac.vatCode = childValue(tax, u"CategoryCode");
    ac.vatRate = childValue(tax, u"RateApplicablePercent");
    return ac;
}

void readAllowancesCharges(const Element* parent, std::vector<AllowanceCharge>& allowances,
                           std::vector<AllowanceCharge>& charges)
{
    // The detail:: is needed: this function has the template's name and hides it from plain lookup
    // inside the unnamed namespace.
    detail::readAllowancesCharges(parent, u"SpecifiedTradeAllowanceCharge", readAllowanceCharge, allowances,
                                  charges);
}

Period readPeriod(const Element* e)
{
    return {e, dateValue(e, u"StartDateTime"), dateValue(e, u"EndDateTime")};
}

// Builds one line from its document, product, agreement, delivery and settlement groups. A missing
// group comes back from child() as null and the lookups below it pass the null on, so its fields
// stay unset and the line is still added.
Line readLine(const Element* e)
{
    Line l;
    l.at = e;
    const Element* document = child(e, u"AssociatedDocumentLineDocument");
    l.id = childValue(document, u"LineID");
    l.note = pathValue(document, {u"IncludedNote", u"Content"});
    const Element* product = child(e, u"SpecifiedTradeProduct");
    l.itemName = childValue(product, u"Name");
    l.itemDescription = childValue(product, u"Description");
    l.sellerItemId = childValue(product, u"SellerAssignedID");
    l.buyerItemId = childValue(product, u"BuyerAssignedID");
    forEachChild(product, u"GlobalID", [&](const Element* id) { l.standardIds.push_back(identifier(id)); });
    forEachChild(product, u"DesignatedProductClassification", [&](const Element* c) {
        l.classifications.push_back(classification(child(c, u"ClassCode")));
    });
    l.originCountry = pathValue(product, {u"OriginTradeCountry", u"ID"});
    forEachChild(product, u"ApplicableProductCharacteristic", [&](const Element* p) {
        l.attributes.push_back({p, childValue(p, u"Description"), childValue(p, u"Value")});
    });
    const Element* agreement = child(e, u"SpecifiedLineTradeAgreement");
    // The discount and its indicator belong to the gross price, the base quantity to the net
    // price. Both paths below go through the first AppliedTradeAllowanceCharge, so amount and
    // indicator describe the same entry.
    const Element* gross = child(agreement, u"GrossPriceProductTradePrice");
    l.grossPrice = childValue(gross, u"ChargeAmount");
    l.priceDiscount = pathValue(gross, {u"AppliedTradeAllowanceCharge", u"ActualAmount"});
    l.priceChargeIndicator =
        pathValue(gross, {u"AppliedTradeAllowanceCharge", u"ChargeIndicator", u"Indicator"});
    l.orderLineReference = pathValue(agreement, {u"BuyerOrderReferencedDocument", u"LineID"});
    const Element* net = child(agreement, u"NetPriceProductTradePrice");
    l.netPrice = childValue(net, u"ChargeAmount");
    // Held as an element because two things are read from it, the quantity and its unitCode.
    const Element* base = child(net, u"BasisQuantity");
    l.baseQuantity = valueOf(base);
    l.baseQuantityUnit = attribute(base, u"unitCode");
    const Element* quantity = descend(e, {u"SpecifiedLineTradeDelivery", u"BilledQuantity"});
    l.quantity = valueOf(quantity);
    l.unitCode = attribute(quantity, u"unitCode");
    const Element* settlement = child(e, u"SpecifiedLineTradeSettlement");
    const Element* tax = child(settlement, u"ApplicableTradeTax");
    l.vatCode = childValue(tax, u"CategoryCode");
    l.vatRate = childValue(tax, u"RateApplicablePercent");
    if (const Element* period = child(settlement, u"BillingSpecifiedPeriod"))
        l.period = readPeriod(period);
    readAllowancesCharges(settlement, l.allowances, l.charges);
    const Element* amount =
        descend(settlement, {u"SpecifiedTradeSettlementLineMonetarySummation", u"LineTotalAmount"});
    l.netAmount = valueOf(amount);
    // Each reference overwrites objectId and raises objectIds. With two references objectId holds
    // the second one's ID and objectIds is 2, so a count above 1 tells that the ID kept is not the
    // only one.
    forEachChild(settlement, u"AdditionalReferencedDocument", [&](const Element* r) {
        l.objectId = childValue(r, u"IssuerAssignedID");
        ++l.objectIds;
    });
    return l;
}

// Used for additional documents and for preceding invoices. What a reference does not carry simply
// stays unset.
DocumentReference readReference(const Element* e)
{
    DocumentReference r;
    r.at = e;
    r.id = childValue(e, u"IssuerAssignedID");
    r.date = dateValue(e, u"FormattedIssueDateTime");
    r.typeCode = childValue(e, u"TypeCode");
    r.description = childValue(e, u"Name");
    r.uri = childValue(e, u"URIID");
    // The attachment is kept as the text found in the element; nothing is decoded here.
    const Element* binary = child(e, u"AttachmentBinaryObject");
    r.binary = valueOf(binary);
    r.binaryMime = attribute(binary, u"mimeCode");
    r.binaryFilename = attribute(binary, u"filename");
    return r;
}

} // namespace

// Fills inv from the tree below root, group by group. inv should come in empty: lists are appended
// to, and fields that take the first value found would keep an old one. The order matters in three
// places: the type code before creditNote, the currencies before the VAT totals, and the payment
// means before the payment terms that add mandates to them. inv keeps pointers into the DOM, so
// the document must outlive it. A missing group leaves fields unset and raises no error.
void readCii(const Element* root, Invoice& inv)
{
    inv.syntax = Syntax::Cii;
    inv.root = root;
    const Element* context = child(root, u"ExchangedDocumentContext");
    inv.customization = pathValue(context, {u"GuidelineSpecifiedDocumentContextParameter", u"ID"});
    inv.process = pathValue(context, {u"BusinessProcessSpecifiedDocumentContextParameter", u"ID"});
    const Element* document = child(root, u"ExchangedDocument");
    inv.number = childValue(document, u"ID");
    inv.typeCode = childValue(document, u"TypeCode");
    inv.issueDate = dateValue(document, u"IssueDateTime");
    forEachChild(document, u"IncludedNote",
                 [&](const Element* e) { inv.notes.push_back(childValue(e, u"Content")); });
    // Type code 381 alone sets the flag; 380, for example, leaves it false.
    inv.creditNote = inv.typeCode.text == "381";

    const Element* transaction = child(root, u"SupplyChainTradeTransaction");
    forEachChild(transaction, u"IncludedSupplyChainTradeLineItem",
                 [&](const Element* e) { inv.lines.push_back(readLine(e)); });

    const Element* agreement = child(transaction, u"ApplicableHeaderTradeAgreement");
    inv.buyerReference = childValue(agreement, u"BuyerReference");
    inv.seller = readParty(child(agreement, u"SellerTradeParty"));
    inv.buyer = readParty(child(agreement, u"BuyerTradeParty"));
    inv.taxRepresentative = readParty(child(agreement, u"SellerTaxRepresentativeTradeParty"));
    inv.salesOrderReference = pathValue(agreement, {u"SellerOrderReferencedDocument", u"IssuerAssignedID"});
    inv.orderReference = pathValue(agreement, {u"BuyerOrderReferencedDocument", u"IssuerAssignedID"});
    inv.contractReference = pathValue(agreement, {u"ContractReferencedDocument", u"IssuerAssignedID"});
    inv.projectReference = pathValue(agreement, {u"SpecifiedProcuringProject", u"ID"});
    // The last argument is the field for type code 50, so in this syntax such a reference ends up
    // in inv.tenderReference.
    forEachChild(agreement, u"AdditionalReferencedDocument", [&](const Element* e) {
        fileAdditionalReference(inv, readReference(e), inv.tenderReference);
    });

    const Element* delivery = child(transaction, u"ApplicableHeaderTradeDelivery");
    inv.delivery = delivery;
    // The delivery location takes a single identifier, ID first and GlobalID when there is no ID
    // element, while deliveryParty.ids collects both kinds.
    if (const Element* shipTo = child(delivery, u"ShipToTradeParty")) {
        inv.deliveryParty = readParty(shipTo);
        const Element* id = child(shipTo, u"ID");
        if (!id)
            id = child(shipTo, u"GlobalID");
        inv.deliveryLocationId = valueOf(id);
        inv.deliveryLocationScheme = attribute(id, u"schemeID");
    }
    inv.deliveryDate =
        pathValue(delivery, {u"ActualDeliverySupplyChainEvent", u"OccurrenceDateTime", u"DateTimeString"});
    inv.despatchAdvice = pathValue(delivery, {u"DespatchAdviceReferencedDocument", u"IssuerAssignedID"});
    inv.receivingAdvice = pathValue(delivery, {u"ReceivingAdviceReferencedDocument", u"IssuerAssignedID"});

    const Element* settlement = child(transaction, u"ApplicableHeaderTradeSettlement");
    // This currency and the invoice currency below must be set before fileVatTotal runs, as it
    // files the totals by currency.
    inv.taxCurrency = childValue(settlement, u"TaxCurrencyCode");
    inv.creditorReference = childValue(settlement, u"CreditorReferenceID");
    inv.currency = childValue(settlement, u"InvoiceCurrencyCode");
    inv.payee = readParty(child(settlement, u"PayeeTradeParty"));
    // The reference stands once in the settlement, but the model keeps remittance on the payment
    // means, so the loop copies the same value into each of them.
    const Value remittance = childValue(settlement, u"PaymentReference");
    forEachChild(settlement, u"SpecifiedTradeSettlementPaymentMeans", [&](const Element* e) {
        PaymentMeans p;
        p.at = e;
        p.code = childValue(e, u"TypeCode");
        p.text = childValue(e, u"Information");
        p.remittance = remittance;
        if (const Element* card = child(e, u"ApplicableTradeSettlementFinancialCard")) {
            p.card = true;
            p.cardNumber = childValue(card, u"ID");
        }
        // accounts and accountInstitutions grow together, so one index serves both. The BIC is
        // read from e, not from a, because the institution stands beside the account; two accounts
        // in one payment means therefore get the same BIC.
        forEachChild(e, u"PayeePartyCreditorFinancialAccount", [&](const Element* a) {
            // The IBAN goes first; ProprietaryID steps in only when IBANID gives no value.
            Value account = childValue(a, u"IBANID");
            if (!account.has())
                account = childValue(a, u"ProprietaryID");
            p.accounts.push_back(account);
            p.accountInstitutions.push_back(
                pathValue(e, {u"PayeeSpecifiedCreditorFinancialInstitution", u"BICID"}));
        });
        p.debitedAccount = pathValue(e, {u"PayerPartyDebtorFinancialAccount", u"IBANID"});
        // Some writers put the terms with the mandate inside the payment means.
        p.mandate = pathValue(e, {u"SpecifiedTradePaymentTerms", u"DirectDebitMandateID"});
        inv.payments.push_back(std::move(p));
    });
    forEachChild(settlement, u"ApplicableTradeTax", [&](const Element* e) {
        VatBreakdown v;
        v.at = e;
        v.tax = childValue(e, u"CalculatedAmount");
        v.taxable = childValue(e, u"BasisAmount");
        v.code = childValue(e, u"CategoryCode");
        v.rate = childValue(e, u"RateApplicablePercent");
        v.exemptionReason = childValue(e, u"ExemptionReason");
        v.exemptionCode = childValue(e, u"ExemptionReasonCode");
        v.taxPointDate = dateValue(e, u"TaxPointDate");
        v.taxPointCode = childValue(e, u"DueDateTypeCode");
        // The invoice takes its tax point date and code from the first breakdown that has one,
        // while taxPointCodes collects them all. Breakdowns with codes 5 and 72 give taxPointCode
        // 5 and taxPointCodes 5, 72.
        if (v.taxPointDate.present() && !inv.taxPointDate.present())
            inv.taxPointDate = v.taxPointDate;
        if (v.taxPointCode.present() && !inv.taxPointCode.present())
            inv.taxPointCode = v.taxPointCode;
        if (v.taxPointCode.present())
            inv.taxPointCodes.push_back(v.taxPointCode);
        // v is moved from here, so the reads of its tax point fields must stay above.
        inv.vat.push_back(std::move(v));
    });
    if (const Element* period = child(settlement, u"BillingSpecifiedPeriod"))
        inv.period = readPeriod(period);
    readAllowancesCharges(settlement, inv.allowances, inv.charges);
    // Description and due date are each taken from the first terms that have one, independently:
    // if the first terms carry only a description and the second only a due date, the invoice gets
    // one from each.
    forEachChild(settlement, u"SpecifiedTradePaymentTerms", [&](const Element* e) {
        if (!inv.paymentTerms.present())
            inv.paymentTerms = childValue(e, u"Description");
        if (!inv.dueDate.present())
            inv.dueDate = dateValue(e, u"DueDateDateTime");
        // A mandate found here goes to each payment means collected so far and replaces the one
        // read inside it; among several terms the last mandate stands. Run before the payment
        // means loop, this would find nothing to write to.
        const Value mandate = childValue(e, u"DirectDebitMandateID");
        if (mandate.present())
            for (PaymentMeans& p : inv.payments)
                p.mandate = mandate;
    });
    // Without this element at is null and the sums stay unset, which is not the same as zero.
    const Element* totals = child(settlement, u"SpecifiedTradeSettlementHeaderMonetarySummation");
    inv.totals.at = totals;
    inv.totals.lineTotal = childValue(totals, u"LineTotalAmount");
    inv.totals.chargeTotal = childValue(totals, u"ChargeTotalAmount");
    inv.totals.allowanceTotal = childValue(totals, u"AllowanceTotalAmount");
    inv.totals.taxExclusive = childValue(totals, u"TaxBasisTotalAmount");
    // The total may stand once per currency: with EUR as invoice currency and SEK as tax currency,
    // the EUR amount is filed as BT-110 and the SEK amount as BT-111. The returned flag is not
    // needed here.
    forEachChild(totals, u"TaxTotalAmount",
                 [&](const Element* e) { fileVatTotal(inv, valueOf(e), attribute(e, u"currencyID")); });
    inv.totals.rounding = childValue(totals, u"RoundingAmount");
    inv.totals.taxInclusive = childValue(totals, u"GrandTotalAmount");
    inv.totals.prepaid = childValue(totals, u"TotalPrepaidAmount");
    inv.totals.payable = childValue(totals, u"DuePayableAmount");
    forEachChild(settlement, u"InvoiceReferencedDocument",
                 [&](const Element* e) { inv.preceding.push_back(readReference(e)); });
    inv.accountingCost = pathValue(settlement, {u"ReceivableSpecifiedTradeAccountingAccount", u"ID"});
    // Walks the whole tree, including elements none of the reads above touch. The visitor is empty
    // because nothing more is wanted from the walk here.
    scanAmounts(root, inv, [](const Element*) {});
}

} // namespace Halvek::Verifier::detail
