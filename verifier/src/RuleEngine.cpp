/*
 * Evaluates a table of rules against one invoice and appends a finding for a check that returns
 * false. check takes the rules in table order, gives the rule a new Scope, points it at the
 * element or elements of the rule's context and hands both to run, which calls the predicate and
 * turns a failure into a finding through report. Contexts that repeat reuse the Scope and
 * overwrite its pointer per element. The small helpers at the top hold no state and serve the
 * predicates of the rule tables.
 */
#include "Rules.h"

#include <cmath>
#include <cstring>

namespace Halvek::Verifier::detail {

// The tolerance absorbs binary noise, so 0.1 + 0.2 equals 0.3, yet 10.00 and 10.01 stay different.
// NaN on either side gives false.
bool approx(double a, double b)
{
    return std::fabs(a - b) < 0.000001;
}

double round2(double value)
{
    // Half away from zero, as amounts are rounded; the small bias keeps 2.675 from rounding down
    // because of its binary form.
    const double scaled = value * 100.0;
    // 1.005 * 100 comes out just below 100.5 and would round to 1.00; with the bias it gives 1.01.
    // The bias follows the sign, so -1.005 gives -1.01.
    return std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

double amount(const Value& value)
{
    // Absent and zero look the same in the result, so a check that must tell them apart has to
    // look at the Value itself.
    return value.number().value_or(0.0);
}

bool isCategory(const Value& code, const char* category)
{
    return code.text == category;
}

namespace {

void report(const Rule& rule, const Element* at, std::vector<Finding>& findings)
{
    // The Invoice context passes null because it has no element of its own; its findings are
    // located at "/".
    findings.push_back({rule.id, rule.severity, at ? locationOf(at) : std::string("/"), rule.text});
}

void run(const Rule& rule, const Scope& scope, const Element* at, std::vector<Finding>& findings)
{
    // holds must be set: calling an empty std::function throws std::bad_function_call.
    if (!rule.holds(scope))
        report(rule, at, findings);
}

} // namespace

void check(const RuleTable& rules, const Invoice& inv, std::vector<Finding>& findings)
{
    // findings is appended to and not cleared, so several tables can be run into one vector.
    for (const Rule& rule : rules) {
        Scope scope{inv};
        switch (rule.context) {
        case Context::Invoice:
            run(rule, scope, nullptr, findings);
            break;
        case Context::Seller:
            scope.party = &inv.seller;
            // Runs even without a seller element, so that a rule demanding seller data can fail;
            // the finding then points at the root.
            run(rule, scope, inv.seller.at ? inv.seller.at : inv.root, findings);
            break;
        case Context::Buyer:
            scope.party = &inv.buyer;
            run(rule, scope, inv.buyer.at ? inv.buyer.at : inv.root, findings);
            break;
        case Context::Payee:
            scope.party = &inv.payee;
            // Unlike seller and buyer, an absent payee skips the rule instead of failing it.
            if (inv.payee.at)
                run(rule, scope, inv.payee.at, findings);
            break;
        case Context::TaxRepresentative:
            scope.party = &inv.taxRepresentative;
            if (inv.taxRepresentative.at)
                run(rule, scope, inv.taxRepresentative.at, findings);
            break;
        case Context::Delivery:
            scope.party = &inv.deliveryParty;
            // The gate is the delivery element, not the party: the rule also runs when delivery
            // information names no party.
            if (inv.delivery)
                run(rule, scope, inv.delivery, findings);
            break;
        case Context::InvoicePeriod:
            scope.period = &inv.period;
            if (inv.period.at)
                run(rule, scope, inv.period.at, findings);
            break;
        case Context::Totals:
            // Scope has no pointer for totals; predicates reach them through scope.invoice.
            run(rule, scope, inv.totals.at ? inv.totals.at : inv.root, findings);
            break;
        case Context::PaymentMeans:
            for (const PaymentMeans& p : inv.payments) {
                scope.payment = &p;
                run(rule, scope, p.at, findings);
            }
            break;
        case Context::Preceding:
            for (const DocumentReference& r : inv.preceding) {
                scope.reference = &r;
                run(rule, scope, r.at, findings);
            }
            break;
        case Context::Supporting:
            for (const DocumentReference& r : inv.supporting) {
                scope.reference = &r;
                run(rule, scope, r.at, findings);
            }
            break;
        case Context::DocumentAllowance:
        case Context::DocumentCharge:
            for (const AllowanceCharge& ac :
                 rule.context == Context::DocumentCharge ? inv.charges : inv.allowances) {
                scope.allowanceCharge = &ac;
                run(rule, scope, ac.at, findings);
            }
            break;
        case Context::VatBreakdown:
            for (const VatBreakdown& v : inv.vat) {
                scope.vat = &v;
                run(rule, scope, v.at, findings);
            }
            break;
        case Context::EmptyElement:
            // Scope does not carry the element, so the predicate gets the same input for each one;
            // if it returns false, every empty element yields a finding.
            for (const Element* e : inv.emptyElements)
                run(rule, scope, e, findings);
            break;
        case Context::Line:
        case Context::LinePeriod:
        case Context::LineAllowance:
        case Context::LineCharge:
        case Context::ItemAttribute:
            for (const Line& line : inv.lines) {
                // Set for all five line contexts, so a rule on a line's period, charge or
                // attribute can also read the line around it.
                scope.line = &line;
                if (rule.context == Context::Line) {
                    run(rule, scope, line.at, findings);
                } else if (rule.context == Context::LinePeriod) {
                    scope.period = &line.period;
                    if (line.period.at)
                        run(rule, scope, line.period.at, findings);
                } else if (rule.context == Context::ItemAttribute) {
                    for (const ItemAttribute& a : line.attributes) {
                        scope.attribute = &a;
                        run(rule, scope, a.at, findings);
                    }
                } else {
                    // With three lines of two charges each, a LineCharge rule runs six times.
                    for (const AllowanceCharge& ac :
                         rule.context == Context::LineCharge ? line.charges : line.allowances) {
                        scope.allowanceCharge = &ac;
                        run(rule, scope, ac.at, findings);
                    }
                }
            }
            break;
        }
    }
}

} // namespace Halvek::Verifier::detail
