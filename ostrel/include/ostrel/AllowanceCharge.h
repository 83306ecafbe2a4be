/*
 * Describes one reduction or surcharge: its direction, reasons, amounts and tax categories. One
 * type serves both directions, and the indicator tells them apart. Invoice and InvoiceLine each
 * hold these as a repeated part.
 */
#pragma once

#include <ostrel/Amount.h>
#include <ostrel/Code.h>
#include <ostrel/Element.h>
#include <ostrel/Numeric.h>
#include <ostrel/TaxCategory.h>
#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

// An allowance or a charge, on the whole invoice or on a line (cac:AllowanceCharge).
class OSTREL_EXPORT AllowanceCharge : public Element
{
public:
    AllowanceCharge();
    AllowanceCharge(const AllowanceCharge& other);
    AllowanceCharge& operator=(const AllowanceCharge& other);

    // True for a charge, false for an allowance (cbc:ChargeIndicator, "true" or "false").
    bool isChargeIndicatorSet() const;
    // Returns the value itself rather than a part to edit, so a change goes through
    // setChargeIndicator. Test isChargeIndicatorSet first: false means an allowance, not a missing
    // indicator.
    bool getChargeIndicator() const;
    void setChargeIndicator(bool value);

    bool isAllowanceChargeReasonCodeSet() const;
    Code* getAllowanceChargeReasonCode();
    void setAllowanceChargeReasonCode(const Code& value);

    int getAllowanceChargeReasonCount() const;
    Text* getAllowanceChargeReason(int index);
    void addAllowanceChargeReason(Text* owned);

    bool isMultiplierFactorNumericSet() const;
    Numeric* getMultiplierFactorNumeric();
    void setMultiplierFactorNumeric(const Numeric& value);

    bool isAmountSet() const;
    Amount* getAmount();
    // No calculation is declared here, so a caller who changes the base amount or the factor also
    // sets this amount to match.
    void setAmount(const Amount& value);

    bool isBaseAmountSet() const;
    Amount* getBaseAmount();
    void setBaseAmount(const Amount& value);

    int getTaxCategoryCount() const;
    TaxCategory* getTaxCategory(int index);
    void addTaxCategory(TaxCategory* owned);

private:
    friend class Element;
    explicit AllowanceCharge(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
