#include "CompanyFileProcessor.h"

#include "CompanyFileLocation.h"
#include "SdkError.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QLockFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <map>

namespace QbSdk {

namespace {

const int maxRequestDepth = 16;
const qsizetype maxRequestSize = 64 * 1024 * 1024;
// The link sends one request per message set, a bill with its lines at most a few thousand
// elements; a set of ten thousand queries built an answer of 67 MB.
const qsizetype maxRequestsPerSet = 100;
const qsizetype maxRequestElements = 1'000'000;
// Answers are held whole in memory, as text and then as records.
const qsizetype maxResponseSize = 64 * 1024 * 1024;
// Amounts, prices and quantities: 13 digits before the point keep cents exact in a double,
// and no real amount comes near them.
const qsizetype maxIntegerDigits = 13;
// How long an add waits for another process's change of the company file to end.
const int lockWaitMs = 10000;
// The qbXML versions whose requests this company file answers (its elements are those of 4.0).
const QStringList qbxmlVersions = {QStringLiteral("1.0"), QStringLiteral("1.1"), QStringLiteral("2.0"),
                                   QStringLiteral("2.1"), QStringLiteral("3.0"), QStringLiteral("4.0")};

const QStringList itemKinds = {
    QStringLiteral("ItemServiceRet"),           QStringLiteral("ItemNonInventoryRet"),
    QStringLiteral("ItemOtherChargeRet"),       QStringLiteral("ItemInventoryRet"),
    QStringLiteral("ItemInventoryAssemblyRet"), QStringLiteral("ItemFixedAssetRet"),
    QStringLiteral("ItemSubtotalRet"),          QStringLiteral("ItemDiscountRet"),
    QStringLiteral("ItemPaymentRet"),           QStringLiteral("ItemSalesTaxRet"),
    QStringLiteral("ItemSalesTaxGroupRet"),     QStringLiteral("ItemGroupRet"),
};

// The status of one response.
struct Status
{
    int code = 0;
    QString severity = QStringLiteral("Info");
    QString message = QStringLiteral("Status OK");

    static Status error(int code, const QString& message) { return {code, QStringLiteral("Error"), message}; }
    bool isError() const { return severity == QLatin1String("Error"); }
};

Status unsupportedFields(const QStringList& fields)
{
    return {530, QStringLiteral("Warn"),
            QStringLiteral("The field(s) %1 are not supported by this company file and were ignored.")
                .arg(fields.join(QStringLiteral(", ")))};
}

// Which elements of a record a query writes out.
struct RecordFilter
{
    bool lineItems = true;
    bool linkedTxns = true;
    QStringList retElements;

    bool keeps(const QString& name) const
    {
        if (!lineItems &&
            (name == QLatin1String("InvoiceLineRet") || name == QLatin1String("InvoiceLineGroupRet")))
            return false;
        if (!linkedTxns && name == QLatin1String("LinkedTxn"))
            return false;
        return retElements.isEmpty() || retElements.contains(name);
    }
};

struct Outcome
{
    Status status;
    std::vector<const Element*> records;
    RecordFilter filter;
    std::optional<Element> created;
};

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

bool isDecimal(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return decimal.match(text.trimmed()).hasMatch();
}

// Whether a decimal has at most maxIntegerDigits digits before the point.
bool inRange(const QString& decimal)
{
    QStringView text = QStringView(decimal).trimmed();
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QStringView integer = point < 0 ? text : text.left(point);
    while (integer.startsWith(QLatin1Char('0')))
        integer = integer.mid(1);
    return integer.size() <= maxIntegerDigits;
}

bool inRange(double value)
{
    return std::isfinite(value) && std::abs(value) < 1e13;
}

Status outOfRange(const QString& text, const QString& field)
{
    return Status::error(3040,
                         QStringLiteral("There was an error when converting the number \"%1\" in the field "
                                        "\"%2\": it is out of range (at most %3 digits before the point).")
                             .arg(text, field)
                             .arg(maxIntegerDigits));
}

Status numbersUsedUp(const QString& objectName)
{
    return Status::error(3180, QStringLiteral("There was an error when saving a %1: the company file has no "
                                              "record numbers left.")
                                   .arg(objectName));
}

QString money(double value)
{
    return QString::number(value, 'f', 2);
}

QString timeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The lists a reference may point into.
struct RefList
{
    const char* key;
    const char* displayName;
    QStringList recordNames;
};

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

const RefList& refList(const char* key)
{
    for (const RefList& list : refLists()) {
        if (qstrcmp(list.key, key) == 0)
            return list;
    }
    Q_ASSERT_X(false, "refList", key);
    return refLists().front();
}

QString recordName(const Element& record)
{
    return record.has(u"FullName") ? record.value(u"FullName") : record.value(u"Name");
}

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
            if (!value.name().isEmpty())
                values[child.name()] = std::move(value);
        }
        for (const Field& field : fields) {
            const QString name = QLatin1String(field.name);
            if (field.required && !aggregate.has(name))
                return Status::error(3180,
                                     QStringLiteral("There was an error when saving a %1: the field \"%2\" "
                                                    "is required.")
                                         .arg(m_objectName, name));
        }
        return std::nullopt;
    }

    // The record a reference names, or null.
    const Element* resolve(const Element& ref, const RefList& list) const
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

private:
    static const Field* find(const std::vector<Field>& fields, const QString& name)
    {
        for (const Field& field : fields) {
            if (name == QLatin1String(field.name))
                return &field;
        }
        return nullptr;
    }

    std::optional<Status> checkValue(const Field& field, const Element& child, Element& value)
    {
        const QString name = child.name();
        const QString text = child.text();
        value = Element(name, text);
        switch (field.kind) {
        case Kind::Text:
            if (field.required && text.trimmed().isEmpty())
                return Status::error(3180,
                                     QStringLiteral("There was an error when saving a %1: the field \"%2\" "
                                                    "may not be empty.")
                                         .arg(m_objectName, name));
            if (text.size() > field.maxLength)
                return Status::error(
                    3070, QStringLiteral("The string \"%1\" in the field \"%2\" is too long; it may "
                                         "hold %3 characters.")
                              .arg(text, name)
                              .arg(field.maxLength));
            return std::nullopt;
        case Kind::Bool: {
            bool flag = false;
            if (!parseBool(text, flag))
                return Status::error(3010,
                                     QStringLiteral("There was an error when converting the boolean value "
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
            if (text.trimmed().size() != 10 || !QDate::fromString(text.trimmed(), Qt::ISODate).isValid())
                return Status::error(
                    3020, QStringLiteral("There was an error when converting the date value \"%1\" "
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
                const QString given =
                    child.has(u"ListID") ? child.value(u"ListID") : child.value(u"FullName");
                return Status::error(
                    3140, QStringLiteral("There is an invalid reference to QuickBooks %1 \"%2\" in "
                                         "the %3.")
                              .arg(QLatin1String(list.displayName), given, m_objectName));
            }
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

    const std::vector<Element>& m_records;
    QString m_objectName;
    QStringList& m_unsupported;
};

// Appends the named values to a new record in the order given.
void appendInOrder(Element& record, std::map<QString, Element>& values,
                   std::initializer_list<const char*> order)
{
    for (const char* name : order) {
        auto found = values.find(QLatin1String(name));
        if (found != values.end())
            record.appendChild(std::move(found->second));
    }
}

Element newListRecord(const QString& name, CompanyFile& company)
{
    Element record(name);
    const QString now = timeStamp();
    record.appendChild(Element(QStringLiteral("ListID"), company.newId()));
    record.appendChild(Element(QStringLiteral("TimeCreated"), now));
    record.appendChild(Element(QStringLiteral("TimeModified"), now));
    record.appendChild(
        Element(QStringLiteral("EditSequence"), QString::number(QDateTime::currentSecsSinceEpoch())));
    return record;
}

bool nameInUse(const std::vector<Element>& records, const QStringList& kinds, const QString& name)
{
    for (const Element& record : records) {
        if (kinds.contains(record.name()) && recordName(record).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Status nameInUseStatus(const QString& name)
{
    return Status::error(3100,
                         QStringLiteral("The name \"%1\" of the list element is already in use.").arg(name));
}

const Element* addAggregate(const Element& rq, const char* name, Outcome& outcome)
{
    const Element* add = rq.child(QString::fromLatin1(name));
    if (!add)
        outcome.status =
            Status::error(3180, QStringLiteral("There was an error when saving: the request %1 has no %2.")
                                    .arg(rq.name(), QLatin1String(name)));
    return add;
}

Outcome vendorAdd(const Element& rq, CompanyFile& company)
{
    Outcome outcome;
    const Element* add = addAggregate(rq, "VendorAdd", outcome);
    if (!add)
        return outcome;
    static const std::vector<Field> fields = {
        {"Name", Kind::Text, 41, true},
        {"IsActive", Kind::Bool},
        {"CompanyName", Kind::Text, 41},
        {"Salutation", Kind::Text, 15},
        {"FirstName", Kind::Text, 25},
        {"MiddleName", Kind::Text, 5},
        {"LastName", Kind::Text, 25},
        {"VendorAddress", Kind::Address},
        {"Phone", Kind::Text, 21},
        {"AltPhone", Kind::Text, 21},
        {"Fax", Kind::Text, 21},
        {"Email", Kind::Text, 99},
        {"Contact", Kind::Text, 41},
        {"AltContact", Kind::Text, 41},
        {"NameOnCheck", Kind::Text, 41},
        {"AccountNumber", Kind::Text, 99},
        {"Notes", Kind::Text, 4095},
        {"VendorTypeRef", Kind::Ref, 0, false, "VendorType"},
        {"TermsRef", Kind::Ref, 0, false, "Terms"},
        {"CreditLimit", Kind::Decimal},
        {"VendorTaxIdent", Kind::Text, 15},
        {"IsVendorEligibleFor1099", Kind::Bool},
        {"OpenBalance", Kind::Decimal},
        {"OpenBalanceDate", Kind::Date},
    };
    QStringList unsupported;
    AddChecker checker(company.records(), QStringLiteral("Vendor"), unsupported);
    std::map<QString, Element> values;
    if (auto fault = checker.check(*add, fields, values)) {
        outcome.status = *fault;
        return outcome;
    }
    // Customers, vendors, employees and other names share one name space.
    const QString name = values[QStringLiteral("Name")].text();
    if (nameInUse(company.records(),
                  {QStringLiteral("CustomerRet"), QStringLiteral("VendorRet"), QStringLiteral("EmployeeRet"),
                   QStringLiteral("OtherNameRet")},
                  name)) {
        outcome.status = nameInUseStatus(name);
        return outcome;
    }
    if (!company.hasNumbersLeft(1, false)) {
        outcome.status = numbersUsedUp(QStringLiteral("Vendor"));
        return outcome;
    }
    if (!values.count(QStringLiteral("IsActive")))
        values[QStringLiteral("IsActive")] = Element(QStringLiteral("IsActive"), QStringLiteral("true"));
    auto balance = values.find(QStringLiteral("OpenBalance"));
    values[QStringLiteral("Balance")] =
        Element(QStringLiteral("Balance"),
                balance != values.end() ? money(balance->second.text().toDouble()) : QStringLiteral("0.00"));
    Element record = newListRecord(QStringLiteral("VendorRet"), company);
    appendInOrder(record, values,
                  {"Name",
                   "IsActive",
                   "CompanyName",
                   "Salutation",
                   "FirstName",
                   "MiddleName",
                   "LastName",
                   "VendorAddress",
                   "Phone",
                   "AltPhone",
                   "Fax",
                   "Email",
                   "Contact",
                   "AltContact",
                   "NameOnCheck",
                   "AccountNumber",
                   "Notes",
                   "VendorTypeRef",
                   "TermsRef",
                   "CreditLimit",
                   "VendorTaxIdent",
                   "IsVendorEligibleFor1099",
                   "Balance"});
    if (!unsupported.isEmpty())
        outcome.status = unsupportedFields(unsupported);
    outcome.created = std::move(record);
    return outcome;
}

Outcome itemInventoryAdd(const Element& rq, CompanyFile& company)
{
    Outcome outcome;
    const Element* add = addAggregate(rq, "ItemInventoryAdd", outcome);
    if (!add)
        return outcome;
    static const std::vector<Field> fields = {
        {"Name", Kind::Text, 31, true},
        {"IsActive", Kind::Bool},
        {"ParentRef", Kind::Ref, 0, false, "Item"},
        {"SalesTaxCodeRef", Kind::Ref, 0, false, "SalesTaxCode"},
        {"SalesDesc", Kind::Text, 4095},
        {"SalesPrice", Kind::Decimal},
        {"IncomeAccountRef", Kind::Ref, 0, true, "Account"},
        {"PurchaseDesc", Kind::Text, 4095},
        {"PurchaseCost", Kind::Decimal},
        {"COGSAccountRef", Kind::Ref, 0, true, "Account"},
        {"PrefVendorRef", Kind::Ref, 0, false, "Vendor"},
        {"AssetAccountRef", Kind::Ref, 0, true, "Account"},
        {"ReorderPoint", Kind::Decimal},
        {"QuantityOnHand", Kind::Decimal},
        {"TotalValue", Kind::Decimal},
        {"InventoryDate", Kind::Date},
    };
    QStringList unsupported;
    AddChecker checker(company.records(), QStringLiteral("Item"), unsupported);
    std::map<QString, Element> values;
    if (auto fault = checker.check(*add, fields, values)) {
        outcome.status = *fault;
        return outcome;
    }
    const QString name = values[QStringLiteral("Name")].text();
    QString fullName = name;
    int sublevel = 0;
    auto parent = values.find(QStringLiteral("ParentRef"));
    if (parent != values.end()) {
        const Element* parentRecord = checker.resolve(parent->second, refList("Item"));
        fullName = parent->second.value(u"FullName") + QLatin1Char(':') + name;
        sublevel = parentRecord->value(u"Sublevel").toInt() + 1;
    }
    if (nameInUse(company.records(), itemKinds, fullName)) {
        outcome.status = nameInUseStatus(fullName);
        return outcome;
    }
    if (!company.hasNumbersLeft(1, false)) {
        outcome.status = numbersUsedUp(QStringLiteral("Item"));
        return outcome;
    }
    if (!values.count(QStringLiteral("IsActive")))
        values[QStringLiteral("IsActive")] = Element(QStringLiteral("IsActive"), QStringLiteral("true"));
    values[QStringLiteral("FullName")] = Element(QStringLiteral("FullName"), fullName);
    values[QStringLiteral("Sublevel")] = Element(QStringLiteral("Sublevel"), QString::number(sublevel));
    if (!values.count(QStringLiteral("PurchaseCost")))
        values[QStringLiteral("PurchaseCost")] =
            Element(QStringLiteral("PurchaseCost"), QStringLiteral("0.00"));
    if (!values.count(QStringLiteral("QuantityOnHand")))
        values[QStringLiteral("QuantityOnHand")] =
            Element(QStringLiteral("QuantityOnHand"), QStringLiteral("0"));
    const double onHand = values[QStringLiteral("QuantityOnHand")].text().toDouble();
    const double totalValue = values.count(QStringLiteral("TotalValue"))
                                  ? values[QStringLiteral("TotalValue")].text().toDouble()
                                  : 0.0;
    values[QStringLiteral("AverageCost")] =
        Element(QStringLiteral("AverageCost"), money(onHand > 0 ? totalValue / onHand : 0.0));
    values[QStringLiteral("QuantityOnOrder")] =
        Element(QStringLiteral("QuantityOnOrder"), QStringLiteral("0"));
    values[QStringLiteral("QuantityOnSalesOrder")] =
        Element(QStringLiteral("QuantityOnSalesOrder"), QStringLiteral("0"));
    Element record = newListRecord(QStringLiteral("ItemInventoryRet"), company);
    appendInOrder(record, values,
                  {"Name", "FullName", "IsActive", "ParentRef", "Sublevel", "SalesTaxCodeRef", "SalesDesc",
                   "SalesPrice", "IncomeAccountRef", "PurchaseDesc", "PurchaseCost", "COGSAccountRef",
                   "PrefVendorRef", "AssetAccountRef", "ReorderPoint", "QuantityOnHand", "AverageCost",
                   "QuantityOnOrder", "QuantityOnSalesOrder"});
    if (!unsupported.isEmpty())
        outcome.status = unsupportedFields(unsupported);
    outcome.created = std::move(record);
    return outcome;
}

Outcome billAdd(const Element& rq, CompanyFile& company)
{
    Outcome outcome;
    const Element* add = addAggregate(rq, "BillAdd", outcome);
    if (!add)
        return outcome;
    static const char* const billable = "Billable|NotBillable|HasBeenBilled";
    static const std::vector<Field> fields = {
        {"VendorRef", Kind::Ref, 0, true, "Vendor"},
        {"APAccountRef", Kind::Ref, 0, false, "Account"},
        {"TxnDate", Kind::Date},
        {"DueDate", Kind::Date},
        {"RefNumber", Kind::Text, 20},
        {"TermsRef", Kind::Ref, 0, false, "Terms"},
        {"Memo", Kind::Text, 4095},
        {"ExpenseLineAdd", Kind::Repeated},
        {"ItemLineAdd", Kind::Repeated},
    };
    static const std::vector<Field> expenseFields = {
        {"AccountRef", Kind::Ref, 0, false, "Account"},
        {"Amount", Kind::Decimal},
        {"Memo", Kind::Text, 4095},
        {"CustomerRef", Kind::Ref, 0, false, "Customer"},
        {"ClassRef", Kind::Ref, 0, false, "Class"},
        {"BillableStatus", Kind::Enum, 0, false, billable},
    };
    static const std::vector<Field> itemFields = {
        {"ItemRef", Kind::Ref, 0, false, "Item"},
        {"Desc", Kind::Text, 4095},
        {"Quantity", Kind::Decimal},
        {"Cost", Kind::Decimal},
        {"Amount", Kind::Decimal},
        {"CustomerRef", Kind::Ref, 0, false, "Customer"},
        {"ClassRef", Kind::Ref, 0, false, "Class"},
        {"BillableStatus", Kind::Enum, 0, false, billable},
        {"OverrideItemAccountRef", Kind::Ref, 0, false, "Account"},
    };
    QStringList unsupported;
    AddChecker checker(company.records(), QStringLiteral("Bill"), unsupported);
    std::map<QString, Element> values;
    if (auto fault = checker.check(*add, fields, values)) {
        outcome.status = *fault;
        return outcome;
    }
    qsizetype lineCount = 0;
    for (const Element& child : add->children())
        lineCount +=
            child.name() == QLatin1String("ExpenseLineAdd") || child.name() == QLatin1String("ItemLineAdd");
    if (!company.hasNumbersLeft(lineCount + 1, true)) {
        outcome.status = numbersUsedUp(QStringLiteral("Bill"));
        return outcome;
    }
    double total = 0;
    std::vector<Element> lines;
    for (const Element& child : add->children()) {
        const bool isExpense = child.name() == QLatin1String("ExpenseLineAdd");
        if (!isExpense && child.name() != QLatin1String("ItemLineAdd"))
            continue;
        std::map<QString, Element> lineValues;
        if (auto fault = checker.check(child, isExpense ? expenseFields : itemFields, lineValues)) {
            outcome.status = *fault;
            return outcome;
        }
        double amount = 0;
        auto given = lineValues.find(QStringLiteral("Amount"));
        if (given != lineValues.end()) {
            amount = given->second.text().toDouble();
        } else if (!isExpense && lineValues.count(QStringLiteral("Cost"))) {
            const double quantity = lineValues.count(QStringLiteral("Quantity"))
                                        ? lineValues[QStringLiteral("Quantity")].text().toDouble()
                                        : 1.0;
            amount = quantity * lineValues[QStringLiteral("Cost")].text().toDouble();
        }
        if (!inRange(amount) || !inRange(total + amount)) {
            outcome.status = Status::error(
                3040,
                QStringLiteral("There was an error when converting the amount of a line of the Bill: the "
                               "line's amount or the bill's total is out of range (at most %1 digits "
                               "before the point).")
                    .arg(maxIntegerDigits));
            return outcome;
        }
        lineValues[QStringLiteral("Amount")] = Element(QStringLiteral("Amount"), money(amount));
        total += money(amount).toDouble();
        Element line(isExpense ? QStringLiteral("ExpenseLineRet") : QStringLiteral("ItemLineRet"));
        line.appendChild(Element(QStringLiteral("TxnLineID"), company.newId()));
        if (isExpense)
            appendInOrder(line, lineValues,
                          {"AccountRef", "Amount", "Memo", "CustomerRef", "ClassRef", "BillableStatus"});
        else
            appendInOrder(line, lineValues,
                          {"ItemRef", "Desc", "Quantity", "Cost", "Amount", "CustomerRef", "ClassRef",
                           "BillableStatus"});
        lines.push_back(std::move(line));
    }
    // Expense lines come before item lines in a bill, whatever order they were sent in.
    std::stable_partition(lines.begin(), lines.end(),
                          [](const Element& line) { return line.name() == QLatin1String("ExpenseLineRet"); });

    Element record(QStringLiteral("BillRet"));
    const QString now = timeStamp();
    record.appendChild(Element(QStringLiteral("TxnID"), company.newId()));
    record.appendChild(Element(QStringLiteral("TimeCreated"), now));
    record.appendChild(Element(QStringLiteral("TimeModified"), now));
    record.appendChild(
        Element(QStringLiteral("EditSequence"), QString::number(QDateTime::currentSecsSinceEpoch())));
    record.appendChild(Element(QStringLiteral("TxnNumber"), QString::number(company.newTxnNumber())));
    if (!values.count(QStringLiteral("TxnDate")))
        values[QStringLiteral("TxnDate")] =
            Element(QStringLiteral("TxnDate"), QDate::currentDate().toString(Qt::ISODate));
    values[QStringLiteral("AmountDue")] = Element(QStringLiteral("AmountDue"), money(total));
    values[QStringLiteral("IsPaid")] = Element(QStringLiteral("IsPaid"), QStringLiteral("false"));
    appendInOrder(record, values,
                  {"VendorRef", "APAccountRef", "TxnDate", "DueDate", "AmountDue", "RefNumber", "TermsRef",
                   "Memo", "IsPaid"});
    for (Element& line : lines)
        record.appendChild(std::move(line));
    record.appendChild(Element(QStringLiteral("OpenAmount"), money(total)));
    if (!unsupported.isEmpty())
        outcome.status = unsupportedFields(unsupported);
    outcome.created = std::move(record);
    return outcome;
}

enum class QueryKind
{
    Company,
    List,
    Invoice
};

Outcome query(const Element& rq, const std::vector<Element>& records, const QStringList& recordNames,
              QueryKind kind)
{
    Outcome outcome;
    QStringList ids;
    QStringList names;
    QStringList unsupported;
    int maxReturned = -1;
    QString activeStatus = QStringLiteral("ActiveOnly");
    outcome.filter.lineItems = kind != QueryKind::Invoice;
    outcome.filter.linkedTxns = kind != QueryKind::Invoice;
    for (const Element& child : rq.children()) {
        const QString& name = child.name();
        if (name == QLatin1String("IncludeRetElement")) {
            outcome.filter.retElements.append(child.text().trimmed());
        } else if (name == QLatin1String("OwnerID")) {
            // Custom fields: the company file keeps none, so there is nothing to add.
        } else if (kind != QueryKind::Company && name == QLatin1String("MaxReturned")) {
            bool ok = false;
            maxReturned = child.text().trimmed().toInt(&ok);
            if (!ok || maxReturned < 0) {
                outcome.status =
                    Status::error(3040, QStringLiteral("There was an error when converting the number "
                                                       "\"%1\" in the field \"MaxReturned\".")
                                            .arg(child.text()));
                return outcome;
            }
        } else if (kind == QueryKind::List && name == QLatin1String("ListID")) {
            ids.append(child.text().trimmed());
        } else if (kind == QueryKind::List && name == QLatin1String("FullName")) {
            names.append(child.text());
        } else if (kind == QueryKind::List && name == QLatin1String("ActiveStatus")) {
            const QString value = child.text().trimmed();
            if (value == QLatin1String("ActiveOnly") || value == QLatin1String("InactiveOnly") ||
                value == QLatin1String("All"))
                activeStatus = value;
            else
                unsupported.append(QStringLiteral("ActiveStatus \"%1\"").arg(value));
        } else if (kind == QueryKind::Invoice && name == QLatin1String("TxnID")) {
            ids.append(child.text().trimmed());
        } else if (kind == QueryKind::Invoice &&
                   (name == QLatin1String("RefNumber") || name == QLatin1String("RefNumberCaseSensitive"))) {
            names.append(child.text());
        } else if (kind == QueryKind::Invoice && (name == QLatin1String("IncludeLineItems") ||
                                                  name == QLatin1String("IncludeLinkedTxns"))) {
            bool flag = false;
            if (!parseBool(child.text(), flag)) {
                outcome.status =
                    Status::error(3010, QStringLiteral("There was an error when converting the boolean "
                                                       "value \"%1\" in the field \"%2\".")
                                            .arg(child.text(), name));
                return outcome;
            }
            (name == QLatin1String("IncludeLineItems") ? outcome.filter.lineItems
                                                       : outcome.filter.linkedTxns) = flag;
        } else {
            unsupported.append(name);
        }
    }
    const bool caseSensitive = rq.has(u"RefNumberCaseSensitive");
    for (const Element& record : records) {
        if (maxReturned >= 0 && int(outcome.records.size()) >= maxReturned)
            break;
        if (!recordNames.contains(record.name()))
            continue;
        if (kind == QueryKind::List) {
            if (!ids.isEmpty() && !ids.contains(record.value(u"ListID")))
                continue;
            if (!names.isEmpty() && !names.contains(recordName(record), Qt::CaseInsensitive))
                continue;
            // Asking by ListID or FullName finds inactive records too.
            const bool active = !record.has(u"IsActive") || record.boolValue(u"IsActive");
            if (ids.isEmpty() && names.isEmpty() &&
                ((activeStatus == QLatin1String("ActiveOnly") && !active) ||
                 (activeStatus == QLatin1String("InactiveOnly") && active)))
                continue;
        } else if (kind == QueryKind::Invoice) {
            if (!ids.isEmpty() && !ids.contains(record.value(u"TxnID")))
                continue;
            if (!names.isEmpty() && !names.contains(record.value(u"RefNumber"),
                                                    caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
                continue;
        }
        outcome.records.push_back(&record);
    }
    if (!unsupported.isEmpty())
        outcome.status = unsupportedFields(unsupported);
    else if (outcome.records.empty())
        outcome.status = {1, QStringLiteral("Info"),
                          QStringLiteral("A query request did not find a matching object in QuickBooks")};
    return outcome;
}

void writeRecord(QXmlStreamWriter& writer, const Element& record, const RecordFilter& filter)
{
    writer.writeStartElement(record.name());
    for (const Element& child : record.children()) {
        if (filter.keeps(child.name()))
            child.write(writer);
    }
    writer.writeEndElement();
}

struct Message
{
    QString requestId;
    Element element;
};

// The qbXML version of a request: the data of its one <?qbxml version="..."?> before the root.
QString qbxmlVersion(const std::vector<std::pair<QString, QString>>& instructions, QString& why)
{
    static const QRegularExpression form(QStringLiteral("^\\s*version\\s*=\\s*([\"'])([^\"']*)\\1\\s*$"));
    QString version;
    int seen = 0;
    for (const auto& [target, data] : instructions) {
        if (target != QLatin1String("qbxml"))
            continue;
        ++seen;
        const QRegularExpressionMatch match = form.match(data);
        version = match.hasMatch() ? match.captured(2) : data;
    }
    if (seen == 0)
        why = QStringLiteral("the request names no qbXML version (<?qbxml version=\"4.0\"?>)");
    else if (seen > 1)
        why = QStringLiteral("the request names its qbXML version more than once");
    else if (!qbxmlVersions.contains(version))
        why = QStringLiteral("the qbXML version \"%1\" is not supported (supported: %2)")
                  .arg(version, qbxmlVersions.join(QStringLiteral(", ")));
    return version;
}

void readMessages(const QString& text, bool& stopOnError, std::vector<Message>& messages)
{
    QXmlStreamReader reader(text);
    const auto refuse = [](const QString& why) {
        throw SdkError(SdkError::MalformedRequest,
                       QStringLiteral("The qbXML request cannot be read: %1.").arg(why));
    };
    const auto fail = [&reader, &refuse](const QString& why) {
        if (!why.isEmpty())
            reader.raiseError(why);
        refuse(readerError(reader));
    };
    if (text.size() > maxRequestSize)
        throw SdkError(SdkError::MalformedRequest, QStringLiteral("The qbXML request is larger than 64 MB."));
    QString why;
    if (!checkMarkup(text, maxAttributesPerElement, maxRequestElements, why))
        refuse(why);
    std::vector<std::pair<QString, QString>> instructions;
    if (!skipToRoot(reader, QStringLiteral("QBXML"), &instructions))
        fail(QString());
    qbxmlVersion(instructions, why);
    if (!why.isEmpty())
        refuse(why);
    bool seen = false;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("QBXMLMsgsRq") || seen)
            fail(QStringLiteral("\"%1\" is not expected in QBXML").arg(reader.name()));
        seen = true;
        const QStringView onError = reader.attributes().value(QLatin1String("onError"));
        if (onError == QLatin1String("continueOnError"))
            stopOnError = false;
        else if (onError != QLatin1String("stopOnError") && onError != QLatin1String("rollbackOnError"))
            fail(QStringLiteral("onError=\"%1\" is not one of stopOnError, continueOnError, rollbackOnError")
                     .arg(onError));
        while (reader.readNextStartElement()) {
            if (!reader.name().endsWith(QLatin1String("Rq")))
                fail(QStringLiteral("\"%1\" is not a request").arg(reader.name()));
            if (qsizetype(messages.size()) >= maxRequestsPerSet)
                fail(QStringLiteral("the message set holds more than %1 requests").arg(maxRequestsPerSet));
            Message message;
            message.requestId = reader.attributes().value(QLatin1String("requestID")).toString();
            if (!readSubtree(reader, message.element, maxRequestDepth))
                fail(QString());
            messages.push_back(std::move(message));
        }
    }
    if (reader.hasError())
        fail(QString());
    if (!seen)
        fail(QStringLiteral("there is no QBXMLMsgsRq element"));
    // Comments and processing instructions may follow the root, nothing else.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement ||
            (token == QXmlStreamReader::Characters && !reader.isWhitespace()))
            fail(QStringLiteral("there is content after the QBXML element"));
    }
    if (reader.hasError())
        fail(QString());
}

// About the length of a record as written, to keep an answer within maxResponseSize before it
// is built.
qsizetype writtenSize(const Element& element, const RecordFilter* filter = nullptr)
{
    qsizetype size = 2 * element.name().size() + element.text().size() + 16;
    for (const Element& child : element.children()) {
        if (!filter || filter->keeps(child.name()))
            size += writtenSize(child);
    }
    return size;
}

// An add changes the file: another process may have changed it since this session read it, so
// it is read again under the lock and the record added to what it holds now.
Outcome add(const Element& rq, CompanyFile& company)
{
    Outcome outcome;
    const QString path = company.path();
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs)) {
        qint64 pid = 0;
        QString host;
        QString application;
        lock.getLockInfo(&pid, &host, &application);
        outcome.status = Status::error(
            3180,
            lock.error() == QLockFile::LockFailedError
                ? QStringLiteral("There was an error when saving the record: the company file \"%1\" is "
                                 "being changed by %2 (process %3 on %4). Nothing was changed.")
                      .arg(QDir::toNativeSeparators(path),
                           application.isEmpty() ? QStringLiteral("another program") : application)
                      .arg(pid)
                      .arg(host)
                : QStringLiteral("There was an error when saving the record: the company file \"%1\" "
                                 "cannot be locked. Nothing was changed.")
                      .arg(QDir::toNativeSeparators(path)));
        return outcome;
    }
    try {
        company = CompanyFile::load(path);
    } catch (const SdkError& error) {
        outcome.status = Status::error(
            3180, QStringLiteral("There was an error when saving the record: %1 Nothing was changed.")
                      .arg(error.description()));
        return outcome;
    }
    const QString& name = rq.name();
    if (name == QLatin1String("BillAddRq"))
        outcome = billAdd(rq, company);
    else if (name == QLatin1String("VendorAddRq"))
        outcome = vendorAdd(rq, company);
    else
        outcome = itemInventoryAdd(rq, company);
    if (!outcome.created)
        return outcome;
    company.records().push_back(std::move(*outcome.created));
    QString error;
    if (company.save(error)) {
        outcome.records.push_back(&company.records().back());
    } else {
        // Nothing is kept that the file does not hold.
        company.records().pop_back();
        outcome.status = Status::error(
            3180,
            QStringLiteral("There was an error when saving the record: the company file \"%1\" cannot be "
                           "written (%2). Nothing was changed.")
                .arg(QDir::toNativeSeparators(path), error));
    }
    return outcome;
}

} // namespace

void CompanyFileProcessor::open(const QString& companyFileName, OpenMode mode)
{
    Q_UNUSED(mode)
    const QString path = companyFileName.isEmpty() ? CompanyFileLocation::resolve() : companyFileName;
    m_company = CompanyFile::load(path);
}

void CompanyFileProcessor::close()
{
    m_company.reset();
}

QString CompanyFileProcessor::processRequest(const QString& requestText)
{
    if (!m_company)
        throw SdkError(SdkError::NoSession, QStringLiteral("No company file is open."));
    bool stopOnError = true;
    std::vector<Message> messages;
    readMessages(requestText, stopOnError, messages);

    QString out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("QBXML"));
    writer.writeStartElement(QStringLiteral("QBXMLMsgsRs"));
    CompanyFile& company = *m_company;
    for (const Message& message : messages) {
        const Element& rq = message.element;
        const QString& name = rq.name();
        Outcome outcome;
        if (name == QLatin1String("BillAddRq") || name == QLatin1String("VendorAddRq") ||
            name == QLatin1String("ItemInventoryAddRq")) {
            outcome = add(rq, company);
        } else {
            const std::vector<Element>& records = company.records();
            if (name == QLatin1String("InvoiceQueryRq"))
                outcome = query(rq, records, {QStringLiteral("InvoiceRet")}, QueryKind::Invoice);
            else if (name == QLatin1String("CompanyQueryRq"))
                outcome = query(rq, records, {QStringLiteral("CompanyRet")}, QueryKind::Company);
            else if (name == QLatin1String("CustomerQueryRq"))
                outcome = query(rq, records, {QStringLiteral("CustomerRet")}, QueryKind::List);
            else if (name == QLatin1String("VendorQueryRq"))
                outcome = query(rq, records, {QStringLiteral("VendorRet")}, QueryKind::List);
            else if (name == QLatin1String("SalesTaxCodeQueryRq"))
                outcome = query(rq, records, {QStringLiteral("SalesTaxCodeRet")}, QueryKind::List);
            else if (name == QLatin1String("ItemQueryRq"))
                outcome = query(rq, records, itemKinds, QueryKind::List);
            else
                outcome.status = Status::error(1030, QStringLiteral("The request %1 is not supported by this "
                                                                    "company file.")
                                                         .arg(name));
        }
        if (!outcome.status.isError()) {
            qsizetype size = out.size();
            for (const Element* record : outcome.records)
                size += writtenSize(*record, &outcome.filter);
            if (size > maxResponseSize) {
                outcome.records.clear();
                outcome.status = Status::error(
                    1000,
                    QStringLiteral("The answer would be larger than 64 MB. Ask for fewer records at a time "
                                   "(MaxReturned, ListID, FullName, TxnID or RefNumber) or send fewer "
                                   "requests in one message set."));
            }
        }

        writer.writeStartElement(name.left(name.size() - 2) + QStringLiteral("Rs"));
        if (!message.requestId.isEmpty())
            writer.writeAttribute(QStringLiteral("requestID"), message.requestId);
        writer.writeAttribute(QStringLiteral("statusCode"), QString::number(outcome.status.code));
        writer.writeAttribute(QStringLiteral("statusSeverity"), outcome.status.severity);
        writer.writeAttribute(QStringLiteral("statusMessage"), outcome.status.message);
        if (!outcome.status.isError()) {
            for (const Element* record : outcome.records)
                writeRecord(writer, *record, outcome.filter);
        }
        writer.writeEndElement();
        if (outcome.status.isError() && stopOnError)
            break;
    }
    writer.writeEndDocument();
    return out;
}

} // namespace QbSdk
