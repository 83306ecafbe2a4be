/*
 * Holds a company file in memory as a list of records, reads it from XML and writes it back.
 * load() parses and checks the whole document, takes over its records and then scans them for the
 * highest numbers in use, from which newId() and newTxnNumber() carry on. Changes to the records
 * stay in memory until save() or saveAs() writes the complete file again. Callers ask
 * hasNumbersLeft() before they draw numbers, because the drawing methods merely assert it.
 */
#include "atomicsave/AtomicSaveFile.h"

#include <qbsdk/CompanyFile.h>
#include <qbsdk/RegularFile.h>
#include <qbsdk/SdkError.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <climits>

namespace QbSdk {

namespace {

const QString rootName = QStringLiteral("CompanyFile");
// A company file is ours, but people edit it by hand: hold it to sane limits all the same.
const qint64 maxFileSize = qint64(1) << 30;
const int maxDepth = 16;
// Some fifty elements a record: room for a hundred thousand records.
const qsizetype maxElements = 5'000'000;

// The highest number found in any of these three elements sets the one counter from which newId()
// draws.
bool isIdElement(QStringView name)
{
    return name == QLatin1String("ListID") || name == QLatin1String("TxnID") ||
           name == QLatin1String("TxnLineID");
}

// Raises both counters to the highest values found at any depth, so the IDs of lines inside a bill
// count too. The number is the hexadecimal part before the first dash: "0000002A-1700000000"
// counts as 42. An ID whose first part is not a 32-bit hexadecimal number is passed over.
void scanElementIds(const Element& element, quint32& last, int& lastTxnNumber)
{
    for (const Element& child : element.children()) {
        if (isIdElement(child.name())) {
            bool ok = false;
            const quint32 value = child.text().section(QLatin1Char('-'), 0, 0).toUInt(&ok, 16);
            if (ok && value > last)
                last = value;
        } else if (child.name() == QLatin1String("TxnNumber")) {
            // A number beyond the counter's range uses it up rather than being passed over.
            bool ok = false;
            // The lower bound keeps the counter from falling: with 7 reached, a 3 leaves it at 7.
            const qint64 number = child.text().trimmed().toLongLong(&ok);
            if (ok)
                lastTxnNumber = int(qBound(qint64(lastTxnNumber), number, qint64(INT_MAX)));
        } else if (!child.children().empty()) {
            scanElementIds(child, last, lastTxnNumber);
        }
    }
}

// Works on leaves and goes down into the rest. A leaf is moved if its name ends in "Date" and it
// holds ten characters, or if it is one of the two time stamps, whose time of day is kept: one day
// turns "2024-01-31T08:00:00" into "2024-02-01T08:00:00". Text that is no valid date stays as it
// is.
void shiftElementDates(Element& element, qint64 days)
{
    for (Element& child : element.children()) {
        if (!child.children().empty()) {
            shiftElementDates(child, days);
            continue;
        }
        const QString& text = child.text();
        if (child.name().endsWith(QLatin1String("Date")) && text.size() == 10) {
            const QDate day = QDate::fromString(text, Qt::ISODate);
            if (day.isValid())
                child.setText(day.addDays(days).toString(Qt::ISODate));
        } else if ((child.name() == QLatin1String("TimeCreated") ||
                    child.name() == QLatin1String("TimeModified")) &&
                   text.size() > 10) {
            const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
            if (day.isValid())
                child.setText(day.addDays(days).toString(Qt::ISODate) + text.mid(10));
        }
    }
}

} // namespace

CompanyFile CompanyFile::load(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw SdkError(
            SdkError::CompanyFileMissing,
            QStringLiteral("The company file \"%1\" does not exist.").arg(QDir::toNativeSeparators(path)));
    QByteArray data;
    QString readError;
    if (!readRegularFile(path, maxFileSize, data, readError))
        throw SdkError(SdkError::CompanyFileUnreadable,
                       QStringLiteral("The company file \"%1\" cannot be read: %2.")
                           .arg(QDir::toNativeSeparators(path), readError));

    CompanyFile company;
    company.m_path = path;
    Element root;
    QString error;
    if (!parseDocument(data, rootName, root, error, maxDepth, maxElements))
        throw SdkError(SdkError::CompanyFileMalformed,
                       QStringLiteral("The company file \"%1\" is damaged: %2.")
                           .arg(QDir::toNativeSeparators(path), error));
    // Each child of the root must be a record with content. CompanyRet is the one kind that may
    // lack both ListID and TxnID.
    for (const Element& record : root.children()) {
        if (!record.name().endsWith(QLatin1String("Ret")) || record.children().empty())
            throw SdkError(SdkError::CompanyFileMalformed,
                           QStringLiteral("The company file \"%1\" is damaged: \"%2\" is not a record.")
                               .arg(QDir::toNativeSeparators(path), record.name()));
        if (record.name() != QLatin1String("CompanyRet") && !record.has(u"ListID") && !record.has(u"TxnID"))
            throw SdkError(
                SdkError::CompanyFileMalformed,
                QStringLiteral("The company file \"%1\" is damaged: a %2 has neither ListID nor TxnID.")
                    .arg(QDir::toNativeSeparators(path), record.name()));
    }
    company.m_records = std::move(root.children());
    // Must follow the move of the records, which it reads. Without it newId() could hand out
    // numbers that the file already uses.
    company.scanIds();
    return company;
}

bool CompanyFile::save(QString& error) const
{
    return saveAs(m_path, error);
}

// The document is built in memory before the target is touched. The company's own path stays the
// same, so a later save() still goes to m_path.
bool CompanyFile::saveAs(const QString& path, QString& error) const
{
    QByteArray data;
    QXmlStreamWriter writer(&data);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(rootName);
    for (const Element& record : m_records)
        record.write(writer);
    writer.writeEndDocument();

    return saveFileAtomically(path, data, error);
}

// The sum is made in 64 bits because it could wrap in 32: with 0xFFFFFFFE as the last ID, one more
// is allowed and two are refused. The transaction number is checked for a single one.
bool CompanyFile::hasNumbersLeft(qsizetype ids, bool txnNumber) const
{
    return quint64(m_lastId) + quint64(ids) <= 0xFFFFFFFFu && (!txnNumber || m_lastTxnNumber < INT_MAX);
}

// After 41 the next ID begins with "0000002A", followed by a dash and the current time in seconds.
// The counter alone keeps IDs apart, as two made in the same second share the second part.
QString CompanyFile::newId()
{
    Q_ASSERT(hasNumbersLeft(1, false));
    ++m_lastId;
    return QStringLiteral("%1-%2")
        .arg(m_lastId, 8, 16, QLatin1Char('0'))
        .arg(QDateTime::currentSecsSinceEpoch())
        .toUpper();
}

int CompanyFile::newTxnNumber()
{
    Q_ASSERT(hasNumbersLeft(0, true));
    return ++m_lastTxnNumber;
}

void CompanyFile::shiftDates(qint64 days)
{
    for (Element& record : m_records)
        shiftElementDates(record, days);
}

// The result is an invalid date when no record has a readable TxnDate, so callers must test it.
QDate CompanyFile::newestTxnDate() const
{
    QDate newest;
    for (const Element& record : m_records) {
        const QDate day = QDate::fromString(record.value(u"TxnDate"), Qt::ISODate);
        if (day.isValid() && (!newest.isValid() || day > newest))
            newest = day;
    }
    return newest;
}

void CompanyFile::scanIds()
{
    for (const Element& record : m_records)
        scanElementIds(record, m_lastId, m_lastTxnNumber);
}

} // namespace QbSdk
