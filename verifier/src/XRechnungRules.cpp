// The XRechnung CIUS rules.
#include "Rules.h"

namespace Halvek::Verifier::detail {

const RuleTable& xrechnungRules()
{
    static const RuleTable rules;
    return rules;
}

} // namespace Halvek::Verifier::detail
