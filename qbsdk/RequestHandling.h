#pragma once

#include <qbsdk/CompanyFile.h>
#include <qbsdk/Element.h>

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// What the pieces of the company file processor share: the outcome of one request, the helpers
// that build new records and the handler of each request kind.
namespace QbSdk::detail {

// Amounts, prices and quantities: 13 digits before the point keep cents exact in a double,
// and no real amount comes near them.
constexpr qsizetype maxIntegerDigits = 13;

// The record names of every item kind, as ItemQuery answers them.
extern const QStringList itemKinds;

// The status of one response.
struct Status
{
    int code = 0;
    QString severity = QStringLiteral("Info");
    QString message = QStringLiteral("Status OK");

    static Status error(int code, const QString& message) { return {code, QStringLiteral("Error"), message}; }
    bool isError() const { return severity == QLatin1String("Error"); }
};

Status unsupportedFields(const QStringList& fields);
Status numbersUsedUp(const QString& objectName);

// Which elements of a record a query writes out.
struct RecordFilter
{
    bool lineItems = true;
    bool linkedTxns = true;
    QStringList retElements;

    bool keeps(const QString& name) const
    {
        if (!lineItems &&
            (name == QLatin1String("InvoiceLineRet") || name == QLatin1String("InvoiceLineGroupRet") ||
             name == QLatin1String("CreditMemoLineRet") || name == QLatin1String("CreditMemoLineGroupRet")))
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

QString money(double value);
QString timeStamp();
QString recordName(const Element& record);

// Appends the named values to a new record in the order given.
void appendInOrder(Element& record, std::map<QString, Element>& values,
                   std::initializer_list<const char*> order);
Element newListRecord(const QString& name, CompanyFile& company);
bool nameInUse(const std::vector<Element>& records, const QStringList& kinds, const QString& name);
Status nameInUseStatus(const QString& name);
// The Add aggregate of an add request; null, with the outcome's status set, when it is missing.
const Element* addAggregate(const Element& rq, const char* name, Outcome& outcome);

// The adds: each checks its aggregate and builds the record, which the caller saves.
Outcome vendorAdd(const Element& rq, CompanyFile& company);
Outcome itemInventoryAdd(const Element& rq, CompanyFile& company);
Outcome billAdd(const Element& rq, CompanyFile& company);
Outcome vendorCreditAdd(const Element& rq, CompanyFile& company);

enum class QueryKind
{
    Company,
    List,
    Invoice
};

Outcome query(const Element& rq, const std::vector<Element>& records, const QStringList& recordNames,
              QueryKind kind);

struct Message
{
    QString requestId;
    Element element;
};

// Reads a qbXML message set into its requests; raises SdkError (MalformedRequest) when the text
// is not one that this company file answers.
void readMessages(const QString& text, bool& stopOnError, std::vector<Message>& messages);

} // namespace QbSdk::detail
