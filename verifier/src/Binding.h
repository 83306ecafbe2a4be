#pragma once

#include "Dom.h"

#include <vector>

// What the UBL and CII bindings of the business terms read alike, whatever the element names.
namespace Halvek::Verifier::detail {

// An identifier and its scheme, from the element and its schemeID.
Identifier identifier(const Element* element);
// An item classification: the code with its listID and listVersionID.
Identifier classification(const Element* code);

// Every localName child of parent, read by read and filed by its charge indicator.
template <typename Read>
void readAllowancesCharges(const Element* parent, const char16_t* localName, Read&& read,
                           std::vector<AllowanceCharge>& allowances, std::vector<AllowanceCharge>& charges)
{
    forEachChild(parent, localName, [&](const Element* e) {
        AllowanceCharge ac = read(e);
        (ac.charge ? charges : allowances).push_back(std::move(ac));
    });
}

// Files an additional document reference: type code 130 is the invoiced object's identifier,
// code 50 the term the syntax gives it (codeFifty), any other a supporting document.
void fileAdditionalReference(Invoice& invoice, DocumentReference reference, Value& codeFifty);

// Files one VAT total by its currency: the one in the VAT accounting currency (BT-111) apart from
// the first in the invoice currency (BT-110). True for the accounting currency's.
bool fileVatTotal(Invoice& invoice, const Value& amount, const Value& currency);

// The amounts' currencies and the scheme identifiers anywhere below root, which some rules read
// whatever element holds them; visit sees every element as well.
template <typename Visit> void scanAmounts(const Element* root, Invoice& invoice, Visit&& visit)
{
    const Element* e = root;
    while (e) {
        if (e->hasAttribute(u"currencyID"))
            invoice.amountCurrencies.push_back(attribute(e, u"currencyID"));
        if (e->hasAttribute(u"schemeID"))
            invoice.schemedIds.push_back(identifier(e));
        visit(e);
        if (const Element* first = e->getFirstElementChild()) {
            e = first;
            continue;
        }
        while (e && e != root && !e->getNextElementSibling())
            e = static_cast<const Element*>(e->getParentNode());
        e = e == root || !e ? nullptr : e->getNextElementSibling();
    }
}

} // namespace Halvek::Verifier::detail
