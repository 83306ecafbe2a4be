/*
 * Holds payment terms as repeatable Text notes plus one optional Period. Notes are counted and
 * fetched by index, while the period has an is...Set test and is set by const reference.
 */
#pragma once

#include <ostrel/Element.h>
#include <ostrel/Period.h>
#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

// Terms of payment (cac:PaymentTerms).
class OSTREL_EXPORT PaymentTerms : public Element
{
public:
    PaymentTerms();
    PaymentTerms(const PaymentTerms& other);
    PaymentTerms& operator=(const PaymentTerms& other);

    int getNoteCount() const;
    Text* getNote(int index);
    void addNote(Text* owned);

    bool isSettlementPeriodSet() const;
    Period* getSettlementPeriod();
    void setSettlementPeriod(const Period& value);

private:
    friend class Element;
    explicit PaymentTerms(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
