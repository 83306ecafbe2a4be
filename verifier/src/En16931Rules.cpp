// The EN 16931-1 business rules, binding-neutral: they read only the business terms.
#include "CodeLists.h"
#include "Rules.h"

#include <algorithm>
#include <cmath>

namespace Halvek::Verifier::detail {

namespace {

// Builds one entry for the table, with holds returning true when the invoice obeys the rule. The
// text is therefore worded as the finding for a false result. The braces fill Rule by member
// order, so a reordered Rule must be matched here and in addCategory.
Rule fatal(const char* id, Context context, std::function<bool(const Scope&)> holds, std::string text)
{
    // Both holds and text arrive by value and are moved on, so a captured string or a long message
    // is not copied again.
    return {id, Severity::Fatal, context, std::move(holds), std::move(text)};
}

// Passes unless both dates are there and out of order. An open-ended period is fine, and so is a
// period of one day, because equal dates pass.
bool notAfter(const Value& start, const Value& end)
{
    // The dates are compared as text, which gives date order only when both sides are fixed width
    // with the year first. For example, 2024-01-31 sorts before 2024-02-01.
    return !start.has() || !end.has() || start.text <= end.text;
}

// An absent code passes, since absence is for the presence rules to report. BR-04 does that for
// the type code, so one gap does not give two findings.
bool codeOk(const Value& v, CodeList list)
{
    return !v.present() || inList(list, v.text);
}

// A term without a value passes here. Where the term is mandatory, a presence rule such as BR-12
// or BR-24 reports the gap.
bool twoDecimals(const Value& v)
{
    return !v.has() || v.decimals() <= 2;
}

// Looks only at the first two characters of the VAT identifier; the rest of the number is not
// examined. A party without a VAT identifier passes.
bool vatPrefixOk(const Value& vatId)
{
    if (!vatId.has())
        return true;
    // substr from position 0 does not throw on short text but returns what there is. A
    // one-character identifier gives a one-character prefix, which the size test below then
    // refuses.
    const std::string prefix = vatId.text.substr(0, 2);
    // Greek VAT numbers start with EL while the ISO country code is GR, so EL is let through
    // before the country lookup. 1A is refused here whatever the country list says about it.
    return prefix == "EL" || (prefix.size() == 2 && prefix != "1A" && inList(CodeList::Country, prefix));
}

// Decides whether a VAT total belongs to the invoice currency. A total that names no currency
// counts as belonging, as does any total when the invoice itself names none, so BR-CO-15 still
// checks those amounts instead of skipping them.
bool inInvoiceCurrency(const Invoice& inv, const Value& currency)
{
    return !currency.has() || !inv.currency.has() || currency.text == inv.currency.text;
}

// A VAT amount may be a unit off the computed one, as the rules allow for rounding per line.
bool taxMatches(const Value& tax, const Value& taxable, const Value& rate)
{
    // With a taxable amount of 100 and a rate of 19 the computed tax is 19, so a stated 20.00
    // passes and 20.01 does not. The tiny extra term keeps a difference of exactly 1 from failing
    // through binary floating point error.
    return std::fabs(amount(tax) - round2(amount(taxable) * amount(rate) / 100)) <= 1.0 + 0.000001;
}

double lineNetSum(const Invoice& inv)
{
    // Sums in double, so small binary errors build up, as in 0.1 + 0.2. Callers pass the result
    // through round2 before they compare it, and a new caller has to do the same.
    double sum = 0;
    for (const Line& l : inv.lines)
        sum += amount(l.netAmount);
    return sum;
}

// Serves allowances and charges alike and applies no sign. BR-CO-13 is where allowances are
// subtracted and charges added.
double acSum(const std::vector<AllowanceCharge>& list)
{
    double sum = 0;
    for (const AllowanceCharge& ac : list)
        sum += amount(ac.amount);
    return sum;
}

// Compares rates as numbers, so 19 and 19.00 are one rate although their texts differ. Comparing
// the texts would drop such lines from their breakdown's base.
bool sameRate(const Value& a, const Value& b)
{
    return approx(amount(a), amount(b));
}

// The taxable amount the lines, charges and allowances of one VAT category give, of one rate
// when the category is broken down by rate.
double categoryBase(const Invoice& inv, const VatBreakdown& v, bool perRate)
{
    // For lines of 100 and 50, a charge of 10 and an allowance of 20, all in category S at 19, the
    // base is 100 + 50 + 10 - 20 = 140. The sum is not rounded here; the caller does that.
    double sum = 0;
    // With perRate a line at 7 percent is left out of the base of a breakdown at 19. Without it
    // the rate is ignored and the whole category goes into one base.
    for (const Line& l : inv.lines)
        if (l.vatCode.text == v.code.text && (!perRate || sameRate(l.vatRate, v.rate)))
            sum += amount(l.netAmount);
    for (const AllowanceCharge& c : inv.charges)
        if (c.vatCode.text == v.code.text && (!perRate || sameRate(c.vatRate, v.rate)))
            sum += amount(c.amount);
    // Document allowances lower the base, hence the minus. Line allowances are not looked at in
    // this function, which takes each line's stated net amount as it is.
    for (const AllowanceCharge& a : inv.allowances)
        if (a.vatCode.text == v.code.text && (!perRate || sameRate(a.vatRate, v.rate)))
            sum -= amount(a.amount);
    return sum;
}

// Tells whether a line, document allowance or document charge carries the category. The breakdowns
// are left out on purpose of the count, because rule 1 of each category compares this use with
// them.
bool usesCategory(const Invoice& inv, const std::string& code)
{
    // The lambda is generic because lines and allowances are different types that share only the
    // vatCode member this needs.
    const auto has = [&](const auto& list) {
        return std::any_of(list.begin(), list.end(), [&](const auto& x) { return x.vatCode.text == code; });
    };
    return has(inv.lines) || has(inv.allowances) || has(inv.charges);
}

// Counts breakdowns by category code alone. Category S broken down at 19 and at 7 percent
// therefore counts as 2.
int breakdownsOf(const Invoice& inv, const std::string& code)
{
    return static_cast<int>(std::count_if(inv.vat.begin(), inv.vat.end(),
                                          [&](const VatBreakdown& v) { return v.code.text == code; }));
}

// How the VAT categories differ in the rules of their own that EN 16931 gives each.
struct Category
{
    // Compared with the code text of lines, allowances, charges and breakdowns. This and the next
    // two point at string literals, so a copied Category stays valid after the table in build() is
    // gone.
    const char* code;
    // Start of the rule ids, which need not repeat the code: K gives BR-IC, L gives BR-AF and M
    // gives BR-AG.
    const char* prefix;
    // Used only in the message texts, in brackets after the code.
    const char* name;
    // Which party identifiers the category requires or forbids. A new value needs a case in
    // idsHold for the check and one in idsText for the message.
    enum class Ids
    {
        SellerAny,
        SellerVat,
        SellerAndBuyer,
        SellerAndBuyerVat,
        // Not the lack of a requirement but a ban: the VAT identifiers of seller, tax
        // representative and buyer must all be missing.
        None
    } ids;
    // What the rate on a line, allowance or charge must look like. A new value needs a case in
    // both rateHolds and rateText.
    enum class Rate
    {
        Positive,
        // The rate must be stated and be 0; leaving it out does not satisfy this.
        Zero,
        // The opposite of Zero in form: stating a rate breaks the rule, even a rate of 0.
        Absent,
        AnyOrZero
    } rate;
    // Also decides three checks in addCategory: rule 1 accepts several breakdowns instead of
    // exactly one, rule 8 filters by rate, and rule 9 computes the tax where it would otherwise
    // demand 0.
    bool perRate;    // one breakdown per rate, the tax computed from it
    bool needReason; // an exemption reason is required (else forbidden)
};

// Judges the parties of the whole invoice, so the answer is the same for each line or allowance of
// a category. The rules built on it still report at each element that uses the category.
bool idsHold(const Invoice& inv, Category::Ids ids)
{
    // The tax representative's VAT identifier stands in for the seller's wherever a seller VAT
    // identifier is required.
    const bool sellerVat = inv.seller.vatId.has() || inv.taxRepresentative.vatId.has();
    switch (ids) {
    case Category::Ids::SellerAny:
        // The only case that accepts the seller's tax registration identifier in place of a VAT
        // identifier.
        return sellerVat || inv.seller.taxRegistrationId.has();
    case Category::Ids::SellerVat:
        return sellerVat;
    case Category::Ids::SellerAndBuyer:
        // The buyer may be known by VAT or by legal registration identifier here.
        // SellerAndBuyerVat below is stricter and takes the VAT identifier alone.
        return sellerVat && (inv.buyer.vatId.has() || inv.buyer.legalId.id.has());
    case Category::Ids::SellerAndBuyerVat:
        return sellerVat && inv.buyer.vatId.has();
    case Category::Ids::None:
        // Only VAT identifiers are banned. A tax registration or legal registration identifier
        // does not break this case.
        return !inv.seller.vatId.has() && !inv.taxRepresentative.vatId.has() && !inv.buyer.vatId.has();
    }
    // The switch has no default, so a compiler that checks switches over enums can point out a
    // value that was added but not handled. Such a value would pass here.
    return true;
}

// Covers lines, document allowances and document charges. The rate of the breakdown itself does
// not come through here; BR-48 asks for its presence.
bool rateHolds(const Value& rate, Category::Rate kind)
{
    switch (kind) {
    case Category::Rate::Positive:
        // A missing rate fails as well as a rate of 0, so a standard rated line always has to
        // state its percentage.
        return rate.has() && amount(rate) > 0;
    case Category::Rate::Zero:
        // Any spelling of zero passes, since the number is compared and not the text.
        return rate.has() && approx(amount(rate), 0);
    case Category::Rate::Absent:
        return !rate.present();
    case Category::Rate::AnyOrZero:
        return rate.has() && amount(rate) >= 0;
    }
    return true;
}

// Gives the middle of a message, from the verb up to but without the full stop, which addCategory
// adds. The wording has to say what idsHold checks for the same value.
std::string idsText(Category::Ids ids)
{
    switch (ids) {
    case Category::Ids::SellerAny:
        return "needs the seller VAT identifier (BT-31), the seller tax registration identifier (BT-32) or "
               "the "
               "tax representative's VAT identifier (BT-63)";
    case Category::Ids::SellerVat:
        return "needs the seller VAT identifier (BT-31) or the tax representative's VAT identifier (BT-63)";
    case Category::Ids::SellerAndBuyer:
        return "needs the seller VAT identifier (BT-31) or the tax representative's (BT-63), and the buyer "
               "VAT "
               "identifier (BT-48) or legal registration identifier (BT-47)";
    case Category::Ids::SellerAndBuyerVat:
        return "needs the seller VAT identifier (BT-31) or the tax representative's (BT-63), and the buyer "
               "VAT "
               "identifier (BT-48)";
    case Category::Ids::None:
        return "must not carry a seller (BT-31), tax representative (BT-63) or buyer (BT-48) VAT identifier";
    }
    return {};
}

// The counterpart of rateHolds for messages. The caller appends the number of the business term,
// because the same wording serves BT-152, BT-96 and BT-103.
std::string rateText(Category::Rate rate)
{
    switch (rate) {
    case Category::Rate::Positive:
        return "needs a VAT rate above zero";
    case Category::Rate::Zero:
        return "needs a VAT rate of 0";
    case Category::Rate::Absent:
        return "must not state a VAT rate";
    case Category::Rate::AnyOrZero:
        return "needs a VAT rate of 0 or more";
    }
    return {};
}

// Adds ten rules for one category, numbered 1 to 10 in the same sense for each. The variants of
// rules 9 and 10 are chosen once, while the table is built, so that the message fits the check.
void addCategory(RuleTable& rules, const Category& c)
{
    // A std::string, so that the comparisons in the rules compare characters and not pointers. The
    // rules capture it by value.
    const std::string code = c.code;
    const std::string p = c.prefix;
    const std::string name = std::string(" with VAT category ") + c.code + " (" + c.name + ")";
    // Pads the number to two digits: prefix BR-S gives BR-S-01 for 1 and BR-S-10 for 10.
    const auto id = [&](int n) { return p + (n < 10 ? "-0" : "-") + std::to_string(n); };
    // This helper and id capture by reference because they are used only during this call. The
    // holds functions outlive it inside the table, so they have to capture code and c by value.
    const auto add = [&](int n, Context context, std::function<bool(const Scope&)> holds, std::string text) {
        rules.push_back({id(n), Severity::Fatal, context, std::move(holds), std::move(text)});
    };

    // Rule 1 goes from use to breakdown: a category nobody uses passes, even if a breakdown names
    // it. A category split by rate needs at least one breakdown, any other exactly one, so two
    // breakdowns for E fail while two for S pass.
    add(
        1, Context::Invoice,
        [code, c](const Scope& s) {
            if (!usesCategory(s.invoice, code))
                return true;
            const int n = breakdownsOf(s.invoice, code);
            return c.perRate ? n >= 1 : n == 1;
        },
        std::string("A line, allowance or charge") + name + " needs " + (c.perRate ? "a" : "exactly one") +
            " VAT breakdown (BG-23) of that category.");
    // Rules 2 to 4 put the same identifier check on lines, document allowances and document
    // charges. The code comparison comes first, so an element of another category passes without a
    // look at the parties.
    add(
        2, Context::Line,
        [code, c](const Scope& s) { return s.line->vatCode.text != code || idsHold(s.invoice, c.ids); },
        "An invoice line" + name + " " + idsText(c.ids) + ".");
    add(
        3, Context::DocumentAllowance,
        [code, c](const Scope& s) {
            return s.allowanceCharge->vatCode.text != code || idsHold(s.invoice, c.ids);
        },
        "A document allowance" + name + " " + idsText(c.ids) + ".");
    add(
        4, Context::DocumentCharge,
        [code, c](const Scope& s) {
            return s.allowanceCharge->vatCode.text != code || idsHold(s.invoice, c.ids);
        },
        "A document charge" + name + " " + idsText(c.ids) + ".");
    // Rules 5 to 7 follow the same pattern for the rate stated on the element. They are separate
    // entries because each context fills a different part of Scope and names a different business
    // term.
    add(
        5, Context::Line,
        [code, c](const Scope& s) {
            return s.line->vatCode.text != code || rateHolds(s.line->vatRate, c.rate);
        },
        "An invoice line" + name + " " + rateText(c.rate) + " (BT-152).");
    add(
        6, Context::DocumentAllowance,
        [code, c](const Scope& s) {
            return s.allowanceCharge->vatCode.text != code || rateHolds(s.allowanceCharge->vatRate, c.rate);
        },
        "A document allowance" + name + " " + rateText(c.rate) + " (BT-96).");
    add(
        7, Context::DocumentCharge,
        [code, c](const Scope& s) {
            return s.allowanceCharge->vatCode.text != code || rateHolds(s.allowanceCharge->vatRate, c.rate);
        },
        "A document charge" + name + " " + rateText(c.rate) + " (BT-103).");
    // Rule 8 recomputes the base from the elements and compares it with the stated one. The
    // breakdown passes its own rate along, so with perRate a breakdown at 19 is held only against
    // amounts at 19.
    add(
        8, Context::VatBreakdown,
        [code, c](const Scope& s) {
            return s.vat->code.text != code ||
                   approx(amount(s.vat->taxable), round2(categoryBase(s.invoice, *s.vat, c.perRate)));
        },
        "The taxable amount (BT-116) of the VAT breakdown" + name +
            " is not the sum of its line net amounts plus charges minus allowances" +
            (c.perRate ? " of the same rate." : "."));
    // Rule 9 has two forms. Split categories get the computed tax with the tolerance of one unit
    // from taxMatches; the others must state a tax of 0, where no such tolerance applies.
    if (c.perRate)
        add(
            9, Context::VatBreakdown,
            [code](const Scope& s) {
                return s.vat->code.text != code || taxMatches(s.vat->tax, s.vat->taxable, s.vat->rate);
            },
            "The VAT amount (BT-117) of the breakdown" + name + " is not its taxable amount times its rate.");
    else
        add(
            9, Context::VatBreakdown,
            [code](const Scope& s) { return s.vat->code.text != code || approx(amount(s.vat->tax), 0); },
            "The VAT amount (BT-117) of the breakdown" + name + " must be 0.");
    // Rule 10 either demands a reason or forbids one. For the demand, the text or the code alone
    // is enough.
    if (c.needReason)
        add(
            10, Context::VatBreakdown,
            [code](const Scope& s) {
                return s.vat->code.text != code || s.vat->exemptionReason.has() || s.vat->exemptionCode.has();
            },
            "The VAT breakdown" + name + " needs an exemption reason (BT-120) or reason code (BT-121).");
    else
        add(
            10, Context::VatBreakdown,
            [code](const Scope& s) {
                // The ban covers both terms, so giving either the reason text or the reason code
                // breaks the rule.
                return s.vat->code.text != code ||
                       (!s.vat->exemptionReason.present() && !s.vat->exemptionCode.present());
            },
            "The VAT breakdown" + name + " must not give an exemption reason (BT-120, BT-121).");
}

// Fills the table in a fixed order, and the same id may occur more than once. The rules
// dereference the pointers of Scope without a null test, so a rule must run only with the member
// its context implies set: line for Line, vat for VatBreakdown, party for Payee, and so on.
RuleTable build()
{
    using C = Context;
    RuleTable r;
    // Presence of the terms every invoice needs.
    r.push_back(fatal(
        "BR-01", C::Invoice, [](const Scope& s) { return s.invoice.customization.has(); },
        "The invoice does not say which customization it follows (BT-24)."));
    r.push_back(fatal(
        "BR-02", C::Invoice, [](const Scope& s) { return s.invoice.number.has(); },
        "The invoice has no invoice number (BT-1)."));
    r.push_back(fatal(
        "BR-03", C::Invoice, [](const Scope& s) { return s.invoice.issueDate.has(); },
        "The invoice has no issue date (BT-2)."));
    r.push_back(fatal(
        "BR-04", C::Invoice, [](const Scope& s) { return s.invoice.typeCode.has(); },
        "The invoice has no invoice type code (BT-3)."));
    r.push_back(fatal(
        "BR-05", C::Invoice, [](const Scope& s) { return s.invoice.currency.has(); },
        "The invoice has no currency code (BT-5)."));
    r.push_back(fatal(
        "BR-06", C::Seller, [](const Scope& s) { return s.invoice.seller.name.has(); },
        "The invoice has no seller name (BT-27)."));
    r.push_back(fatal(
        "BR-07", C::Buyer, [](const Scope& s) { return s.invoice.buyer.name.has(); },
        "The invoice has no buyer name (BT-44)."));
    // Tests that the address element exists, not that it says anything. What the address lacks is
    // left to other rules, such as BR-09 for the country.
    r.push_back(fatal(
        "BR-08", C::Seller, [](const Scope& s) { return s.invoice.seller.address.at != nullptr; },
        "The invoice has no seller postal address (BG-5)."));
    // Does not ask first whether there is an address at all. BR-57 does ask, because a deliver to
    // address is optional and a seller address is not.
    r.push_back(fatal(
        "BR-09", C::Seller, [](const Scope& s) { return s.invoice.seller.address.country.has(); },
        "The seller's postal address has no country code (BT-40)."));
    r.push_back(fatal(
        "BR-10", C::Buyer, [](const Scope& s) { return s.invoice.buyer.address.at != nullptr; },
        "The invoice has no buyer postal address (BG-8)."));
    r.push_back(fatal(
        "BR-11", C::Buyer, [](const Scope& s) { return s.invoice.buyer.address.country.has(); },
        "The buyer's postal address has no country code (BT-55)."));
    r.push_back(fatal(
        "BR-12", C::Totals, [](const Scope& s) { return s.invoice.totals.lineTotal.has(); },
        "The invoice has no sum of line net amounts (BT-106)."));
    r.push_back(fatal(
        "BR-13", C::Totals, [](const Scope& s) { return s.invoice.totals.taxExclusive.has(); },
        "The invoice has no total amount without VAT (BT-109)."));
    r.push_back(fatal(
        "BR-14", C::Totals, [](const Scope& s) { return s.invoice.totals.taxInclusive.has(); },
        "The invoice has no total amount with VAT (BT-112)."));
    r.push_back(fatal(
        "BR-15", C::Totals, [](const Scope& s) { return s.invoice.totals.payable.has(); },
        "The invoice has no amount due for payment (BT-115)."));
    r.push_back(fatal(
        "BR-16", C::Invoice, [](const Scope& s) { return !s.invoice.lines.empty(); },
        "The invoice has no invoice line (BG-25)."));
    // Reads s.party and not a member of the invoice, so the caller has to point party at the
    // payee. The rule has no case of its own for an invoice without a payee.
    r.push_back(fatal(
        "BR-17", C::Payee, [](const Scope& s) { return s.party->name.has(); },
        "The payee (BG-10) has no name (BT-59)."));
    r.push_back(fatal(
        "BR-18", C::TaxRepresentative, [](const Scope& s) { return s.party->name.has(); },
        "The seller's tax representative (BG-11) has no name (BT-62)."));
    r.push_back(fatal(
        "BR-19", C::TaxRepresentative, [](const Scope& s) { return s.party->address.at != nullptr; },
        "The seller's tax representative has no postal address (BG-12)."));
    r.push_back(fatal(
        "BR-20", C::TaxRepresentative, [](const Scope& s) { return s.party->address.country.has(); },
        "The tax representative's postal address has no country code (BT-69)."));
    r.push_back(fatal(
        "BR-21", C::Line, [](const Scope& s) { return s.line->id.has(); },
        "An invoice line has no line identifier (BT-126)."));
    r.push_back(fatal(
        "BR-22", C::Line, [](const Scope& s) { return s.line->quantity.has(); },
        "An invoice line has no invoiced quantity (BT-129)."));
    r.push_back(fatal(
        "BR-23", C::Line, [](const Scope& s) { return s.line->unitCode.has(); },
        "An invoice line has no unit of measure for its quantity (BT-130)."));
    r.push_back(fatal(
        "BR-24", C::Line, [](const Scope& s) { return s.line->netAmount.has(); },
        "An invoice line has no net amount (BT-131)."));
    r.push_back(fatal(
        "BR-25", C::Line, [](const Scope& s) { return s.line->itemName.has(); },
        "An invoice line has no item name (BT-153)."));
    r.push_back(fatal(
        "BR-26", C::Line, [](const Scope& s) { return s.line->netPrice.has(); },
        "An invoice line has no item net price (BT-146)."));
    // A missing price passes because BR-26 already reports it. A price of 0 is allowed; only
    // values below it fail.
    r.push_back(fatal(
        "BR-27", C::Line,
        [](const Scope& s) { return !s.line->netPrice.has() || amount(s.line->netPrice) >= 0; },
        "An invoice line has a negative item net price (BT-146)."));
    // The gross price is optional: no rule in this table asks for it, so absence passes here
    // without a finding elsewhere.
    r.push_back(fatal(
        "BR-28", C::Line,
        [](const Scope& s) { return !s.line->grossPrice.has() || amount(s.line->grossPrice) >= 0; },
        "An invoice line has a negative item gross price (BT-148)."));
    // A period with a single date passes here, and so does one with none. The latter is caught by
    // BR-CO-19, and by BR-CO-20 for line periods.
    r.push_back(fatal(
        "BR-29", C::InvoicePeriod, [](const Scope& s) { return notAfter(s.period->start, s.period->end); },
        "The invoicing period ends (BT-74) before it starts (BT-73)."));
    r.push_back(fatal(
        "BR-30", C::LinePeriod, [](const Scope& s) { return notAfter(s.period->start, s.period->end); },
        "An invoice line period ends (BT-135) before it starts (BT-134)."));
    r.push_back(fatal(
        "BR-31", C::DocumentAllowance, [](const Scope& s) { return s.allowanceCharge->amount.has(); },
        "A document level allowance has no amount (BT-92)."));
    r.push_back(fatal(
        "BR-32", C::DocumentAllowance, [](const Scope& s) { return s.allowanceCharge->vatCode.has(); },
        "A document level allowance has no VAT category code (BT-95)."));
    // Either the text or the code is enough. BR-CO-21 has the same condition under its own id, so
    // an allowance with neither gives two findings. The same pairing holds for charges and for
    // line allowances and charges.
    r.push_back(fatal(
        "BR-33", C::DocumentAllowance,
        [](const Scope& s) { return s.allowanceCharge->reason.has() || s.allowanceCharge->reasonCode.has(); },
        "A document level allowance gives no reason (BT-97) or reason code (BT-98)."));
    r.push_back(fatal(
        "BR-36", C::DocumentCharge, [](const Scope& s) { return s.allowanceCharge->amount.has(); },
        "A document level charge has no amount (BT-99)."));
    r.push_back(fatal(
        "BR-37", C::DocumentCharge, [](const Scope& s) { return s.allowanceCharge->vatCode.has(); },
        "A document level charge has no VAT category code (BT-102)."));
    r.push_back(fatal(
        "BR-38", C::DocumentCharge,
        [](const Scope& s) { return s.allowanceCharge->reason.has() || s.allowanceCharge->reasonCode.has(); },
        "A document level charge gives no reason (BT-104) or reason code (BT-105)."));
    r.push_back(fatal(
        "BR-41", C::LineAllowance, [](const Scope& s) { return s.allowanceCharge->amount.has(); },
        "An invoice line allowance has no amount (BT-136)."));
    r.push_back(fatal(
        "BR-42", C::LineAllowance,
        [](const Scope& s) { return s.allowanceCharge->reason.has() || s.allowanceCharge->reasonCode.has(); },
        "An invoice line allowance gives no reason (BT-139) or reason code (BT-140)."));
    r.push_back(fatal(
        "BR-43", C::LineCharge, [](const Scope& s) { return s.allowanceCharge->amount.has(); },
        "An invoice line charge has no amount (BT-141)."));
    r.push_back(fatal(
        "BR-44", C::LineCharge,
        [](const Scope& s) { return s.allowanceCharge->reason.has() || s.allowanceCharge->reasonCode.has(); },
        "An invoice line charge gives no reason (BT-144) or reason code (BT-145)."));
    r.push_back(fatal(
        "BR-45", C::VatBreakdown, [](const Scope& s) { return s.vat->taxable.has(); },
        "A VAT breakdown has no taxable amount (BT-116)."));
    r.push_back(fatal(
        "BR-46", C::VatBreakdown, [](const Scope& s) { return s.vat->tax.has(); },
        "A VAT breakdown has no VAT amount (BT-117)."));
    r.push_back(fatal(
        "BR-47", C::VatBreakdown, [](const Scope& s) { return s.vat->code.has(); },
        "A VAT breakdown has no VAT category code (BT-118)."));
    // A zero rate has to be written out, for instance for category Z. With both code and rate
    // missing, this rule fails along with BR-47, because an empty code is not O.
    r.push_back(fatal(
        "BR-48", C::VatBreakdown, [](const Scope& s) { return s.vat->rate.has() || s.vat->code.text == "O"; },
        "A VAT breakdown has no VAT rate (BT-119); only category O may leave it out."));
    r.push_back(fatal(
        "BR-49", C::PaymentMeans, [](const Scope& s) { return s.payment->code.has(); },
        "A payment instruction has no payment means type code (BT-81)."));
    // Checks the accounts that are listed. With no account at all all_of is true, so cash or card
    // payments pass; BR-61 is the rule that demands an account.
    r.push_back(fatal(
        "BR-50", C::PaymentMeans,
        [](const Scope& s) {
            return std::all_of(s.payment->accounts.begin(), s.payment->accounts.end(),
                               [](const Value& a) { return a.has(); });
        },
        "A credit transfer (BG-17) has no payment account identifier (BT-84)."));
    // The card number is asked for only when the payment instruction has card information, so
    // other payment means pass.
    r.push_back(fatal(
        "BR-51", C::PaymentMeans,
        [](const Scope& s) { return !s.payment->card || s.payment->cardNumber.has(); },
        "The payment card information (BG-18) lacks the last digits of the card number (BT-87)."));
    // Supporting documents and preceding invoices both come through s.reference. The context tells
    // them apart, as BR-55 below has the same condition.
    r.push_back(fatal(
        "BR-52", C::Supporting, [](const Scope& s) { return s.reference->id.has(); },
        "A supporting document (BG-24) has no reference (BT-122)."));
    // One direction only: a VAT total in the accounting currency is demanded once BT-6 is given,
    // but such a total without BT-6 is not reported here.
    r.push_back(fatal(
        "BR-53", C::Invoice,
        [](const Scope& s) {
            return !s.invoice.taxCurrency.has() || s.invoice.totals.vatTotalAccounting.has();
        },
        "The invoice names a VAT accounting currency (BT-6) but not its VAT total in it (BT-111)."));
    r.push_back(fatal(
        "BR-54", C::ItemAttribute,
        [](const Scope& s) { return s.attribute->name.has() && s.attribute->value.has(); },
        "An item attribute (BG-32) lacks its name (BT-160) or value (BT-161)."));
    r.push_back(fatal(
        "BR-55", C::Preceding, [](const Scope& s) { return s.reference->id.has(); },
        "A preceding invoice reference (BG-3) has no invoice number (BT-25)."));
    r.push_back(fatal(
        "BR-56", C::TaxRepresentative, [](const Scope& s) { return s.party->vatId.has(); },
        "The seller's tax representative has no VAT identifier (BT-63)."));
    // No address passes, an address without a country does not. The null test on at is what makes
    // the delivery address optional.
    r.push_back(fatal(
        "BR-57", C::Delivery,
        [](const Scope& s) { return !s.party->address.at || s.party->address.country.has(); },
        "The deliver to address (BG-15) has no country code (BT-80)."));
    r.push_back(fatal(
        "BR-61", C::PaymentMeans,
        [](const Scope& s) {
            const std::string& code = s.payment->code.text;
            // Payment means other than these two pass. For 30 or 58 the list must not be empty,
            // and the first account must have an identifier; later accounts are covered by BR-50.
            if (code != "30" && code != "58")
                return true;
            return !s.payment->accounts.empty() && s.payment->accounts.front().has();
        },
        "A credit transfer (payment means 30 or 58) has no payment account identifier (BT-84)."));
    // A seller without an electronic address passes; the rule only ties the scheme to an address
    // that is there. Whether the scheme is a known one is checked by BR-CL-25.
    r.push_back(fatal(
        "BR-62", C::Seller,
        [](const Scope& s) { return !s.party->endpoint.id.present() || s.party->endpoint.scheme.has(); },
        "The seller's electronic address (BT-34) has no scheme identifier."));
    r.push_back(fatal(
        "BR-63", C::Buyer,
        [](const Scope& s) { return !s.party->endpoint.id.present() || s.party->endpoint.scheme.has(); },
        "The buyer's electronic address (BT-49) has no scheme identifier."));
    // A line without standard identifiers passes. The line is reported once, however many of its
    // identifiers lack a scheme.
    r.push_back(fatal(
        "BR-64", C::Line,
        [](const Scope& s) {
            return std::all_of(s.line->standardIds.begin(), s.line->standardIds.end(),
                               [](const Identifier& i) { return i.scheme.has(); });
        },
        "An item standard identifier (BT-157) has no scheme identifier."));
    r.push_back(fatal(
        "BR-65", C::Line,
        [](const Scope& s) {
            return std::all_of(s.line->classifications.begin(), s.line->classifications.end(),
                               [](const Identifier& i) { return i.scheme.has(); });
        },
        "An item classification identifier (BT-158) has no scheme identifier."));

    // Conditions and arithmetic.
    r.push_back(fatal(
        "BR-CO-03", C::Invoice,
        [](const Scope& s) {
            // Neither of the two is required, so only the case with both present fails.
            return !(s.invoice.taxPointDate.present() && s.invoice.taxPointCode.present());
        },
        "The invoice gives both a VAT point date (BT-7) and a VAT point date code (BT-8); only one is "
        "allowed."));
    r.push_back(fatal(
        "BR-CO-04", C::Line, [](const Scope& s) { return s.line->vatCode.has(); },
        "An invoice line has no VAT category code (BT-151)."));
    // The id occurs three times, once for each party, so that the message can name the party and
    // its business term. A reader of the results must not take the id as a unique key.
    r.push_back(fatal(
        "BR-CO-09", C::Seller, [](const Scope& s) { return vatPrefixOk(s.party->vatId); },
        "The seller VAT identifier (BT-31) does not start with a country code."));
    r.push_back(fatal(
        "BR-CO-09", C::Buyer, [](const Scope& s) { return vatPrefixOk(s.party->vatId); },
        "The buyer VAT identifier (BT-48) does not start with a country code."));
    r.push_back(fatal(
        "BR-CO-09", C::TaxRepresentative, [](const Scope& s) { return vatPrefixOk(s.party->vatId); },
        "The tax representative's VAT identifier (BT-63) does not start with a country code."));
    r.push_back(fatal(
        "BR-CO-10", C::Totals,
        [](const Scope& s) {
            // Without a stated total there is nothing to compare, and BR-12 reports the gap. The
            // lines' sum is rounded so that the drift of adding doubles does not count as a
            // difference.
            return !s.invoice.totals.lineTotal.has() ||
                   approx(amount(s.invoice.totals.lineTotal), round2(lineNetSum(s.invoice)));
        },
        "The sum of line net amounts (BT-106) is not the sum of the lines' net amounts (BT-131)."));
    r.push_back(fatal(
        "BR-CO-11", C::Totals,
        [](const Scope& s) {
            const Value& total = s.invoice.totals.allowanceTotal;
            // With a total, it must match the sum, so a stated 0 passes when there are no
            // allowances. Without a total there must be no document allowance, since leaving it
            // out claims there is none.
            return total.has() ? approx(amount(total), round2(acSum(s.invoice.allowances)))
                               : s.invoice.allowances.empty();
        },
        "The sum of allowances (BT-107) is not the sum of the document level allowances (BT-92)."));
    r.push_back(fatal(
        "BR-CO-12", C::Totals,
        [](const Scope& s) {
            // Works as BR-CO-11 does, with the charges of the document.
            const Value& total = s.invoice.totals.chargeTotal;
            return total.has() ? approx(amount(total), round2(acSum(s.invoice.charges)))
                               : s.invoice.charges.empty();
        },
        "The sum of charges (BT-108) is not the sum of the document level charges (BT-99)."));
    r.push_back(fatal(
        "BR-CO-13", C::Totals,
        [](const Scope& s) {
            const Totals& t = s.invoice.totals;
            // For a line total of 1000, allowances of 50 and charges of 20 the total must be 970.
            // The two optional sums go into amount() without a has() test, so the rule relies on
            // an absent one counting as 0.
            return !t.taxExclusive.has() ||
                   approx(amount(t.taxExclusive),
                          round2(amount(t.lineTotal) - amount(t.allowanceTotal) + amount(t.chargeTotal)));
        },
        "The total without VAT (BT-109) is not the line total (BT-106) minus allowances (BT-107) plus "
        "charges (BT-108)."));
    r.push_back(fatal(
        "BR-CO-14", C::Totals,
        [](const Scope& s) {
            // An invoice without a breakdown is left to BR-CO-18, and one without a VAT total has
            // nothing to compare. An empty breakdown list would otherwise demand a total of 0.
            if (s.invoice.vat.empty() || !s.invoice.totals.vatTotal.has())
                return true;
            double sum = 0;
            for (const VatBreakdown& v : s.invoice.vat)
                sum += amount(v.tax);
            return approx(amount(s.invoice.totals.vatTotal), round2(sum));
        },
        "The VAT total (BT-110) is not the sum of the VAT breakdown amounts (BT-117)."));
    r.push_back(fatal(
        "BR-CO-15", C::Totals,
        [](const Scope& s) {
            const Totals& t = s.invoice.totals;
            if (!t.taxInclusive.has())
                return true;
            // Every VAT total in the invoice currency must give the same total.
            bool any = false;
            // vatTotals and vatTotalCurrencies run in parallel, one currency entry for each total.
            // Code that fills one must fill the other, or the index below pairs the wrong values
            // or runs past the end.
            for (std::size_t i = 0; i < t.vatTotals.size(); ++i) {
                // Skips totals in another currency, such as the one in the VAT accounting
                // currency, which cannot be added to amounts in the invoice currency.
                if (!inInvoiceCurrency(s.invoice, t.vatTotalCurrencies[i]))
                    continue;
                any = true;
                // With 1000 without VAT and a VAT total of 190 the total must be 1190. A second
                // total of 180 in the same currency would ask for 1180, so the rule fails even
                // though the first one fits.
                if (!approx(amount(t.taxInclusive), round2(amount(t.taxExclusive) + amount(t.vatTotals[i]))))
                    return false;
            }
            // With no VAT total in the invoice currency, VAT counts as 0 and both totals must be
            // equal. The flag keeps this test from running when a total was already compared.
            return any || approx(amount(t.taxInclusive), round2(amount(t.taxExclusive)));
        },
        "The total with VAT (BT-112) is not the total without VAT (BT-109) plus the VAT total (BT-110)."));
    r.push_back(fatal(
        "BR-CO-16", C::Totals,
        [](const Scope& s) {
            const Totals& t = s.invoice.totals;
            // For 1190.04 with VAT, 200 paid and a rounding amount of -0.04 the amount due is
            // 990.00. The rounding amount carries its own sign and is therefore added.
            return !t.payable.has() ||
                   approx(amount(t.payable),
                          round2(amount(t.taxInclusive) - amount(t.prepaid) + amount(t.rounding)));
        },
        "The amount due (BT-115) is not the total with VAT (BT-112) minus the paid amount (BT-113) plus "
        "the rounding amount (BT-114)."));
    // Applies to breakdowns of any category, so a wrong tax in category S breaks this rule and
    // BR-S-09. It skips a breakdown that lacks one of the three values, for which BR-45, BR-46 and
    // BR-48 exist.
    r.push_back(fatal(
        "BR-CO-17", C::VatBreakdown,
        [](const Scope& s) {
            const VatBreakdown& v = *s.vat;
            if (!v.tax.has() || !v.taxable.has() || !v.rate.has())
                return true;
            return taxMatches(v.tax, v.taxable, v.rate);
        },
        "A VAT breakdown's VAT amount (BT-117) is not its taxable amount (BT-116) times its rate (BT-119)."));
    r.push_back(fatal(
        "BR-CO-18", C::Invoice, [](const Scope& s) { return !s.invoice.vat.empty(); },
        "The invoice has no VAT breakdown (BG-23)."));
    // One date is enough. The order of two dates is left to BR-29, so the two rules never fail for
    // the same period.
    r.push_back(fatal(
        "BR-CO-19", C::InvoicePeriod,
        [](const Scope& s) { return s.period->start.has() || s.period->end.has(); },
        "The invoicing period (BG-14) has neither a start (BT-73) nor an end date (BT-74)."));
    r.push_back(fatal(
        "BR-CO-20", C::LinePeriod,
        [](const Scope& s) { return s.period->start.has() || s.period->end.has(); },
        "An invoice line period (BG-26) has neither a start (BT-134) nor an end date (BT-135)."));
    r.push_back(fatal(
        "BR-CO-21", C::DocumentAllowance,
        [](const Scope& s) { return s.allowanceCharge->reason.has() || s.allowanceCharge->reasonCode.has(); },
        "A document level allowance gives no reason (BT-97) or reason code (BT-98)."));
    r.push_back(fatal(
        "BR-CO-22", C::DocumentCharge,
        [](const Scope& s) { return s.allowanceCharge->reason.has() || s.allowanceCharge->reasonCode.has(); },
        "A document level charge gives no reason (BT-104) or reason code (BT-105)."));
    r.push_back(fatal(
        "BR-CO-23", C::LineAllowance,
        [](const Scope& s) { return s.allowanceCharge->reason.has() || s.allowanceCharge->reasonCode.has(); },
        "An invoice line allowance gives no reason (BT-139) or reason code (BT-140)."));
    r.push_back(fatal(
        "BR-CO-24", C::LineCharge,
        [](const Scope& s) { return s.allowanceCharge->reason.has() || s.allowanceCharge->reasonCode.has(); },
        "An invoice line charge gives no reason (BT-144) or reason code (BT-145)."));
    r.push_back(fatal(
        "BR-CO-25", C::Invoice,
        [](const Scope& s) {
            // The rule is the invoice's; a UBL credit note has no due date of its own.
            if (s.invoice.syntax == Syntax::Ubl && s.invoice.creditNote)
                return true;
            // Only a positive amount due needs a due date or terms. An invoice that is already
            // paid, or one with a negative amount due, passes.
            return amount(s.invoice.totals.payable) <= 0 || s.invoice.dueDate.present() ||
                   s.invoice.paymentTerms.present();
        },
        "An amount is due (BT-115) but the invoice gives neither a due date (BT-9) nor payment terms "
        "(BT-20)."));
    r.push_back(fatal(
        "BR-CO-26", C::Seller,
        [](const Scope& s) {
            const Party& p = *s.party;
            // Any one of the three identifies the seller, and one filled entry in the list of
            // seller identifiers is enough. The tax registration identifier (BT-32) does not count
            // here, although it satisfies the rules for category S.
            return p.vatId.has() || p.legalId.id.has() ||
                   std::any_of(p.ids.begin(), p.ids.end(), [](const Identifier& i) { return i.id.has(); });
        },
        "The seller is not identified: give a seller identifier (BT-29), legal registration identifier "
        "(BT-30) or VAT identifier (BT-31)."));

    // Amounts carry at most two decimals.
    struct Decimal
    {
        const char* id;
        Context context;
        // A plain function pointer, which a lambda converts to only if it captures nothing. The
        // lambdas below spell out the reference as return type; without it they would return a
        // Value by copy and not fit this type.
        const Value& (*value)(const Scope&);
        // Placed between "The " and " has more than two decimals.", so it starts in lower case and
        // has no article.
        const char* term;
    };
    // One row for each amount, since these rules differ only in id, context and the value read. A
    // row's context must be one that sets the Scope member its lambda uses.
    const Decimal decimals[] = {
        {"BR-DEC-01", C::DocumentAllowance,
         [](const Scope& s) -> const Value& { return s.allowanceCharge->amount; },
         "document allowance amount (BT-92)"},
        {"BR-DEC-02", C::DocumentAllowance,
         [](const Scope& s) -> const Value& { return s.allowanceCharge->baseAmount; },
         "document allowance base amount (BT-93)"},
        {"BR-DEC-05", C::DocumentCharge,
         [](const Scope& s) -> const Value& { return s.allowanceCharge->amount; },
         "document charge amount (BT-99)"},
        {"BR-DEC-06", C::DocumentCharge,
         [](const Scope& s) -> const Value& { return s.allowanceCharge->baseAmount; },
         "document charge base amount (BT-100)"},
        {"BR-DEC-09", C::Totals, [](const Scope& s) -> const Value& { return s.invoice.totals.lineTotal; },
         "sum of line net amounts (BT-106)"},
        {"BR-DEC-10", C::Totals,
         [](const Scope& s) -> const Value& { return s.invoice.totals.allowanceTotal; },
         "sum of allowances (BT-107)"},
        {"BR-DEC-11", C::Totals, [](const Scope& s) -> const Value& { return s.invoice.totals.chargeTotal; },
         "sum of charges (BT-108)"},
        {"BR-DEC-12", C::Totals, [](const Scope& s) -> const Value& { return s.invoice.totals.taxExclusive; },
         "total without VAT (BT-109)"},
        {"BR-DEC-13", C::Totals, [](const Scope& s) -> const Value& { return s.invoice.totals.vatTotal; },
         "VAT total (BT-110)"},
        {"BR-DEC-14", C::Totals, [](const Scope& s) -> const Value& { return s.invoice.totals.taxInclusive; },
         "total with VAT (BT-112)"},
        {"BR-DEC-15", C::Totals,
         [](const Scope& s) -> const Value& { return s.invoice.totals.vatTotalAccounting; },
         "VAT total in the accounting currency (BT-111)"},
        {"BR-DEC-16", C::Totals, [](const Scope& s) -> const Value& { return s.invoice.totals.prepaid; },
         "paid amount (BT-113)"},
        {"BR-DEC-17", C::Totals, [](const Scope& s) -> const Value& { return s.invoice.totals.rounding; },
         "rounding amount (BT-114)"},
        {"BR-DEC-18", C::Totals, [](const Scope& s) -> const Value& { return s.invoice.totals.payable; },
         "amount due (BT-115)"},
        {"BR-DEC-19", C::VatBreakdown, [](const Scope& s) -> const Value& { return s.vat->taxable; },
         "VAT taxable amount (BT-116)"},
        {"BR-DEC-20", C::VatBreakdown, [](const Scope& s) -> const Value& { return s.vat->tax; },
         "VAT amount (BT-117)"},
        {"BR-DEC-23", C::Line, [](const Scope& s) -> const Value& { return s.line->netAmount; },
         "line net amount (BT-131)"},
        {"BR-DEC-24", C::LineAllowance,
         [](const Scope& s) -> const Value& { return s.allowanceCharge->amount; },
         "line allowance amount (BT-136)"},
        {"BR-DEC-25", C::LineAllowance,
         [](const Scope& s) -> const Value& { return s.allowanceCharge->baseAmount; },
         "line allowance base amount (BT-137)"},
        {"BR-DEC-27", C::LineCharge, [](const Scope& s) -> const Value& { return s.allowanceCharge->amount; },
         "line charge amount (BT-141)"},
        {"BR-DEC-28", C::LineCharge,
         [](const Scope& s) -> const Value& { return s.allowanceCharge->baseAmount; },
         "line charge base amount (BT-142)"},
    };
    for (const Decimal& d : decimals) {
        // The rule captures this copy of the pointer and not d, because d refers to an element of
        // a local array that is gone once build() returns. The id and term are turned into the
        // rule's own data at once.
        auto value = d.value;
        r.push_back(fatal(
            d.id, d.context, [value](const Scope& s) { return twoDecimals(value(s)); },
            std::string("The ") + d.term + " has more than two decimals."));
    }

    // Code lists.
    r.push_back(fatal(
        "BR-CL-01", C::Invoice,
        [](const Scope& s) { return codeOk(s.invoice.typeCode, CodeList::InvoiceType); },
        "The invoice type code (BT-3) is not one of the codes EN 16931 allows."));
    // Checks the collected currencies of amounts in one go, so one wrong currency gives one
    // finding for the invoice. It calls inList directly: each entry has to be on the list, with no
    // pass for an absent one.
    r.push_back(fatal(
        "BR-CL-03", C::Invoice,
        [](const Scope& s) {
            return std::all_of(s.invoice.amountCurrencies.begin(), s.invoice.amountCurrencies.end(),
                               [](const Value& v) { return inList(CodeList::Currency, v.text); });
        },
        "An amount names a currency that is not an ISO 4217 code."));
    r.push_back(fatal(
        "BR-CL-04", C::Invoice, [](const Scope& s) { return codeOk(s.invoice.currency, CodeList::Currency); },
        "The invoice currency code (BT-5) is not an ISO 4217 code."));
    r.push_back(fatal(
        "BR-CL-05", C::Invoice,
        [](const Scope& s) { return codeOk(s.invoice.taxCurrency, CodeList::Currency); },
        "The VAT accounting currency code (BT-6) is not an ISO 4217 code."));
    // The two syntaxes use different codes for BT-8, so the list is picked by syntax when the rule
    // runs. The table itself is the same for UBL and CII.
    r.push_back(fatal(
        "BR-CL-06", C::Invoice,
        [](const Scope& s) {
            return codeOk(s.invoice.taxPointCode, s.invoice.syntax == Syntax::Cii ? CodeList::VatPointDateCii
                                                                                  : CodeList::VatPointDate);
        },
        "The VAT point date code (BT-8) is not one of the codes for the invoice, delivery or payment date."));
    // Shared by seller, buyer and payee, and copied into each rule because the rules outlive this
    // variable. An identifier without a scheme passes. SEPA is let through beside the ISO 6523
    // list, as UBL marks bank assigned creditor identifiers with it among a party's identifiers.
    const auto idsOk = [](const std::vector<Identifier>& ids) {
        return std::all_of(ids.begin(), ids.end(), [](const Identifier& i) {
            return !i.scheme.present() || i.scheme.text == "SEPA" || inList(CodeList::Icd, i.scheme.text);
        });
    };
    r.push_back(fatal(
        "BR-CL-10", C::Seller, [idsOk](const Scope& s) { return idsOk(s.party->ids); },
        "A seller identifier (BT-29) names a scheme that is not in ISO 6523."));
    r.push_back(fatal(
        "BR-CL-10", C::Buyer, [idsOk](const Scope& s) { return idsOk(s.party->ids); },
        "A buyer identifier (BT-46) names a scheme that is not in ISO 6523."));
    r.push_back(fatal(
        "BR-CL-10", C::Payee, [idsOk](const Scope& s) { return idsOk(s.party->ids); },
        "A payee identifier (BT-60) names a scheme that is not in ISO 6523."));
    // Unlike the party identifiers above, the legal registration identifier gets no exception for
    // SEPA: a scheme that is given must be on the list.
    r.push_back(fatal(
        "BR-CL-11", C::Seller, [](const Scope& s) { return codeOk(s.party->legalId.scheme, CodeList::Icd); },
        "The seller's legal registration identifier (BT-30) names a scheme that is not in ISO 6523."));
    r.push_back(fatal(
        "BR-CL-11", C::Buyer, [](const Scope& s) { return codeOk(s.party->legalId.scheme, CodeList::Icd); },
        "The buyer's legal registration identifier (BT-47) names a scheme that is not in ISO 6523."));
    // Judges only schemes that are given. A classification without a scheme passes here and is
    // reported by BR-65, so the two rules cover different faults.
    r.push_back(fatal(
        "BR-CL-13", C::Line,
        [](const Scope& s) {
            return std::all_of(s.line->classifications.begin(), s.line->classifications.end(),
                               [](const Identifier& i) { return codeOk(i.scheme, CodeList::ItemClass); });
        },
        "An item classification (BT-158) names a scheme that is not in UNTDID 7143."));
    r.push_back(fatal(
        "BR-CL-14", C::Invoice,
        [](const Scope& s) {
            const Invoice& i = s.invoice;
            // The list holds pointers, so no address is copied. Seller, buyer, tax representative
            // and deliver to address share one rule, which stops at the first bad code and so
            // gives one finding however many are wrong.
            for (const Address* a : {&i.seller.address, &i.buyer.address, &i.taxRepresentative.address,
                                     &i.deliveryParty.address})
                if (!codeOk(a->country, CodeList::Country))
                    return false;
            return true;
        },
        "A country code of an address is not an ISO 3166-1 code."));
    r.push_back(fatal(
        "BR-CL-15", C::Line, [](const Scope& s) { return codeOk(s.line->originCountry, CodeList::Country); },
        "An item's country of origin (BT-159) is not an ISO 3166-1 code."));
    r.push_back(fatal(
        "BR-CL-16", C::PaymentMeans,
        [](const Scope& s) { return codeOk(s.payment->code, CodeList::PaymentMeans); },
        "The payment means code (BT-81) is not in UNTDID 4461."));
    r.push_back(fatal(
        "BR-CL-17", C::DocumentAllowance,
        [](const Scope& s) { return codeOk(s.allowanceCharge->vatCode, CodeList::VatCategory); },
        "A document allowance's VAT category code (BT-95) is not one EN 16931 allows."));
    r.push_back(fatal(
        "BR-CL-17", C::DocumentCharge,
        [](const Scope& s) { return codeOk(s.allowanceCharge->vatCode, CodeList::VatCategory); },
        "A document charge's VAT category code (BT-102) is not one EN 16931 allows."));
    r.push_back(fatal(
        "BR-CL-18", C::VatBreakdown,
        [](const Scope& s) { return codeOk(s.vat->code, CodeList::VatCategory); },
        "A VAT breakdown's category code (BT-118) is not one EN 16931 allows."));
    r.push_back(fatal(
        "BR-CL-18", C::Line, [](const Scope& s) { return codeOk(s.line->vatCode, CodeList::VatCategory); },
        "An invoice line's VAT category code (BT-151) is not one EN 16931 allows."));
    // Reasons for allowances and for charges come from different lists, so BR-CL-19 and BR-CL-20
    // must not be given each other's contexts.
    r.push_back(fatal(
        "BR-CL-19", C::DocumentAllowance,
        [](const Scope& s) { return codeOk(s.allowanceCharge->reasonCode, CodeList::AllowanceReason); },
        "A document allowance reason code (BT-98) is not in UNTDID 5189."));
    r.push_back(fatal(
        "BR-CL-19", C::LineAllowance,
        [](const Scope& s) { return codeOk(s.allowanceCharge->reasonCode, CodeList::AllowanceReason); },
        "A line allowance reason code (BT-140) is not in UNTDID 5189."));
    r.push_back(fatal(
        "BR-CL-20", C::DocumentCharge,
        [](const Scope& s) { return codeOk(s.allowanceCharge->reasonCode, CodeList::ChargeReason); },
        "A document charge reason code (BT-105) is not in UNTDID 7161."));
    r.push_back(fatal(
        "BR-CL-20", C::LineCharge,
        [](const Scope& s) { return codeOk(s.allowanceCharge->reasonCode, CodeList::ChargeReason); },
        "A line charge reason code (BT-145) is not in UNTDID 7161."));
    r.push_back(fatal(
        "BR-CL-21", C::Line,
        [](const Scope& s) {
            return std::all_of(s.line->standardIds.begin(), s.line->standardIds.end(),
                               [](const Identifier& i) { return codeOk(i.scheme, CodeList::Icd); });
        },
        "An item standard identifier (BT-157) names a scheme that is not in ISO 6523."));
    r.push_back(fatal(
        "BR-CL-22", C::VatBreakdown,
        [](const Scope& s) { return codeOk(s.vat->exemptionCode, CodeList::Exemption); },
        "A VAT exemption reason code (BT-121) is not in the VATEX list."));
    r.push_back(fatal(
        "BR-CL-23", C::Line,
        [](const Scope& s) {
            // Covers the unit of the invoiced quantity and that of the price's base quantity. The
            // second is often left out, and codeOk lets it pass then.
            return codeOk(s.line->unitCode, CodeList::Unit) &&
                   codeOk(s.line->baseQuantityUnit, CodeList::Unit);
        },
        "A unit of measure (BT-130, BT-150) is not a UN/ECE Recommendation 20 or 21 code."));
    r.push_back(fatal(
        "BR-CL-24", C::Supporting,
        [](const Scope& s) { return codeOk(s.reference->binaryMime, CodeList::Mime); },
        "An attached document has a MIME code EN 16931 does not allow."));
    r.push_back(fatal(
        "BR-CL-25", C::Seller, [](const Scope& s) { return codeOk(s.party->endpoint.scheme, CodeList::Eas); },
        "The seller's electronic address (BT-34) names a scheme that is not in the EAS list."));
    r.push_back(fatal(
        "BR-CL-25", C::Buyer, [](const Scope& s) { return codeOk(s.party->endpoint.scheme, CodeList::Eas); },
        "The buyer's electronic address (BT-49) names a scheme that is not in the EAS list."));
    // Runs in the delivery context but reads the scheme from the invoice, unlike BR-57, which
    // reads the delivery address through s.party.
    r.push_back(fatal(
        "BR-CL-26", C::Delivery,
        [](const Scope& s) { return codeOk(s.invoice.deliveryLocationScheme, CodeList::Icd); },
        "The deliver to location identifier (BT-71) names a scheme that is not in ISO 6523."));

    using I = Category::Ids;
    using R = Category::Rate;
    // The last two columns are perRate and needReason. S, L and M are split by rate and have their
    // tax computed. Of the others, with a tax of 0, only Z must not give an exemption reason. The
    // row for S, for example, yields BR-S-01 to BR-S-10.
    const Category categories[] = {
        {"S", "BR-S", "standard rated", I::SellerAny, R::Positive, true, false},
        {"Z", "BR-Z", "zero rated", I::SellerAny, R::Zero, false, false},
        {"E", "BR-E", "exempt from VAT", I::SellerAny, R::Zero, false, true},
        {"AE", "BR-AE", "reverse charge", I::SellerAndBuyer, R::Zero, false, true},
        {"K", "BR-IC", "intra-community supply", I::SellerAndBuyerVat, R::Zero, false, true},
        {"G", "BR-G", "export outside the EU", I::SellerVat, R::Zero, false, true},
        {"O", "BR-O", "not subject to VAT", I::None, R::Absent, false, true},
        {"L", "BR-AF", "IGIC, Canary Islands", I::SellerAny, R::AnyOrZero, true, false},
        {"M", "BR-AG", "IPSI, Ceuta and Melilla", I::SellerAny, R::AnyOrZero, true, false},
    };
    // addCategory copies what its rules need, so the array may go away when build() returns.
    for (const Category& c : categories)
        addCategory(r, c);
    // Triggered by a breakdown of category K, not by a line. A delivery date, or either end of the
    // invoicing period, is enough.
    r.push_back(fatal(
        "BR-IC-11", C::Invoice,
        [](const Scope& s) {
            return breakdownsOf(s.invoice, "K") == 0 || s.invoice.deliveryDate.has() ||
                   s.invoice.period.start.has() || s.invoice.period.end.has();
        },
        "An intra-community supply (VAT category K) needs the actual delivery date (BT-72) or the "
        "invoicing period (BG-14)."));
    r.push_back(fatal(
        "BR-IC-12", C::Invoice,
        [](const Scope& s) {
            return breakdownsOf(s.invoice, "K") == 0 || s.invoice.deliveryParty.address.country.has();
        },
        "An intra-community supply (VAT category K) needs the deliver to country code (BT-80)."));
    r.push_back(fatal(
        "BR-O-11", C::Invoice,
        [](const Scope& s) {
            // Passes when there is no breakdown of category O or when there are no others. One O
            // next to one S gives 1 against 2 and fails. Several O breakdowns pass here and are
            // caught by BR-O-01 if the category is used.
            return breakdownsOf(s.invoice, "O") == 0 ||
                   breakdownsOf(s.invoice, "O") == static_cast<int>(s.invoice.vat.size());
        },
        "An invoice with a VAT breakdown of category O (not subject to VAT) must have no other VAT "
        "breakdown."));
    // Goes from the breakdown to the lines, the reverse of BR-O-01, which goes from a line to its
    // breakdown. Once a breakdown says O, each line of another category is reported on its own.
    r.push_back(fatal(
        "BR-O-12", C::Line,
        [](const Scope& s) { return breakdownsOf(s.invoice, "O") == 0 || s.line->vatCode.text == "O"; },
        "In an invoice not subject to VAT (category O) every line must have category O."));
    r.push_back(fatal(
        "BR-O-13", C::DocumentAllowance,
        [](const Scope& s) {
            return breakdownsOf(s.invoice, "O") == 0 || s.allowanceCharge->vatCode.text == "O";
        },
        "In an invoice not subject to VAT (category O) every document allowance must have category O."));
    r.push_back(fatal(
        "BR-O-14", C::DocumentCharge,
        [](const Scope& s) {
            return breakdownsOf(s.invoice, "O") == 0 || s.allowanceCharge->vatCode.text == "O";
        },
        "In an invoice not subject to VAT (category O) every document charge must have category O."));
    return r;
}

} // namespace

const RuleTable& en16931Rules()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The language makes this first initialization run once even when several threads
    // call at the same time.
    static const RuleTable rules = build();
    return rules;
}

} // namespace Halvek::Verifier::detail
