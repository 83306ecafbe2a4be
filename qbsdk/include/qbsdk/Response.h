#pragma once

#include <qbsdk/Element.h>

#include <vector>

namespace QbSdk {

// The kind of a response, as the link tests it. qbXML names responses by element; these
// numbers are this layer's own.
enum class ResponseType
{
    Unknown = 0,
    ItemInventoryAddRs = 1009,
    CustomerQueryRs = 1015,
    CreditMemoQueryRs = 1019,
    ItemQueryRs = 1023,
    BillAddRs = 1048,
    VendorCreditAddRs = 1104,
    VendorAddRs = 1050,
    InvoiceQueryRs = 1069,
    CompanyQueryRs = 1077,
    VendorQueryRs = 1110,
    SalesTaxCodeQueryRs = 1121,
};

ResponseType responseTypeOf(QStringView elementName);

// One response of a message set: the status attributes of its ...Rs element and its records.
class Response
{
public:
    Response() = default;
    Response(const QString& elementName, const QString& requestId, int statusCode,
             const QString& statusSeverity, const QString& statusMessage, std::vector<Element> records);

    ResponseType type() const { return m_type; }
    const QString& elementName() const { return m_elementName; }
    const QString& requestId() const { return m_requestId; }
    int statusCode() const { return m_statusCode; }
    // "Info", "Warn" or "Error".
    const QString& statusSeverity() const { return m_statusSeverity; }
    const QString& statusMessage() const { return m_statusMessage; }
    // The records: every Ret of a query, the one Ret of an add. Null when the response carries
    // none (an error, or a query that matched nothing).
    const std::vector<Element>* detail() const { return m_records.empty() ? nullptr : &m_records; }

private:
    QString m_elementName;
    ResponseType m_type = ResponseType::Unknown;
    QString m_requestId;
    int m_statusCode = 0;
    QString m_statusSeverity;
    QString m_statusMessage;
    std::vector<Element> m_records;
};

} // namespace QbSdk
