/*
 * Provides the tree of named elements that requests, answers and company files are held in, and
 * the way from raw bytes to such a tree. parseDocument() runs the steps in a fixed order:
 * decodeDocument() makes text of the bytes, checkMarkup() counts elements and attributes in it,
 * skipToRoot() finds the root and readSubtree() builds the tree. Each step reports failure by
 * returning false, with the reason in an error string or in the reader. Text belongs to leaves: an
 * element with children neither keeps the text it is read with nor writes any.
 */
#include <qbsdk/Element.h>

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <cstring>

namespace QbSdk {

namespace {

// Day 0 of OLE dates; 2 January 1900 is day 3.
const QDate oleEpoch(1899, 12, 30);

// The value of encoding="..." in an XML declaration at the start of the text, or empty.
QString declaredEncoding(QStringView prolog)
{
    if (!prolog.startsWith(QLatin1String("<?xml")))
        return QString();
    // Without a closing "?>" all the text given is searched, which matters when decodeDocument()
    // passes only the beginning.
    const qsizetype end = prolog.indexOf(QLatin1String("?>"));
    // The closing quote must be of the same kind as the opening one.
    static const QRegularExpression encoding(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch match = encoding.match(prolog.left(end < 0 ? prolog.size() : end));
    return match.hasMatch() ? match.captured(2) : QString();
}

// Stateless makes a sequence cut off at the end an error instead of something kept for a next
// call. The decoding happens in the assignment to text, so hasError() must be asked after it.
bool decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes, QString& text)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    text = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

// The byte order mark is looked at first, then the declared encoding. A document whose declaration
// contradicts its mark is refused rather than guessed at.
bool decodeDocument(const QByteArray& bytes, QString& text, QString& error)
{
    const auto starts = [&](const char* prefix, qsizetype size) {
        return bytes.size() >= size && memcmp(bytes.constData(), prefix, size_t(size)) == 0;
    };
    const bool utf16le = starts("\xFF\xFE", 2);
    const bool utf16be = starts("\xFE\xFF", 2);
    // UTF-32 has to be ruled out before UTF-16 is read, because its little-endian mark begins with
    // the same two bytes FF FE.
    if (starts("\0\0\xFE\xFF", 4) || starts("\xFF\xFE\0\0", 4) || starts("\0\0\0<", 4) ||
        starts("<\0\0\0", 4)) {
        error = QStringLiteral("the document is in UTF-32, which is not read");
        return false;
    }
    if (!utf16le && !utf16be && (starts("<\0", 2) || starts("\0<", 2))) {
        error = QStringLiteral("the document is in UTF-16 without a byte order mark, which is not read");
        return false;
    }
    if (utf16le || utf16be) {
        if (!decodeWith(utf16le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, bytes.mid(2),
                        text)) {
            error = QStringLiteral("the document is not valid UTF-16");
            return false;
        }
        // The mark has already settled the byte order, so the declaration may be absent or say
        // UTF-16 in any case of letters. "UTF-16LE" is refused.
        const QString declared = declaredEncoding(text);
        if (!declared.isEmpty() && declared.compare(QLatin1String("UTF-16"), Qt::CaseInsensitive) != 0) {
            error =
                QStringLiteral("the document is in UTF-16 but declares the encoding \"%1\"").arg(declared);
            return false;
        }
        return true;
    }
    const bool bom = starts("\xEF\xBB\xBF", 3);
    const QByteArray body = bom ? bytes.mid(3) : bytes;
    // The declaration itself is ASCII in every encoding read here.
    const QString declared = declaredEncoding(QString::fromLatin1(body.left(512)));
    const QString name = declared.toUpper();
    // No declaration means UTF-8, as XML lays down.
    if (name.isEmpty() || name == QLatin1String("UTF-8")) {
        if (!decodeWith(QStringConverter::Utf8, body, text)) {
            error = QStringLiteral("the document is not valid UTF-8");
            return false;
        }
        return true;
    }
    if (!bom && (name == QLatin1String("US-ASCII") || name == QLatin1String("ASCII"))) {
        for (const char c : body) {
            if (static_cast<unsigned char>(c) > 0x7F) {
                error = QStringLiteral("the document declares US-ASCII but holds other bytes");
                return false;
            }
        }
        text = QString::fromLatin1(body);
        return true;
    }
    if (!bom && (name == QLatin1String("ISO-8859-1") || name == QLatin1String("LATIN1"))) {
        text = QString::fromLatin1(body);
        return true;
    }
    error =
        bom || name.startsWith(QLatin1String("UTF-16"))
            ? QStringLiteral("the document declares the encoding \"%1\" but is not written in it")
                  .arg(declared)
            : QStringLiteral("the document's encoding \"%1\" is not read (UTF-8, US-ASCII, ISO-8859-1 and "
                             "UTF-16 are)")
                  .arg(declared);
    return false;
}

Element::Element(const QString& name, const QString& text) : m_name(name), m_text(text) {}

// Returns the first of several children with the same name, or null if there is none.
// childrenNamed() gives them all.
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

// A missing child and an empty one both give an empty string; callers that must tell them apart
// need child().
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

// "1900-01-01T12:00:00" gives 2.5: two days after the epoch and half a day. A missing or
// unreadable date gives 0, the same value as the epoch day itself. An unreadable time leaves the
// bare day, and whatever follows the seconds, such as a time zone, is ignored.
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

// The reference holds only until the next child is added to the same element, since the vector may
// then move its contents.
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

// Cutting towards zero matters before the epoch: -1.25 is 29 December 1899 at six in the morning,
// where rounding down would give the 28th.
QDate fromOleDate(double value)
{
    // The integer part counts days in either direction; the fraction is always a time of day.
    return oleEpoch.addDays(qint64(std::trunc(value)));
}

// The reader must stand on the start tag of the element, as skipToRoot() leaves it. A stack of
// open elements takes the place of recursion. Its pointers stay good because children are added to
// the innermost open element alone: when its vector grows, the elements that move are already
// closed and off the stack.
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
            // The top element counts as a level, so a limit of 16 allows 15 levels below it.
            if (int(open.size()) >= maxDepth)
                reader.raiseError(QStringLiteral("elements are nested deeper than %1 levels").arg(maxDepth));
            else
                open.push_back(&open.back()->appendChild(Element(reader.name().toString())));
            break;
        case QXmlStreamReader::Characters: {
            Element* current = open.back();
            // White space between children is layout; in a leaf it is the value.
            if (current->m_children.empty()) {
                // One value can arrive in several pieces, for instance around a CDATA section, so
                // later pieces are added on.
                if (current->m_text.isEmpty())
                    current->m_text = reader.text().toString();
                else
                    current->m_text += reader.text();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // Drops the layout gathered before the first child, when the element still looked like
            // a leaf.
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

// On success the reader stands on the root's start tag. Processing instructions before the root
// are collected if the caller passes a list and skipped otherwise.
bool skipToRoot(QXmlStreamReader& reader, const QString& rootName,
                std::vector<std::pair<QString, QString>>* instructions)
{
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::ProcessingInstruction:
            if (instructions)
                instructions->emplace_back(reader.processingInstructionTarget().toString(),
                                           reader.processingInstructionData().toString());
            break;
        // With no document type a document cannot declare entities of its own, which is why
        // readSubtree() can treat any entity reference as unknown.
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
    // An error the reader has already found is kept, as it says more than a missing root.
    if (!reader.hasError())
        reader.raiseError(QStringLiteral("the document has no root element"));
    return false;
}

// Counts in the plain text before the XML reader sees it, so a document over the limits costs one
// pass and no tree. It doesn't judge whether the markup is well formed; that is left to the
// reader.
bool checkMarkup(QStringView text, qsizetype maxAttributes, qsizetype maxElements, QString& error)
{
    const qsizetype size = text.size();
    qsizetype elements = 0;
    // An unclosed section skips to the end of the text, which ends the loop.
    const auto skipPast = [&](qsizetype from, QLatin1String end) {
        const qsizetype at = text.indexOf(end, from);
        return at < 0 ? size : at + end.size();
    };
    for (qsizetype i = text.indexOf(QLatin1Char('<')); i >= 0 && i < size;
         i = text.indexOf(QLatin1Char('<'), i)) {
        const QStringView rest = text.mid(i);
        // Comments, CDATA sections and processing instructions are passed over whole, since a '<'
        // inside them starts no element.
        if (rest.startsWith(QLatin1String("<!--"))) {
            i = skipPast(i + 4, QLatin1String("-->"));
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            i = skipPast(i + 9, QLatin1String("]]>"));
        } else if (rest.startsWith(QLatin1String("<?"))) {
            i = skipPast(i + 2, QLatin1String("?>"));
        } else if (rest.size() > 1 && (rest.at(1).isLetter() || rest.at(1) == QLatin1Char('_') ||
                                       rest.at(1) == QLatin1Char(':') || rest.at(1).unicode() >= 0x80)) {
            // Exactly maxElements elements still pass.
            if (++elements > maxElements) {
                error = QStringLiteral("the document has more than %1 elements").arg(maxElements);
                return false;
            }
            // An attribute is a '=' outside quoted values; the tag ends at a '>' outside them.
            qsizetype attributes = 0;
            QChar quote;
            // Begins after the '<' and the first character of the name. In <a b="x>y" c='1'> the
            // quoted '>' is passed over, two attributes are counted, and i stops at the last '>',
            // from where the search for the next '<' goes on.
            for (i += 2; i < size; ++i) {
                const QChar c = text.at(i);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('=')) {
                    if (++attributes > maxAttributes) {
                        error = QStringLiteral("an element has more than %1 attributes").arg(maxAttributes);
                        return false;
                    }
                } else if (c == QLatin1Char('>')) {
                    break;
                }
            }
        } else {
            // End tags and other markup are not counted; one step past the '<' is enough to find
            // the next.
            ++i;
        }
    }
    return true;
}

bool parseDocument(const QByteArray& data, const QString& rootName, Element& root, QString& error,
                   int maxDepth, qsizetype maxElements)
{
    QString text;
    if (!decodeDocument(data, text, error) || !checkMarkup(text, maxAttributesPerElement, maxElements, error))
        return false;
    QXmlStreamReader reader(text);
    if (!skipToRoot(reader, rootName) || !readSubtree(reader, root, maxDepth)) {
        error = readerError(reader);
        return false;
    }
    // Reads on past the root so that stray content after it is found as an error too.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) {
        error = readerError(reader);
        return false;
    }
    return true;
}

} // namespace QbSdk
