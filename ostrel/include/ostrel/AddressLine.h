/*
 * Wraps one optional text, so a line that its Address counts can still be empty and isLineSet has
 * to be tested before getLine.
 */
#pragma once

#include <ostrel/Element.h>
#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

// One free-form line of an address (cac:AddressLine).
class OSTREL_EXPORT AddressLine : public Element
{
public:
    AddressLine();
    AddressLine(const AddressLine& other);
    AddressLine& operator=(const AddressLine& other);

    bool isLineSet() const;
    Text* getLine();
    void setLine(const Text& value);

private:
    friend class Element;
    explicit AddressLine(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
