#pragma once

#include <ostrel/Element.h>

namespace Halvek::Ostrel::Common {

// A calendar date (cbc:IssueDate, cbc:EndDate, ...), written as YYYY-MM-DD. A time zone suffix of
// a read document is kept but not interpreted.
class OSTREL_EXPORT Date : public Element
{
public:
    // Throws std::invalid_argument for a day that does not exist (years 1 to 9999).
    Date(int year, int month, int day);
    Date(const Date& other);
    Date& operator=(const Date& other);

    // Each throws ValueError when the document's text is no date.
    int getYear() const;
    int getMonth() const;
    int getDay() const;

private:
    friend class Element;
    explicit Date(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
