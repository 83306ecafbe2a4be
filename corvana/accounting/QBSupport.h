#pragma once

#include "accounting/QBConnection.h"

#include <qbsdk/MsgSetResponse.h>

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace Halvek::Invoicer::QuickBooks {

struct QBConnection::ConversionCache
{
    struct Customer
    {
        Halvek::Ostrel::Common::CustomerParty party;
        std::optional<Halvek::Ostrel::Common::Delivery> delivery;
    };
    // The template with the own company as supplier.
    std::optional<Halvek::Ostrel::Invoice> start;
    // By ListID: the customer table does not change while one fetch runs.
    std::map<QString, Customer> customers;
    // By item reference and line text.
    std::map<QString, Halvek::Ostrel::Common::Item> items;
    // By percent and tax type.
    std::map<QString, Halvek::Ostrel::Common::TaxCategory> taxCategories;
    // Warnings already given.
    std::set<QString> warnings;
};

} // namespace Halvek::Invoicer::QuickBooks

// What the parts of the QuickBooks link share: reading responses and moving texts between the
// SDK's strings and the UBL library's wide strings.
namespace Halvek::Invoicer::QuickBooks::Support {

// The first response when it counts: status not below 0, Detail present, the expected type.
inline const QbSdk::Response* answerOf(const QbSdk::MsgSetResponse& answer, QbSdk::ResponseType type)
{
    if (answer.responseList().empty())
        return nullptr;
    const QbSdk::Response& first = answer.responseList().front();
    if (first.statusCode() < 0 || !first.detail() || first.type() != type)
        return nullptr;
    return &first;
}

inline std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

inline QString fromWide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

} // namespace Halvek::Invoicer::QuickBooks::Support
