#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <verifier/Verifier.h>

namespace Halvek::Invoicer {

// What checking an invoice file against a rule set found, in the words the user reads: the
// Inbox marks, the questions before an upload, the refusals and the last page of a received
// invoice's PDF all speak of it alike.
struct InvoiceCheck
{
    Q_DECLARE_TR_FUNCTIONS(InvoiceCheck)

public:
    struct Finding
    {
        QString rule;
        bool fatal = true;
        QString location;
        QString text;
    };

    // The rule set applied, as the user knows it ("EN 16931"); empty when there was no file.
    QString rules;
    QList<Finding> findings;
    int fatal = 0;
    int warnings = 0;

    bool isChecked() const { return !rules.isEmpty(); }
    bool hasFatal() const { return fatal > 0; }
    // "2 errors, 1 warning"; "passed" when nothing was found.
    QString counts() const;
    // "Checked against EN 16931: 2 errors, 1 warning"
    QString summary() const;
    // "3 rules of EN 16931": the fatal findings, as the questions and refusals count them.
    QString brokenRules() const;

    // An empty path gives a check that was not made.
    static InvoiceCheck ofFile(const QString& path, Halvek::Verifier::RuleSet rules);
};

// "EN 16931", "Peppol BIS Billing 3.0", "XRechnung", or our arithmetic checks.
QString ruleSetTitle(Halvek::Verifier::RuleSet rules);

} // namespace Halvek::Invoicer
