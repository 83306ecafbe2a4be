#pragma once

#include <qbsdk/BillAdd.h>
#include <qbsdk/ItemInventoryAdd.h>
#include <qbsdk/Query.h>
#include <qbsdk/VendorAdd.h>

#include <memory>
#include <vector>

namespace QbSdk {

// A qbXML message set: requests appended in order, sent together by SessionManager::doRequests.
// Each append...Rq returns the new request to fill; it lives as long as the set.
class MsgSetRequest
{
public:
    enum OnError
    {
        StopOnError,
        ContinueOnError
    };

    // Made by SessionManager::createMsgSetRequest, which checks country and version.
    MsgSetRequest(const QString& country, int majorVersion, int minorVersion);

    void setOnError(OnError onError) { m_onError = onError; }

    InvoiceQuery& appendInvoiceQueryRq() { return append<InvoiceQuery>(); }
    CreditMemoQuery& appendCreditMemoQueryRq() { return append<CreditMemoQuery>(); }
    CompanyQuery& appendCompanyQueryRq() { return append<CompanyQuery>(); }
    CustomerQuery& appendCustomerQueryRq() { return append<CustomerQuery>(); }
    SalesTaxCodeQuery& appendSalesTaxCodeQueryRq() { return append<SalesTaxCodeQuery>(); }
    VendorQuery& appendVendorQueryRq() { return append<VendorQuery>(); }
    ItemQuery& appendItemQueryRq() { return append<ItemQuery>(); }
    BillAdd& appendBillAddRq() { return append<BillAdd>(); }
    VendorCreditAdd& appendVendorCreditAddRq() { return append<VendorCreditAdd>(); }
    VendorAdd& appendVendorAddRq() { return append<VendorAdd>(); }
    ItemInventoryAdd& appendItemInventoryAddRq() { return append<ItemInventoryAdd>(); }

    void clearRequests() { m_requests.clear(); }

    // The message set as qbXML text. Raises SdkError::InvalidValue when a value holds a
    // character XML cannot carry.
    QString toXMLString() const;

private:
    template <typename T> T& append()
    {
        auto request = std::make_unique<T>();
        request->m_requestId = QString::number(m_requests.size() + 1);
        T& added = *request;
        m_requests.push_back(std::move(request));
        return added;
    }

    QString m_country;
    int m_majorVersion;
    int m_minorVersion;
    OnError m_onError = StopOnError;
    std::vector<std::unique_ptr<Request>> m_requests;
};

} // namespace QbSdk
