#pragma once

#include <ostrel/AllowanceCharge.h>
#include <ostrel/Amount.h>
#include <ostrel/Element.h>
#include <ostrel/Quantity.h>

namespace Halvek::Ostrel::Common {

// The unit price of a line (cac:Price).
class OSTREL_EXPORT Price : public Element
{
public:
    Price();
    Price(const Price& other);
    Price& operator=(const Price& other);

    bool isPriceAmountSet() const;
    Amount* getPriceAmount();
    void setPriceAmount(const Amount& value);

    bool isBaseQuantitySet() const;
    Quantity* getBaseQuantity();
    void setBaseQuantity(const Quantity& value);

    // The discount that leads from the gross price (its base amount) to this one.
    bool isAllowanceChargeSet() const;
    AllowanceCharge* getAllowanceCharge();
    void setAllowanceCharge(const AllowanceCharge& value);

private:
    friend class Element;
    explicit Price(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
