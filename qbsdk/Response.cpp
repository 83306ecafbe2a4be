/*
 * Maps a response's element name to its ResponseType, and builds each Response with its type
 * derived from that name, so the two agree from construction on.
 */
#include <qbsdk/Response.h>

namespace QbSdk {

ResponseType responseTypeOf(QStringView elementName)
{
    // A kind added to ResponseType needs a row here too; without one its responses come out as
    // Unknown.
    static const struct
    {
        const char* name;
        ResponseType type;
    } types[] = {
        {"ItemInventoryAddRs", ResponseType::ItemInventoryAddRs},
        {"CustomerQueryRs", ResponseType::CustomerQueryRs},
        {"CreditMemoQueryRs", ResponseType::CreditMemoQueryRs},
        {"ItemQueryRs", ResponseType::ItemQueryRs},
        {"BillAddRs", ResponseType::BillAddRs},
        {"VendorCreditAddRs", ResponseType::VendorCreditAddRs},
        {"VendorAddRs", ResponseType::VendorAddRs},
        {"InvoiceQueryRs", ResponseType::InvoiceQueryRs},
        {"CompanyQueryRs", ResponseType::CompanyQueryRs},
        {"VendorQueryRs", ResponseType::VendorQueryRs},
        {"SalesTaxCodeQueryRs", ResponseType::SalesTaxCodeQueryRs},
    };
    for (const auto& entry : types) {
        // The whole name must match, case included: "BillAddRs" gives BillAddRs, "billaddrs" gives
        // Unknown.
        if (elementName == QLatin1String(entry.name))
            return entry.type;
    }
    return ResponseType::Unknown;
}

// The records are taken by value and moved in, so a caller that moves its vector avoids copying
// the element trees.
Response::Response(const QString& elementName, const QString& requestId, int statusCode,
                   const QString& statusSeverity, const QString& statusMessage, std::vector<Element> records)
    : m_elementName(elementName), m_type(responseTypeOf(elementName)), m_requestId(requestId),
      m_statusCode(statusCode), m_statusSeverity(statusSeverity), m_statusMessage(statusMessage),
      m_records(std::move(records))
{}

} // namespace QbSdk
