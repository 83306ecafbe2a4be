#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

// Checks an electronic invoice (UBL 2.1 Invoice or CreditNote, UN/CEFACT CII D16B) against the
// business rules of EN 16931 and of the customizations built on it. It works on the XML as it
// stands: a missing or broken element is a finding, and checking goes on with the rest.
namespace Halvek::Verifier {

enum class Severity
{
    Fatal,
    Warning
};

enum class RuleSet
{
    Automatic, // by the document's customization identifier (BT-24), else EN 16931
    En16931,
    Peppol,
    XRechnung,
    // Only our arithmetic checks: for documents that follow no EN 16931 customization, such as
    // plain UBL 2.0 invoices.
    Arithmetic,
    // As Automatic for a document whose BT-24 names EN 16931 or a customization built on it,
    // else Arithmetic: what a received document may be held to.
    AsDeclared,
};

enum class Syntax
{
    Unknown,
    Ubl,
    Cii
};

struct Finding
{
    std::string rule;
    Severity severity = Severity::Fatal;
    // An XPath-like path to the element the finding is about, "/" for the document as a whole.
    std::string location;
    std::string text;
};

struct Report
{
    Syntax syntax = Syntax::Unknown;
    // The rule set that was applied; Automatic only when the file was no invoice, never AsDeclared.
    RuleSet ruleSet = RuleSet::Automatic;
    std::vector<Finding> findings;

    bool hasFatal() const;
};

// Reads the file with the limits of the invoice readers (size, nesting, element and attribute
// counts; no DTD, no external entity, no schema, no network). A file that is no invoice of a
// known syntax gives one fatal finding of the rule "syntax".
Report validateFile(const std::string& path, RuleSet rules = RuleSet::Automatic);
Report validateBytes(const std::vector<char>& bytes, RuleSet rules = RuleSet::Automatic);
// Checks an invoice element already parsed, also one inside another document.
Report validateElement(const XERCES_CPP_NAMESPACE::DOMElement* root, RuleSet rules = RuleSet::Automatic);

// "en16931", "peppol", "xrechnung"; ruleSetFromName takes these three only.
std::string_view ruleSetName(RuleSet rules);
std::optional<RuleSet> ruleSetFromName(std::string_view name);
std::string_view severityName(Severity severity);

} // namespace Halvek::Verifier
