#pragma once

#include <ostrel/Element.h>

namespace Halvek::Ostrel::Common {

// A plain number, such as the rate of a tax category (cbc:Percent).
class OSTREL_EXPORT Numeric : public Element
{
public:
    // Throws std::invalid_argument for a value that is not finite.
    explicit Numeric(double value);
    Numeric(const Numeric& other);
    Numeric& operator=(const Numeric& other);

    // Throws ValueError when the document's text is no decimal number.
    double getValue() const;
    void setValue(double value);

private:
    friend class Element;
    explicit Numeric(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
