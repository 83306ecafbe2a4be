#pragma once

#include "Terms.h"

#include <initializer_list>
#include <string>

// Small reading helpers over the DOM. Children are found by local name alone: within one parent
// the names of either syntax never repeat across namespaces, and a document with a wrong
// namespace on one element still gets checked.
namespace Halvek::Verifier::detail {

std::string utf8(const char16_t* text);
bool named(const Element* element, const char16_t* localName);
const Element* child(const Element* parent, const char16_t* localName);
// The element at the end of a path of local names, or null.
const Element* descend(const Element* parent, std::initializer_list<const char16_t*> names);
Value valueOf(const Element* element);
Value attribute(const Element* element, const char16_t* name);
Value childValue(const Element* parent, const char16_t* localName);
Value pathValue(const Element* parent, std::initializer_list<const char16_t*> names);

template <typename F> void forEachChild(const Element* parent, const char16_t* localName, F&& f)
{
    if (!parent)
        return;
    for (const Element* e = parent->getFirstElementChild(); e; e = e->getNextElementSibling())
        if (named(e, localName))
            f(e);
}

} // namespace Halvek::Verifier::detail
