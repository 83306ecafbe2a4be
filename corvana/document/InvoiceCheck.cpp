/*
 * Runs an invoice file through the verifier and words the outcome for the user. ofFile copies the
 * report's findings and tallies them by severity in one pass; the text methods then build on those
 * tallies and the stored title without running the verifier again. An empty path leaves the title
 * empty, which tells a check not made from one that passed.
 */
#include "document/InvoiceCheck.h"

#include <QFile>

namespace Halvek::Invoicer {

QString ruleSetTitle(Halvek::Verifier::RuleSet rules)
{
    using Halvek::Verifier::RuleSet;
    switch (rules) {
    case RuleSet::Peppol:
        return InvoiceCheck::tr("Peppol BIS Billing 3.0");
    case RuleSet::XRechnung:
        return InvoiceCheck::tr("XRechnung");
    case RuleSet::Arithmetic:
        return InvoiceCheck::tr("Corvana's arithmetic checks");
    case RuleSet::Automatic:
    case RuleSet::AsDeclared:
    case RuleSet::En16931:
        break;
    }
    // Placed after the switch, so a value without a case still gets a title, and an empty title
    // keeps meaning "not checked".
    return InvoiceCheck::tr("EN 16931");
}

QString InvoiceCheck::counts() const
{
    QStringList parts;
    if (fatal > 0)
        parts << (fatal == 1 ? tr("1 error") : tr("%1 errors").arg(fatal));
    if (warnings > 0)
        parts << (warnings == 1 ? tr("1 warning") : tr("%1 warnings").arg(warnings));
    return parts.isEmpty() ? tr("passed") : parts.join(QLatin1String(", "));
}

QString InvoiceCheck::summary() const
{
    return tr("Checked against %1: %2").arg(rules, counts());
}

QString InvoiceCheck::brokenRules() const
{
    // The inner arg fills the lowest marker with the count, leaving %2 for the title; in the
    // singular text %1 is itself the title.
    return (fatal == 1 ? tr("1 rule of %1") : tr("%1 rules of %2").arg(fatal)).arg(rules);
}

InvoiceCheck InvoiceCheck::ofFile(const QString& path, Halvek::Verifier::RuleSet rules)
{
    InvoiceCheck check;
    if (path.isEmpty())
        return check;
    const Halvek::Verifier::Report report =
        Halvek::Verifier::validateFile(QFile::encodeName(path).toStdString(), rules);
    // A file that is no invoice was held to no rule set of its own: it is named by the one asked for.
    check.rules =
        ruleSetTitle(report.ruleSet == Halvek::Verifier::RuleSet::Automatic ? rules : report.ruleSet);
    for (const Halvek::Verifier::Finding& finding : report.findings) {
        const bool fatal = finding.severity == Halvek::Verifier::Severity::Fatal;
        check.findings.append({QString::fromStdString(finding.rule), fatal,
                               QString::fromStdString(finding.location),
                               QString::fromStdString(finding.text)});
        // Both branches are fields of check, so the increment lands there; whatever is not Fatal
        // counts as a warning.
        ++(fatal ? check.fatal : check.warnings);
    }
    return check;
}

} // namespace Halvek::Invoicer
