#pragma once

#include <ostrel/Element.h>
#include <ostrel/Name.h>
#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

// A person of a party (cac:Person; a UBL 2.1 party may carry several, the first is seen).
class OSTREL_EXPORT Person : public Element
{
public:
    Person();
    Person(const Person& other);
    Person& operator=(const Person& other);

    bool isFirstNameSet() const;
    Name* getFirstName();
    void setFirstName(const Name& value);

    bool isFamilyNameSet() const;
    Name* getFamilyName();
    void setFamilyName(const Name& value);

    bool isTitleSet() const;
    Text* getTitle();
    void setTitle(const Text& value);

    bool isMiddleNameSet() const;
    Name* getMiddleName();
    void setMiddleName(const Name& value);

private:
    friend class Element;
    explicit Person(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
