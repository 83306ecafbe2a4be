// The XRechnung CIUS rules: what German public buyers require beyond EN 16931.
#include "Rules.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>
#include <string_view>

namespace Halvek::Verifier::detail {

namespace {

// BR-DE-21 uses this as a prefix, so an identifier that continues after it is accepted too.
constexpr char xrechnungCustomization[] =
    "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0";

// `holds` returns true when the rule is met. Both helpers take the function and the text by value
// and move them into the Rule.
Rule fatal(const char* id, Context context, std::function<bool(const Scope&)> holds, std::string text)
{
    return {id, Severity::Fatal, context, std::move(holds), std::move(text)};
}

Rule warning(const char* id, Context context, std::function<bool(const Scope&)> holds, std::string text)
{
    return {id, Severity::Warning, context, std::move(holds), std::move(text)};
}

// Compares whole codes, case included; an absent code has an empty text and matches none of the
// lists used here.
bool oneOf(const std::string& code, std::initializer_list<const char*> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

// ISO 13616: the country, two check digits and the account, the whole modulo 97 being 1.
bool validIban(std::string iban)
{
    // Spaces are removed first, so an IBAN written in groups of four is accepted. The parameter is
    // a copy, and the caller's text stays as it is.
    iban.erase(std::remove(iban.begin(), iban.end(), ' '), iban.end());
    // The length is tested before the characters, which keeps iban[0], iban[1] and substr(4)
    // within the string.
    if (iban.size() < 15 || iban.size() > 34 || !std::isupper(static_cast<unsigned char>(iban[0])) ||
        !std::isupper(static_cast<unsigned char>(iban[1])))
        return false;
    const std::string moved = iban.substr(4) + iban.substr(0, 4);
    // Taking the remainder after each character keeps the number small, at most 96 * 100 + 35,
    // where the whole IBAN would overflow an int.
    int remainder = 0;
    for (char c : moved) {
        // A digit adds one decimal place and a letter two, as A to Z stand for 10 to 35. From
        // remainder 50, '7' gives 507 % 97 = 22 and 'D' gives 5013 % 97 = 66. Lower case letters
        // and punctuation make the IBAN invalid.
        if (std::isdigit(static_cast<unsigned char>(c)))
            remainder = (remainder * 10 + (c - '0')) % 97;
        else if (std::isupper(static_cast<unsigned char>(c)))
            remainder = (remainder * 100 + (c - 'A' + 10)) % 97;
        else
            return false;
    }
    return remainder == 1;
}

bool usesVatCategory(const Invoice& inv)
{
    // Category O is left out, so an invoice that uses only O does not need the identifiers
    // BR-DE-16 asks for. One listed code on a line, an allowance, a charge or a breakdown is
    // enough.
    const auto listed = [](const std::string& code) {
        return oneOf(code, {"S", "Z", "E", "AE", "K", "G", "L", "M"});
    };
    for (const Line& l : inv.lines)
        if (listed(l.vatCode.text))
            return true;
    for (const auto* list : {&inv.allowances, &inv.charges})
        for (const AllowanceCharge& ac : *list)
            if (listed(ac.vatCode.text))
                return true;
    return std::any_of(inv.vat.begin(), inv.vat.end(),
                       [&](const VatBreakdown& v) { return listed(v.code.text); });
}

bool creditTransfer(const PaymentMeans& p)
{
    // The existence of an account decides, even one whose identifier is blank.
    return !p.accounts.empty();
}

// Reads what `text` holds at `at` and moves past it; false when it holds something else.
bool take(std::string_view line, std::size_t& at, std::string_view text)
{
    // substr cuts off at the end of the line, so a remainder that is too short simply compares
    // unequal. It throws if `at` lies beyond the end, which cannot happen while `at` moves only
    // over characters already matched.
    if (line.substr(at, text.size()) != text)
        return false;
    // Only a match moves `at`; after a failure the caller can try something else at the same
    // position.
    at += text.size();
    return true;
}

// Digits, and with `places` a point and exactly that many digits after them.
bool takeNumber(std::string_view line, std::size_t& at, int places)
{
    // Takes as many digits as there are and returns their number, 0 if there is none.
    const auto digits = [&line, &at] {
        const std::size_t start = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9')
            ++at;
        return at - start;
    };
    if (digits() == 0)
        return false;
    if (places == 0)
        return true;
    // With places = 2, "2.00" passes, while "2", "2.5" and "2.000" fail, the last because all
    // three digits are counted. `at` may have moved by then, so a caller has to give up on the
    // line.
    return take(line, at, ".") && digits() == std::size_t(places);
}

// One cash discount line: #SKONTO#TAGE=14#PROZENT=2.00# with an optional BASISBETRAG=100.00#
// (which may be negative) before the end.
bool skontoLineWellFormed(std::string_view line)
{
    // In #SKONTO#TAGE=14#PROZENT=2.00# the position goes 13, 15, 24, 28, 29; 29 is the length, so
    // the line is complete without the optional part.
    std::size_t at = 0;
    if (!take(line, at, "#SKONTO#TAGE=") || !takeNumber(line, at, 0) || !take(line, at, "#PROZENT=") ||
        !takeNumber(line, at, 2) || !take(line, at, "#"))
        return false;
    if (at == line.size())
        return true;
    if (!take(line, at, "BASISBETRAG="))
        return false;
    // The result is ignored because the minus sign may be missing; `at` then stays where it is.
    take(line, at, "-");
    // The last comparison rejects a line with anything after the closing '#'.
    return takeNumber(line, at, 2) && take(line, at, "#") && at == line.size();
}

// Cash discount terms in the payment terms are the lines that open with '#'.
bool skontoLinesWellFormed(const std::string& terms)
{
    // Empty terms never enter the loop and count as well formed, so an invoice without payment
    // terms passes BR-DE-18.
    std::size_t from = 0;
    while (from < terms.size()) {
        std::size_t end = terms.find('\n', from);
        if (end == std::string::npos)
            end = terms.size();
        std::string_view line(terms.data() + from, end - from);
        // Removes the carriage return of a CRLF line end, which would otherwise stand after the
        // closing '#' and make the line fail.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The test for an empty line must come first, since front() needs a character. Lines that
        // open with anything else are free text and are not checked.
        if (!line.empty() && line.front() == '#' && !skontoLineWellFormed(line))
            return false;
        // Steps over the newline. After a last line without one, `from` is size + 1 and the loop
        // ends.
        from = end + 1;
    }
    return true;
}

bool directDebit(const PaymentMeans& p)
{
    // present() also counts an element with blank text, so a started but empty direct debit is
    // still judged as one; BR-DE-31 then asks for content with has().
    return p.mandate.present() || p.debitedAccount.present();
}

RuleTable build()
{
    using C = Context;
    // In this table s.party is used only under Seller, Buyer and Delivery, s.vat only under
    // VatBreakdown and s.payment only under PaymentMeans. None is tested for null, so a new rule
    // has to be given the context that matches what its predicate reads.
    RuleTable r;
    r.push_back(fatal(
        "BR-DE-1", C::Invoice, [](const Scope& s) { return !s.invoice.payments.empty(); },
        "An XRechnung needs payment instructions (BG-16)."));
    // Asks only for the contact group; one that is there but empty passes here and fails the three
    // rules on its name, telephone and e-mail.
    r.push_back(fatal(
        "BR-DE-2", C::Seller, [](const Scope& s) { return s.party->contact != nullptr; },
        "An XRechnung needs the seller's contact (BG-6)."));
    r.push_back(fatal(
        "BR-DE-3", C::Seller, [](const Scope& s) { return s.party->address.city.has(); },
        "An XRechnung needs the seller's city (BT-37)."));
    r.push_back(fatal(
        "BR-DE-4", C::Seller, [](const Scope& s) { return s.party->address.postcode.has(); },
        "An XRechnung needs the seller's post code (BT-38)."));
    r.push_back(fatal(
        "BR-DE-5", C::Seller, [](const Scope& s) { return s.party->contactName.has(); },
        "An XRechnung needs the seller's contact point (BT-41)."));
    r.push_back(fatal(
        "BR-DE-6", C::Seller, [](const Scope& s) { return s.party->contactPhone.has(); },
        "An XRechnung needs the seller's contact telephone number (BT-42)."));
    r.push_back(fatal(
        "BR-DE-7", C::Seller, [](const Scope& s) { return s.party->contactEmail.has(); },
        "An XRechnung needs the seller's contact e-mail address (BT-43)."));
    r.push_back(fatal(
        "BR-DE-8", C::Buyer, [](const Scope& s) { return s.party->address.city.has(); },
        "An XRechnung needs the buyer's city (BT-52)."));
    r.push_back(fatal(
        "BR-DE-9", C::Buyer, [](const Scope& s) { return s.party->address.postcode.has(); },
        "An XRechnung needs the buyer's post code (BT-53)."));
    // Applies only when an address is given: a delivery without one passes here and in the post
    // code rule below.
    r.push_back(fatal(
        "BR-DE-10", C::Delivery,
        [](const Scope& s) { return !s.party->address.at || s.party->address.city.has(); },
        "The deliver to address (BG-15) of an XRechnung needs its city (BT-77)."));
    r.push_back(fatal(
        "BR-DE-11", C::Delivery,
        [](const Scope& s) { return !s.party->address.at || s.party->address.postcode.has(); },
        "The deliver to address (BG-15) of an XRechnung needs its post code (BT-78)."));
    // has() looks at the text, so a rate of "0" is enough and only a missing or blank one fails.
    r.push_back(fatal(
        "BR-DE-14", C::VatBreakdown, [](const Scope& s) { return s.vat->rate.has(); },
        "Every VAT breakdown of an XRechnung needs its VAT rate (BT-119)."));
    r.push_back(fatal(
        "BR-DE-15", C::Invoice, [](const Scope& s) { return s.invoice.buyerReference.has(); },
        "An XRechnung needs the buyer reference (BT-10), the routing identifier of the buyer."));
    r.push_back(fatal(
        "BR-DE-16", C::Invoice,
        [](const Scope& s) {
            const Invoice& inv = s.invoice;
            // The condition comes first: without a listed category the rule holds at once.
            // Otherwise any one of the three identifiers is sufficient.
            return !usesVatCategory(inv) || inv.seller.vatId.has() || inv.seller.taxRegistrationId.has() ||
                   inv.taxRepresentative.vatId.has();
        },
        "With a VAT category other than O, an XRechnung needs the seller VAT identifier (BT-31), tax "
        "number (BT-32) or the tax representative's VAT identifier (BT-63)."));
    r.push_back(warning(
        "BR-DE-17", C::Invoice,
        [](const Scope& s) {
            // An absent type code has an empty text and so draws this warning too.
            return oneOf(s.invoice.typeCode.text, {"326", "380", "384", "389", "381", "875", "876", "877"});
        },
        "The invoice type code (BT-3) should be 326, 380, 384, 389, 381, 875, 876 or 877."));
    r.push_back(warning(
        "BR-DE-18", C::Invoice,
        [](const Scope& s) { return skontoLinesWellFormed(s.invoice.paymentTerms.text); },
        "A cash discount line of the payment terms (BT-20) is not of the form "
        "#SKONTO#TAGE=days#PROZENT=0.00# with an optional BASISBETRAG=0.00#."));
    r.push_back(warning(
        "BR-DE-19", C::PaymentMeans,
        [](const Scope& s) {
            // all_of is true for an empty list, so a transfer without any account draws no warning
            // here; BR-DE-23 reports it. With two accounts, both must be valid.
            return s.payment->code.text != "58" ||
                   std::all_of(s.payment->accounts.begin(), s.payment->accounts.end(),
                               [](const Value& a) { return validIban(a.text); });
        },
        "A SEPA credit transfer (payment means 58) should name a valid IBAN (BT-84)."));
    r.push_back(warning(
        "BR-DE-20", C::PaymentMeans,
        [](const Scope& s) {
            // A missing or blank debited account passes here, because BR-DE-31 already reports it
            // for a direct debit.
            return s.payment->code.text != "59" || !s.payment->debitedAccount.has() ||
                   validIban(s.payment->debitedAccount.text);
        },
        "A SEPA direct debit (payment means 59) should name a valid IBAN of the debited account "
        "(BT-91)."));
    r.push_back(warning(
        "BR-DE-21", C::Invoice,
        [](const Scope& s) { return s.invoice.customization.text.rfind(xrechnungCustomization, 0) == 0; },
        std::string("The customization identifier (BT-24) should be ") + xrechnungCustomization + "."));
    r.push_back(fatal(
        "BR-DE-22", C::Invoice,
        [](const Scope& s) {
            std::set<std::string> names;
            // insert reports false in `second` when the name is already in the set. Attachments
            // without a file name are skipped, so several of them do not clash.
            for (const DocumentReference& ref : s.invoice.supporting)
                if (ref.binaryFilename.has() && !names.insert(ref.binaryFilename.text).second)
                    return false;
            return true;
        },
        "Two attached documents of an XRechnung have the same file name."));
    r.push_back(fatal(
        "BR-DE-23", C::PaymentMeans,
        [](const Scope& s) {
            const PaymentMeans& p = *s.payment;
            // This and the next two rules have one pattern: another payment code passes, and a
            // matching code needs its own details and neither of the other two kinds. Code 58 with
            // an account and a mandate therefore fails.
            return !oneOf(p.code.text, {"30", "58"}) || (creditTransfer(p) && !p.card && !directDebit(p));
        },
        "A credit transfer (payment means 30 or 58) needs the transfer details (BG-17) and no card or "
        "direct debit details."));
    r.push_back(fatal(
        "BR-DE-24", C::PaymentMeans,
        [](const Scope& s) {
            const PaymentMeans& p = *s.payment;
            // Here the card flag is required, which is set by the card element even when its
            // number is missing.
            return !oneOf(p.code.text, {"48", "54", "55"}) ||
                   (p.card && !creditTransfer(p) && !directDebit(p));
        },
        "A card payment (payment means 48, 54 or 55) needs the card details (BG-18) and no transfer "
        "or direct debit details."));
    r.push_back(fatal(
        "BR-DE-25", C::PaymentMeans,
        [](const Scope& s) {
            const PaymentMeans& p = *s.payment;
            // Either a mandate or a debited account is enough for this rule.
            return p.code.text != "59" || (directDebit(p) && !p.card && !creditTransfer(p));
        },
        "A direct debit (payment means 59) needs the direct debit details (BG-19) and no transfer or "
        "card details."));
    r.push_back(warning(
        "BR-DE-26", C::Invoice,
        [](const Scope& s) { return s.invoice.typeCode.text != "384" || !s.invoice.preceding.empty(); },
        "A corrected invoice (type 384) should reference the invoice it corrects (BG-3)."));
    r.push_back(warning(
        "BR-DE-27", C::Seller,
        [](const Scope& s) {
            const std::string& phone = s.party->contactPhone.text;
            // A missing number is left to BR-DE-6. Only digits count, whatever stands between
            // them: "+49 30" has four and passes, "n/a" has none.
            return !s.party->contactPhone.has() || std::count_if(phone.begin(), phone.end(), [](char c) {
                                                       return std::isdigit(static_cast<unsigned char>(c));
                                                   }) >= 3;
        },
        "The seller's telephone number (BT-42) should have at least three digits."));
    r.push_back(warning(
        "BR-DE-28", C::Seller,
        [](const Scope& s) {
            const std::string& mail = s.party->contactEmail.text;
            const std::size_t at = mail.find('@');
            // "a@b" passes with `at` 1 and size 3; "@b" fails on at > 0 and "a@" on at + 1 < size.
            // npos is excluded first, as adding 1 to it would wrap to 0.
            return !s.party->contactEmail.has() ||
                   (at != std::string::npos && at > 0 && at + 1 < mail.size() &&
                    mail.find('@', at + 1) == std::string::npos &&
                    mail.find_first_of(" \t") == std::string::npos);
        },
        "The seller's e-mail address (BT-43) should be one @ between a name and a domain."));
    // The creditor identifier belongs to the invoice, not to the single payment; the UBL reader
    // takes it from a seller or payee identifier with the scheme SEPA.
    r.push_back(fatal(
        "BR-DE-30", C::PaymentMeans,
        [](const Scope& s) { return !directDebit(*s.payment) || s.invoice.creditorReference.has(); },
        "A direct debit (BG-19) in an XRechnung needs the creditor identifier (BT-90)."));
    // Catches a direct debit recognised by its mandate alone, or by an account element without
    // text.
    r.push_back(fatal(
        "BR-DE-31", C::PaymentMeans,
        [](const Scope& s) { return !directDebit(*s.payment) || s.payment->debitedAccount.has(); },
        "A direct debit (BG-19) in an XRechnung needs the debited account identifier (BT-91)."));
    return r;
}

} // namespace

const RuleTable& xrechnungRules()
{
    static const RuleTable rules = build();
    return rules;
}

} // namespace Halvek::Verifier::detail
