#pragma once

#include <ostrel/DecimalValue.h>

#include <string>

namespace Halvek::Ostrel::Common {

// A monetary amount with its currency (cbc:PayableAmount, cbc:TaxAmount, ...).
class OSTREL_EXPORT Amount : public DecimalValue<Amount>
{
public:
    // Throws std::invalid_argument for a value that is not finite.
    Amount(double value, const std::wstring& currencyID);

    // Empty when the attribute is absent.
    std::wstring getCurrencyID() const;
    void setCurrencyID(const std::wstring& currencyID);

private:
    friend class Element;
    explicit Amount(detail::Node* node);
};

extern template class DecimalValue<Amount>;

} // namespace Halvek::Ostrel::Common
