// The generated database binding, exercised through real files written and read by it.
#include <QTest>

#include <DBSchema.hxx>
#include <sstream>

namespace {

// Leaves the root element open: a test appends its records and the closing tag itself.
const char* const header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DB>";

// The defaults give a complete record. The tail replaces everything after IsReceived, which lets a
// test drop SendError while the rest stays in place.
std::string record(const std::string& inDate = "2026-12-01Z", const std::string& isReceived = "true",
                   const std::string& tail = "<SendError/><Amount>1</Amount>")
{
    return "<DBDocument><UUID>u</UUID><ID>i</ID><UBLFile/><PDFFile/><InDate>" + inDate +
           "</InDate><Date>2026-11-30</Date><Identifier>n</Identifier><SenderName>s</SenderName>"
           "<ReceiverName>r</ReceiverName><Status>1</Status><IsReceived>" +
           isReceived + "</IsReceived>" + tail + "</DBDocument>";
}

std::unique_ptr<DB> parse(const std::string& text)
{
    std::istringstream in(text);
    // Without validation no schema file is needed. The binding's own checks for the root and for
    // required members still run, and the failure tests below rely on them.
    return parseDB(in, xml_schema::flags::dont_validate, xml_schema::properties());
}

std::string serialize(const DB& db)
{
    xml_schema::namespace_infomap map;
    map[""].name = "";
    // This path comes out as the xsi:noNamespaceSchemaLocation attribute that the round trip test
    // looks for.
    map[""].schema = "/data/db/DBSchema.xsd";
    std::ostringstream out;
    serializeDB(out, db, map, "UTF-8", 0);
    return out.str();
}

// The values are picked to strain the writer: a space in a path, characters XML must escape, and
// dates built without a zone.
DBDocument makeRecord()
{
    DBDocument document;
    document.setUUID("0b8c3a5e-0000-4000-8000-000000000001");
    document.setID("INV-7");
    document.setUBLFile("/tmp/a b.xml");
    document.setPDFFile("");
    document.setInDate(xml_schema::date(2026, 12, 18));
    document.setDate(xml_schema::date(2026, 12, 1));
    document.setIdentifier("INV-7");
    document.setSenderName("Smith & <Sons>");
    document.setReceiverName("Buyer");
    document.setStatus(2);
    document.setIsReceived(true);
    document.setSendError("");
    document.setAmount(12.5);
    return document;
}

// Returns the raw text of the first such element, with entities still escaped. The marker for a
// missing tag keeps it apart from an element that is present but empty. Searching for the opening
// bracket too means that Date does not match inside InDate.
std::string between(const std::string& text, const std::string& tag)
{
    const std::string open = "<" + tag + ">";
    const auto start = text.find(open);
    if (start == std::string::npos)
        return "<absent>";
    const auto end = text.find("</" + tag + ">", start);
    return text.substr(start + open.size(), end - start - open.size());
}

} // namespace

// The writing cases check the serialized text as well as the values read back, since a mistake
// made the same way in both directions would cancel out in a round trip alone. The reading cases
// start from text put together by hand.
class TestTessaly : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsEveryField()
    {
        DB db;
        db.getDBDocument().push_back(makeRecord());
        DBDocument second = makeRecord();
        second.setID("INV-8");
        db.getDBDocument().push_back(second);
        const std::string text = serialize(db);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        QVERIFY(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0) == 0);
        QVERIFY(text.find("xsi:noNamespaceSchemaLocation=\"/data/db/DBSchema.xsd\"") != std::string::npos);
        // The file must hold the escaped form, while the name read back further down must be the
        // plain one.
        QVERIFY(text.find("Smith &amp; &lt;Sons&gt;") != std::string::npos);

        const auto back = parse(text);
        QCOMPARE(back->getDBDocument().size(), std::size_t(2));
        const DBDocument& first = back->getDBDocument()[0];
        QCOMPARE(first.getUUID(), std::string("0b8c3a5e-0000-4000-8000-000000000001"));
        QCOMPARE(first.getSenderName(), std::string("Smith & <Sons>"));
        QCOMPARE(first.getUBLFile(), std::string("/tmp/a b.xml"));
        QCOMPARE(first.getPDFFile(), std::string());
        QCOMPARE(first.getStatus(), 2LL);
        QVERIFY(first.getIsReceived());
        QCOMPARE(first.getAmount(), 12.5);
        QCOMPARE(first.getDate().year(), 2026);
        QCOMPARE(first.getDate().day(), 1u);
        QCOMPARE(back->getDBDocument()[1].getID(), std::string("INV-8"));
    }

    // A zone of 0:00 is written as Z, and 14:30 still gets its digits. At 15:30 only the sign is
    // written, and reading that back keeps the day but yields no zone.
    void zoneDesignatorForms_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("zoneAfterRead");
        QTest::newRow("zero is Z") << 0 << 0 << "2026-12-18Z" << true;
        QTest::newRow("14:30") << 14 << 30 << "2026-12-18+14:30" << true;
        QTest::newRow("negative") << -5 << 0 << "2026-12-18-05:00" << true;
        QTest::newRow("15:30 lone sign") << 15 << 30 << "2026-12-18+" << false;
    }

    void zoneDesignatorForms()
    {
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(QString, written);
        QFETCH(bool, zoneAfterRead);
        DB db;
        DBDocument document = makeRecord();
        // Passing hours and minutes makes the zone present even when both are 0, which is why the
        // first row expects a Z instead of a bare date.
        document.setInDate(xml_schema::date(2026, 12, 18, short(hours), short(minutes)));
        db.getDBDocument().push_back(document);
        const std::string text = serialize(db);
        QCOMPARE(QString::fromStdString(between(text, "InDate")), written);

        const auto back = parse(text);
        const xml_schema::date& inDate = back->getDBDocument()[0].getInDate();
        QCOMPARE(inDate.day(), 18u);
        QCOMPARE(inDate.zone_present(), zoneAfterRead);
        // The lone sign carries no digits, so there is no zone to compare in that row.
        if (zoneAfterRead) {
            QCOMPARE(int(inDate.zone_hours()), hours);
            QCOMPARE(int(inDate.zone_minutes()), minutes);
        }
    }

    // Whole amounts are written without a decimal point, so 100.0 becomes 100, and fractions carry
    // no padding zeros.
    void decimalForms_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("written");
        QTest::newRow("integer") << 100.0 << "100";
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative") << -0.25 << "-0.25";
    }

    void decimalForms()
    {
        QFETCH(double, amount);
        QFETCH(QString, written);
        DB db;
        DBDocument document = makeRecord();
        document.setAmount(amount);
        db.getDBDocument().push_back(document);
        const std::string text = serialize(db);
        QCOMPARE(QString::fromStdString(between(text, "Amount")), written);
        // QCOMPARE allows doubles a small relative difference, which shrinks to nothing at zero:
        // that row must come back as exactly 0.
        QCOMPARE(parse(text)->getDBDocument()[0].getAmount(), amount);
    }

    // Neither writing nor reading checks the date against the calendar. The year is padded to four
    // digits and the month and day to two, so 0, 0, 0 becomes 0000-00-00 and returns as three
    // zeros.
    void zeroDateKeepsItsDigits()
    {
        DB db;
        DBDocument document = makeRecord();
        document.setDate(xml_schema::date(0, 0, 0));
        db.getDBDocument().push_back(document);
        const std::string text = serialize(db);
        QCOMPARE(between(text, "Date"), std::string("0000-00-00"));
        // The parsed tree owns the date: keep it alive while the date is read.
        const auto parsed = parse(text);
        const xml_schema::date& date = parsed->getDBDocument()[0].getDate();
        QCOMPARE(date.year(), 0);
        QCOMPARE(date.month(), 0u);
        QCOMPARE(date.day(), 0u);
    }

    // Only the exact words true and 1 count as true, once surrounding whitespace is dropped. Other
    // text, such as yes or TRUE, reads as false without raising an error.
    void readForms_data()
    {
        QTest::addColumn<QString>("isReceived");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("one") << "1" << true;
        QTest::newRow("padded") << "  true \n" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("TRUE") << "TRUE" << false;
    }

    void readForms()
    {
        QFETCH(QString, isReceived);
        QFETCH(bool, expected);
        const auto db = parse(header + record("2026-12-01Z", isReceived.toStdString()) + "</DB>");
        QCOMPARE(db->getDBDocument()[0].getIsReceived(), expected);
    }

    void reorderedChildrenRead()
    {
        // The members stand in exactly the reverse of the order used by record, so this passes
        // only if the reader finds them by name and not by position. InDate has no Z here, hence
        // the check that no zone appears.
        const std::string reordered =
            "<DBDocument><Amount>3.75</Amount><SendError>boom</SendError><IsReceived>false</IsReceived>"
            "<Status>2</Status><ReceiverName>r</ReceiverName><SenderName>s</SenderName>"
            "<Identifier>n</Identifier><Date>2026-11-30</Date><InDate>2026-12-01</InDate><PDFFile>p</PDFFile>"
            "<UBLFile>x</UBLFile><ID>i</ID><UUID>u</UUID></DBDocument>";
        const auto db = parse(header + reordered + "</DB>");
        QCOMPARE(db->getDBDocument().size(), std::size_t(1));
        QCOMPARE(db->getDBDocument()[0].getAmount(), 3.75);
        QCOMPARE(db->getDBDocument()[0].getSendError(), std::string("boom"));
        QVERIFY(!db->getDBDocument()[0].getInDate().zone_present());
    }

    // Reading stops quietly at the first element that is not a record. The one after Note is
    // therefore lost without an exception, and the list holds 1 entry, not 2.
    void foreignElementEndsTheList()
    {
        const auto db = parse(header + record() + "<Note/>" + record() + "</DB>");
        QCOMPARE(db->getDBDocument().size(), std::size_t(1));
    }

    void missingMemberIsNamed()
    {
        try {
            // This tail has an Amount but no SendError. Even an empty SendError would do, as the
            // default tail shows; leaving the element out is what raises the exception.
            parse(header + record("2026-12-01Z", "true", "<Amount>1</Amount>") + "</DB>");
            QFAIL("a record without SendError was accepted");
        } catch (const xml_schema::expected_element& e) {
            QCOMPARE(e.name(), std::string("SendError"));
        }
    }

    void wrongRootFails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("other name") << "<?xml version=\"1.0\"?><Store/>";
        // The local name is right here, but the default namespace makes it a different element, so
        // the root check has to compare both.
        QTest::newRow("namespaced DB") << "<?xml version=\"1.0\"?><DB xmlns=\"urn:example\"/>";
    }

    void wrongRootFails()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(xml_schema::unexpected_element, parse(text.toStdString()));
    }

    void malformedFileFails()
    {
        // The first 40 characters end inside the UBLFile tag, just after its letters UBL, so the
        // XML parser itself gives up before any member check matters.
        QVERIFY_THROWS_EXCEPTION(xml_schema::parsing, parse(header + record().substr(0, 40)));
    }
};

// Runs the slots under a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestTessaly)
#include "test_tessaly.moc"
