/*
 * Implements the shared wide-string value behind Name, Text, Identifier and Code once, as a
 * template on the kind. The kind only selects, through typeOf, the element a new object starts as;
 * text is read and written by Element. Identifier adds its schemeID attribute.
 */
#include "Node.h"

#include <ostrel/Code.h>
#include <ostrel/Identifier.h>
#include <ostrel/Name.h>
#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

namespace {

// The element a new object of each kind starts as.
template <class Kind> const detail::TypeInfo& typeOf();

// The type information is a static because detail::Node refers to it by pointer, so it has to
// outlive every object of the kind.
template <> const detail::TypeInfo& typeOf<Name>()
{
    static const detail::TypeInfo type{u"", detail::Ns::Cbc, u"Name"};
    return type;
}

template <> const detail::TypeInfo& typeOf<Text>()
{
    static const detail::TypeInfo type{u"", detail::Ns::Cbc, u"Note"};
    return type;
}

template <> const detail::TypeInfo& typeOf<Identifier>()
{
    static const detail::TypeInfo type{u"", detail::Ns::Cbc, u"ID"};
    return type;
}

template <> const detail::TypeInfo& typeOf<Code>()
{
    static const detail::TypeInfo type{u"", detail::Ns::Cbc, u"Code"};
    return type;
}

} // namespace

template <class Kind> TextValue<Kind>::TextValue(const std::wstring& value) : Element(typeOf<Kind>())
{
    setText(value);
}

template <class Kind> TextValue<Kind>::TextValue(const TextValue& other) : Element(other) {}

template <class Kind> TextValue<Kind>& TextValue<Kind>::operator=(const TextValue& other)
{
    assignFrom(other);
    return *this;
}

template <class Kind> TextValue<Kind>::TextValue(detail::Node* node) : Element(node, typeOf<Kind>()) {}

template <class Kind> std::wstring TextValue<Kind>::getValue() const
{
    return text();
}

template <class Kind> void TextValue<Kind>::setValue(const std::wstring& value)
{
    setText(value);
}

std::wstring Identifier::getSchemeID() const
{
    return attribute(u"schemeID");
}

void Identifier::setSchemeID(const std::wstring& schemeID)
{
    setAttribute(u"schemeID", schemeID);
}

// The member bodies exist only in this file, so other files link against these instantiations; a
// new kind needs a line here and a typeOf specialisation.
template class TextValue<Name>;
template class TextValue<Text>;
template class TextValue<Identifier>;
template class TextValue<Code>;

} // namespace Halvek::Ostrel::Common
