// qbXML encoding and decoding: real responses decoded, requests encoded in qbXML element order,
// values checked and escaped, hostile XML refused.
#include "TestFiles.h"

#include <qbsdk/MsgSetRequest.h>
#include <qbsdk/MsgSetResponse.h>
#include <qbsdk/SdkError.h>

#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

using namespace QbSdk;

namespace {

// The tests spell out this same folder in their SKIP_WITHOUT_SHARED calls, so a change of folder
// here has to be made there too.
QString corpusFile(const QString& name)
{
    return sharedData(QStringLiteral("corpus/qbxml/samples/qbwc-qbxml/") + name);
}

// A file that cannot be opened and one with nothing in it both give an empty string, so callers
// check for empty text and name the path in the failure. The bytes are read as UTF-8, whatever
// encoding the XML declaration names.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The element structure of a document: one "path" per element, in document order.
QStringList structure(const QString& xml)
{
    QStringList paths;
    // The names from the root down to the current element. For <A><B/><C/></A> the paths come out
    // as A, A/B, A/C.
    QStringList open;
    QXmlStreamReader reader(xml);
    // atEnd() also turns true after a parse error, so broken XML ends the loop with the paths
    // found up to that point instead of looping for good.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            open.append(reader.name().toString());
            paths.append(open.join(QLatin1Char('/')));
        } else if (reader.isEndElement()) {
            // The reader reports an end element only for a start it has seen, and a self-closed
            // element gives both, so the list is never empty here.
            open.removeLast();
        }
    }
    return paths;
}

// The names of the children of the first element called parent, in order.
QStringList childNames(const QString& xml, const QString& parent)
{
    QStringList names;
    QXmlStreamReader reader(xml);
    int depth = 0;
    // -1 means the parent has not been met yet. Depth counts from 1 at the root, so a found parent
    // has a depth above 0 and the two states cannot be confused.
    int parentDepth = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            // Once the parent is found this branch is closed, so a second element of that name
            // does not restart the search. For VendorAdd, under QBXML, QBXMLMsgsRq and
            // VendorAddRq, the parent's depth is 4: Name at depth 5 is taken, Addr1 at depth 6
            // inside VendorAddress is not.
            if (parentDepth < 0 && reader.name() == parent)
                parentDepth = depth;
            else if (parentDepth > 0 && depth == parentDepth + 1)
                names.append(reader.name().toString());
        } else if (reader.isEndElement()) {
            // Compared before the depth goes down, so it is true just when the parent itself
            // closes. Without the stop, the children of a second aggregate at the same depth, such
            // as the bill's second ItemLineAdd, would be added to the list.
            if (depth == parentDepth)
                break;
            --depth;
        }
    }
    return names;
}

// True when every name of ours appears in reference, in the same relative order.
bool inOrderOf(const QStringList& ours, const QStringList& reference)
{
    // The search goes on after the last match, so an entry of the reference is used at most once
    // and a repeated name needs a repeated entry. With the reference ItemRef, Desc, Quantity,
    // Cost, the names ItemRef, Cost match at 0 and 3; Cost, ItemRef fails, as nothing is left
    // after 3. An empty list of ours gives true, which is why the caller first checks that it is
    // not empty.
    int last = -1;
    for (const QString& name : ours) {
        const int at = reference.indexOf(name, last + 1);
        if (at < 0)
            return false;
        last = at;
    }
    return true;
}

// The 4 and 0 are the qbXML version, written as "4.0" in the envelope. The caller owns the set;
// the append calls return references into it, and what is set through them later shows up in its
// XML, so the set has to outlive them.
std::unique_ptr<MsgSetRequest> newSet()
{
    return std::make_unique<MsgSetRequest>(QStringLiteral("US"), 4, 0);
}

} // namespace

// Holds no state: each test builds its own set or parses its own text, so they can run alone or in
// any order. A slot ending in _data supplies the rows for the test of the same name, which Qt Test
// then runs once per row.
class TestQbSdkCodec : public QObject
{
    Q_OBJECT

private slots:
    void decodesCorpusResponses_data();
    void decodesCorpusResponses();
    void encodesLikeCorpusRequest();
    void encodesInQbXmlOrder_data();
    void encodesInQbXmlOrder();
    void queriesRepeatIncludeRetElement();
    void escapesHostileText();
    void checksValues_data();
    void checksValues();
    void convertsOleDates();
    void refusesBadResponses_data();
    void refusesBadResponses();
};

void TestQbSdkCodec::decodesCorpusResponses_data()
{
    // The names and types here have to agree with the QFETCH lines of the test, which look the
    // columns up by name at run time. A plain string literal streamed into a row is stored as a
    // QString.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("retName");
    QTest::addColumn<QString>("listId");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("hasCompanyName");

    QTest::newRow("customer query") << "responses/customer_query_rs.xml" << int(ResponseType::CustomerQueryRs)
                                    << "CustomerRet"
                                    << "10006-1211236622"
                                    << "ShipAddress/PostalCode"
                                    << "06268" << false;
    // Type 0 is what a response kind outside the ResponseType list reports. This is also the row
    // whose record carries a CompanyName, so has() is tried both ways across the table.
    QTest::newRow("customer add") << "responses/customer_add_rs.xml" << 0 << "CustomerRet"
                                  << "F540000-1197683154"
                                  << "BillAddress/Addr3"
                                  << "123 XYZ Road" << true;
    QTest::newRow("iterator") << "responses/customer_query_terator_rs.xml"
                              << int(ResponseType::CustomerQueryRs) << "CustomerRet"
                              << "110000-1232697602"
                              << "SalesTaxCodeRef/FullName"
                              << "Tax" << false;
    QTest::newRow("inventory add") << "responses/item_inventory_add_rs.xml"
                                   << int(ResponseType::ItemInventoryAddRs) << "ItemInventoryRet"
                                   << "8000085A-1231522945"
                                   << "AssetAccountRef/ListID"
                                   << "A20000-1155155306" << false;
}

void TestQbSdkCodec::decodesCorpusResponses()
{
    QFETCH(QString, file);
    QFETCH(int, type);
    QFETCH(QString, retName);
    QFETCH(QString, listId);
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(bool, hasCompanyName);
    // Has to come before the file is read: without the shared file readText() gives empty text,
    // and the check after it would report a failure instead of a skip.
    SKIP_WITHOUT_SHARED(QStringLiteral("corpus/qbxml/samples/qbwc-qbxml/") + file);
    const QString fullPath = corpusFile(file);
    const QString text = readText(fullPath);
    QVERIFY2(!text.isEmpty(), qPrintable(fullPath));

    const MsgSetResponse set = MsgSetResponse::fromXMLString(text);
    // A failed QCOMPARE returns from the test, so front() on the next line is not reached with an
    // empty list. The set is kept in a local because the response and its records are used by
    // reference below.
    QCOMPARE(set.responseList().size(), size_t(1));
    const Response& response = set.responseList().front();
    // CustomerAddRs is not one of the nine kinds: decoded all the same, with no type of its own.
    QCOMPARE(int(response.type()), type);
    QCOMPARE(response.statusCode(), 0);
    QCOMPARE(response.statusSeverity(), QStringLiteral("Info"));
    QCOMPARE(response.statusMessage(), QStringLiteral("Status OK"));
    // detail() is a pointer and may be null when a response carries no records, so it is checked
    // before it is followed.
    QVERIFY(response.detail());
    QCOMPARE(response.detail()->size(), size_t(1));
    const Element& ret = response.detail()->front();
    QCOMPARE(ret.name(), retName);
    QCOMPARE(ret.value(u"ListID"), listId);
    // The path has two steps. "ShipAddress/PostalCode" is split so that section 0 names the
    // aggregate looked up in the record and section 1 the field read from it.
    const Element* aggregate = ret.child(path.section(QLatin1Char('/'), 0, 0));
    QVERIFY(aggregate);
    QCOMPARE(aggregate->value(path.section(QLatin1Char('/'), 1, 1)), value);
    QCOMPARE(ret.has(u"CompanyName"), hasCompanyName);
    // Only has() tells a missing element from an empty one: value() on a missing name compares
    // equal to an empty string, as the next check shows.
    QVERIFY(!ret.has(u"Notes"));
    QCOMPARE(ret.value(u"Notes"), QString());
    // Dates are counted in days from 1899-12-30, and day 39000 is 2006-10-10. A missing or
    // unreadable date reads as 0 and would fail here.
    QVERIFY(ret.dateValue(u"TimeCreated") > 39000);
}

void TestQbSdkCodec::encodesLikeCorpusRequest()
{
    SKIP_WITHOUT_SHARED(QStringLiteral("corpus/qbxml/samples/qbwc-qbxml/requests/item_inventory_add_rq.xml"));
    const QString fullPath = corpusFile(QStringLiteral("requests/item_inventory_add_rq.xml"));
    const QString reference = readText(fullPath);
    QVERIFY(!reference.isEmpty());

    auto set = newSet();
    // Fills just the fields the sample request has, apart from the sales description and price,
    // which are taken out of the expected structure below.
    ItemInventoryAdd& add = set->appendItemInventoryAddRq();
    add.setName(QStringLiteral("product name here"));
    add.incomeAccountRef().setFullName(QStringLiteral("Sales"));
    add.cogsAccountRef().setFullName(QStringLiteral("Cost of Goods Sold"));
    add.assetAccountRef().setFullName(QStringLiteral("Inventory Asset"));
    const QString ours = set->toXMLString();

    // Same envelope and, for the elements both carry, the same structure and order.
    QStringList expected = structure(reference);
    // Our request sets neither of these two, so their paths leave the expected list. Any other
    // element that is extra, missing or out of place on either side still makes the lists differ.
    expected.removeAll(QStringLiteral("QBXML/QBXMLMsgsRq/ItemInventoryAddRq/ItemInventoryAdd/SalesDesc"));
    expected.removeAll(QStringLiteral("QBXML/QBXMLMsgsRq/ItemInventoryAddRq/ItemInventoryAdd/SalesPrice"));
    // Compares element paths, not texts or attributes. The version, the onError mode and the
    // request number are therefore checked on the raw text below.
    QCOMPARE(structure(ours), expected);
    QVERIFY(ours.contains(QLatin1String("<?qbxml version=\"4.0\"?>")));
    // The test sets no error mode, so this is the set's default.
    QVERIFY(ours.contains(QLatin1String("<QBXMLMsgsRq onError=\"stopOnError\">")));
    QVERIFY(ours.contains(QLatin1String("<ItemInventoryAddRq requestID=\"1\">")));
}

void TestQbSdkCodec::encodesInQbXmlOrder_data()
{
    QTest::addColumn<QString>("aggregate");
    QTest::addColumn<QStringList>("order");

    // Element order of the qbXML 4.0 aggregates (Addr5 accepted after Addr4).
    QTest::newRow("BillAdd") << QStringLiteral("BillAdd")
                             << QStringList{QStringLiteral("VendorRef"),  QStringLiteral("APAccountRef"),
                                            QStringLiteral("TxnDate"),    QStringLiteral("DueDate"),
                                            QStringLiteral("RefNumber"),  QStringLiteral("TermsRef"),
                                            QStringLiteral("Memo"),       QStringLiteral("ItemLineAdd"),
                                            QStringLiteral("ItemLineAdd")};
    // An order may list fields the test leaves unset, such as Desc here; inOrderOf() passes over
    // them. For the bill, ItemLineAdd is listed twice because the bill gets two lines.
    QTest::newRow("ItemLineAdd") << QStringLiteral("ItemLineAdd")
                                 << QStringList{QStringLiteral("ItemRef"),  QStringLiteral("Desc"),
                                                QStringLiteral("Quantity"), QStringLiteral("Cost"),
                                                QStringLiteral("Amount"),   QStringLiteral("CustomerRef")};
    QTest::newRow("VendorAdd") << QStringLiteral("VendorAdd")
                               << QStringList{QStringLiteral("Name"),
                                              QStringLiteral("IsActive"),
                                              QStringLiteral("CompanyName"),
                                              QStringLiteral("Salutation"),
                                              QStringLiteral("FirstName"),
                                              QStringLiteral("MiddleName"),
                                              QStringLiteral("LastName"),
                                              QStringLiteral("VendorAddress"),
                                              QStringLiteral("Phone"),
                                              QStringLiteral("AltPhone"),
                                              QStringLiteral("Fax"),
                                              QStringLiteral("Email"),
                                              QStringLiteral("Contact"),
                                              QStringLiteral("AltContact"),
                                              QStringLiteral("NameOnCheck"),
                                              QStringLiteral("AccountNumber"),
                                              QStringLiteral("Notes"),
                                              QStringLiteral("VendorTypeRef"),
                                              QStringLiteral("TermsRef"),
                                              QStringLiteral("CreditLimit"),
                                              QStringLiteral("VendorTaxIdent"),
                                              QStringLiteral("IsVendorEligibleFor1099")};
    // For this aggregate and VendorRef the test sets each field listed, so their lists must match
    // exactly and not just in relative order.
    QTest::newRow("VendorAddress") << QStringLiteral("VendorAddress")
                                   << QStringList{QStringLiteral("Addr1"),  QStringLiteral("Addr2"),
                                                  QStringLiteral("Addr3"),  QStringLiteral("Addr4"),
                                                  QStringLiteral("Addr5"),  QStringLiteral("City"),
                                                  QStringLiteral("State"),  QStringLiteral("PostalCode"),
                                                  QStringLiteral("Country")};
    QTest::newRow("ItemInventoryAdd") << QStringLiteral("ItemInventoryAdd")
                                      << QStringList{QStringLiteral("Name"),
                                                     QStringLiteral("IsActive"),
                                                     QStringLiteral("ParentRef"),
                                                     QStringLiteral("SalesTaxCodeRef"),
                                                     QStringLiteral("SalesDesc"),
                                                     QStringLiteral("SalesPrice"),
                                                     QStringLiteral("IncomeAccountRef"),
                                                     QStringLiteral("PurchaseDesc"),
                                                     QStringLiteral("PurchaseCost"),
                                                     QStringLiteral("COGSAccountRef"),
                                                     QStringLiteral("PrefVendorRef"),
                                                     QStringLiteral("AssetAccountRef")};
    QTest::newRow("VendorRef") << QStringLiteral("VendorRef")
                               << QStringList{QStringLiteral("ListID"), QStringLiteral("FullName")};
}

void TestQbSdkCodec::encodesInQbXmlOrder()
{
    QFETCH(QString, aggregate);
    QFETCH(QStringList, order);

    // One set holds a bill, a vendor and an item. Each row picks its aggregate out of the same
    // XML, so the rows differ only in what they look at.
    auto set = newSet();
    // Filled in an order unlike qbXML's, to show the encoder sorts.
    BillAdd& bill = set->appendBillAddRq();
    bill.setMemo(QStringLiteral("memo"));
    ItemLineAdd& line = bill.appendItemLineAdd();
    line.setAmount(QStringLiteral("121"));
    line.setCost(QStringLiteral("10"));
    line.setQuantity(QStringLiteral("10"));
    line.itemRef().setListId(QStringLiteral("1-1"));
    bill.appendItemLineAdd().itemRef().setListId(QStringLiteral("1-2"));
    bill.setRefNumber(QStringLiteral("INV-1"));
    // Dates go in as day numbers: 46400 is 2027-01-13 and 46370 is 2026-12-14. The due date is set
    // first though TxnDate must be written before it.
    bill.setDueDate(46400);
    bill.setTxnDate(46370);
    bill.vendorRef().setFullName(QStringLiteral("Stone Supply"));
    bill.vendorRef().setListId(QStringLiteral("2-2"));

    VendorAdd& vendor = set->appendVendorAddRq();
    vendor.setIsVendorEligibleFor1099(false);
    vendor.setContact(QStringLiteral("c"));
    vendor.setEmail(QStringLiteral("e@example.com"));
    vendor.setFax(QStringLiteral("f"));
    vendor.setPhone(QStringLiteral("p"));
    vendor.vendorAddress().setCountry(QStringLiteral("US"));
    vendor.vendorAddress().setPostalCode(QStringLiteral("43215"));
    vendor.vendorAddress().setState(QStringLiteral("OH"));
    vendor.vendorAddress().setCity(QStringLiteral("Columbus"));
    vendor.vendorAddress().setAddr5(QStringLiteral("5"));
    vendor.vendorAddress().setAddr4(QStringLiteral("4"));
    vendor.vendorAddress().setAddr3(QStringLiteral("3"));
    vendor.vendorAddress().setAddr2(QStringLiteral("2"));
    vendor.vendorAddress().setAddr1(QStringLiteral("1"));
    vendor.setVendorTaxIdent(QStringLiteral("12-3456789"));
    vendor.setLastName(QStringLiteral("l"));
    vendor.setMiddleName(QStringLiteral("m"));
    vendor.setFirstName(QStringLiteral("f"));
    vendor.setSalutation(QStringLiteral("Mr."));
    vendor.setCompanyName(QStringLiteral("co"));
    vendor.setIsActive(true);
    vendor.setName(QStringLiteral("n"));

    ItemInventoryAdd& item = set->appendItemInventoryAddRq();
    item.assetAccountRef().setListId(QStringLiteral("3"));
    item.cogsAccountRef().setListId(QStringLiteral("2"));
    item.setPurchaseCost(QStringLiteral("12.5"));
    item.setPurchaseDesc(QStringLiteral("d"));
    item.incomeAccountRef().setListId(QStringLiteral("1"));
    item.setIsActive(true);
    item.setName(QStringLiteral("n"));

    // childNames() looks at the first aggregate of that name, so for ItemLineAdd it reads the
    // fully filled first line, not the second, which has just an item reference.
    const QStringList ours = childNames(set->toXMLString(), aggregate);
    QVERIFY(!ours.isEmpty());
    QVERIFY2(inOrderOf(ours, order), qPrintable(ours.join(QLatin1Char(' '))));
    // The other aggregates have fields left unset, for example AltPhone in the vendor, so a full
    // match cannot be asked of them.
    if (aggregate == QLatin1String("VendorAddress") || aggregate == QLatin1String("VendorRef"))
        QCOMPARE(ours, order);
}

void TestQbSdkCodec::queriesRepeatIncludeRetElement()
{
    auto set = newSet();
    InvoiceQuery& invoices = set->appendInvoiceQueryRq();
    // Added before IncludeLineItems is set, yet expected after it in the XML below.
    invoices.includeRetElementList().add(QStringLiteral("TxnID"));
    invoices.setIncludeLineItems(true);
    VendorQuery& vendors = set->appendVendorQueryRq();
    vendors.includeRetElementList().add(QStringLiteral("CompanyName"));
    vendors.includeRetElementList().add(QStringLiteral("ListID"));
    const QString xml = set->toXMLString();
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    QCOMPARE(childNames(xml, QStringLiteral("InvoiceQueryRq")),
             (QStringList{QStringLiteral("IncludeLineItems"), QStringLiteral("IncludeRetElement")}));
    QCOMPARE(childNames(xml, QStringLiteral("VendorQueryRq")),
             (QStringList{QStringLiteral("IncludeRetElement"), QStringLiteral("IncludeRetElement")}));
    // Requests are numbered from 1 in the order they were appended, so the second one gets 2.
    QVERIFY(xml.contains(QLatin1String("<VendorQueryRq requestID=\"2\">")));
    // A name of 51 characters is refused by add() itself, before any XML is written.
    QVERIFY_THROWS_EXCEPTION(SdkError, vendors.includeRetElementList().add(QString(51, QLatin1Char('x'))));
}

void TestQbSdkCodec::escapesHostileText()
{
    // Written without escaping, this would close the Name element and open a second one, putting a
    // field of the text's choosing into the request.
    const QString hostile = QStringLiteral("A<B & C</Name><Name>D\"'");
    auto set = newSet();
    set->appendVendorAddRq().setName(hostile);
    const QString xml = set->toXMLString();
    QVERIFY(!xml.contains(QLatin1String("C</Name><Name>D")));
    // Reading the XML back proves the text survives as a whole. Name is overwritten at each Name
    // element, so a second one would leave just its own part and the comparison would fail.
    QXmlStreamReader reader(xml);
    QString name;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Name"))
            name = reader.readElementText();
    }
    // The loop above also ends on a parse error, so the reader is asked for one before the result
    // is trusted.
    QVERIFY(!reader.hasError());
    QCOMPARE(name, hostile);

    // A control character cannot travel in XML: refused rather than silently dropped.
    set->appendVendorAddRq().setName(QStringLiteral("Bell") + QChar(1) + QStringLiteral("Co"));
    // The setter takes the text without complaint; the refusal comes when the whole set is
    // encoded, so callers have to expect the exception from toXMLString().
    QVERIFY_THROWS_EXCEPTION(SdkError, set->toXMLString());
}

// An empty second column means that the text must be refused; otherwise it is the exact text to be
// written.
void TestQbSdkCodec::checksValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");

    QTest::newRow("plain") << "12.5"
                           << "12.5";
    QTest::newRow("negative") << "-197.02"
                              << "-197.02";
    // qbXML gets plain digits, so the exponent is worked out: 1.23457e+06 becomes 1234570 and, in
    // the next row, 2.5e-3 becomes 0.0025.
    QTest::newRow("general format, exponent") << "1.23457e+06"
                                              << "1234570";
    QTest::newRow("small exponent") << "2.5e-3"
                                    << "0.0025";
    QTest::newRow("spaces around") << " 7 "
                                   << "7";
    // A comma is no decimal point here, whatever the user's locale.
    QTest::newRow("not a number") << "12,50"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("infinite") << "inf"
                              << "";
}

void TestQbSdkCodec::checksValues()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    if (written.isEmpty()) {
        // The macro checks the type of the exception but does not hand it over, so the call is
        // made again below to read its code and text.
        QVERIFY_THROWS_EXCEPTION(SdkError, Value::decimal(text, "Cost"));
        try {
            Value::decimal(text, "Cost");
        } catch (const SdkError& error) {
            QCOMPARE(error.code(), SdkError::InvalidValue);
            // The second argument of decimal() is the field's name, and it has to turn up in the
            // message so that the user can tell which value was wrong.
            QVERIFY(error.description().contains(QLatin1String("Cost")));
        }
    } else {
        QCOMPARE(Value::decimal(text, "Cost"), written);
    }
}

void TestQbSdkCodec::convertsOleDates()
{
    // 46374 days after 1899-12-30 is 2026-12-18.
    QCOMPARE(Value::date(46374, "TxnDate"), QStringLiteral("2026-12-18"));
    // The fraction is the time of day, here 18:00. It is cut off, not rounded, or the date would
    // become the 19th.
    QCOMPARE(Value::date(46374.75, "TxnDate"), QStringLiteral("2026-12-18"));
    QCOMPARE(toOleDate(QDate(1899, 12, 30)), 0.0);
    // Below zero the fraction still counts forward in the day: -1.25 is day -1 at 06:00, so
    // 1899-12-29. Rounding down to -2 would give the 28th.
    QCOMPARE(fromOleDate(-1.25), QDate(1899, 12, 29));
    // A billion days is about 2.7 million years before the start date, which has no yyyy-mm-dd
    // form.
    QVERIFY_THROWS_EXCEPTION(SdkError, Value::date(-1e9, "TxnDate"));

    Element ret(QStringLiteral("InvoiceRet"));
    ret.appendChild(Element(QStringLiteral("TxnDate"), QStringLiteral("2026-12-18")));
    ret.appendChild(Element(QStringLiteral("TimeCreated"), QStringLiteral("2026-12-18T18:00:00-05:00")));
    ret.appendChild(Element(QStringLiteral("DueDate"), QStringLiteral("soon")));
    QCOMPARE(ret.dateValue(u"TxnDate"), 46374.0);
    // 18:00 is three quarters of a day. The time is taken as written: shifting it by the -05:00
    // offset to 23:00 would give about 46374.96.
    QCOMPARE(ret.dateValue(u"TimeCreated"), 46374.75);
    // An unreadable date, and a missing one on the next line, both read as 0.0. That is also the
    // number of 1899-12-30, so 0 has to be treated as no date.
    QCOMPARE(ret.dateValue(u"DueDate"), 0.0);
    QCOMPARE(ret.dateValue(u"ShipDate"), 0.0);
}

void TestQbSdkCodec::refusesBadResponses_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("not XML") << "Status OK";
    QTest::newRow("cut short") << "<QBXML><QBXMLMsgsRs><VendorQueryRs statusCode=\"0\"><VendorRet>";
    // The inner element on its own, without the QBXML root around it.
    QTest::newRow("other root") << "<QBXMLMsgsRs/>";
    QTest::newRow("no message set") << "<QBXML/>";
    QTest::newRow("no status code") << "<QBXML><QBXMLMsgsRs><VendorQueryRs/></QBXMLMsgsRs></QBXML>";
    // The document declares an entity that points to a local file. It has to be refused as a
    // whole, not read with the entity filled in or left blank.
    QTest::newRow("external entity")
        << "<!DOCTYPE QBXML [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><QBXML><QBXMLMsgsRs>"
           "<VendorQueryRs statusCode=\"0\"><VendorRet><Name>&x;</Name></VendorRet></VendorQueryRs>"
           "</QBXMLMsgsRs></QBXML>";
    // The tags are balanced, so the text is well-formed XML and it is the nesting, 43 levels with
    // the three outer elements, that has to be refused.
    QTest::newRow("too deep") << QStringLiteral("<QBXML><QBXMLMsgsRs><VendorQueryRs statusCode=\"0\">") +
                                     QString(QStringLiteral("<a>")).repeated(40) +
                                     QString(QStringLiteral("</a>")).repeated(40) +
                                     QStringLiteral("</VendorQueryRs></QBXMLMsgsRs></QBXML>");
    // Each attribute gets its own name, because a repeated one is an XML error by itself and the
    // row would then pass without the number of attributes mattering.
    QString attributes;
    for (int i = 0; i < 100000; ++i)
        attributes += QStringLiteral(" a%1=\"\"").arg(i);
    QTest::newRow("100,000 attributes")
        << QStringLiteral("<QBXML><QBXMLMsgsRs><VendorQueryRs statusCode=\"0\"") + attributes +
               QStringLiteral("/></QBXMLMsgsRs></QBXML>");
    // Each response is complete with its status code, so the count is what makes this set bad.
    QTest::newRow("1001 responses")
        << QStringLiteral("<QBXML><QBXMLMsgsRs>") +
               QStringLiteral("<VendorQueryRs statusCode=\"1\"/>").repeated(1001) +
               QStringLiteral("</QBXMLMsgsRs></QBXML>");
}

void TestQbSdkCodec::refusesBadResponses()
{
    QFETCH(QString, text);
    // A try block instead of the throwing macro, as the code and the message are both checked. Any
    // other kind of exception is not caught here and fails the test.
    try {
        MsgSetResponse::fromXMLString(text);
        QFAIL("a bad response was accepted");
    } catch (const SdkError& error) {
        QCOMPARE(error.code(), SdkError::MalformedResponse);
        // The same opening is expected whatever the cause, be it broken XML, a wrong root or a
        // limit passed.
        QVERIFY(error.description().startsWith(QLatin1String("The qbXML response cannot be read")));
    }
}

// Runs with a core application, so no display is needed. The .moc include below it has to stay,
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestQbSdkCodec)
#include "test_qbsdk_codec.moc"
