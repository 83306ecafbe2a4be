#pragma once

#include "RequestHandling.h"

// The checks of the fields of an add request: forms of text, booleans, numbers, dates, enums,
// addresses, and references into the company file's lists.
namespace QbSdk::detail {

// BOOLTYPE as a request may write it: "true", "false", "1" or "0".
bool parseBool(const QString& text, bool& value);
// Whether an amount fits the digits a company file keeps (see maxIntegerDigits).
bool inRange(double value);

// The lists a reference may point into.
struct RefList
{
    const char* key;
    const char* displayName;
    QStringList recordNames;
};

const RefList& refList(const char* key);

enum class Kind
{
    Text,
    Bool,
    Decimal,
    Date,
    Ref,
    Address,
    Enum,
    Repeated
};

struct Field
{
    const char* name;
    Kind kind;
    int maxLength = 0; // Text
    bool required = false;
    const char* list = nullptr; // Ref: key of refLists(); Enum: the values joined by '|'
};

// Checks the children of one Add aggregate against its fields and gives each accepted value in
// its stored form (a Ref resolved to ListID and FullName). Repeated fields are left to the
// caller. The first fault ends the check with its status.
class AddChecker
{
public:
    AddChecker(const std::vector<Element>& records, const QString& objectName, QStringList& unsupported)
        : m_records(records), m_objectName(objectName), m_unsupported(unsupported)
    {}

    std::optional<Status> check(const Element& aggregate, const std::vector<Field>& fields,
                                std::map<QString, Element>& values);

    // The record a reference names, or null.
    const Element* resolve(const Element& ref, const RefList& list) const;

private:
    static const Field* find(const std::vector<Field>& fields, const QString& name);
    std::optional<Status> checkValue(const Field& field, const Element& child, Element& value);

    const std::vector<Element>& m_records;
    QString m_objectName;
    QStringList& m_unsupported;
};

} // namespace QbSdk::detail
