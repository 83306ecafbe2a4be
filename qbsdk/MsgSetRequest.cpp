#include <qbsdk/MsgSetRequest.h>
#include <qbsdk/SdkError.h>

#include <QXmlStreamWriter>

namespace QbSdk {

MsgSetRequest::MsgSetRequest(const QString& country, int majorVersion, int minorVersion)
    : m_country(country), m_majorVersion(majorVersion), m_minorVersion(minorVersion)
{}

QString MsgSetRequest::toXMLString() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    // Editions other than the US one carry their country before the version ("CA3.0").
    const QString edition = m_country == QLatin1String("US") ? QString() : m_country;
    writer.writeProcessingInstruction(
        QStringLiteral("qbxml"),
        QStringLiteral("version=\"%1%2.%3\"").arg(edition).arg(m_majorVersion).arg(m_minorVersion));
    writer.writeStartElement(QStringLiteral("QBXML"));
    writer.writeStartElement(QStringLiteral("QBXMLMsgsRq"));
    writer.writeAttribute(QStringLiteral("onError"), m_onError == StopOnError
                                                         ? QStringLiteral("stopOnError")
                                                         : QStringLiteral("continueOnError"));
    for (const auto& request : m_requests)
        request->write(writer);
    writer.writeEndDocument();
    // The writer drops characters XML cannot carry (control characters, lone surrogates);
    // sending the value without them would store something else than was asked.
    if (writer.hasError())
        throw SdkError(SdkError::InvalidValue,
                       QStringLiteral("A value of the request holds a character that qbXML cannot carry."));
    return text;
}

} // namespace QbSdk
