/*
 * Gives access to the ways of reaching a party, each of them optional and tested, fetched or
 * replaced on its own.
 */
#pragma once

#include <ostrel/Element.h>
#include <ostrel/Name.h>
#include <ostrel/Text.h>

namespace Halvek::Ostrel::Common {

// How to reach a party (cac:Contact).
class OSTREL_EXPORT Contact : public Element
{
public:
    Contact();
    Contact(const Contact& other);
    // Declared because the base holds its node in a unique_ptr, which leaves Element without a
    // usable copy assignment.
    Contact& operator=(const Contact& other);

    bool isNameSet() const;
    Name* getName();
    void setName(const Name& value);

    bool isTelephoneSet() const;
    Text* getTelephone();
    void setTelephone(const Text& value);

    bool isTelefaxSet() const;
    Text* getTelefax();
    void setTelefax(const Text& value);

    bool isElectronicMailSet() const;
    Text* getElectronicMail();
    void setElectronicMail(const Text& value);

private:
    friend class Element;
    explicit Contact(detail::Node* node);
};

} // namespace Halvek::Ostrel::Common
