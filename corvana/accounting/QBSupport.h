#pragma once

#include "MsgSetResponse.h"

#include <QString>

#include <string>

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
