// Checks of ours the published rules leave open: they catch the sums that real invoices get wrong.
#include "Rules.h"

#include <cmath>

namespace Halvek::Verifier::detail {

namespace {

bool lineAddsUp(const Line& l)
{
    const auto quantity = l.quantity.number();
    const auto price = l.netPrice.number();
    const auto net = l.netAmount.number();
    if (!quantity || !price || !net)
        return true;
    double base = l.baseQuantity.number().value_or(1.0);
    if (base == 0)
        base = 1.0;
    double expected = *quantity * *price / base;
    for (const AllowanceCharge& a : l.allowances)
        expected -= amount(a.amount);
    for (const AllowanceCharge& c : l.charges)
        expected += amount(c.amount);
    return approx(round2(*net), round2(expected));
}

bool totalsAddUp(const Invoice& inv)
{
    const Totals& t = inv.totals;
    if (!t.at)
        return true;
    double lines = 0;
    for (const Line& l : inv.lines)
        lines += amount(l.netAmount);
    double allowances = 0;
    for (const AllowanceCharge& a : inv.allowances)
        allowances += amount(a.amount);
    double charges = 0;
    for (const AllowanceCharge& c : inv.charges)
        charges += amount(c.amount);
    double vat = 0;
    for (const VatBreakdown& v : inv.vat)
        vat += amount(v.tax);
    const double withoutVat = round2(lines) - round2(allowances) + round2(charges);
    const double withVat = withoutVat + (t.vatTotal.has() ? amount(t.vatTotal) : round2(vat));
    const double due = withVat - amount(t.prepaid) + amount(t.rounding);
    const auto same = [](const Value& v, double expected) {
        return !v.has() || approx(round2(amount(v)), round2(expected));
    };
    return same(t.lineTotal, lines) && same(t.taxExclusive, withoutVat) && same(t.taxInclusive, withVat) &&
           same(t.payable, due);
}

RuleTable build()
{
    RuleTable r;
    r.push_back(
        {"CORVANA-LINE", Severity::Warning, Context::Line, [](const Scope& s) { return lineAddsUp(*s.line); },
         "The line's net amount (BT-131) is not quantity (BT-129) times net price (BT-146) divided by the "
         "base quantity (BT-149), less its allowances and plus its charges, to the cent."});
    r.push_back(
        {"CORVANA-TOTALS", Severity::Warning, Context::Totals,
         [](const Scope& s) { return totalsAddUp(s.invoice); },
         "The document totals do not add up at two decimals: lines, allowances, charges, VAT, paid and "
         "rounding amounts give other totals (BT-106, BT-109, BT-112, BT-115)."});
    return r;
}

} // namespace

const RuleTable& arithmeticRules()
{
    static const RuleTable rules = build();
    return rules;
}

} // namespace Halvek::Verifier::detail
