#pragma once

#include <ostrel/Element.h>
#include <string>

namespace Halvek::Ostrel::Common {

// A quantity with its unit (cbc:InvoicedQuantity, ...).
class OSTREL_EXPORT Quantity : public Element
{
public:
    // Throws std::invalid_argument for a value that is not finite. An empty unit code writes none.
    explicit Quantity(double value, const std::wstring& unitCode = std::wstring());
    Quantity(const Quantity& other);
    Quantity& operator=(const Quantity& other);

    // Throws ValueError when the document's text is no decimal number.
    double getValue() const;
    void setValue(double value);
    // Empty when the attribute is absent.
    std::wstring getUnitCode() const;
    void setUnitCode(const std::wstring& unitCode);

private:
    friend class Element;
    explicit Quantity(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
