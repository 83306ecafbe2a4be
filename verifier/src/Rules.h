#pragma once

#include "Terms.h"

#include <functional>
#include <string>
#include <vector>

// A rule table row: the published id and severity, the context it is checked in (once per
// element of that kind), the check, and our text for the user. A rule release is a table change.
namespace Halvek::Verifier::detail {

enum class Context
{
    Invoice,
    Seller,
    Buyer,
    Payee,             // only when the invoice has a payee
    TaxRepresentative, // only when it has one
    Delivery,          // only when it has delivery information
    InvoicePeriod,     // only when it has one
    Totals,
    PaymentMeans,
    Preceding,
    Supporting,
    DocumentAllowance,
    DocumentCharge,
    VatBreakdown,
    Line,
    LinePeriod, // only when the line has one
    LineAllowance,
    LineCharge,
    ItemAttribute,
    EmptyElement, // each element with neither children nor text
};

// What one check sees: the invoice and the element of its context.
struct Scope
{
    const Invoice& invoice;
    const Line* line = nullptr;
    const AllowanceCharge* allowanceCharge = nullptr;
    const VatBreakdown* vat = nullptr;
    const PaymentMeans* payment = nullptr;
    const DocumentReference* reference = nullptr;
    const ItemAttribute* attribute = nullptr;
    const Period* period = nullptr;
    const Party* party = nullptr;
};

struct Rule
{
    std::string id;
    Severity severity;
    Context context;
    std::function<bool(const Scope&)> holds;
    std::string text;
};

using RuleTable = std::vector<Rule>;

const RuleTable& en16931Rules();
const RuleTable& ublSyntaxRules();
const RuleTable& peppolRules();
const RuleTable& nationalRules();
const RuleTable& xrechnungRules();
// Ours, beyond the published rules: line and document arithmetic at the cent.
const RuleTable& arithmeticRules();

void check(const RuleTable& rules, const Invoice& invoice, std::vector<Finding>& findings);

// Syntax rules on the elements themselves, as data: the elements a rule is checked in (a path of
// local names below the root, empty for the root itself) and, below each of them, the path of the
// elements it counts. A step may name alternatives separated by '|'.
enum class Occurrence
{
    AtMostOnce,
    Never,
};

struct ElementRule
{
    std::string id;
    Severity severity;
    std::vector<std::u16string> context;
    std::vector<std::u16string> counted;
    Occurrence occurrence;
    std::string text;
};

using ElementRuleTable = std::vector<ElementRule>;

const ElementRuleTable& ublElementRules();

void check(const ElementRuleTable& rules, const Invoice& invoice, std::vector<Finding>& findings);

// Shared by the rule tables.
bool approx(double a, double b);
double round2(double value);
double amount(const Value& value); // 0 when absent or not a number
bool isCategory(const Value& code, const char* category);

} // namespace Halvek::Verifier::detail
