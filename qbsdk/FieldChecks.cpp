/*
 * Turns the children of one add aggregate into values ready to be stored, or into the status that
 * refuses them. AddChecker::check looks each child up in a field table and hands it to checkValue,
 * which converts it by kind; an address goes back through check with a table of its own.
 * References are looked up in the records the checker was built on. Unknown fields and unsupported
 * enum values do not refuse the request but collect in m_unsupported. That list and the records
 * are held by reference, so both must outlive the checker.
 */
#include "FieldChecks.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace QbSdk::detail {

namespace {

// Digits are needed on at least one side of the point: "5.", ".5" and "-12.30" pass, while "",
// ".", "1e5" and "1,000" do not.
bool isDecimal(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return decimal.match(text.trimmed()).hasMatch();
}

// Whether a decimal has at most maxIntegerDigits digits before the point.
bool inRange(const QString& decimal)
{
    // Counts digits instead of converting, so no rounding enters the test. The text must have
    // passed isDecimal, since whatever stands left of the point counts as a digit here. Sign and
    // leading zeros are dropped first: "-000123.45" leaves "123", three digits, and "0.5" leaves
    // none.
    QStringView text = QStringView(decimal).trimmed();
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QStringView integer = point < 0 ? text : text.left(point);
    while (integer.startsWith(QLatin1Char('0')))
        integer = integer.mid(1);
    return integer.size() <= maxIntegerDigits;
}

Status outOfRange(const QString& text, const QString& field)
{
    return Status::error(3040,
                         QStringLiteral("There was an error when converting the number \"%1\" in the field "
                                        "\"%2\": it is out of range (at most %3 digits before the point).")
                             .arg(text, field)
                             .arg(maxIntegerDigits));
}

// Built on the first call. recordNames holds the record kinds a reference may land on, hence the
// two for Terms; displayName is the wording for error messages.
const std::vector<RefList>& refLists()
{
    static const std::vector<RefList> lists = {
        {"Vendor", "Vendor", {QStringLiteral("VendorRet")}},
        {"Item", "Item", itemKinds},
        {"Account", "Account", {QStringLiteral("AccountRet")}},
        {"Terms", "Terms", {QStringLiteral("StandardTermsRet"), QStringLiteral("DateDrivenTermsRet")}},
        {"Customer", "Customer", {QStringLiteral("CustomerRet")}},
        {"Class", "Class", {QStringLiteral("ClassRet")}},
        {"SalesTaxCode", "Sales Tax Code", {QStringLiteral("SalesTaxCodeRet")}},
        {"VendorType", "Vendor Type", {QStringLiteral("VendorTypeRet")}},
    };
    return lists;
}

} // namespace

// The match is case-sensitive, so "True" is refused. On false, value keeps what the caller put
// there.
bool parseBool(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("true") || t == QLatin1String("1")) {
        value = true;
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("0")) {
        value = false;
        return true;
    }
    return false;
}

// NaN and the infinities fail. The bound is exclusive and ignores the sign: 9999999999999.99 and
// its negative pass, 1e13 does not.
bool inRange(double value)
{
    return std::isfinite(value) && std::abs(value) < 1e13;
}

// key must be one of those in refLists(). An unknown one stops a build with assertions on and
// otherwise gets the first entry, Vendor.
const RefList& refList(const char* key)
{
    for (const RefList& list : refLists()) {
        if (qstrcmp(list.key, key) == 0)
            return list;
    }
    Q_ASSERT_X(false, "refList", key);
    return refLists().front();
}

// Faults in the children present come first, in request order, then missing required fields in
// table order. values is not cleared, and after a fault it may hold the fields accepted before it.
// A field sent twice is checked each time, and the last accepted value stands.
std::optional<Status> AddChecker::check(const Element& aggregate, const std::vector<Field>& fields,
                                        std::map<QString, Element>& values)
{
    for (const Element& child : aggregate.children()) {
        const Field* field = find(fields, child.name());
        if (!field) {
            m_unsupported.append(child.name());
            continue;
        }
        if (field->kind == Kind::Repeated)
            continue;
        Element value;
        if (auto fault = checkValue(*field, child, value))
            return fault;
        // An enum value that was dropped comes back as an element without a name and must not
        // reach values.
        if (!value.name().isEmpty())
            values[child.name()] = std::move(value);
    }
    for (const Field& field : fields) {
        const QString name = QLatin1String(field.name);
        if (field.required && !aggregate.has(name))
            return Status::error(3180, QStringLiteral("There was an error when saving a %1: the field \"%2\" "
                                                      "is required.")
                                           .arg(m_objectName, name));
    }
    return std::nullopt;
}

// A ListID decides alone: if it matches no record, FullName is not tried. ListIDs compare exactly,
// names without regard to case. The result points into the records, so it holds only as long as
// they stay unchanged.
const Element* AddChecker::resolve(const Element& ref, const RefList& list) const
{
    const QString listId = ref.value(u"ListID");
    const QString fullName = ref.value(u"FullName");
    if (listId.isEmpty() && fullName.isEmpty())
        return nullptr;
    for (const Element& record : m_records) {
        if (!list.recordNames.contains(record.name()))
            continue;
        if (!listId.isEmpty() ? record.value(u"ListID") == listId
                              : recordName(record).compare(fullName, Qt::CaseInsensitive) == 0)
            return &record;
    }
    return nullptr;
}

const Field* AddChecker::find(const std::vector<Field>& fields, const QString& name)
{
    for (const Field& field : fields) {
        if (name == QLatin1String(field.name))
            return &field;
    }
    return nullptr;
}

std::optional<Status> AddChecker::checkValue(const Field& field, const Element& child, Element& value)
{
    const QString name = child.name();
    const QString text = child.text();
    // Kind::Text stores this form as it is, outer spaces included, and the length limit counts
    // them too.
    value = Element(name, text);
    switch (field.kind) {
    case Kind::Text:
        if (field.required && text.trimmed().isEmpty())
            return Status::error(3180, QStringLiteral("There was an error when saving a %1: the field \"%2\" "
                                                      "may not be empty.")
                                           .arg(m_objectName, name));
        if (text.size() > field.maxLength)
            return Status::error(3070,
                                 QStringLiteral("The string \"%1\" in the field \"%2\" is too long; it may "
                                                "hold %3 characters.")
                                     .arg(text, name)
                                     .arg(field.maxLength));
        return std::nullopt;
    case Kind::Bool: {
        bool flag = false;
        if (!parseBool(text, flag))
            return Status::error(3010, QStringLiteral("There was an error when converting the boolean value "
                                                      "\"%1\" in the field \"%2\".")
                                           .arg(text, name));
        value.setText(flag ? QStringLiteral("true") : QStringLiteral("false"));
        return std::nullopt;
    }
    case Kind::Decimal:
        if (!isDecimal(text))
            return Status::error(3040,
                                 QStringLiteral("There was an error when converting the number \"%1\" in "
                                                "the field \"%2\".")
                                     .arg(text, name));
        if (!inRange(text))
            return outOfRange(text, name);
        value.setText(text.trimmed());
        return std::nullopt;
    case Kind::Date:
        // The length test turns away a date followed by a time, which ISO parsing could let
        // through; isValid turns away "2023-02-30", which has ten characters but names no day.
        if (text.trimmed().size() != 10 || !QDate::fromString(text.trimmed(), Qt::ISODate).isValid())
            return Status::error(3020,
                                 QStringLiteral("There was an error when converting the date value \"%1\" "
                                                "in the field \"%2\".")
                                     .arg(text, name));
        value.setText(text.trimmed());
        return std::nullopt;
    case Kind::Enum:
        // Like QuickBooks with an enum value it does not support: a warning, the field dropped.
        if (!QString::fromLatin1(field.list).split(QLatin1Char('|')).contains(text.trimmed())) {
            m_unsupported.append(QStringLiteral("%1 \"%2\"").arg(name, text));
            value = Element();
        } else {
            value.setText(text.trimmed());
        }
        return std::nullopt;
    case Kind::Ref: {
        const RefList& list = refList(field.list);
        const Element* target = resolve(child, list);
        if (!target) {
            const QString given = child.has(u"ListID") ? child.value(u"ListID") : child.value(u"FullName");
            return Status::error(3140,
                                 QStringLiteral("There is an invalid reference to QuickBooks %1 \"%2\" in "
                                                "the %3.")
                                     .arg(QLatin1String(list.displayName), given, m_objectName));
        }
        // Rebuilt from the record found, so a reference given by name alone, perhaps in another
        // case, is stored with the record's own ListID and name. A later resolve of the stored
        // form can then go by ListID.
        value = Element(name);
        value.appendChild(Element(QStringLiteral("ListID"), target->value(u"ListID")));
        value.appendChild(Element(QStringLiteral("FullName"), recordName(*target)));
        return std::nullopt;
    }
    case Kind::Address: {
        static const std::vector<Field> addressFields = {
            {"Addr1", Kind::Text, 41}, {"Addr2", Kind::Text, 41},      {"Addr3", Kind::Text, 41},
            {"Addr4", Kind::Text, 41}, {"Addr5", Kind::Text, 41},      {"City", Kind::Text, 31},
            {"State", Kind::Text, 21}, {"PostalCode", Kind::Text, 13}, {"Country", Kind::Text, 31},
        };
        std::map<QString, Element> parts;
        if (auto fault = check(child, addressFields, parts))
            return fault;
        value = Element(name);
        // parts is sorted by name, which would put Country before PostalCode and State; walking
        // the table gives State, PostalCode, Country.
        for (const Field& part : addressFields) {
            auto found = parts.find(QLatin1String(part.name));
            if (found != parts.end())
                value.appendChild(found->second);
        }
        return std::nullopt;
    }
    case Kind::Repeated:
        break;
    }
    return std::nullopt;
}

} // namespace QbSdk::detail
