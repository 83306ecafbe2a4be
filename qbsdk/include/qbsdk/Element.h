#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace QbSdk {

// One qbXML element: a name, its text when it is a leaf, and its children in document order.
// Ret records, their aggregates (BillAddress, CustomerRef, InvoiceLineRet...) and the records of
// the company file are all Elements. Optional elements are absent children: test with has() or
// child() before reading. Values stay in the SDK's text form (amounts "-197.02", dates
// "2009-01-09"); dateValue() gives dates as OLE automation dates.
class Element
{
public:
    Element() = default;
    explicit Element(const QString& name, const QString& text = QString());

    const QString& name() const { return m_name; }
    const QString& text() const { return m_text; }
    const std::vector<Element>& children() const { return m_children; }

    // The first child of that name, or null when the element has none.
    const Element* child(QStringView name) const;
    Element* child(QStringView name);
    bool has(QStringView name) const { return child(name) != nullptr; }
    // Every child of that name, in document order.
    std::vector<const Element*> childrenNamed(QStringView name) const;

    // The text of the named child; an empty text when it is absent.
    QString value(QStringView name) const;
    // BOOLTYPE: "true" or "1" is true; absent or anything else is false.
    bool boolValue(QStringView name) const;
    // DATETYPE or DATETIMETYPE as an OLE automation date (days since 1899-12-30, the time of
    // day as the fraction, in the time written); 0 when absent or not a date.
    double dateValue(QStringView name) const;

    void setText(const QString& text) { m_text = text; }
    Element& appendChild(Element child);
    std::vector<Element>& children() { return m_children; }

    // Writes this element and its subtree.
    void write(QXmlStreamWriter& writer) const;

private:
    friend bool readSubtree(QXmlStreamReader&, Element&, int);

    QString m_name;
    QString m_text;
    std::vector<Element> m_children;
};

// OLE automation dates: days since 1899-12-30; the fraction is the time of day.
double toOleDate(const QDate& date);
QDate fromOleDate(double value);

// Reads the element at which the reader stands (just after its StartElement) with its subtree,
// up to its EndElement. Entity references and trees deeper than maxDepth raise a reader error;
// returns false when the reader has one.
bool readSubtree(QXmlStreamReader& reader, Element& element, int maxDepth);
// Moves the reader to the start of the root element; a DTD or another root is an error.
// instructions, when given, receives the processing instructions before the root as target
// and data.
bool skipToRoot(QXmlStreamReader& reader, const QString& rootName,
                std::vector<std::pair<QString, QString>>* instructions = nullptr);
// Refuses, before any parsing, text with an element of more than maxAttributes attributes or
// with more than maxElements elements: the parser's work grows with the square of one
// element's attributes. This scan is linear. On failure returns false with error set.
bool checkMarkup(QStringView text, qsizetype maxAttributes, qsizetype maxElements, QString& error);
// Far above any qbXML message or company file record (a few status attributes), far below
// what costs.
constexpr qsizetype maxAttributesPerElement = 32;
// The reader's error as a sentence with its line and column.
QString readerError(const QXmlStreamReader& reader);

// Decodes the bytes of an XML document in the encoding its first bytes and its declaration name:
// UTF-8 (also when undeclared), US-ASCII, ISO-8859-1 or UTF-16 with a byte order mark. Bytes that
// are not valid in that encoding, a declaration that the bytes contradict and any other encoding
// are refused with a reason: a character silently replaced could make two names one.
bool decodeDocument(const QByteArray& bytes, QString& text, QString& error);

// Parses a whole XML document whose root element must be rootName. Outside XML is held to
// limits: no DTD (so no entities beyond the five predefined ones), no tree deeper than
// maxDepth, no more than maxElements elements and maxAttributesPerElement attributes on one. On failure
// returns false and sets error to a sentence naming the fault and line.
bool parseDocument(const QByteArray& data, const QString& rootName, Element& root, QString& error,
                   int maxDepth = 32, qsizetype maxElements = 1000000);

} // namespace QbSdk
