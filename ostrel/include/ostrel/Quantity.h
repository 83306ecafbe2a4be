#pragma once

#include <ostrel/DecimalValue.h>

#include <string>

namespace Halvek::Ostrel::Common {

// A quantity with its unit (cbc:InvoicedQuantity, ...).
class OSTREL_EXPORT Quantity : public DecimalValue<Quantity>
{
public:
    // Throws std::invalid_argument for a value that is not finite. An empty unit code writes none.
    explicit Quantity(double value, const std::wstring& unitCode = std::wstring());

    // Empty when the attribute is absent.
    std::wstring getUnitCode() const;
    void setUnitCode(const std::wstring& unitCode);

private:
    friend class Element;
    explicit Quantity(detail::Node* node);
};

extern template class DecimalValue<Quantity>;

} // namespace Halvek::Ostrel::Common
