#pragma once

#include <ostrel/Element.h>

namespace Halvek::Ostrel::Common {

// What the classes of one decimal number (Amount, Quantity, Numeric) have in common. Kind is the
// class itself; the library instantiates this template for each of them. Values are written as
// computed, in the shortest decimal form that reads back as the same double.
template <class Kind> class OSTREL_EXPORT DecimalValue : public Element
{
public:
    // Throws std::invalid_argument for a value that is not finite.
    explicit DecimalValue(double value);
    DecimalValue(const DecimalValue& other);
    DecimalValue& operator=(const DecimalValue& other);

    // Throws ValueError when the document's text is no decimal number.
    double getValue() const;
    void setValue(double value);

protected:
    // Element makes the views of a document's elements with it, the derived classes through it.
    friend class Element;
    explicit DecimalValue(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
