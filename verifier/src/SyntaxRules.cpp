// Rules of the UBL syntax itself, where the binding allows what EN 16931 does not.
#include "Rules.h"

#include <set>

namespace Halvek::Verifier::detail {

namespace {

RuleTable buildUbl()
{
    RuleTable r;
    r.push_back({"UBL-DT-06", Severity::Fatal, Context::Invoice,
                 [](const Scope& s) { return s.invoice.binaryWithoutMime.empty(); },
                 "An embedded document (binary object) has no MIME code."});
    r.push_back({"UBL-SR-44", Severity::Fatal, Context::Invoice,
                 [](const Scope& s) {
                     std::set<std::string> ids;
                     for (const PaymentMeans& p : s.invoice.payments)
                         if (p.remittance.has())
                             ids.insert(p.remittance.text);
                     return ids.size() <= 1;
                 },
                 "The payment instructions give more than one remittance information (BT-83)."});
    return r;
}

} // namespace

const RuleTable& ublSyntaxRules()
{
    static const RuleTable rules = buildUbl();
    return rules;
}

} // namespace Halvek::Verifier::detail
