// Peppol BIS Billing 3.0 and the national rules Peppol applies by the seller's country.
#include "CodeLists.h"
#include "Rules.h"

namespace Halvek::Verifier::detail {

const RuleTable& peppolRules()
{
    static const RuleTable rules;
    return rules;
}

const RuleTable& nationalRules()
{
    static const RuleTable rules;
    return rules;
}

} // namespace Halvek::Verifier::detail
