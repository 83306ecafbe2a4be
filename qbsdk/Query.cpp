/*
 * Writes the bodies of query requests: the include flags of invoice and credit memo queries come
 * first, and the list of elements to return comes last, in the order qbXML expects.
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
    // False is written too; only an unset flag is left out.
    if (m_includeLineItems)
        writer.writeTextElement(QStringLiteral("IncludeLineItems"), Value::boolean(*m_includeLineItems));
    m_includeRetElementList.write(writer);
}

void CreditMemoQuery::writeBody(QXmlStreamWriter& writer) const
{
    if (m_includeLineItems)
        writer.writeTextElement(QStringLiteral("IncludeLineItems"), Value::boolean(*m_includeLineItems));
    if (m_includeLinkedTxns)
        writer.writeTextElement(QStringLiteral("IncludeLinkedTxns"), Value::boolean(*m_includeLinkedTxns));
    m_includeRetElementList.write(writer);
}

} // namespace QbSdk
