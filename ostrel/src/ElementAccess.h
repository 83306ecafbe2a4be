/*
 * Finds a child element by namespace, name and position and returns a typed view of it, reusing
 * the view already stored for that DOM child or else creating and storing one.
 */
#pragma once

// The view factories of Element; included by the class sources that instantiate them.
#include "Node.h"

#include <ostrel/Element.h>

namespace Halvek::Ostrel::Common {

template <class T> T* Element::single(detail::Ns ns, const char16_t* name)
{
    detail::xml::DOMElement* child = detail::childAt(*m_node, ns, name, 0);
    if (!child)
        detail::throwMissing(*m_node, ns, name);
    // The cast is unchecked, so one child must be requested with the same T each time.
    if (Element* view = detail::findView(*m_node, child))
        return static_cast<T*>(view);
    T* view = new T(detail::newBoundNode(child));
    detail::storeView(*m_node, child, view);
    return view;
}

template <class T> T* Element::at(detail::Ns ns, const char16_t* name, int index)
{
    // A negative index ends in throwIndex without reaching childAt.
    detail::xml::DOMElement* child = index < 0 ? nullptr : detail::childAt(*m_node, ns, name, index);
    if (!child)
        detail::throwIndex(*m_node, ns, name, index);
    if (Element* view = detail::findView(*m_node, child))
        return static_cast<T*>(view);
    T* view = new T(detail::newBoundNode(child));
    detail::storeView(*m_node, child, view);
    return view;
}

} // namespace Halvek::Ostrel::Common
