// The store file's own reader and writer against the binding they stand in for: what StoreFile
// writes must be byte for byte what serializeDB writes for the same records, and what it reads
// must be the records readDB (parseDB, ill-formed dates read as null) reads, for every file, or
// a refusal where readDB refuses.
#include "TestFiles.h"
#include "TestHome.h"
#include "core/ResultLog.h"
#include "document/Document.h"
#include "store/BindingReader.h"
#include "store/StoreFile.h"
#include "store/XMLDBManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <DBSchema.hxx>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>

using Halvek::Invoicer::Document;
using Halvek::Invoicer::ResultLog;
using Halvek::Invoicer::StoreFile;
using Halvek::Invoicer::XMLDBManager;

namespace {

// Both writers are given this same path for the root's schema attribute, so the root tag gives no
// difference of its own. One row below also rebuilds the whole root tag from it.
const std::string schema = "/home/clerk/.local/share/Halvek Software/Corvana/db/DBSchema.xsd";

// Builds a record that depends on n alone, so the tests can search the file text for known values.
// Record 1 has InDate 2026-12-18+01:01, Date 2026-02-02, Status 2, IsReceived true and Amount
// 101.25, while record 0 has the zone 0:00, written as Z. Changing a formula here makes the
// replacements in fileWith() miss their text.
DBDocument makeRecord(int n)
{
    DBDocument record;
    const std::string number = std::to_string(n);
    // The number is padded to 12 digits, so n may have no more than that: 1 ends the UUID in
    // 000000000001.
    record.setUUID("0b8c3a5e-0000-4000-8000-" + std::string(12 - number.size(), '0') + number);
    record.setID("INV-" + number);
    record.setUBLFile("/home/clerk/.local/share/Halvek Software/Corvana/db/" + number + ".xml");
    // PDFFile and SendError stay empty so that the file holds <PDFFile/> and <SendError/>, which
    // some rows replace.
    record.setPDFFile("");
    record.setInDate(xml_schema::date(2026, 12, 18, short(n % 15), short(n % 60)));
    // The day never passes 28, so it exists in every month.
    record.setDate(xml_schema::date(2026, 1 + n % 12, 1 + n % 28));
    record.setIdentifier("INV-" + number);
    record.setSenderName("Supplier " + std::to_string(n % 7) + " Ltd.");
    record.setReceiverName("Fenwick Joinery");
    record.setStatus(1 + n % 2);
    record.setIsReceived(n % 3 != 0);
    record.setSendError("");
    // A quarter is exact in binary, so the amount is written without rounding, as 101.25 for
    // record 1.
    record.setAmount(100.25 + n);
    return record;
}

DB makeDB(int count)
{
    DB db;
    for (int n = 0; n < count; ++n)
        db.getDBDocument().push_back(makeRecord(n));
    return db;
}

// What serializeDB writes, or nothing when it refuses the records.
std::optional<QByteArray> bindingBytes(const DB& db)
{
    std::ostringstream out;
    // The empty prefix with an empty name stands for no namespace, which makes the serializer
    // write the path as xsi:noNamespaceSchemaLocation.
    xml_schema::namespace_infomap map;
    map[""].name = "";
    map[""].schema = schema;
    // The last two exception types do not derive from std::exception, so each needs its own
    // handler; without them a refused text would end the test instead of counting as a refusal.
    try {
        serializeDB(out, db, map, "UTF-8", 0);
    } catch (const std::exception&) {
        return std::nullopt;
    } catch (const xercesc::DOMException&) {
        return std::nullopt;
    } catch (const xsd::cxx::xml::invalid_utf8_string&) {
        return std::nullopt;
    }
    const std::string text = out.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// A null result means that readDB refused the bytes, which readingDisagreement() compares with a
// refusal by StoreFile.
std::unique_ptr<DB> bindingRecords(const QByteArray& bytes)
{
    std::istringstream in(bytes.toStdString());
    try {
        return Halvek::Invoicer::readDB(in);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// What StoreFile writes into a new file in folder, or nothing (with the reason) when it fails.
std::optional<QByteArray> storeBytes(StoreFile& store, const DB& db, const QString& path,
                                     QString* reason = nullptr)
{
    // QSaveFile writes to a temporary file and puts it at path only on commit(), so a refused
    // write leaves an earlier file there untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    QString error;
    // A refusal without a reason comes back as bytes instead of nothing, so a test that expects a
    // refusal fails on it.
    if (!store.write(file, db, QString::fromStdString(schema), error)) {
        // A refusal gives its reason.
        if (error.isEmpty())
            return QByteArray("no reason given");
        if (reason)
            *reason = error;
        file.cancelWriting();
        return std::nullopt;
    }
    if (!file.commit())
        return std::nullopt;
    // The bytes are read back from disk, so the comparison covers what really reached the file.
    return readAll(path);
}

// The zone's hours and minutes count only if both dates have a zone. 2026-12-18 and 2026-12-18Z
// differ, because only the second has one.
bool sameDate(const xml_schema::date& a, const xml_schema::date& b)
{
    return a.year() == b.year() && a.month() == b.month() && a.day() == b.day() &&
           a.zone_present() == b.zone_present() &&
           (!a.zone_present() || (a.zone_hours() == b.zone_hours() && a.zone_minutes() == b.zone_minutes()));
}

// Every member compared, the amount bit for bit (so that -0 and the NaNs count too).
QString difference(const DB& a, const DB& b)
{
    const auto& left = a.getDBDocument();
    const auto& right = b.getDBDocument();
    if (left.size() != right.size())
        return QStringLiteral("%1 records against %2").arg(left.size()).arg(right.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        const DBDocument& x = left[i];
        const DBDocument& y = right[i];
        // The amounts are copied into variables because memcmp needs their addresses. With ==
        // instead, 0.0 and -0.0 would pass as equal and a NaN would differ from itself.
        const double ax = x.getAmount();
        const double ay = y.getAmount();
        const bool same = x.getUUID() == y.getUUID() && x.getID() == y.getID() &&
                          x.getUBLFile() == y.getUBLFile() && x.getPDFFile() == y.getPDFFile() &&
                          sameDate(x.getInDate(), y.getInDate()) && sameDate(x.getDate(), y.getDate()) &&
                          x.getIdentifier() == y.getIdentifier() && x.getSenderName() == y.getSenderName() &&
                          x.getReceiverName() == y.getReceiverName() && x.getStatus() == y.getStatus() &&
                          x.getIsReceived() == y.getIsReceived() && x.getSendError() == y.getSendError() &&
                          std::memcmp(&ax, &ay, sizeof ax) == 0;
        // Only the first differing record is named, by its index from 0; an empty string at the
        // end means that all records agree.
        if (!same)
            return QStringLiteral("record %1 differs").arg(i);
    }
    return QString();
}

// Reads the file with StoreFile and with readDB and tells how they disagree, if they do.
QString readingDisagreement(StoreFile& store, const QString& path, std::unique_ptr<DB>* read = nullptr)
{
    QString error;
    std::unique_ptr<DB> ours = store.read(path, error);
    const std::unique_ptr<DB> theirs = bindingRecords(readAll(path));
    // Two refusals count as agreement, provided StoreFile explains its own.
    if (!ours && !theirs)
        return error.isEmpty() ? QStringLiteral("refused without a reason") : QString();
    if (!ours || !theirs)
        return ours ? QStringLiteral("read what readDB refuses") : QStringLiteral("refused: ") + error;
    const QString different = difference(*ours, *theirs);
    // The records are handed over even when they differ from readDB's. After a refusal the
    // caller's pointer is left as it was, so a null there tells that nothing was read.
    if (read)
        *read = std::move(ours);
    return different;
}

// Numbers the eight text members from 0 to 7, so that tests can loop over them or pick one at
// random. SendError is number 7 and also takes any other number.
void setText(DBDocument& record, int field, const std::string& value)
{
    switch (field) {
    case 0:
        record.setUUID(value);
        break;
    case 1:
        record.setID(value);
        break;
    case 2:
        record.setUBLFile(value);
        break;
    case 3:
        record.setPDFFile(value);
        break;
    case 4:
        record.setIdentifier(value);
        break;
    case 5:
        record.setSenderName(value);
        break;
    case 6:
        record.setReceiverName(value);
        break;
    default:
        record.setSendError(value);
        break;
    }
}

// The record in the canonical file text, with one element's text replaced.
QByteArray fileWith(const QByteArray& from, const QByteArray& to)
{
    const DB db = makeDB(3);
    // The result is used unchecked because makeRecord() produces only values that the binding can
    // write.
    QByteArray text = *bindingBytes(db);
    // Every occurrence is replaced: taking out <SendError/> changes all three records. An empty
    // "from" gives the file unchanged, and so does a text that does not occur, without any
    // warning.
    if (!from.isEmpty())
        text.replace(from, to);
    return text;
}

} // namespace

// Qt Test keeps column values in QVariant, which needs std::string declared as a metatype.
Q_DECLARE_METATYPE(std::string)

class TestStoreFormat : public QObject
{
    Q_OBJECT

    TestHome m_home;
    QTemporaryDir m_folder;

    QString path(const QString& name) const { return m_folder.filePath(name); }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        QVERIFY(m_folder.isValid());
        // Held for the whole run, so that exceptions of the XML library outlive no call.
        xercesc::XMLPlatformUtils::Initialize();
    }

    // Xerces counts these calls, so pairs of Initialize and Terminate made during the tests nest
    // inside this one and do not shut the library down.
    void cleanupTestCase() { xercesc::XMLPlatformUtils::Terminate(); }

    // Each row gives a text and whether the binding can write it. The flag is checked against the
    // binding as well as StoreFile, so a wrong row fails too.
    void awkwardTextsAreWrittenAsTheBindingWrites_data()
    {
        QTest::addColumn<std::string>("value");
        QTest::addColumn<bool>("writable");
        QTest::newRow("empty") << std::string() << true;
        QTest::newRow("markup") << std::string("Smith & <Sons> \"Ltd\" 'x'") << true;
        QTest::newRow("what would end a CDATA section") << std::string("a]]>b") << true;
        // These look like references but are plain text. Their ampersands have to be escaped, or
        // reading the file would turn "&amp;" into "&".
        QTest::newRow("references as text") << std::string("&amp; &#38; &lt;") << true;
        QTest::newRow("two-byte") << std::string("Jörg Müller Æøå") << true;
        QTest::newRow("three-byte") << std::string("€ 中文 \xef\xbf\xbd") << true;
        // The second character is U+10FFFF, the highest code point there is.
        QTest::newRow("four-byte") << std::string("\xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf") << true;
        QTest::newRow("tab and line feed") << std::string("a\tb\nc") << true;
        // An XML parser turns a literal carriage return, or one with its line feed, into a single
        // line feed, so how it is written decides what can be read back.
        QTest::newRow("carriage return") << std::string("a\r\nb\rc") << true;
        QTest::newRow("spaces only") << std::string("  ") << true;
        // White space with a line break changes how the serializer indents what follows.
        QTest::newRow("white space with a line break") << std::string(" \n  ") << true;
        QTest::newRow("line feed only") << std::string("\n") << true;
        QTest::newRow("carriage return only") << std::string("\r") << true;
        QTest::newRow("line feed and tab") << std::string("\n\t") << true;
        QTest::newRow("delete") << std::string("a\x7f") << true;
        QTest::newRow("C1 control") << std::string("a\xc2\x80\xc2\x9f") << true;
        // U+0085 and U+2028 are line ends in XML 1.1 but ordinary characters in XML 1.0.
        QTest::newRow("line separators") << std::string("\xc2\x85\xe2\x80\xa8") << true;
        // The characters that need escaping stand in the middle of three million others, so a long
        // run has to be written on both sides of them.
        QTest::newRow("very long") << std::string(1500000, 'x') + "&<" + std::string(1500000, 'y') << true;
        // The binding's transcoder reads an overlong form as the character it spells.
        QTest::newRow("overlong slash") << std::string("a\xc0\xafz") << true;
        // The length is given because the literal would otherwise end at its zero byte and leave
        // just "a".
        QTest::newRow("NUL") << std::string("a\0b", 3) << true;
        // XML 1.0 allows no control characters below U+0020 except tab, line feed and carriage
        // return, not even as references, so a writer can only refuse them.
        QTest::newRow("control character") << std::string("a\x01z") << false;
        QTest::newRow("escape") << std::string("\x1b[0m") << false;
        QTest::newRow("U+FFFE") << std::string("\xef\xbf\xbe") << false;
        QTest::newRow("U+FFFF") << std::string("\xef\xbf\xbf") << false;
        // These bytes spell U+D800, half of a surrogate pair, which is no character by itself.
        QTest::newRow("surrogate") << std::string("\xed\xa0\x80") << false;
        QTest::newRow("not UTF-8") << std::string("caf\xe9") << false;
        // The byte C3 opens a two-byte sequence, and here the text ends before the second byte.
        QTest::newRow("cut sequence") << std::string("a\xc3") << false;
    }

    void awkwardTextsAreWrittenAsTheBindingWrites()
    {
        QFETCH(std::string, value);
        QFETCH(bool, writable);
        // Each text is tried in every text member of the middle record, so damage to the record
        // before or after it shows as well.
        for (int field = 0; field < 8; ++field) {
            DB db = makeDB(3);
            setText(db.getDBDocument()[1], field, value);
            StoreFile store;
            QString reason;
            const auto ours = storeBytes(store, db, path(QStringLiteral("text")), &reason);
            const auto theirs = bindingBytes(db);
            // The binding is measured against the row first; StoreFile then has to accept and
            // refuse the same texts.
            QCOMPARE(theirs.has_value(), writable);
            QCOMPARE(ours.has_value(), writable);
            if (!writable) {
                QVERIFY(!reason.isEmpty());
                continue;
            }
            QCOMPARE(*ours, *theirs);
            // Read back, with the bytes of the record now known, and written again.
            std::unique_ptr<DB> read;
            QCOMPARE(readingDisagreement(store, path(QStringLiteral("text")), &read), QString());
            // The same StoreFile writes again after reading. The expected bytes come from the
            // records read, not from db, because reading can change a text: the overlong C0 AF
            // spells "/" (AF & 3F is 2F) and is written as that from then on.
            QCOMPARE(storeBytes(store, *read, path(QStringLiteral("again"))), bindingBytes(*read));
        }
    }

    // The rows cover the zone's limits and dates outside the calendar. The expected text is never
    // spelled out in the checks: the binding's output decides, and the row names only tell what to
    // look for.
    void everyDateFormIsWrittenAsTheBindingWrites_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("zoned");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::newRow("no zone") << 2026 << 12 << 18 << false << 0 << 0;
        QTest::newRow("Z") << 2026 << 12 << 18 << true << 0 << 0;
        QTest::newRow("+09:05") << 2026 << 12 << 18 << true << 9 << 5;
        QTest::newRow("+14:59") << 2026 << 12 << 18 << true << 14 << 59;
        // An offset past 14 hours or 59 minutes has no proper form. The binding then writes the
        // sign alone, and StoreFile must do the same.
        QTest::newRow("lone plus past 14") << 2026 << 12 << 18 << true << 15 << 30;
        QTest::newRow("lone plus past 59") << 2026 << 12 << 18 << true << 10 << 60;
        QTest::newRow("-03:30") << 2026 << 12 << 18 << true << -3 << -30;
        // The hours are 0, so the minus sign can come only from the minutes.
        QTest::newRow("-00:30") << 2026 << 12 << 18 << true << 0 << -30;
        QTest::newRow("-11:59") << 2026 << 12 << 18 << true << -11 << -59;
        QTest::newRow("lone minus") << 2026 << 12 << 18 << true << -15 << 0;
        QTest::newRow("mixed signs") << 2026 << 12 << 18 << true << 3 << -30;
        // This is the null date that readDB gives for an ill-formed one, so a store that was read
        // can hold it and has to be writable.
        QTest::newRow("year 0, month 0, day 0") << 0 << 0 << 0 << false << 0 << 0;
        QTest::newRow("year 9") << 9 << 1 << 1 << true << 1 << 0;
        QTest::newRow("five-digit year") << 12345 << 6 << 30 << false << 0 << 0;
        QTest::newRow("negative year") << -5 << 1 << 1 << false << 0 << 0;
        QTest::newRow("month 13") << 2026 << 13 << 1 << false << 0 << 0;
        QTest::newRow("day 32") << 2026 << 1 << 32 << true << 1 << 0;
    }

    void everyDateFormIsWrittenAsTheBindingWrites()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, zoned);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        const auto m = static_cast<unsigned short>(month);
        const auto d = static_cast<unsigned short>(day);
        // A date without a zone needs the shorter constructor, because a zone of 0 hours and 0
        // minutes would mean Z.
        const xml_schema::date date =
            zoned ? xml_schema::date(year, m, d, short(hours), short(minutes)) : xml_schema::date(year, m, d);
        // The date goes into InDate and Date in turn, since each is written and read as an element
        // of its own.
        for (bool inDate : {true, false}) {
            DB db = makeDB(2);
            if (inDate)
                db.getDBDocument()[0].setInDate(date);
            else
                db.getDBDocument()[0].setDate(date);
            StoreFile store;
            const auto ours = storeBytes(store, db, path(QStringLiteral("date")));
            QVERIFY(ours.has_value());
            QCOMPARE(*ours, *bindingBytes(db));
            // Some of these written forms are not valid dates, so this checks that both readers
            // make the same of them, not that the date comes back.
            QCOMPARE(readingDisagreement(store, path(QStringLiteral("date"))), QString());
        }
    }

    // The status and the received flag vary along with the amount, so the same rows also cover a
    // zero, a negative, the smallest and the largest status.
    void amountsAndNumbersAreWrittenAsTheBindingWrites_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("received");
        QTest::newRow("zero") << 0.0 << qint64(1) << true;
        QTest::newRow("minus zero") << -0.0 << qint64(2) << false;
        QTest::newRow("hundred") << 100.0 << qint64(0) << true;
        QTest::newRow("12.5") << 12.5 << qint64(-1) << true;
        QTest::newRow("0.1") << 0.1 << qint64(1) << true;
        QTest::newRow("1234.56") << 1234.56 << qint64(1) << true;
        // The amount keeps 15 digits after the point, so this value rounds to zero although it is
        // not zero.
        QTest::newRow("below the last digit") << 1e-16 << qint64(1) << true;
        QTest::newRow("rounded up into the last digit") << 5e-16 << qint64(1) << true;
        // 2^-16 has exactly 16 fraction digits, the last a 5: the tie is broken to even.
        QTest::newRow("tie") << std::ldexp(1.0, -16) << qint64(1) << true;
        // 2^-16 is 0.0000152587890625 and its 15th digit, 2, is even, so it stays. Three times
        // that is 0.0000457763671875, whose 15th digit, 7, is odd, so it goes up to 8.
        QTest::newRow("tie upwards") << 3 * std::ldexp(1.0, -16) << qint64(1) << true;
        // There are 16 nines here, so rounding to 15 digits carries all the way into the whole
        // part.
        QTest::newRow("just below one") << 0.9999999999999999 << qint64(1) << true;
        QTest::newRow("many digits") << 123456789.123456789 << qint64(1) << true;
        QTest::newRow("1e16") << 1e16 << qint64(1) << true;
        QTest::newRow("1e300") << 1e300 << std::numeric_limits<qint64>::max() << true;
        QTest::newRow("lowest") << std::numeric_limits<double>::lowest() << std::numeric_limits<qint64>::min()
                                << false;
        QTest::newRow("denormal") << std::numeric_limits<double>::denorm_min() << qint64(1) << true;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(1) << true;
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << qint64(1) << true;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << qint64(1) << true;
    }

    void amountsAndNumbersAreWrittenAsTheBindingWrites()
    {
        QFETCH(double, amount);
        QFETCH(qint64, status);
        QFETCH(bool, received);
        // The second of two records is changed, so the first shows that its neighbour is left
        // alone.
        DB db = makeDB(2);
        db.getDBDocument()[1].setAmount(amount);
        db.getDBDocument()[1].setStatus(status);
        db.getDBDocument()[1].setIsReceived(received);
        StoreFile store;
        const auto ours = storeBytes(store, db, path(QStringLiteral("amount")));
        QVERIFY(ours.has_value());
        QCOMPARE(*ours, *bindingBytes(db));
        QCOMPARE(readingDisagreement(store, path(QStringLiteral("amount"))), QString());
    }

    // With no records the root has no children, a form that the other tests do not write.
    void emptyStoreIsWrittenAsTheBindingWrites()
    {
        StoreFile store;
        QCOMPARE(storeBytes(store, DB(), path(QStringLiteral("empty"))), bindingBytes(DB()));
        QCOMPARE(readingDisagreement(store, path(QStringLiteral("empty"))), QString());
    }

    // Random adds, updates and removals, with writes and reads in between: every file written
    // is what serializeDB writes, every read gives what readDB gives, whatever was copied from
    // the last file and whatever was written anew.
    void randomChangesKeepTheBytesOfTheBinding_data()
    {
        // The seeds are fixed, so a failing row repeats exactly the same changes.
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 17u, 2026u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void randomChangesKeepTheBytesOfTheBinding()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        // The texts mix plain ones with those whose written form is special: escaped markup, an
        // overlong character, and line breaks that change the indentation of what follows.
        const std::string texts[] = {"",
                                     "plain",
                                     "a & b < c > d",
                                     "Jörg € \xf0\x9f\x98\x80",
                                     "\r\n\t",
                                     "\n  ",
                                     "a\xc0\xafz",
                                     " ",
                                     std::string(5000, 'L'),
                                     "]]>",
                                     "\"quoted\" 'x'"};
        const xml_schema::date dates[] = {
            xml_schema::date(2026, 12, 18),         xml_schema::date(2026, 12, 18, 0, 0),
            xml_schema::date(2026, 12, 18, 14, 30), xml_schema::date(2026, 12, 18, -3, -5),
            xml_schema::date(2026, 12, 18, 15, 0),  xml_schema::date(12345, 1, 2)};
        const double amounts[] = {0.0, -0.0, 12.5, 1234.56, 1e300, std::numeric_limits<double>::infinity(),
                                  0.1};
        // Makes one random change to a record: a text, the InDate, the amount, or the status
        // together with the received flag. The value drawn may equal the old one, so a changed
        // record can also turn out the same.
        const auto change = [&](DBDocument& record) {
            switch (random.bounded(4)) {
            case 0:
                setText(record, random.bounded(8), texts[random.bounded(int(std::size(texts)))]);
                break;
            case 1:
                record.setInDate(dates[random.bounded(int(std::size(dates)))]);
                break;
            case 2:
                record.setAmount(amounts[random.bounded(int(std::size(amounts)))]);
                break;
            default:
                record.setStatus(random.bounded(3));
                record.setIsReceived(random.bounded(2) == 1);
                break;
            }
        };

        auto db = std::make_unique<DB>(makeDB(40));
        // One StoreFile serves all rounds, so whatever it remembers from earlier files has to stay
        // right through every add, change and removal.
        StoreFile store;
        // The counter only goes up, so a new record never takes the number of a removed one.
        int next = 40;
        for (int round = 0; round < 60; ++round) {
            auto& records = db->getDBDocument();
            // The upper bound is excluded, so a round makes one to five changes.
            for (int step = random.bounded(1, 6); step > 0; --step) {
                // An empty list allows only an add, as the other two kinds need a record to pick.
                const int kind = records.empty() ? 0 : random.bounded(3);
                if (kind == 0) {
                    DBDocument record = makeRecord(next++);
                    change(record);
                    records.push_back(record);
                } else if (kind == 1) {
                    change(records[std::size_t(random.bounded(int(records.size())))]);
                } else {
                    const auto at = records.begin() + random.bounded(int(records.size()));
                    // Now and then several neighbours at once, as a removal of a selection does.
                    records.erase(at, at + std::min<int>(random.bounded(1, 4), int(records.end() - at)));
                }
            }
            // Every round has its own file name, so the file written before it stays in place.
            const QString file = path(QStringLiteral("round-%1").arg(round));
            const auto ours = storeBytes(store, *db, file);
            QVERIFY(ours.has_value());
            QCOMPARE(*ours, *bindingBytes(*db));
            // About every third round reads the file back and goes on with the records read, so
            // later writes start now from records in memory and now from records of a file.
            if (random.bounded(3) == 0) {
                std::unique_ptr<DB> read;
                QCOMPARE(readingDisagreement(store, file, &read), QString());
                db = std::move(read);
            }
        }
    }

    // The rows do not say whether a file should be read or refused: readDB decides, and StoreFile
    // has to agree with it. Most rows alter the text of fileWith(), so they depend on the exact
    // layout that the binding writes.
    void filesInOtherFormsReadAsTheBindingReadsThem_data()
    {
        QTest::addColumn<QByteArray>("text");
        // This is the UUID of record 1, so a replacement changes just the second of the three
        // records.
        const QByteArray record = "<UUID>0b8c3a5e-0000-4000-8000-000000000001</UUID>";
        QTest::newRow("as written") << fileWith({}, {});
        QTest::newRow("empty store") << *bindingBytes(DB());
        QTest::newRow("empty elements written open") << fileWith("<PDFFile/>", "<PDFFile></PDFFile>");
        // The references are hexadecimal and decimal: &#x30; is "0" and &#56; is "8", so the value
        // begins with "0b8c3a5e-" again.
        QTest::newRow("character references")
            << fileWith(record, "<UUID>&#x30;b&#56;c3a5e-&#x10FFFF;&amp;&quot;&apos;&lt;&gt;</UUID>");
        QTest::newRow("markup characters as they are") << fileWith(record, "<UUID>a > b \" ' c</UUID>");
        // XML Schema also allows "1" for true, here with line breaks around it. Records 1 and 2
        // are received, so both change.
        QTest::newRow("white space around values")
            << fileWith("<Status>2</Status>", "<Status> 2 </Status>")
                   .replace("<IsReceived>true</IsReceived>", "<IsReceived>\n1\n</IsReceived>");
        // +1.0125e2 is 101.25 again, and -0002 is -2.
        QTest::newRow("other numbers") << fileWith("<Amount>101.25</Amount>", "<Amount>+1.0125e2</Amount>")
                                              .replace("<Status>2</Status>", "<Status>-0002</Status>");
        QTest::newRow("other date forms")
            << fileWith("<Date>2026-02-02</Date>", "<Date>-0044-03-15+01:00</Date>")
                   .replace("<InDate>2026-12-18+01:01</InDate>", "<InDate>2026-12-18Zulu</InDate>");
        // Dates the binding would not read fully are read as the null date, as readDB reads them.
        QTest::newRow("dates that are no dates")
            << fileWith("<Date>2026-02-02</Date>", "<Date>26-02-02</Date>")
                   .replace("<InDate>2026-12-18+01:01</InDate>", "<InDate>2026-1-18</InDate>")
                   .replace("<InDate>2026-12-18Z</InDate>", "<InDate> \t2026-12-18Z</InDate>");
        // The literal is split because \xa0 followed directly by 2026 would be read as one long
        // hexadecimal escape.
        QTest::newRow("date behind a no-break space")
            << fileWith("<Date>2026-02-02</Date>", "<Date>\xc2\xa0"
                                                   "2026-02-02</Date>");
        QTest::newRow("other white space")
            << fileWith("\n    <ID>", "\t\r\n<ID>").replace("</DBDocument>", "</DBDocument >");
        QTest::newRow("carriage returns in text") << fileWith(record, "<UUID>a\r\nb\rc</UUID>");
        QTest::newRow("comment") << fileWith(record, record + "<!-- kept by hand -->");
        QTest::newRow("CDATA") << fileWith(record, "<UUID><![CDATA[a <b> & c]]></UUID>");
        QTest::newRow("attribute on a record") << fileWith("<DBDocument>", "<DBDocument note='x'>");
        // The ID is taken from its place before UBLFile and put behind PDFFile, in record 1 only.
        QTest::newRow("children in another order")
            << fileWith("<ID>INV-1</ID>\n    <UBLFile>", "<UBLFile>")
                   .replace("<PDFFile/>\n    <InDate>2026-12-18+01:01",
                            "<PDFFile/><ID>INV-1</ID><InDate>2026-12-18+01:01");
        // The unknown element already stands behind the first record, so the reader has to decide
        // there what becomes of the rest.
        QTest::newRow("unknown element ends the list")
            << fileWith("</DBDocument>\n  <DBDocument>", "</DBDocument><Other/><DBDocument>");
        QTest::newRow("single quotes and no declaration")
            << fileWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n", "")
                   .replace("xsi:noNamespaceSchemaLocation=\"", "xsi:noNamespaceSchemaLocation='")
                   .replace(".xsd\">", ".xsd'>");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf" + fileWith({}, {}));
        // This has to match the root tag in the file to the letter, or the next row would test the
        // unchanged file.
        const QByteArray rootTag = "<DB xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xsi:noNamespaceSchemaLocation=\"" +
                                   QByteArray::fromStdString(schema) + "\">";
        QTest::newRow("no attributes") << fileWith(rootTag, "<DB>");
        QTest::newRow("comment after the root") << QByteArray(fileWith({}, {}) + "<!-- end -->\n");
        // Damaged files: readDB refuses them, and so must the reader.
        QTest::newRow("truncated") << fileWith({}, {}).left(700);
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("not UTF-8") << fileWith(record, "<UUID>caf\xe9</UUID>");
        // The same bytes are accepted when they come from a record in memory, as the writing test
        // above shows, but not when they stand in a file.
        QTest::newRow("overlong form") << fileWith(record, "<UUID>a\xc0\xafz</UUID>");
        QTest::newRow("control character") << fileWith(record, "<UUID>a\x01z</UUID>");
        QTest::newRow("reference to a control character") << fileWith(record, "<UUID>a&#1;z</UUID>");
        // XML itself defines only amp, lt, gt, quot and apos; nbsp belongs to HTML.
        QTest::newRow("unknown entity") << fileWith(record, "<UUID>&nbsp;</UUID>");
        QTest::newRow("bare ampersand") << fileWith(record, "<UUID>a & b</UUID>");
        QTest::newRow("end of CDATA in text") << fileWith(record, "<UUID>a]]>b</UUID>");
        QTest::newRow("mismatched end tag") << fileWith(record, "<UUID>x</UID>");
        QTest::newRow("missing SendError") << fileWith("<SendError/>", "");
        QTest::newRow("element inside a value") << fileWith(record, "<UUID><b>x</b></UUID>");
        // The default namespace also covers the children, so no element has the name that the
        // binding expects.
        QTest::newRow("root in a namespace") << fileWith("<DB ", "<DB xmlns=\"urn:other\" ");
        QTest::newRow("other root") << fileWith("<DB ", "<Store ").replace("</DB>", "</Store>");
        // The schema attribute keeps its xsi prefix, which is now declared nowhere.
        QTest::newRow("undeclared prefix")
            << fileWith(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"", "");
        QTest::newRow("text after the root") << QByteArray(fileWith({}, {}) + "trailing");
        QTest::newRow("second root") << QByteArray(fileWith({}, {}) + "<DB/>");
        QTest::newRow("duplicate attribute") << fileWith("<DB ", "<DB xsi:type=\"a\" xsi:type=\"b\" ");
    }

    void filesInOtherFormsReadAsTheBindingReadsThem()
    {
        QFETCH(QByteArray, text);
        const QString file = path(QStringLiteral("other-form"));
        {
            // The inner scope closes the file, so all bytes are on disk before it is read.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(out.write(text), qint64(text.size()));
        }
        StoreFile store;
        std::unique_ptr<DB> read;
        QCOMPARE(readingDisagreement(store, file, &read), QString());
        // Whatever was read is written as the binding writes it.
        if (read)
            QCOMPARE(storeBytes(store, *read, path(QStringLiteral("rewritten"))), bindingBytes(*read));
    }

    // The last file's bytes are copied only while that file is as it was read: one changed in
    // place by someone else gives no stale records.
    void fileChangedInPlaceIsNotCopiedFrom()
    {
        const QString file = path(QStringLiteral("changed-in-place"));
        DB db = makeDB(20);
        StoreFile store;
        QVERIFY(storeBytes(store, db, file).has_value());
        QString error;
        // Reading ties the store to this file, from which a later write may copy the bytes of
        // unchanged records.
        std::unique_ptr<DB> read = store.read(file, error);
        QVERIFY2(read, qPrintable(error));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::ReadWrite));
            QByteArray text = out.readAll();
            // Both words have eight letters, so the file keeps its length and every record its
            // position; only the contents tell that it changed.
            text.replace("Supplier", "Xupplier");
            QVERIFY(out.seek(0));
            QCOMPARE(out.write(text), qint64(text.size()));
        }
        // One record is changed and the other 19 are not, so those are the ones that could wrongly
        // be copied with "Xupplier" from the file.
        read->getDBDocument()[3].setSenderName("changed");
        // The expected bytes come from the records in memory, which still say "Supplier".
        QCOMPARE(storeBytes(store, *read, path(QStringLiteral("after-change"))), bindingBytes(*read));
    }

    // The bytes of unchanged records come from the file read even once it is gone from its
    // folder, as it is after a commit renamed a new file over it.
    void fileReadStaysTheSourceWhenReplaced()
    {
        const QString file = path(QStringLiteral("replaced"));
        const DB db = makeDB(30);
        // A separate StoreFile writes the file, so the one under test knows it only from reading.
        StoreFile writer;
        QVERIFY(storeBytes(writer, db, file).has_value());
        StoreFile store;
        QString error;
        std::unique_ptr<DB> read = store.read(file, error);
        QVERIFY2(read, qPrintable(error));
        QVERIFY(QFile::remove(file));
        // Removing record 10 moves the later ones down, so index 20 is then the former record 21.
        // Records 0 to 9, 11 to 20 and 22 to 29 remain unchanged: three runs with a gap between
        // them.
        read->getDBDocument().erase(read->getDBDocument().begin() + 10);
        read->getDBDocument()[20].setID("changed");
        const auto written = storeBytes(store, *read, path(QStringLiteral("after-replace")));
        QVERIFY(written.has_value());
        QCOMPARE(*written, *bindingBytes(*read));
    }

    // Through the store itself: what a commit leaves on disk is what serializeDB writes for the
    // records the store holds, and a damaged file is still kept aside.
    void commitsWriteTheBytesOfTheBinding()
    {
        // Files from earlier runs or tests would add to the record counts checked below.
        QDir(XMLDBManager::dataDirectory()).removeRecursively();
        const QString storePath = XMLDBManager::dataDirectory() + QStringLiteral("/Fenwick Joinery");
        // Each round opens the store anew and adds five documents to those on disk, so the file
        // holds 5, 10 and then 15 records.
        for (int round = 0; round < 3; ++round) {
            XMLDBManager store;
            store.open(QStringLiteral("Fenwick Joinery"));
            for (int n = 0; n < 5; ++n) {
                Document document;
                // The round is part of the id, so no round repeats the id of an earlier one.
                document.setId(QStringLiteral("INV-%1-%2").arg(round).arg(n));
                document.setSenderName(QStringLiteral("Smith & <Sons> Ünïcode"));
                document.setInDate(QDateTime(QDate(2026, 12, 18), QTime(9 + 2 * n, 5)));
                document.setAmount(1250.4 + n);
                document.setIsReceived(true);
                store.addDocument(&document);
            }
            QVERIFY(store.commit());
            const QByteArray written = readAll(storePath);
            // The expected bytes are built from the records in the written file itself, so that
            // comparison checks the form only; the count below checks that no document is missing.
            std::unique_ptr<DB> records = bindingRecords(written);
            QVERIFY(records);
            QCOMPARE(records->getDBDocument().size(), std::size_t(5 * (round + 1)));
            xml_schema::namespace_infomap map;
            std::ostringstream out;
            map[""].name = "";
            // The store writes its own schema path, not the constant used above, so bindingBytes()
            // cannot serve here.
            map[""].schema = XMLDBManager::schemaPath().toStdString();
            serializeDB(out, *records, map, "UTF-8", 0);
            QCOMPARE(written, QByteArray::fromStdString(out.str()));
        }
    }

    void damagedStoreIsStillKeptAside_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("control character") << fileWith("<UUID>0b8c3a5e", "<UUID>\x01");
        // The parser throws an exception of its own, outside the standard family, for this one.
        QTest::newRow("unknown XML version") << fileWith("<?xml version=\"1.0\"", "<?xml version=\"1.08\"");
    }

    void damagedStoreIsStillKeptAside()
    {
        QFETCH(QByteArray, damaged);
        // If the text to replace were not found, the file would be intact and the test would show
        // nothing.
        QVERIFY(damaged != fileWith({}, {}));
        QDir(XMLDBManager::dataDirectory()).removeRecursively();
        // The log is a single instance shared by all tests, so entries from earlier ones are
        // cleared first.
        ResultLog::instance().clear();
        const QString storePath = XMLDBManager::dataDirectory() + QStringLiteral("/Damaged");
        {
            QFile out(storePath);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(damaged), qint64(damaged.size()));
        }
        XMLDBManager store;
        store.open(QStringLiteral("Damaged"));
        // The damaged file gives no documents, but the store must still open and answer.
        QVERIFY(store.documents(true, Document::StatusPending).isEmpty());
        const QStringList aside = QDir(XMLDBManager::dataDirectory())
                                      .entryList({QStringLiteral("Damaged.unreadable-*")}, QDir::Files);
        // Exactly one copy is expected, and the next check wants it byte for byte, so that nothing
        // of the damaged file is lost.
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(XMLDBManager::dataDirectory() + QLatin1Char('/') + aside.first()), damaged);
    }
};

QTEST_GUILESS_MAIN(TestStoreFormat)
#include "test_store_format.moc"
