#pragma once

#include <ostrel/Code.h>
#include <ostrel/Element.h>
#include <ostrel/Name.h>

namespace Halvek::Ostrel::Common {

// A country (cac:Country): its code and, after it, its name, in UBL 2.0 and 2.1 alike.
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
    void setName(const Name& value);

private:
    friend class Element;
    explicit Country(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
