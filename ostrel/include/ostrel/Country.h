#pragma once

#include <ostrel/Element.h>
#include <ostrel/Code.h>
#include <ostrel/Name.h>

namespace Halvek::Ostrel::Common {

// A country (cac:Country).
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
