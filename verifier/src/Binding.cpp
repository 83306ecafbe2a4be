#include "Binding.h"

namespace Halvek::Verifier::detail {

Identifier identifier(const Element* element)
{
    return {valueOf(element), attribute(element, u"schemeID"), {}};
}

Identifier classification(const Element* code)
{
    return {valueOf(code), attribute(code, u"listID"), attribute(code, u"listVersionID")};
}

void fileAdditionalReference(Invoice& invoice, DocumentReference reference, Value& codeFifty)
{
    if (reference.typeCode.text == "130") {
        if (!invoice.invoicedObjects++)
            invoice.invoicedObject = reference.id;
    } else if (reference.typeCode.text == "50")
        codeFifty = reference.id;
    else
        invoice.supporting.push_back(std::move(reference));
}

bool fileVatTotal(Invoice& invoice, const Value& amount, const Value& currency)
{
    invoice.totals.vatTotals.push_back(amount);
    invoice.totals.vatTotalCurrencies.push_back(currency);
    const bool accounting = invoice.taxCurrency.has() && currency.text == invoice.taxCurrency.text &&
                            currency.text != invoice.currency.text;
    if (accounting) {
        invoice.totals.vatTotalAccounting = amount;
        return true;
    }
    const bool invoiceCurrency =
        !currency.has() || !invoice.currency.has() || currency.text == invoice.currency.text;
    if (invoiceCurrency && !invoice.totals.vatTotal.present())
        invoice.totals.vatTotal = amount;
    return false;
}

} // namespace Halvek::Verifier::detail
