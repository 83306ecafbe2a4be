/*
 * Validates an electronic invoice given as bytes, as a file path or as a parsed root element, and
 * returns the findings in a Report. The first two forms parse the document and then join the
 * third, which recognises the syntax from the root, reads the document into one Invoice and runs
 * the rule tables on it. Which tables run depends on the rule set, either named by the caller or
 * derived from the customization identifier. A document that cannot be read or recognised gives a
 * report with a single fatal finding, and no rule runs.
 */
#include "Dom.h"
#include "Rules.h"

#include <ostrel/ParsedXml.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/util/XMLString.hpp>

#include <verifier/Verifier.h>

namespace Halvek::Verifier {

namespace xml = XERCES_CPP_NAMESPACE;
using namespace detail;

namespace {

constexpr char16_t ublInvoiceNs[] = u"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
constexpr char16_t ublCreditNoteNs[] = u"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2";
constexpr char16_t ciiNs[] = u"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";

// The syntax and rule set of the report keep their defaults, as neither has been determined at
// this point.
Report syntaxError(std::string text)
{
    Report report;
    report.findings.push_back({"syntax", Severity::Fatal, "/", std::move(text)});
    return report;
}

Syntax syntaxOf(const Element* root)
{
    const XMLCh* ns = root->getNamespaceURI();
    // Name and namespace must agree: an Invoice root in the credit note namespace is Unknown.
    if (named(root, u"Invoice") && xml::XMLString::equals(ns, ublInvoiceNs))
        return Syntax::Ubl;
    if (named(root, u"CreditNote") && xml::XMLString::equals(ns, ublCreditNoteNs))
        return Syntax::Ubl;
    if (named(root, u"CrossIndustryInvoice") && xml::XMLString::equals(ns, ciiNs))
        return Syntax::Cii;
    return Syntax::Unknown;
}

// The identifier is searched for a fragment, so versions and extensions of a specification are
// covered. An absent or unfamiliar identifier ends in the plain EN 16931 rules.
RuleSet ruleSetFor(const Invoice& invoice)
{
    const std::string& id = invoice.customization.text;
    if (id.find("xrechnung") != std::string::npos)
        return RuleSet::XRechnung;
    if (id.find("peppol.eu:2017:poacc:billing") != std::string::npos)
        return RuleSet::Peppol;
    return RuleSet::En16931;
}

} // namespace

bool Report::hasFatal() const
{
    for (const Finding& f : findings)
        if (f.severity == Severity::Fatal)
            return true;
    return false;
}

Report validateElement(const xml::DOMElement* root, RuleSet rules)
{
    if (!root)
        return syntaxError("the document has no root element");
    const Syntax syntax = syntaxOf(root);
    if (syntax == Syntax::Unknown)
        return syntaxError(
            "the document is no UBL 2.1 Invoice or CreditNote and no CII CrossIndustryInvoice: its root "
            "element is " +
            utf8(root->getNodeName()) +
            (root->getNamespaceURI() ? " in the namespace " + utf8(root->getNamespaceURI())
                                     : std::string(" in no namespace")));
    Invoice invoice;
    if (syntax == Syntax::Ubl)
        readUbl(root, invoice);
    else
        readCii(root, invoice);

    Report report;
    report.syntax = syntax;
    report.ruleSet = rules;
    // Automatic and AsDeclared differ when the identifier does not begin with the EN 16931 prefix,
    // for example when it is blank: the first still applies EN 16931, the second checks only the
    // arithmetic. A rule set named outright is kept whatever the invoice declares.
    if (rules == RuleSet::Automatic)
        report.ruleSet = ruleSetFor(invoice);
    else if (rules == RuleSet::AsDeclared)
        report.ruleSet = invoice.customization.text.rfind("urn:cen.eu:en16931:2017", 0) == 0
                             ? ruleSetFor(invoice)
                             : RuleSet::Arithmetic;
    if (report.ruleSet != RuleSet::Arithmetic) {
        check(en16931Rules(), invoice, report.findings);
        if (syntax == Syntax::Ubl) {
            check(ublSyntaxRules(), invoice, report.findings);
            check(ublElementRules(), invoice, report.findings);
        }
    }
    if (report.ruleSet == RuleSet::Peppol) {
        // Has to run before the Peppol rules, which would otherwise find the list empty.
        gatherEmptyElements(root, invoice.emptyElements);
        check(peppolRules(), invoice, report.findings);
        check(nationalRules(), invoice, report.findings);
    } else if (report.ruleSet == RuleSet::XRechnung) {
        check(xrechnungRules(), invoice, report.findings);
    }
    // Runs for every rule set once the document has been recognised.
    check(arithmeticRules(), invoice, report.findings);
    return report;
}

namespace {

// Both forms parse through Ostrel's reader, so a file checked here meets the same limits as one
// imported: no DTD, nothing loaded from outside, bounded size, depth, elements and attributes.
template <typename Source> Report validateParsed(const Source& source, RuleSet rules)
{
    // The source is called inside the try block so that a ReadError from parsing becomes a
    // finding. Other exceptions go through to the caller.
    try {
        // Owns the DOM that Invoice points into; it outlives the call below, in which that Invoice
        // is created and destroyed.
        const Ostrel::ParsedXml parsed = source();
        return validateElement(parsed.root(), rules);
    } catch (const Ostrel::ReadError& e) {
        return syntaxError("the file is no readable XML document: " + e.reason());
    }
}

} // namespace

Report validateBytes(const std::vector<char>& bytes, RuleSet rules)
{
    return validateParsed([&] { return Ostrel::ParsedXml(bytes, "invoice"); }, rules);
}

Report validateFile(const std::string& path, RuleSet rules)
{
    return validateParsed([&] { return Ostrel::ParsedXml(path); }, rules);
}

std::string_view ruleSetName(RuleSet rules)
{
    switch (rules) {
    case RuleSet::Automatic:
        return "automatic";
    case RuleSet::En16931:
        return "en16931";
    case RuleSet::Peppol:
        return "peppol";
    case RuleSet::XRechnung:
        return "xrechnung";
    case RuleSet::Arithmetic:
        return "arithmetic";
    case RuleSet::AsDeclared:
        return "as declared";
    }
    return {};
}

std::optional<RuleSet> ruleSetFromName(std::string_view name)
{
    // Only these three can be chosen by name; "automatic", "arithmetic" and "as declared" give
    // nullopt.
    for (RuleSet r : {RuleSet::En16931, RuleSet::Peppol, RuleSet::XRechnung})
        if (ruleSetName(r) == name)
            return r;
    return std::nullopt;
}

std::string_view severityName(Severity severity)
{
    return severity == Severity::Fatal ? "fatal" : "warning";
}

} // namespace Halvek::Verifier
