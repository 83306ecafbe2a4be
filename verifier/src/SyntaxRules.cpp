// Rules of the UBL syntax itself, where the binding allows what EN 16931 does not.
#include "Dom.h"
#include "Rules.h"

#include <set>

namespace Halvek::Verifier::detail {

namespace {

// Each lambda returns true when the invoice meets the rule. It tests facts the reader has already
// gathered into Invoice, so nothing here walks the DOM.
RuleTable buildUbl()
{
    RuleTable r;
    r.push_back({"UBL-DT-06", Severity::Fatal, Context::Invoice,
                 [](const Scope& s) { return s.invoice.binaryWithoutMime.empty(); },
                 "An embedded document (binary object) has no MIME code."});
    // The count is tested because invoicedObject is a single Value and cannot show a repetition: 0
    // or 1 passes, 2 fails.
    r.push_back({"UBL-SR-04", Severity::Fatal, Context::Invoice,
                 [](const Scope& s) { return s.invoice.invoicedObjects <= 1; },
                 "The invoice gives the invoiced object identifier (BT-18) more than once."});
    r.push_back({"UBL-SR-44", Severity::Fatal, Context::Invoice,
                 [](const Scope& s) {
                     // Distinct texts are counted, not payment means: two that both say "A" leave
                     // one entry and pass, "A" and "B" leave two and fail. Absent or blank
                     // remittance is skipped by has().
                     std::set<std::string> ids;
                     for (const PaymentMeans& p : s.invoice.payments)
                         if (p.remittance.has())
                             ids.insert(p.remittance.text);
                     return ids.size() <= 1;
                 },
                 "The payment instructions give more than one remittance information (BT-83)."});
    return r;
}

using Path = std::vector<std::u16string>;

// `context` picks the elements inside which `counted` is counted; an empty context stands for the
// invoice root. `what` has to read well between "gives the" and "more than once".
ElementRule once(const char* id, Path context, Path counted, const char* what)
{
    return {id,
            Severity::Fatal,
            std::move(context),
            std::move(counted),
            Occurrence::AtMostOnce,
            std::string("The invoice gives the ") + what + " more than once."};
}

// Elements of the UBL schema that carry no business term of EN 16931: a receiver need not read
// them, so they are worth a warning, not a rejection.
ElementRule unused(const char* id, Path counted, const char* what)
{
    // Occurrence::Never makes check report each element found, where a rule from once() yields at
    // most one finding per context element.
    return {id,
            Severity::Warning,
            {},
            std::move(counted),
            Occurrence::Never,
            std::string("The invoice carries ") + what +
                ", which EN 16931 does not use; a receiver may ignore it."};
}

// Where EN 16931 allows a term once but the UBL schema lets the element repeat.
ElementRuleTable buildUblElements()
{
    const std::u16string line = u"InvoiceLine|CreditNoteLine";
    // The count runs over the whole path: one Note in each of two PaymentTerms makes two for
    // UBL-SR-05. UBL-SR-34 has the line as its context, so a note on each of two lines passes and
    // two notes on one line do not.
    return {
        once("UBL-SR-01", {}, {u"ContractDocumentReference", u"ID"}, "contract reference (BT-12)"),
        once("UBL-SR-02", {}, {u"ReceiptDocumentReference", u"ID"}, "receiving advice reference (BT-15)"),
        once("UBL-SR-03", {}, {u"DespatchDocumentReference", u"ID"}, "despatch advice reference (BT-16)"),
        once("UBL-SR-05", {}, {u"PaymentTerms", u"Note"}, "payment terms (BT-20)"),
        once("UBL-SR-08", {}, {u"InvoicePeriod"}, "invoicing period (BG-14)"),
        once("UBL-SR-24", {}, {u"Delivery"}, "delivery information (BG-13)"),
        once("UBL-SR-34", {line}, {u"Note"}, "line note (BT-127) of one line"),
        once("UBL-SR-39", {}, {u"ProjectReference", u"ID"}, "project reference (BT-11)"),
        unused("UBL-CR-001", {u"UBLExtensions"}, "UBL extensions"),
        unused("UBL-CR-003", {u"ProfileExecutionID"}, "a profile execution identifier"),
        unused("UBL-CR-004", {u"CopyIndicator"}, "a copy indicator"),
        unused("UBL-CR-005", {u"UUID"}, "a UUID"),
        unused("UBL-CR-006", {u"IssueTime"}, "an issue time"),
        unused("UBL-CR-007", {u"PricingCurrencyCode"}, "a pricing currency"),
        unused("UBL-CR-008", {u"PaymentCurrencyCode"}, "a payment currency"),
        unused("UBL-CR-009", {u"PaymentAlternativeCurrencyCode"}, "an alternative payment currency"),
        unused("UBL-CR-010", {u"AccountingCostCode"}, "an accounting cost code"),
        unused("UBL-CR-011", {u"LineCountNumeric"}, "a line count"),
        unused("UBL-CR-012", {u"InvoicePeriod", u"StartTime"}, "a start time of the invoicing period"),
        unused("UBL-CR-013", {u"InvoicePeriod", u"EndTime"}, "an end time of the invoicing period"),
        unused("UBL-CR-014", {u"InvoicePeriod", u"DurationMeasure"}, "a duration of the invoicing period"),
        unused("UBL-CR-015", {u"InvoicePeriod", u"Description"}, "a description of the invoicing period"),
        unused("UBL-CR-016", {u"OrderReference", u"CopyIndicator"},
               "a copy indicator in the order reference"),
    };
}

// A path step names one local name or several, separated by '|'.
bool matches(const Element* e, const std::u16string& step)
{
    // For u"InvoiceLine|CreditNoteLine", 26 characters long, the first round tests positions 0 to
    // 10 and the second starts at 12 and takes the rest; `from` then becomes 27 and the loop ends.
    std::size_t from = 0;
    while (from <= step.size()) {
        std::size_t bar = step.find(u'|', from);
        if (bar == std::u16string::npos)
            bar = step.size();
        if (named(e, step.substr(from, bar - from).c_str()))
            return true;
        from = bar + 1;
    }
    return false;
}

// Calls f for every element at the end of path below parent, in document order.
template <typename F> void forEachAt(const Element* parent, const Path& path, std::size_t step, F&& f)
{
    // The path is used up, so `parent` is itself the match. An empty path gets here at once, which
    // is how an empty context comes to mean the root.
    if (step == path.size()) {
        f(parent);
        return;
    }
    // f is handed down as an lvalue, so all branches call the same object and a counter it
    // captures keeps its value between them.
    for (const Element* e = parent->getFirstElementChild(); e; e = e->getNextElementSibling())
        if (matches(e, path[step]))
            forEachAt(e, path, step + 1, f);
}

} // namespace

void check(const ElementRuleTable& rules, const Invoice& invoice, std::vector<Finding>& findings)
{
    if (!invoice.root)
        return;
    for (const ElementRule& rule : rules)
        forEachAt(invoice.root, rule.context, 0, [&](const Element* context) {
            // Declared inside the context callback so that the count starts again at 0 for each
            // context element.
            int seen = 0;
            forEachAt(context, rule.counted, 0, [&](const Element* e) {
                ++seen;
                // With three matches in one context, AtMostOnce reports once, at the second
                // element, and Never reports all three.
                if (rule.occurrence == Occurrence::Never || seen == 2)
                    findings.push_back({rule.id, rule.severity, locationOf(e), rule.text});
            });
        });
}

const ElementRuleTable& ublElementRules()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const ElementRuleTable rules = buildUblElements();
    return rules;
}

const RuleTable& ublSyntaxRules()
{
    static const RuleTable rules = buildUbl();
    return rules;
}

} // namespace Halvek::Verifier::detail
