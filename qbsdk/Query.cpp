/*
 * Writes the bodies of query requests; the wanted-element names go last, and for invoices an
 * optional line-item flag precedes them.
 */
#include <qbsdk/Query.h>

#include <QXmlStreamWriter>

namespace QbSdk {

void Query::writeBody(QXmlStreamWriter& writer) const
{
    m_includeRetElementList.write(writer);
}

void InvoiceQuery::writeBody(QXmlStreamWriter& writer) const
{
    if (m_includeLineItems)
        writer.writeTextElement(QStringLiteral("IncludeLineItems"), Value::boolean(*m_includeLineItems));
    m_includeRetElementList.write(writer);
}

} // namespace QbSdk
