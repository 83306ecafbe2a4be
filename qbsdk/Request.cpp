/*
 * Turns the parts of a request into qbXML text. A request writes its own start tag and ID, and the
 * derived class fills in the body through writeBody, with helpers here for references, addresses
 * and single values. Unset parts leave no element behind, and the number and date helpers raise
 * SdkError for input they cannot convert.
 */
#include <qbsdk/Element.h>
#include <qbsdk/Request.h>
#include <qbsdk/SdkError.h>

#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <cmath>

namespace QbSdk {

void Request::write(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(elementName());
    if (!m_requestId.isEmpty())
        writer.writeAttribute(QStringLiteral("requestID"), m_requestId);
    writeBody(writer);
    writer.writeEndElement();
}

void ListRef::write(QXmlStreamWriter& writer, const QString& name) const
{
    if (!isSet())
        return;
    writer.writeStartElement(name);
    writeOptional(writer, QStringLiteral("ListID"), m_listId);
    writeOptional(writer, QStringLiteral("FullName"), m_fullName);
    writer.writeEndElement();
}

bool Address::isSet() const
{
    // An entry counts as set even when its text is empty, since only the presence of a value is
    // tested.
    for (const auto& line : m_addr) {
        if (line)
            return true;
    }
    return m_city || m_state || m_postalCode || m_country;
}

void Address::write(QXmlStreamWriter& writer, const QString& name) const
{
    if (!isSet())
        return;
    writer.writeStartElement(name);
    // Index 0 becomes Addr1 and index 4 becomes Addr5.
    for (int i = 0; i < 5; ++i)
        writeOptional(writer, QStringLiteral("Addr%1").arg(i + 1), m_addr[i]);
    writeOptional(writer, QStringLiteral("City"), m_city);
    writeOptional(writer, QStringLiteral("State"), m_state);
    writeOptional(writer, QStringLiteral("PostalCode"), m_postalCode);
    writeOptional(writer, QStringLiteral("Country"), m_country);
    writer.writeEndElement();
}

void IncludeRetElementList::add(const QString& name)
{
    // Length is counted in UTF-16 units: 50 passes and 51 throws. Repeated names are kept and
    // written again.
    if (name.isEmpty() || name.size() > 50)
        throw SdkError(
            SdkError::InvalidValue,
            QStringLiteral("\"%1\" cannot be an IncludeRetElement: it must have 1 to 50 characters.")
                .arg(name));
    m_names.append(name);
}

void IncludeRetElementList::write(QXmlStreamWriter& writer) const
{
    for (const QString& name : m_names)
        writer.writeTextElement(QStringLiteral("IncludeRetElement"), name);
}

namespace Value {

QString decimal(const QString& text, const char* field)
{
    // Plain numbers such as "5.", ".5" or "1.10" are kept as typed, so no digits are lost by going
    // through a double.
    static const QRegularExpression plain(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (plain.match(trimmed).hasMatch())
        return trimmed;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        throw SdkError(
            SdkError::InvalidValue,
            QStringLiteral("\"%1\" is not a valid number for %2.").arg(text, QLatin1String(field)));
    // Up to 10 decimals, then trailing zeros dropped: 1.23457e+06 becomes 1234570.
    QString out = QString::number(value, 'f', 10);
    // The ten decimals guarantee a point, which stops this loop before the zeros of a whole
    // number: 1.5e3 goes from "1500.0000000000" to "1500." and then "1500".
    while (out.endsWith(QLatin1Char('0')))
        out.chop(1);
    if (out.endsWith(QLatin1Char('.')))
        out.chop(1);
    return out;
}

QString date(double oleDate, const char* field)
{
    // NaN and infinities are stopped here, before the conversion to a calendar day.
    const QDate day = std::isfinite(oleDate) ? fromOleDate(oleDate) : QDate();
    if (!day.isValid() || day.year() < 1900 || day.year() > 9999)
        throw SdkError(
            SdkError::InvalidValue,
            QStringLiteral("%1 is not a valid date for %2.").arg(oleDate).arg(QLatin1String(field)));
    return day.toString(Qt::ISODate);
}

QString boolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace Value

void writeOptional(QXmlStreamWriter& writer, const QString& name, const std::optional<QString>& value)
{
    // A value that is set but empty still writes an empty element; only an unset one is skipped.
    if (value)
        writer.writeTextElement(name, *value);
}

} // namespace QbSdk
