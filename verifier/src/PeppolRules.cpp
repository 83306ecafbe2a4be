// Peppol BIS Billing 3.0 and the national rules Peppol applies by the seller's country.
#include "CodeLists.h"
#include "Rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>

namespace Halvek::Verifier::detail {

namespace {

// R004 tests this as a prefix and also quotes it in its message, so a change here alters both what
// is accepted and what the user is told.
constexpr char peppolCustomization[] =
    "urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0";
// P0100 and P0101 compare the process with this whole text; an invoice under another profile
// number passes both type code rules unjudged.
constexpr char peppolProfile01[] = "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0";

// The predicate answers whether the rule is met, so a rule that does not concern an invoice must
// return true. The text is what is reported when the predicate returns false. Both are taken by
// value and moved into the rule, which owns them from then on.
Rule fatal(const char* id, Context context, std::function<bool(const Scope&)> holds, std::string text)
{
    return {id, Severity::Fatal, context, std::move(holds), std::move(text)};
}

// Works like fatal(), with the same meaning of the predicate, and differs in the severity alone.
Rule warning(const char* id, Context context, std::function<bool(const Scope&)> holds, std::string text)
{
    return {id, Severity::Warning, context, std::move(holds), std::move(text)};
}

// An empty text fails, because all_of alone would accept it. The cast matters: isdigit is
// undefined for a negative char, which a byte of UTF-8 text can be where char is signed.
bool allDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Compares whole texts with regard to case. The std::string on the left makes == compare
// characters and not pointers.
bool oneOf(const std::string& code, std::initializer_list<const char*> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

// The match is exact, so "dk" or an empty country is not Denmark, and the rules gated by this
// function then pass without looking further.
bool sellerIn(const Scope& s, const char* country)
{
    return s.invoice.seller.address.country.text == country;
}

// Most Danish rules are for trade inside Denmark.
bool danishTrade(const Scope& s)
{
    return sellerIn(s, "DK") && s.invoice.buyer.address.country.text == "DK";
}

// The list version of an UNSPSC classification, 19.0501 or later ("19.05.01" written so too).
bool unspscVersionOk(const std::string& version)
{
    const std::size_t dot = version.find('.');
    const std::string major = version.substr(0, dot);
    return !major.empty() && std::all_of(major.begin(), major.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    }) && std::stoi(major) >= 19;
}

// Runs the check on the identifiers that carry the given scheme and lets those of other schemes
// through. An invoice with none of that scheme passes; one bad identifier fails the rule for the
// whole invoice. The template parameter takes plain functions and lambdas alike.
template <typename Check> bool eachSchemed(const Scope& s, const char* scheme, Check check)
{
    return std::all_of(s.invoice.schemedIds.begin(), s.invoice.schemedIds.end(),
                       [&](const Identifier& i) { return i.scheme.text != scheme || check(i.id.text); });
}

// Belgian enterprise numbers: ten digits, the last two 97 less the first eight modulo 97.
bool belgianEnterpriseNumber(const std::string& id)
{
    if (id.size() != 10 || !allDigits(id) || (id[0] != '0' && id[0] != '1'))
        return false;
    const long long body = std::stoll(id.substr(0, 8));
    return 97 - body % 97 == std::stoll(id.substr(8));
}

// Norwegian organisation numbers: nine digits, the last a modulus 11 check digit.
bool norwegianOrganisationNumber(const std::string& id)
{
    if (id.size() != 9 || !allDigits(id))
        return false;
    static constexpr int weights[] = {3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (std::size_t i = 0; i < 8; ++i)
        sum += (id[i] - '0') * weights[i];
    const int check = 11 - sum % 11;
    // A remainder of 0 gives 11, which is written as 0. A remainder of 1 gives 10, which no single
    // digit can express, so such a number is rejected whatever its last digit.
    return check != 10 && (check == 11 ? 0 : check) == id[8] - '0';
}

// Italian fiscal codes: sixteen letters and digits for a person, eleven digits for a company.
bool italianFiscalCode(const std::string& id)
{
    if (id.size() == 11)
        return allDigits(id);
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) ||
                      std::isupper(static_cast<unsigned char>(c));
           });
}

// True as soon as one of the codes turns up on a line, on a document level allowance or charge, or
// in the VAT breakdown. Allowances and charges inside a line are not searched, since they are not
// read for a category here.
bool categoryUsed(const Invoice& inv, std::initializer_list<const char*> codes)
{
    for (const Line& l : inv.lines)
        if (oneOf(l.vatCode.text, codes))
            return true;
    // Pointers are used because an initializer_list of the vectors themselves would copy them.
    for (const auto* list : {&inv.allowances, &inv.charges})
        for (const AllowanceCharge& ac : *list)
            if (oneOf(ac.vatCode.text, codes))
                return true;
    for (const VatBreakdown& v : inv.vat)
        if (oneOf(v.code.text, codes))
            return true;
    return false;
}

// An exemption reason code that belongs to one VAT category only.
Rule exemptionFor(const char* id, const char* exemption, const char* category, const char* name)
{
    // Owned strings are captured by value, since the predicate lives on in the table after this
    // function has returned.
    const std::string code = exemption;
    const std::string cat = category;
    return fatal(
        id, Context::VatBreakdown,
        [code, cat](const Scope& s) {
            // The given code is raised to upper case on a copy, so "vatex-eu-g" is treated as
            // "VATEX-EU-G". The code passed to exemptionFor must therefore be in upper case
            // itself, or it would match nothing. The category is still compared as written.
            std::string given = s.vat->exemptionCode.text;
            std::transform(given.begin(), given.end(), given.begin(), [](char c) {
                return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            });
            return given != code || s.vat->code.text == cat;
        },
        "The exemption reason code " + code + " belongs to VAT category " + cat + " (" + name + ") only.");
}

// The context given with each rule decides which pointer of the scope its predicate may use.
// Predicates read s.party, s.line, s.vat, s.payment, s.period or s.allowanceCharge without a null
// test, so a rule moved to another context must be given a matching predicate. Whatever stands in
// s.invoice can be read from any context.
RuleTable buildPeppol()
{
    using C = Context;
    RuleTable r;
    r.push_back(fatal(
        "PEPPOL-EN16931-R001", C::Invoice, [](const Scope& s) { return s.invoice.process.has(); },
        "The invoice does not name its business process (BT-23)."));
    r.push_back(fatal(
        "PEPPOL-EN16931-R002", C::Invoice, [](const Scope& s) { return s.invoice.notes.size() <= 1; },
        "The invoice has more than one note (BT-22); Peppol allows one."));
    r.push_back(fatal(
        "PEPPOL-EN16931-R003", C::Invoice,
        [](const Scope& s) { return s.invoice.buyerReference.has() || s.invoice.orderReference.has(); },
        "The invoice needs a buyer reference (BT-10) or a purchase order reference (BT-13)."));
    r.push_back(fatal(
        "PEPPOL-EN16931-R006", C::Invoice, [](const Scope& s) { return s.invoice.invoicedObjects <= 1; },
        "The invoice names more than one invoiced object (BT-18); Peppol allows one."));
    // The size is the prefix plus six characters, two digits and the four of ":1.0", so the substr
    // calls stay in range. Profile 01 and profile 99 both pass by form. A process that is not
    // present passes too.
    r.push_back(fatal(
        "PEPPOL-EN16931-R007", C::Invoice,
        [](const Scope& s) {
            const std::string& id = s.invoice.process.text;
            const std::string start = "urn:fdc:peppol.eu:2017:poacc:billing:";
            return !s.invoice.process.present() ||
                   (id.size() == start.size() + 6 && id.rfind(start, 0) == 0 &&
                    allDigits(id.substr(start.size(), 2)) && id.substr(start.size() + 2) == ":1.0");
        },
        "The business process (BT-23) must be urn:fdc:peppol.eu:2017:poacc:billing:NN:1.0."));
    // The predicate fails unconditionally: being evaluated for an EmptyElement scope is itself the
    // finding.
    r.push_back(fatal(
        "PEPPOL-EN16931-R008", C::EmptyElement, [](const Scope&) { return false; },
        "The element is empty; an element that carries no value must be left out."));
    // In the Buyer context s.party is the buyer; R020 makes the same test with s.party as the
    // seller.
    r.push_back(fatal(
        "PEPPOL-EN16931-R010", C::Buyer, [](const Scope& s) { return s.party->endpoint.id.has(); },
        "The buyer has no electronic address (BT-49)."));
    r.push_back(fatal(
        "PEPPOL-EN16931-R020", C::Seller, [](const Scope& s) { return s.party->endpoint.id.has(); },
        "The seller has no electronic address (BT-34)."));
    // Allowances and charges, at document and line level, obey the same four rules, so each rule
    // is entered once per context under the same identifier.
    for (C context : {C::DocumentAllowance, C::DocumentCharge, C::LineAllowance, C::LineCharge}) {
        r.push_back(fatal(
            "PEPPOL-EN16931-R040", context,
            [](const Scope& s) {
                const AllowanceCharge& ac = *s.allowanceCharge;
                // A missing base amount or percentage passes, because R041 and R042 report that.
                // With a base of 200.00 and 12.5 percent the expected amount is 25.00. The product
                // is rounded to two decimals before it is compared, as the stated amount is in
                // cents.
                return !ac.baseAmount.has() || !ac.percent.has() ||
                       approx(amount(ac.amount), round2(amount(ac.baseAmount) * amount(ac.percent) / 100));
            },
            "An allowance or charge amount is not its base amount times its percentage."));
        // R041 and R042 are mirror images. Together they require that the base amount and the
        // percentage are given both or not at all.
        r.push_back(fatal(
            "PEPPOL-EN16931-R041", context,
            [](const Scope& s) {
                return !s.allowanceCharge->percent.has() || s.allowanceCharge->baseAmount.has();
            },
            "An allowance or charge with a percentage needs its base amount."));
        r.push_back(fatal(
            "PEPPOL-EN16931-R042", context,
            [](const Scope& s) {
                return !s.allowanceCharge->baseAmount.has() || s.allowanceCharge->percent.has();
            },
            "An allowance or charge with a base amount needs its percentage."));
        // The other XML spellings of a boolean, 1 and 0, are refused, as is a missing indicator.
        r.push_back(fatal(
            "PEPPOL-EN16931-R043", context,
            [](const Scope& s) {
                return oneOf(s.allowanceCharge->indicator.text, {"true", "false"});
            },
            "An allowance or charge indicator must be true or false."));
    }
    // An indicator that is not present passes; one that is present must read exactly "false".
    r.push_back(fatal(
        "PEPPOL-EN16931-R044", C::Line,
        [](const Scope& s) {
            return !s.line->priceChargeIndicator.present() || s.line->priceChargeIndicator.text == "false";
        },
        "A charge on the item price is not allowed; only a price discount is."));
    // With a gross price of 10.00 and a discount of 1.50 the net price must be 8.50. The rule is
    // silent unless both prices are given.
    r.push_back(fatal(
        "PEPPOL-EN16931-R046", C::Line,
        [](const Scope& s) {
            const Line& l = *s.line;
            return !l.grossPrice.has() || !l.netPrice.has() ||
                   approx(amount(l.netPrice), amount(l.grossPrice) - amount(l.priceDiscount));
        },
        "The item net price (BT-146) is not the gross price (BT-148) less the price discount (BT-147)."));
    // The accounting currency counts only when it is given. Without that test an amount with an
    // empty currency would match an empty tax currency.
    r.push_back(fatal(
        "PEPPOL-EN16931-R051", C::Invoice,
        [](const Scope& s) {
            const Invoice& inv = s.invoice;
            return std::all_of(inv.amountCurrencies.begin(), inv.amountCurrencies.end(), [&](const Value& c) {
                return c.text == inv.currency.text ||
                       (inv.taxCurrency.has() && c.text == inv.taxCurrency.text);
            });
        },
        "An amount is in another currency than the invoice currency (BT-5)."));
    // Zero counts as not negative: 0 and 19.00 agree, while -0.01 and 0 do not. With one of the
    // two totals missing there is nothing to compare.
    r.push_back(fatal(
        "PEPPOL-EN16931-R055", C::Totals,
        [](const Scope& s) {
            const Totals& t = s.invoice.totals;
            return !t.vatTotal.has() || !t.vatTotalAccounting.has() ||
                   (amount(t.vatTotal) < 0) == (amount(t.vatTotalAccounting) < 0);
        },
        "The VAT total (BT-110) and the VAT total in the accounting currency (BT-111) have different "
        "signs."));
    r.push_back(fatal(
        "PEPPOL-EN16931-R120", C::Line,
        [](const Scope& s) {
            const Line& l = *s.line;
            if (!l.netAmount.has() || !l.quantity.has() || !l.netPrice.has())
                return true;
            // The price may be for several units, so 5.00 per 2 pieces means 2.50 each. A missing
            // base quantity means one; a zero is also taken as one here to avoid a division by
            // zero, and is reported by R121.
            const double base =
                l.baseQuantity.has() && amount(l.baseQuantity) != 0 ? amount(l.baseQuantity) : 1.0;
            // Ten pieces at 5.00 per 2, with a charge of 3.00 and an allowance of 1.00, give 25 +
            // 3 - 1 = 27. The sum is left unrounded, and the tolerance below makes up for that.
            double expected = amount(l.quantity) * amount(l.netPrice) / base;
            for (const AllowanceCharge& c : l.charges)
                expected += amount(c.amount);
            for (const AllowanceCharge& a : l.allowances)
                expected -= amount(a.amount);
            // Two cents of difference are allowed either way, so 26.98 to 27.02 pass for an
            // expected 27. The extra millionth keeps a difference of exactly 0.02 from failing
            // through binary floating point error.
            return std::fabs(amount(l.netAmount) - expected) <= 0.02 + 0.000001;
        },
        "The line net amount (BT-131) is not quantity times net price per base quantity plus charges less "
        "allowances."));
    r.push_back(fatal(
        "PEPPOL-EN16931-R121", C::Line,
        [](const Scope& s) { return !s.line->baseQuantity.has() || amount(s.line->baseQuantity) > 0; },
        "The item price base quantity (BT-149) must be above zero."));
    // A missing base unit is taken to be the unit of the invoiced quantity; a present one must
    // match it character by character.
    r.push_back(fatal(
        "PEPPOL-EN16931-R130", C::Line,
        [](const Scope& s) {
            const Line& l = *s.line;
            return !l.baseQuantityUnit.present() || l.baseQuantityUnit.text == l.unitCode.text;
        },
        "The unit of the price base quantity (BT-150) is not that of the invoiced quantity (BT-130)."));
    r.push_back(fatal(
        "PEPPOL-COMMON-R041", C::Invoice,
        [](const Scope& s) { return eachSchemed(s, "0192", norwegianOrganisationNumber); },
        "A Norwegian organisation number (scheme 0192) is not nine digits with a valid check digit."));
    // rfind with position 0 can match at the start only, which makes it a prefix test. An
    // identifier with an extension appended still passes.
    r.push_back(fatal(
        "PEPPOL-EN16931-R004", C::Invoice,
        [](const Scope& s) { return s.invoice.customization.text.rfind(peppolCustomization, 0) == 0; },
        std::string("The customization identifier (BT-24) must start with ") + peppolCustomization + "."));
    // Giving the accounting currency as a repeat of the invoice currency fails; leaving it out
    // passes.
    r.push_back(fatal(
        "PEPPOL-EN16931-R005", C::Invoice,
        [](const Scope& s) {
            return !s.invoice.taxCurrency.has() || s.invoice.taxCurrency.text != s.invoice.currency.text;
        },
        "The VAT accounting currency (BT-6) must differ from the invoice currency (BT-5)."));
    r.push_back(fatal(
        "PEPPOL-EN16931-R053", C::Invoice,
        [](const Scope& s) {
            // In UBL the totals that carry a breakdown are counted. In the other syntax the count
            // is of VAT totals in the invoice currency, so a second total in the accounting
            // currency does no harm.
            const Invoice& inv = s.invoice;
            if (inv.syntax == Syntax::Ubl)
                return inv.totals.vatTotalsWithBreakdown == 1;
            int inCurrency = 0;
            // The comparison yields 0 or 1, which is added to the count. None and two both fail.
            for (const Value& c : inv.totals.vatTotalCurrencies)
                inCurrency += c.text == inv.currency.text;
            return inCurrency == 1;
        },
        "The invoice must give exactly one VAT total with its VAT breakdown."));
    r.push_back(fatal(
        "PEPPOL-EN16931-R054", C::Invoice,
        [](const Scope& s) {
            const Invoice& inv = s.invoice;
            if (inv.syntax != Syntax::Ubl)
                return true;
            // With an accounting currency exactly one such total is needed, without one exactly
            // none. A total in a second currency is the one that comes without breakdown, so this
            // complements R053.
            return inv.totals.vatTotalsWithoutBreakdown == (inv.taxCurrency.present() ? 1 : 0);
        },
        "A VAT total without breakdown is given exactly once, and only with a VAT accounting "
        "currency (BT-6)."));
    // Other payment means pass without a mandate.
    r.push_back(fatal(
        "PEPPOL-EN16931-R061", C::PaymentMeans,
        [](const Scope& s) {
            return !oneOf(s.payment->code.text, {"49", "59"}) || s.payment->mandate.present();
        },
        "A direct debit (payment means 49 or 59) needs the mandate reference (BT-89)."));
    r.push_back(fatal(
        "PEPPOL-EN16931-R100", C::Line, [](const Scope& s) { return s.line->objectIds <= 1; },
        "An invoice line may reference one invoiced object (BT-128) only."));
    // s.period is the period of the line, and the one in s.invoice is that of the whole document.
    // The dates are compared as texts, which gives date order when both are written year first
    // with fixed width, as in 2024-01-31. If either start is missing the rule passes.
    r.push_back(fatal(
        "PEPPOL-EN16931-R110", C::LinePeriod,
        [](const Scope& s) {
            const Value& start = s.invoice.period.start;
            return !start.has() || !s.period->start.has() || s.period->start.text >= start.text;
        },
        "An invoice line period starts (BT-134) before the invoicing period (BT-73)."));
    // The counterpart of R110 for the end date, by the same comparison of texts. An end equal to
    // that of the invoicing period passes.
    r.push_back(fatal(
        "PEPPOL-EN16931-R111", C::LinePeriod,
        [](const Scope& s) {
            const Value& end = s.invoice.period.end;
            return !end.has() || !s.period->end.has() || s.period->end.text <= end.text;
        },
        "An invoice line period ends (BT-135) after the invoicing period (BT-74)."));
    r.push_back(fatal(
        "PEPPOL-EN16931-P0100", C::Invoice,
        [](const Scope& s) {
            const Invoice& inv = s.invoice;
            // A UBL credit note is left to P0101; all other documents under profile 01 are judged
            // here. The two conditions are exact opposites on this point, so one document is never
            // judged by both rules.
            if (inv.process.text != peppolProfile01 || (inv.syntax == Syntax::Ubl && inv.creditNote))
                return true;
            // The second list overrules the first: 81, 83, 261, 262, 296 and 308 stand on both and
            // so fail here. A code added for invoices must be absent from the second list to have
            // an effect.
            return oneOf(inv.typeCode.text,
                         {"71",  "80",  "81",  "82",  "83",  "84",  "102", "130", "202", "203",
                          "204", "211", "218", "219", "261", "262", "295", "296", "308", "325",
                          "326", "331", "380", "382", "383", "384", "385", "386", "387", "388",
                          "389", "390", "393", "394", "395", "456", "457", "527", "553", "575",
                          "623", "633", "751", "780", "817", "870", "875", "876", "877", "935"}) &&
                   !oneOf(inv.typeCode.text,
                          {"81", "83", "261", "262", "296", "308", "381", "396", "420", "458", "532"});
        },
        "The invoice type code (BT-3) is not one Peppol allows for an invoice."));
    // Holds the same codes that P0100 excludes, so a change to one of these lists belongs in the
    // other as well.
    r.push_back(fatal(
        "PEPPOL-EN16931-P0101", C::Invoice,
        [](const Scope& s) {
            const Invoice& inv = s.invoice;
            if (inv.process.text != peppolProfile01 || !(inv.syntax == Syntax::Ubl && inv.creditNote))
                return true;
            return oneOf(inv.typeCode.text,
                         {"81", "83", "261", "262", "296", "308", "381", "396", "420", "458", "532"});
        },
        "The credit note type code (BT-3) is not one Peppol allows for a credit note."));
    // The first code is the exemption reason, the second the category it is bound to. Several
    // reasons can share a category, as the four for E do.
    r.push_back(exemptionFor("PEPPOL-EN16931-P0104", "VATEX-EU-G", "G", "export outside the EU"));
    r.push_back(exemptionFor("PEPPOL-EN16931-P0105", "VATEX-EU-O", "O", "not subject to VAT"));
    r.push_back(exemptionFor("PEPPOL-EN16931-P0106", "VATEX-EU-IC", "K", "intra-community supply"));
    r.push_back(exemptionFor("PEPPOL-EN16931-P0107", "VATEX-EU-AE", "AE", "reverse charge"));
    r.push_back(exemptionFor("PEPPOL-EN16931-P0108", "VATEX-EU-D", "E", "exempt from VAT"));
    r.push_back(exemptionFor("PEPPOL-EN16931-P0109", "VATEX-EU-F", "E", "exempt from VAT"));
    r.push_back(exemptionFor("PEPPOL-EN16931-P0110", "VATEX-EU-I", "E", "exempt from VAT"));
    r.push_back(exemptionFor("PEPPOL-EN16931-P0111", "VATEX-EU-J", "E", "exempt from VAT"));
    // Captures nothing, so the predicates below can keep a copy of it after this function returns.
    // An entry without reason codes passes, and with several each one must be in the list.
    const auto reasonCodesIn = [](const AllowanceCharge& ac, CodeList list) {
        return std::all_of(ac.reasonCodes.begin(), ac.reasonCodes.end(),
                           [&](const Value& v) { return inList(list, v.text); });
    };
    // Allowances and charges draw their reasons from different code lists, so each kind has its
    // own rule, entered for the document and the line level.
    for (C context : {C::DocumentAllowance, C::LineAllowance})
        r.push_back(fatal(
            "PEPPOL-EN16931-CL002", context,
            [reasonCodesIn](const Scope& s) {
                return reasonCodesIn(*s.allowanceCharge, CodeList::AllowanceReason);
            },
            "An allowance reason code (BT-98, BT-140) is not in the UNCL 5189 subset."));
    for (C context : {C::DocumentCharge, C::LineCharge})
        r.push_back(fatal(
            "PEPPOL-EN16931-CL003", context,
            [reasonCodesIn](const Scope& s) {
                return reasonCodesIn(*s.allowanceCharge, CodeList::ChargeReason);
            },
            "A charge reason code (BT-105, BT-145) is not in UNCL 7161."));
    r.push_back(fatal(
        "PEPPOL-EN16931-CL006", C::Invoice,
        [](const Scope& s) {
            // The two syntaxes use different codes for the same dates, so the list must be chosen
            // before any code is looked up.
            const CodeList list =
                s.invoice.syntax == Syntax::Cii ? CodeList::VatPointDateCii : CodeList::VatPointDate;
            return std::all_of(s.invoice.taxPointCodes.begin(), s.invoice.taxPointCodes.end(),
                               [&](const Value& v) { return inList(list, v.text); });
        },
        "A VAT point date code (BT-8) is not one of the codes for the invoice, delivery or payment "
        "date."));
    r.push_back(fatal(
        "PEPPOL-EN16931-CL007", C::Invoice,
        [](const Scope& s) {
            const Invoice& inv = s.invoice;
            // A currency without a value is skipped here. The currencies of the single amounts,
            // tested after the loop, get no such exemption.
            for (const Value* v : {&inv.currency, &inv.taxCurrency})
                if (v->has() && !inList(CodeList::Currency, v->text))
                    return false;
            return std::all_of(inv.amountCurrencies.begin(), inv.amountCurrencies.end(),
                               [](const Value& v) { return inList(CodeList::Currency, v.text); });
        },
        "A currency code is not an ISO 4217 code."));
    r.push_back(fatal(
        "PEPPOL-COMMON-R042", C::Invoice,
        [](const Scope& s) {
            return eachSchemed(s, "0184", [](const std::string& id) {
                // The country prefix is optional: "DK12345678" and "12345678" both come down to
                // eight digits. Dropping exactly "DK" leaves a lower case prefix or a space in the
                // text, and those fail.
                const std::string digits = id.rfind("DK", 0) == 0 ? id.substr(2) : id;
                return digits.size() == 8 && allDigits(digits);
            });
        },
        "A Danish CVR number (scheme 0184) must be eight digits."));
    r.push_back(fatal(
        "PEPPOL-COMMON-R043", C::Invoice,
        [](const Scope& s) { return eachSchemed(s, "0208", belgianEnterpriseNumber); },
        "A Belgian enterprise number (scheme 0208) is not ten digits with a valid check number."));
    // Schemes 0210 and 9907 share one check of form but keep separate rule identifiers. Both are
    // warnings, so their severity differs from that of the other identifier rules in this table.
    r.push_back(warning(
        "PEPPOL-COMMON-R045", C::Invoice,
        [](const Scope& s) { return eachSchemed(s, "0210", italianFiscalCode); },
        "An Italian fiscal code (scheme 0210) is neither sixteen letters and digits nor eleven "
        "digits."));
    r.push_back(warning(
        "PEPPOL-COMMON-R046", C::Invoice,
        [](const Scope& s) { return eachSchemed(s, "9907", italianFiscalCode); },
        "An Italian fiscal code (scheme 9907) is neither sixteen letters and digits nor eleven "
        "digits."));
    return r;
}

// Passes for sellers outside Sweden and for a missing number, so the checks see only a number that
// was given. The check is a plain function pointer, which a lambda can be passed for only if it
// captures nothing.
bool seCompanyNumber(const Scope& s, bool (*check)(const std::string&))
{
    const Value& id = s.invoice.seller.legalId.id;
    return !sellerIn(s, "SE") || !id.present() || check(id.text);
}

// Accounts of one Swedish giro kind, checked by form.
bool giroAccounts(const Scope& s, const char* kind, bool (*check)(const std::string&))
{
    if (!sellerIn(s, "SE") || s.payment->code.text != "30")
        return true;
    // An account of the other giro kind is passed over, which lets one payment list both kinds and
    // each rule judge its own.
    for (std::size_t i = 0; i < s.payment->accounts.size() && i < s.payment->accountInstitutions.size(); ++i)
        if (s.payment->accountInstitutions[i].text == kind && !check(s.payment->accounts[i].text))
            return false;
    return true;
}

// The seller's country gates each rule in this table, so the whole table can be run on an invoice
// from anywhere: rules of other countries return true. The country is read through s.invoice,
// because s.party is the buyer in Buyer rules.
RuleTable buildNational()
{
    using C = Context;
    RuleTable r;
    // Germany.
    r.push_back(fatal(
        "DE-R-004", C::Seller,
        [](const Scope& s) { return !sellerIn(s, "DE") || s.party->address.postcode.has(); },
        "A German seller's postal address needs its post code (BT-38)."));
    r.push_back(fatal(
        "DE-R-007", C::Seller,
        [](const Scope& s) { return !sellerIn(s, "DE") || s.party->contactEmail.has(); },
        "A German seller needs a contact e-mail address (BT-43)."));
    // s.party is the buyer here, yet the gate is the seller's country; the buyer may be anywhere.
    r.push_back(fatal(
        "DE-R-008", C::Buyer,
        [](const Scope& s) { return !sellerIn(s, "DE") || s.party->address.city.has(); },
        "The buyer's postal address needs its city (BT-52) on a German seller's invoice."));
    r.push_back(fatal(
        "DE-R-015", C::Invoice,
        [](const Scope& s) { return !sellerIn(s, "DE") || s.invoice.buyerReference.has(); },
        "A German seller's invoice needs the buyer reference (BT-10)."));
    r.push_back(fatal(
        "DE-R-016", C::Invoice,
        [](const Scope& s) {
            const Invoice& inv = s.invoice;
            // Category O is left out of the list on purpose of the rule: an invoice with O alone
            // passes without any tax identifier. One line with S is enough to require one.
            if (!sellerIn(s, "DE") || !categoryUsed(inv, {"S", "Z", "E", "AE", "K", "G", "L", "M"}))
                return true;
            // One of the three identifiers is enough.
            return inv.seller.vatId.has() || inv.seller.taxRegistrationId.has() ||
                   inv.taxRepresentative.vatId.has();
        },
        "With a VAT category other than O, a German seller needs its VAT identifier (BT-31), tax "
        "number (BT-32) or a tax representative's VAT identifier (BT-63)."));
    // Denmark.
    r.push_back(fatal(
        "DK-R-002", C::Seller, [](const Scope& s) { return !sellerIn(s, "DK") || s.party->legalId.id.has(); },
        "A Danish seller needs its legal registration identifier (BT-30)."));
    r.push_back(warning(
        "DK-R-003", C::Line,
        [](const Scope& s) {
            if (!danishTrade(s))
                return true;
            return std::all_of(s.line->classifications.begin(), s.line->classifications.end(),
                               [](const Identifier& i) {
                                   // The version matters for scheme TST alone; classifications by
                                   // other schemes pass, and so does a line without any.
                                   return i.scheme.text != "TST" || unspscVersionOk(i.version.text);
                               });
        },
        "A Danish seller's UNSPSC item classification should name version 19.0501."));
    r.push_back(fatal(
        "DK-R-005", C::PaymentMeans,
        [](const Scope& s) {
            return !danishTrade(s) || oneOf(s.payment->code.text, {"1", "10", "31", "42", "48", "49", "50",
                                                                   "58", "59", "93", "97"});
        },
        "A Danish seller may use payment means 1, 10, 31, 42, 48, 49, 50, 58, 59, 93 or 97 only."));
    r.push_back(fatal(
        "DK-R-007", C::PaymentMeans,
        [](const Scope& s) {
            if (!danishTrade(s) || s.payment->code.text != "49")
                return true;
            // The mandate is needed in either syntax. The second reference is the debited account
            // in UBL and the creditor reference of the invoice otherwise.
            if (s.invoice.syntax == Syntax::Ubl)
                return s.payment->mandate.has() && s.payment->debitedAccount.has();
            return s.payment->mandate.has() && s.invoice.creditorReference.has();
        },
        "A Danish direct debit (payment means 49) needs the mandate reference (BT-89) and the "
        "creditor or debited account reference."));
    r.push_back(fatal(
        "DK-R-010", C::PaymentMeans,
        [](const Scope& s) {
            if (!danishTrade(s) || s.payment->code.text != "93")
                return true;
            const std::string& id = s.payment->remittance.text;
            const bool card = id.rfind("71#", 0) == 0 || id.rfind("73#", 0) == 0 || id.rfind("75#", 0) == 0;
            // The empty test must come before front(), which is undefined on an empty vector. Only
            // the first account is looked at, and its length is tested but not that it consists of
            // digits.
            return card && !s.payment->accounts.empty() && s.payment->accounts.front().text.size() == 8;
        },
        "A Danish payment by card slip (payment means 93) needs a remittance information starting "
        "with 71#, 73# or 75# and a creditor number of eight characters."));
    r.push_back(fatal(
        "DK-R-016", C::Totals,
        [](const Scope& s) {
            const Invoice& inv = s.invoice;
            // UBL marks a credit note by the document itself, which the flag records; in the other
            // syntax type code 381 tells. An amount due of zero passes.
            const bool creditNote = inv.syntax == Syntax::Ubl ? inv.creditNote : inv.typeCode.text == "381";
            return !danishTrade(s) || !creditNote || amount(inv.totals.payable) >= 0;
        },
        "A Danish seller's credit note must not have a negative amount due (BT-115)."));
    // Greece.
    r.push_back(fatal(
        "GR-R-002", C::Seller,
        [](const Scope& s) { return !sellerIn(s, "GR") || s.party->tradingName.has(); },
        "A Greek seller needs its trading name (BT-28)."));
    // The gate is the country code GR while the VAT prefix is EL. Eleven characters are the prefix
    // and nine digits, and the size test keeps substr in range. An identifier that is not present
    // passes here; GR-S-011 only warns about a missing one.
    r.push_back(fatal(
        "GR-R-003", C::Seller,
        [](const Scope& s) {
            const std::string& id = s.party->vatId.text;
            // The published examples carry more digits after the nine of the tax number; only the
            // start is the structure.
            return !sellerIn(s, "GR") || !s.party->vatId.present() ||
                   (id.size() >= 11 && id.rfind("EL", 0) == 0 && allDigits(id.substr(2, 9)));
        },
        "A Greek seller's VAT identifier (BT-31) must start with EL and nine digits."));
    r.push_back(warning(
        "GR-S-011", C::Seller, [](const Scope& s) { return !sellerIn(s, "GR") || s.party->vatId.has(); },
        "A Greek seller should give its VAT identifier (BT-31)."));
    // Italy.
    r.push_back(fatal(
        "IT-R-001", C::Seller,
        [](const Scope& s) {
            const Value& id = s.party->taxRegistrationId;
            return !sellerIn(s, "IT") || !id.present() || (id.text.size() >= 11 && id.text.size() <= 16);
        },
        "An Italian seller's tax registration identifier (BT-32) must have 11 to 16 characters."));
    r.push_back(fatal(
        "IT-R-003", C::Seller,
        [](const Scope& s) { return !sellerIn(s, "IT") || s.party->address.city.has(); },
        "An Italian seller's postal address needs its city (BT-37)."));
    // The Netherlands.
    r.push_back(fatal(
        "NL-R-001", C::Invoice,
        [](const Scope& s) {
            const Invoice& inv = s.invoice;
            const bool creditNote = inv.syntax == Syntax::Ubl ? inv.creditNote : inv.typeCode.text == "381";
            // One preceding reference with an identifier is enough, even if others lack theirs.
            return !sellerIn(s, "NL") || !creditNote ||
                   std::any_of(inv.preceding.begin(), inv.preceding.end(),
                               [](const DocumentReference& ref) { return ref.id.has(); });
        },
        "A Dutch seller's credit note needs the reference of the invoice it corrects (BT-25)."));
    // Both parties must be in the Netherlands; a foreign buyer's address is left alone. Street,
    // city and post code are all required together.
    r.push_back(fatal(
        "NL-R-004", C::Buyer,
        [](const Scope& s) {
            const Address& a = s.party->address;
            return !sellerIn(s, "NL") || a.country.text != "NL" ||
                   (a.line1.has() && a.city.has() && a.postcode.has());
        },
        "A Dutch buyer's address needs street (BT-50), city (BT-52) and post code (BT-53) on a Dutch "
        "seller's invoice."));
    // An invoice without payment means passes. With several, one accepted code is enough, so
    // others may stand beside it.
    r.push_back(fatal(
        "NL-R-008", C::Invoice,
        [](const Scope& s) {
            const auto& payments = s.invoice.payments;
            return !sellerIn(s, "NL") || payments.empty() ||
                   std::any_of(payments.begin(), payments.end(), [](const PaymentMeans& p) {
                       return oneOf(p.code.text, {"30", "48", "49", "57", "58", "59"});
                   });
        },
        "A Dutch seller must offer payment means 30, 48, 49, 57, 58 or 59."));
    // An order line reference means little without its order, so one such line makes the order
    // reference of the invoice necessary. A line without that reference passes.
    r.push_back(fatal(
        "NL-R-009", C::Line,
        [](const Scope& s) {
            return !sellerIn(s, "NL") || !s.line->orderLineReference.has() || s.invoice.orderReference.has();
        },
        "A line refers to an order line (BT-132), so a Dutch seller's invoice needs the order "
        "reference (BT-13)."));
    // Norway.
    r.push_back(fatal(
        "NO-R-001", C::Seller,
        [](const Scope& s) {
            const std::string& id = s.party->vatId.text;
            // Fourteen characters are 2 for NO, 9 digits and 3 for MVA, as in NO123456785MVA. The
            // size test has to come first, since substr(11) throws on a shorter text. The modulus
            // 11 check digit is not computed here.
            return !sellerIn(s, "NO") || !s.party->vatId.present() ||
                   (id.size() == 14 && id.rfind("NO", 0) == 0 && allDigits(id.substr(2, 9)) &&
                    id.substr(11) == "MVA");
        },
        "A Norwegian seller's VAT identifier (BT-31) must be NO, the nine digits of the organisation number "
        "and "
        "MVA."));
    r.push_back(warning(
        "NO-R-002", C::Seller,
        [](const Scope& s) {
            // The text is lowered on a copy so that the case of the letters does not matter. For a
            // Norwegian seller any other text, an empty one included, gives the warning.
            std::string text = s.party->taxRegistrationId.text;
            std::transform(text.begin(), text.end(), text.begin(), [](char c) {
                return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            });
            return !sellerIn(s, "NO") || text == "foretaksregisteret";
        },
        "A Norwegian seller that is a registered company should state \"Foretaksregisteret\" (BT-32)."));
    // Sweden.
    r.push_back(fatal(
        "SE-R-002", C::Seller,
        [](const Scope& s) {
            const std::string& id = s.party->vatId.text;
            // An identifier that does not start with SE passes, since it does not claim to be
            // Swedish. One that does must have 14 characters: the prefix and twelve digits.
            return !sellerIn(s, "SE") || id.rfind("SE", 0) != 0 ||
                   (id.size() == 14 && allDigits(id.substr(2)));
        },
        "A Swedish VAT identifier (BT-31) must be SE and twelve digits."));
    // Content and length are separate rules, so the report says which is wrong. "12345678" breaks
    // SE-R-004 alone, while "123456-7890" breaks both, as the hyphen is no digit and makes eleven
    // characters.
    r.push_back(fatal(
        "SE-R-003", C::Seller, [](const Scope& s) { return seCompanyNumber(s, allDigits); },
        "A Swedish organisation number (BT-30) must be digits only."));
    r.push_back(fatal(
        "SE-R-004", C::Seller,
        [](const Scope& s) {
            return seCompanyNumber(s, [](const std::string& id) { return id.size() == 10; });
        },
        "A Swedish organisation number (BT-30) must have ten digits."));
    r.push_back(fatal(
        "SE-R-006", C::VatBreakdown,
        [](const Scope& s) {
            // Other categories are skipped, so a zero rate under Z or E is not measured against
            // the three rates.
            if (!sellerIn(s, "SE") || s.vat->code.text != "S")
                return true;
            const double rate = amount(s.vat->rate);
            return approx(rate, 6) || approx(rate, 12) || approx(rate, 25);
        },
        "A Swedish seller's standard rated VAT must be 6, 12 or 25 percent."));
    // SE-R-007 to SE-R-010 test digits and length apart for the two giro kinds. An account such as
    // "123-4567" has an allowed Bankgiro length of eight characters but still fails SE-R-008 for
    // its hyphen.
    r.push_back(warning(
        "SE-R-007", C::PaymentMeans, [](const Scope& s) { return giroAccounts(s, "SE:PLUSGIRO", allDigits); },
        "A Plusgiro account number should be digits only."));
    r.push_back(warning(
        "SE-R-008", C::PaymentMeans, [](const Scope& s) { return giroAccounts(s, "SE:BANKGIRO", allDigits); },
        "A Bankgiro account number should be digits only."));
    r.push_back(warning(
        "SE-R-009", C::PaymentMeans,
        [](const Scope& s) {
            return giroAccounts(s, "SE:BANKGIRO",
                                [](const std::string& id) { return id.size() == 7 || id.size() == 8; });
        },
        "A Bankgiro account number should have 7 or 8 digits."));
    r.push_back(warning(
        "SE-R-010", C::PaymentMeans,
        [](const Scope& s) {
            return giroAccounts(s, "SE:PLUSGIRO",
                                [](const std::string& id) { return id.size() >= 2 && id.size() <= 8; });
        },
        "A Plusgiro account number should have 2 to 8 digits."));
    return r;
}

} // namespace

// The table is built on the first call and shared after that. Initialization of a local static is
// thread safe, so two first calls at once still build it once. The reference stays valid until
// static objects are destroyed at exit.
const RuleTable& peppolRules()
{
    static const RuleTable rules = buildPeppol();
    return rules;
}

// Kept apart from the Peppol table and built separately, on its own first call, so a caller can
// run either set without the other.
const RuleTable& nationalRules()
{
    static const RuleTable rules = buildNational();
    return rules;
}

} // namespace Halvek::Verifier::detail
