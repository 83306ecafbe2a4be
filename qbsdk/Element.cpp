#include "Element.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace QbSdk {

namespace {

const QDate oleEpoch(1899, 12, 30);

} // namespace

Element::Element(const QString& name, const QString& text) : m_name(name), m_text(text) {}

const Element* Element::child(QStringView name) const
{
    for (const Element& c : m_children) {
        if (c.m_name == name)
            return &c;
    }
    return nullptr;
}

Element* Element::child(QStringView name)
{
    for (Element& c : m_children) {
        if (c.m_name == name)
            return &c;
    }
    return nullptr;
}

std::vector<const Element*> Element::childrenNamed(QStringView name) const
{
    std::vector<const Element*> found;
    for (const Element& c : m_children) {
        if (c.m_name == name)
            found.push_back(&c);
    }
    return found;
}

QString Element::value(QStringView name) const
{
    const Element* c = child(name);
    return c ? c->m_text : QString();
}

bool Element::boolValue(QStringView name) const
{
    const QString text = value(name).trimmed();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

double Element::dateValue(QStringView name) const
{
    const QString text = value(name).trimmed();
    if (text.size() < 10)
        return 0;
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    if (!day.isValid())
        return 0;
    double result = toOleDate(day);
    if (text.size() >= 19 && text.at(10) == QLatin1Char('T')) {
        const QTime time = QTime::fromString(text.mid(11, 8), Qt::ISODate);
        if (time.isValid())
            result += time.msecsSinceStartOfDay() / 86400000.0;
    }
    return result;
}

Element& Element::appendChild(Element child)
{
    m_children.push_back(std::move(child));
    return m_children.back();
}

void Element::write(QXmlStreamWriter& writer) const
{
    if (m_children.empty()) {
        writer.writeTextElement(m_name, m_text);
        return;
    }
    writer.writeStartElement(m_name);
    for (const Element& c : m_children)
        c.write(writer);
    writer.writeEndElement();
}

double toOleDate(const QDate& date)
{
    return double(oleEpoch.daysTo(date));
}

QDate fromOleDate(double value)
{
    // The integer part counts days in either direction; the fraction is always a time of day.
    return oleEpoch.addDays(qint64(std::trunc(value)));
}

bool readSubtree(QXmlStreamReader& reader, Element& element, int maxDepth)
{
    element = Element(reader.name().toString());
    std::vector<Element*> open{&element};
    while (!open.empty() && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::EntityReference:
            reader.raiseError(QStringLiteral("the entity \"%1\" is not known").arg(reader.name()));
            break;
        case QXmlStreamReader::StartElement:
            if (int(open.size()) >= maxDepth)
                reader.raiseError(QStringLiteral("elements are nested deeper than %1 levels").arg(maxDepth));
            else
                open.push_back(&open.back()->appendChild(Element(reader.name().toString())));
            break;
        case QXmlStreamReader::Characters: {
            Element* current = open.back();
            // White space between children is layout; in a leaf it is the value.
            if (current->m_children.empty()) {
                if (current->m_text.isEmpty())
                    current->m_text = reader.text().toString();
                else
                    current->m_text += reader.text();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.back()->m_children.empty())
                open.back()->m_text.clear();
            open.pop_back();
            break;
        default:
            break;
        }
    }
    return !reader.hasError();
}

QString readerError(const QXmlStreamReader& reader)
{
    return QStringLiteral("%1 (line %2, column %3)")
        .arg(reader.errorString())
        .arg(reader.lineNumber())
        .arg(reader.columnNumber());
}

bool skipToRoot(QXmlStreamReader& reader, const QString& rootName)
{
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            reader.raiseError(QStringLiteral("a document type declaration is not accepted"));
            return false;
        case QXmlStreamReader::StartElement:
            if (reader.name() == rootName)
                return true;
            reader.raiseError(
                QStringLiteral("the root element is \"%1\", not \"%2\"").arg(reader.name(), rootName));
            return false;
        default:
            break;
        }
    }
    if (!reader.hasError())
        reader.raiseError(QStringLiteral("the document has no root element"));
    return false;
}

bool parseDocument(const QByteArray& data, const QString& rootName, Element& root, QString& error,
                   int maxDepth)
{
    QXmlStreamReader reader(data);
    if (!skipToRoot(reader, rootName) || !readSubtree(reader, root, maxDepth)) {
        error = readerError(reader);
        return false;
    }
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) {
        error = readerError(reader);
        return false;
    }
    return true;
}

} // namespace QbSdk
