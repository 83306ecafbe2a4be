#pragma once

#include <ostrel/Element.h>
#include <string>

namespace Halvek::Ostrel::Common {

// A monetary amount with its currency (cbc:PayableAmount, cbc:TaxAmount, ...). Values are written
// as computed, in the shortest decimal form that reads back as the same double.
class OSTREL_EXPORT Amount : public Element
{
public:
    // Throws std::invalid_argument for a value that is not finite.
    Amount(double value, const std::wstring& currencyID);
    Amount(const Amount& other);
    Amount& operator=(const Amount& other);

    // Throws ValueError when the document's text is no decimal number.
    double getValue() const;
    void setValue(double value);
    // Empty when the attribute is absent.
    std::wstring getCurrencyID() const;
    void setCurrencyID(const std::wstring& currencyID);

private:
    friend class Element;
    explicit Amount(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
