/*
 * Stores the description also as UTF-8, converted once at construction.
 */
#include <qbsdk/SdkError.h>

namespace QbSdk {

SdkError::SdkError(Code code, const QString& description)
    : m_code(code), m_description(description), m_what(description.toStdString())
{}

} // namespace QbSdk
