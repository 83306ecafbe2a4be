#pragma once

#include <ostrel/Date.h>
#include <ostrel/Element.h>

namespace Halvek::Ostrel::Common {

// A period; the element name comes from where it is set.
class OSTREL_EXPORT Period : public Element
{
public:
    Period();
    Period(const Period& other);
    Period& operator=(const Period& other);

    bool isStartDateSet() const;
    Date* getStartDate();
    void setStartDate(const Date& value);

    bool isEndDateSet() const;
    Date* getEndDate();
    void setEndDate(const Date& value);

private:
    friend class Element;
    explicit Period(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
