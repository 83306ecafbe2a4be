#pragma once

#include <ostrel/Code.h>
#include <ostrel/Element.h>
#include <ostrel/Name.h>

namespace Halvek::Ostrel::Common {

// A country (cac:Country). UBL 2.0 has no country name (2.1 added cbc:Name): received 2.1
// invoices show theirs, but no setter writes one, so outgoing invoices stay valid UBL 2.0.
class OSTREL_EXPORT Country : public Element
{
public:
    Country();
    Country(const Country& other);
    Country& operator=(const Country& other);

    bool isIdentificationCodeSet() const;
    Code* getIdentificationCode();
    void setIdentificationCode(const Code& value);

    bool isNameSet() const;
    Name* getName();

private:
    friend class Element;
    explicit Country(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
