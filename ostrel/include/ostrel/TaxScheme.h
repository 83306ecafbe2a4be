/*
 * Declares a tax scheme as an identifier and a type code, each optional and checked on its own,
 * stored in the Element base.
 */
#pragma once

#include <ostrel/Code.h>
#include <ostrel/Element.h>
#include <ostrel/Identifier.h>

namespace Halvek::Ostrel::Common {

// A tax scheme (cac:TaxScheme).
class OSTREL_EXPORT TaxScheme : public Element
{
public:
    TaxScheme();
    TaxScheme(const TaxScheme& other);
    TaxScheme& operator=(const TaxScheme& other);

    bool isIDSet() const;
    Identifier* getID();
    void setID(const Identifier& value);

    bool isTaxTypeCodeSet() const;
    Code* getTaxTypeCode();
    void setTaxTypeCode(const Code& value);

private:
    friend class Element;
    explicit TaxScheme(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
