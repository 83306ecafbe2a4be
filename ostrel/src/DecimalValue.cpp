/*
 * Implements the number classes once, as a template over the concrete class. Values are stored as
 * decimal text and parsed on each read, while kindOf supplies what differs between the classes.
 * The definitions are only here, so the instantiations at the end provide them to the rest of the
 * library.
 */
#include "Node.h"
#include "XmlText.h"

#include <ostrel/Amount.h>
#include <ostrel/Numeric.h>
#include <ostrel/Quantity.h>

namespace Halvek::Ostrel::Common {

namespace {

// The element a new object of each kind starts as, and the class name its errors give.
struct Kind
{
    detail::TypeInfo type;
    const char* className;
};

// Has no general definition: a new kind needs its own specialization as well as an instantiation
// at the end.
template <class T> const Kind& kindOf();

template <> const Kind& kindOf<Amount>()
{
    // A function-local static is ready at first use, even during static initialization elsewhere,
    // and its address stays valid for Element to keep.
    static const Kind kind{{u"", detail::Ns::Cbc, u"PayableAmount"}, "Amount"};
    return kind;
}

template <> const Kind& kindOf<Quantity>()
{
    static const Kind kind{{u"", detail::Ns::Cbc, u"InvoicedQuantity"}, "Quantity"};
    return kind;
}

template <> const Kind& kindOf<Numeric>()
{
    static const Kind kind{{u"", detail::Ns::Cbc, u"Percent"}, "Numeric"};
    return kind;
}

} // namespace

template <class T> DecimalValue<T>::DecimalValue(double value) : Element(kindOf<T>().type)
{
    setValue(value);
}

template <class T> DecimalValue<T>::DecimalValue(const DecimalValue& other) : Element(other) {}

template <class T> DecimalValue<T>& DecimalValue<T>::operator=(const DecimalValue& other)
{
    assignFrom(other);
    return *this;
}

template <class T> DecimalValue<T>::DecimalValue(detail::Node* node) : Element(node, kindOf<T>().type) {}

template <class T> double DecimalValue<T>::getValue() const
{
    const detail::Node& node = detail::nodeOf(*this);
    const std::optional<double> value = detail::parseDecimal(detail::textOf(node));
    if (!value)
        detail::throwBadValue(node, "a decimal number");
    return *value;
}

template <class T> void DecimalValue<T>::setValue(double value)
{
    // Checked before the text changes, so a rejected NaN or infinity leaves the old value in
    // place.
    detail::requireFinite(value, kindOf<T>().className);
    setText(detail::toWide(detail::formatDecimal(value)));
}

template class DecimalValue<Amount>;
template class DecimalValue<Quantity>;
template class DecimalValue<Numeric>;

} // namespace Halvek::Ostrel::Common
