// The embedded company file answering each request kind, through the session manager as the
// link uses it, over a small fixture company copied to a temporary folder.
#include "TestFiles.h"

#include <qbsdk/CompanyFile.h>
#include <qbsdk/SessionManager.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace QbSdk;

namespace {

// Names are relative to the qbsdk folder of the test data.
QString fixture(const QString& name)
{
    return testData(QStringLiteral("qbsdk/") + name);
}

// A null list gives an empty result, so a response without detail compares equal to an expected
// empty list. A record that lacks the element adds an empty string, which keeps the result as long
// as the list of records.
QStringList names(const std::vector<Element>* records, QStringView element = u"Name")
{
    QStringList found;
    if (records) {
        for (const Element& record : *records)
            found.append(record.value(element));
    }
    return found;
}

// Direct children only, in document order and with repeats kept, so a comparison also checks the
// order of the fields.
QStringList childNames(const Element& element)
{
    QStringList found;
    for (const Element& child : element.children())
        found.append(child.name());
    return found;
}

// A session on a fresh copy of the small company.
class Company
{
public:
    // Writes the contents to a folder of its own and opens a session on that copy, so a test can
    // add records without touching the fixture. A test that needs a special company passes altered
    // contents instead.
    explicit Company(const QByteArray& contents = readAll(fixture(QStringLiteral("small-company.xml"))))
    {
        m_path = m_dir.path() + QStringLiteral("/company.xml");
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
        // The file has to be closed, and so flushed to disk, before the session opens it by path.
        file.close();
        // The connection comes first, then the session on the file, which is the order in which
        // the session manager is used throughout.
        m_session.openConnection(QString(), QStringLiteral("Corvana"));
        m_session.beginSession(m_path, SessionManager::DoNotCare);
    }

    const QString& path() const { return m_path; }
    std::unique_ptr<MsgSetRequest> newSet()
    {
        // The same edition and version, US 4.0, that sendText() writes into its envelope by hand.
        return m_session.createMsgSetRequest(QStringLiteral("US"), 4, 0);
    }
    // Hands back just the first response, so it suits sets of one request. The response is
    // returned by value and stays usable after the answer is gone; at() throws if the answer is
    // empty.
    Response send(const MsgSetRequest& set)
    {
        const MsgSetResponse answer = m_session.doRequests(set);
        return answer.responseList().at(0);
    }
    // Takes requests as raw XML, so a test can send what the typed classes would not write:
    // unknown fields, missing names, malformed numbers. The default mode stops at the first failed
    // request, so the result may be shorter than the list of requests.
    std::vector<Response> sendText(const QString& requests,
                                   const QString& onError = QStringLiteral("stopOnError"))
    {
        // Giving both strings to one arg() call replaces the marks in a single pass, so a percent
        // sign followed by a digit in the requests is left as it is.
        const QString text = QStringLiteral("<?xml version=\"1.0\"?><?qbxml version=\"4.0\"?><QBXML>"
                                            "<QBXMLMsgsRq onError=\"%1\">%2</QBXMLMsgsRq></QBXML>")
                                 .arg(onError, requests);
        // The list is copied out as the return value before the temporary response set goes away.
        return MsgSetResponse::fromXMLString(m_session.doRequestsFromXMLString(text)).responseList();
    }
    SessionManager& session() { return m_session; }

private:
    // Declared first and so destroyed last: the session is gone before its folder is removed.
    QTemporaryDir m_dir;
    QString m_path;
    SessionManager m_session;
};

// The prolog is replaced as a whole, so a caller can leave out the version or give two, and the
// epilog lands after the root element. Requests run with continueOnError, so a failed one does not
// keep the later ones from being answered.
QString messageSet(const QString& requests,
                   const QString& prolog = QStringLiteral("<?qbxml version=\"4.0\"?>"),
                   const QString& epilog = QString())
{
    return QStringLiteral("<?xml version=\"1.0\"?>%1<QBXML><QBXMLMsgsRq onError=\"continueOnError\">%2"
                          "</QBXMLMsgsRq></QBXML>%3")
        .arg(prolog, requests, epilog);
}

// The description of the SdkError the call raised; empty when it raised none.
QString refusal(const std::function<void()>& call)
{
    // Only an SdkError is turned into text; any other exception goes on to the caller and fails
    // the test.
    try {
        call();
    } catch (const SdkError& error) {
        return error.description();
    }
    return QString();
}

// A failed check in here returns from this helper alone and the calling test goes on, though the
// failure is recorded. The message is matched in part, so an expected text may be just the telling
// piece of it.
void checkFailed(const Response& response, int code, const QString& inMessage)
{
    QCOMPARE(response.statusCode(), code);
    QCOMPARE(response.statusSeverity(), QStringLiteral("Error"));
    QVERIFY2(response.statusMessage().contains(inMessage), qPrintable(response.statusMessage()));
    QVERIFY(!response.detail());
}

} // namespace

// Each test builds its own Company, so nothing added in one is seen by another. Error codes are
// checked as numbers: 0 is success, 1 no match, 530 a warning with the work done, and 3000 upwards
// a refused request.
class TestQbSdkCompany : public QObject
{
    Q_OBJECT

private slots:
    void listQueriesReturnEveryRecord_data();
    void listQueriesReturnEveryRecord();
    void includeRetElementListFilters();
    void invoiceLinesOnlyWithIncludeLineItems();
    void itemKindsUnderTheirOwnElements();
    void queryFilters_data();
    void queryFilters();
    void vendorAddCreatesAndSaves();
    void textsOfTheMaximumLengthAreTaken_data();
    void textsOfTheMaximumLengthAreTaken();
    void addRefusals_data();
    void addRefusals();
    void itemInventoryAddCreates();
    void billAddResolvesReferences();
    void vendorCreditAddKeepsExpenseAndItemLines();
    void hostileTextRoundTrip();
    void unknownFieldsWarn();
    void stopOnErrorStops();
    void failedSaveKeepsFile();
    void addClearsAbandonedSaves();
    void numbersAtTheLimitAreKept();
    void countersNeverWrap_data();
    void countersNeverWrap();
    void messageSetsRefused_data();
    void messageSetsRefused();
    void messageSetsAccepted_data();
    void messageSetsAccepted();
    void answerBounded();
};

void TestQbSdkCompany::listQueriesReturnEveryRecord_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected");

    // The fixture also has the inactive customer Old Client, which a query without a filter does
    // not return; queryFilters() shows how to reach it.
    QTest::newRow("customers, inactive left out")
        << QStringLiteral("customer") << int(ResponseType::CustomerQueryRs)
        << QStringList{QStringLiteral("Acme"), QStringLiteral("Yard")};
    QTest::newRow("vendors") << QStringLiteral("vendor") << int(ResponseType::VendorQueryRs)
                             << QStringList{QStringLiteral("Stone Supply"), QStringLiteral("Tom Becker")};
    QTest::newRow("tax codes") << QStringLiteral("tax") << int(ResponseType::SalesTaxCodeQueryRs)
                               << QStringList{QStringLiteral("Tax"), QStringLiteral("Non")};
    QTest::newRow("company") << QStringLiteral("company") << int(ResponseType::CompanyQueryRs)
                             << QStringList{QStringLiteral("Test Landscapes")};
}

void TestQbSdkCompany::listQueriesReturnEveryRecord()
{
    QFETCH(QString, kind);
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    Company company;
    auto set = company.newSet();
    // The kind is a plain word because each request has its own append function, which cannot be
    // put in a data row as simply.
    if (kind == QLatin1String("customer"))
        set->appendCustomerQueryRq();
    else if (kind == QLatin1String("vendor"))
        set->appendVendorQueryRq();
    else if (kind == QLatin1String("tax"))
        set->appendSalesTaxCodeQueryRq();
    else
        set->appendCompanyQueryRq();
    const Response response = company.send(*set);
    QCOMPARE(int(response.type()), type);
    QCOMPARE(response.statusCode(), 0);
    // The set numbers its requests from 1, and the answer carries the number of the request it
    // belongs to.
    QCOMPARE(response.requestId(), QStringLiteral("1"));
    // The company record holds its name in CompanyName, so that element is read for it in place of
    // Name.
    QCOMPARE(names(response.detail(), kind == QLatin1String("company") ? u"CompanyName" : u"Name"), expected);
}

void TestQbSdkCompany::includeRetElementListFilters()
{
    Company company;
    auto set = company.newSet();
    CustomerQuery& query = set->appendCustomerQueryRq();
    // BillAddress is asked for although neither of the two records shows it below: an element that
    // a record does not have is left out without a warning.
    for (const char* name : {"ListID", "CompanyName", "ParentRef", "BillAddress"})
        query.includeRetElementList().add(QLatin1String(name));
    const Response response = company.send(*set);
    QVERIFY(response.detail());
    const Element& acme = response.detail()->at(0);
    const Element& yard = response.detail()->at(1);
    QCOMPARE(childNames(acme), (QStringList{QStringLiteral("ListID"), QStringLiteral("CompanyName")}));
    // Yard is a job below Acme, so it has a ParentRef, while Acme has none. The next check follows
    // that reference back to Acme's own ListID.
    QCOMPARE(childNames(yard), (QStringList{QStringLiteral("ListID"), QStringLiteral("ParentRef")}));
    QCOMPARE(yard.child(u"ParentRef")->value(u"ListID"), acme.value(u"ListID"));
}

void TestQbSdkCompany::invoiceLinesOnlyWithIncludeLineItems()
{
    Company company;
    auto set = company.newSet();
    set->appendInvoiceQueryRq();
    // Not const, because the same variable takes the second answer below. The reference named
    // plain points into this first answer and is not used after that.
    Response response = company.send(*set);
    QCOMPARE(response.type(), ResponseType::InvoiceQueryRs);
    QVERIFY(response.detail());
    QCOMPARE(response.detail()->size(), size_t(2));
    const Element& plain = response.detail()->at(0);
    // Lines, groups and linked transactions are all left out unless they are asked for, so a
    // caller cannot take their absence to mean that the invoice has none.
    QVERIFY(!plain.has(u"InvoiceLineRet"));
    QVERIFY(!plain.has(u"InvoiceLineGroupRet"));
    QVERIFY(!plain.has(u"LinkedTxn"));
    QCOMPARE(plain.value(u"SalesTaxPercentage"), QStringLiteral("7.5"));

    // Without this the set would still hold the first query, and send(), which returns the first
    // response, would give the invoice without its lines again.
    set->clearRequests();
    set->appendInvoiceQueryRq().setIncludeLineItems(true);
    response = company.send(*set);
    const Element& invoice = response.detail()->at(0);
    // Gathers single lines and groups together in document order, to show that a group keeps its
    // place between the lines around it.
    QStringList lines;
    for (const Element& child : invoice.children()) {
        if (child.name().startsWith(QLatin1String("InvoiceLine")))
            lines.append(child.name());
    }
    QCOMPARE(lines, (QStringList{QStringLiteral("InvoiceLineRet"), QStringLiteral("InvoiceLineGroupRet"),
                                 QStringLiteral("InvoiceLineRet")}));
    const Element* group = invoice.child(u"InvoiceLineGroupRet");
    QCOMPARE(group->value(u"TotalAmount"), QStringLiteral("93.00"));
    // The lines of a group sit inside the group's element, so they are found through it and not
    // among the invoice's own lines.
    const auto groupLines = group->childrenNamed(u"InvoiceLineRet");
    QCOMPARE(groupLines.size(), size_t(2));
    QCOMPARE(groupLines.at(1)->child(u"ItemRef")->value(u"FullName"), QStringLiteral("Plants"));
    // Just the invoice's direct children are counted. The order is line, group, line, so index 1
    // is the line after the group, the subtotal.
    QCOMPARE(invoice.childrenNamed(u"InvoiceLineRet").at(1)->child(u"ItemRef")->value(u"FullName"),
             QStringLiteral("Subtotal"));
    // Dates are day numbers, so their difference is the term in days.
    QCOMPARE(invoice.dateValue(u"DueDate") - invoice.dateValue(u"TxnDate"), 30.0);
    const Element& second = response.detail()->at(1);
    // This invoice has no number and no sales tax item; such fields are missing from the record
    // instead of being written empty.
    QVERIFY(!second.has(u"RefNumber"));
    QVERIFY(!second.has(u"ItemSalesTaxRef"));
    QCOMPARE(second.childrenNamed(u"InvoiceLineRet").size(), size_t(1));
}

void TestQbSdkCompany::itemKindsUnderTheirOwnElements()
{
    Company company;
    auto set = company.newSet();
    ItemQuery& query = set->appendItemQueryRq();
    // The filter applies to the records of all the item kinds the query returns, though a kind may
    // not have some of these fields.
    for (const char* name : {"Name", "ListID", "IncomeAccountRef", "COGSAccountRef", "AssetAccountRef"})
        query.includeRetElementList().add(QLatin1String(name));
    const Response response = company.send(*set);
    QCOMPARE(response.type(), ResponseType::ItemQueryRs);
    // An item query mixes several record types in one list, and the element's name is what tells
    // the kind. Joining it to the item's name, as in "ItemServiceRet:Mowing", checks kind, name
    // and order at once.
    QStringList kinds;
    for (const Element& item : *response.detail())
        kinds.append(item.name() + QLatin1Char(':') + item.value(u"Name"));
    QCOMPARE(
        kinds,
        (QStringList{QStringLiteral("ItemServiceRet:Mowing"), QStringLiteral("ItemInventoryRet:Mulch"),
                     QStringLiteral("ItemDiscountRet:Discount"), QStringLiteral("ItemNonInventoryRet:Plants"),
                     QStringLiteral("ItemSubtotalRet:Subtotal"), QStringLiteral("ItemGroupRet:Cleanup"),
                     QStringLiteral("ItemSalesTaxRet:County")}));
    const Element& inventory = response.detail()->at(1);
    QCOMPARE(inventory.child(u"COGSAccountRef")->value(u"ListID"), QStringLiteral("80000002-1700000000"));
    // The service item has no income account at its top level, so nothing is returned for it even
    // though the field was asked for.
    QVERIFY(!response.detail()->at(0).has(u"IncomeAccountRef"));
}

void TestQbSdkCompany::queryFilters_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("expected");

    // A job's full name is its parent's name, a colon and its own name, and it matches in any
    // case. Old Client is inactive: asking for it by name finds it, while a plain query passes it
    // over.
    QTest::newRow("by FullName, any case, inactive too")
        << QStringLiteral("<CustomerQueryRq><FullName>ACME:yard</FullName><FullName>Old "
                          "Client</FullName></CustomerQueryRq>")
        << 0 << QStringList{QStringLiteral("Yard"), QStringLiteral("Old Client")};
    QTest::newRow("by ListID") << QStringLiteral(
                                      "<VendorQueryRq><ListID>8000000A-1700000000</ListID></VendorQueryRq>")
                               << 0 << QStringList{QStringLiteral("Tom Becker")};
    QTest::newRow("inactive only")
        << QStringLiteral("<CustomerQueryRq><ActiveStatus>InactiveOnly</ActiveStatus></CustomerQueryRq>") << 0
        << QStringList{QStringLiteral("Old Client")};
    // The first two items in the list's order, which are the first two in
    // itemKindsUnderTheirOwnElements() as well.
    QTest::newRow("max returned") << QStringLiteral("<ItemQueryRq><MaxReturned>2</MaxReturned></ItemQueryRq>")
                                  << 0 << QStringList{QStringLiteral("Mowing"), QStringLiteral("Mulch")};
    // Code 1 tells that nothing matched. The expected list is empty, which names() gives for a
    // missing detail too.
    QTest::newRow("no match") << "<VendorQueryRq><FullName>Nobody</FullName></VendorQueryRq>" << 1
                              << QStringList{};
    QTest::newRow("invoice by RefNumber")
        << QStringLiteral("<InvoiceQueryRq><RefNumber>1001</RefNumber></InvoiceQueryRq>") << 0
        << QStringList{QStringLiteral("1001")};
    // An unsupported filter does not fail the query: both vendors come back although just one name
    // starts with T. A caller has to look for code 530 to know that the list was not narrowed.
    QTest::newRow("filter not supported: a warning, nothing narrowed")
        << QStringLiteral("<VendorQueryRq><NameFilter><MatchCriterion>StartsWith</MatchCriterion><Name>T</"
                          "Name></NameFilter>"
                          "</VendorQueryRq>")
        << 530 << QStringList{QStringLiteral("Stone Supply"), QStringLiteral("Tom Becker")};
}

void TestQbSdkCompany::queryFilters()
{
    QFETCH(QString, request);
    QFETCH(int, code);
    QFETCH(QStringList, expected);
    Company company;
    const std::vector<Response> responses = company.sendText(request);
    QCOMPARE(responses.size(), size_t(1));
    QCOMPARE(responses.at(0).statusCode(), code);
    // Invoices have no Name, so they are told apart by their number.
    QCOMPARE(names(responses.at(0).detail(),
                   request.startsWith(QLatin1String("<Invoice")) ? u"RefNumber" : u"Name"),
             expected);
}

void TestQbSdkCompany::vendorAddCreatesAndSaves()
{
    Company company;
    auto set = company.newSet();
    VendorAdd& add = set->appendVendorAddRq();
    add.setName(QStringLiteral("Greenleaf Nursery LLC"));
    add.setCompanyName(QStringLiteral("Greenleaf"));
    add.setIsActive(true);
    add.vendorAddress().setAddr1(QStringLiteral("4100 Route 23"));
    // Addr1 and Addr5 are set with nothing between them, so the fifth line has to keep its own
    // place and not move up.
    add.vendorAddress().setAddr5(QStringLiteral("Dock 5"));
    add.vendorAddress().setCity(QStringLiteral("Delaware"));
    add.setVendorTaxIdent(QStringLiteral("34-1928374"));
    add.setIsVendorEligibleFor1099(false);
    const Response response = company.send(*set);
    QCOMPARE(response.type(), ResponseType::VendorAddRs);
    QCOMPARE(response.statusCode(), 0);
    QVERIFY(response.detail());
    const Element& vendor = response.detail()->front();
    QCOMPARE(vendor.name(), QStringLiteral("VendorRet"));
    // The form is eight hexadecimal digits, a dash and a decimal number, as in the fixture's
    // 8000000A-1700000000.
    QVERIFY(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-\\d+$")).match(vendor.value(u"ListID")).hasMatch());
    // The first six fields are checked for order: the identity and time fields, which the request
    // did not carry, come before the ones it did.
    QCOMPARE(
        childNames(vendor).mid(0, 6),
        (QStringList{QStringLiteral("ListID"), QStringLiteral("TimeCreated"), QStringLiteral("TimeModified"),
                     QStringLiteral("EditSequence"), QStringLiteral("Name"), QStringLiteral("IsActive")}));
    // Day 46000 is 2025-12-09. A missing or unreadable time reads as 0 and fails here.
    QVERIFY(vendor.dateValue(u"TimeCreated") > 46000);
    QVERIFY(!vendor.value(u"EditSequence").isEmpty());
    QCOMPARE(vendor.child(u"VendorAddress")->value(u"Addr5"), QStringLiteral("Dock 5"));
    // No opening balance was given, so the balance starts at zero, written with two decimals.
    QCOMPARE(vendor.value(u"Balance"), QStringLiteral("0.00"));

    // Saved: a new session on the file finds the vendor with the same ListID.
    company.session().endSession();
    // Loads the file straight from disk, so what is found was really saved and is not just held in
    // the session's memory.
    const CompanyFile reloaded = CompanyFile::load(company.path());
    bool found = false;
    // The ListID and the name have to be found on the same vendor record; a match spread over two
    // records does not count.
    for (const Element& record : reloaded.records())
        found = found || (record.name() == QLatin1String("VendorRet") &&
                          record.value(u"ListID") == vendor.value(u"ListID") &&
                          record.value(u"Name") == QLatin1String("Greenleaf Nursery LLC"));
    QVERIFY(found);
}

// Texts of exactly a field's maximum length are taken whole.
void TestQbSdkCompany::textsOfTheMaximumLengthAreTaken_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");
    // One character more is refused: addRefusals() sends a vendor name of 42.
    QTest::newRow("vendor name, 41") << "Name" << 41;
    QTest::newRow("company name, 41") << "CompanyName" << 41;
    QTest::newRow("middle name, 5") << "MiddleName" << 5;
    QTest::newRow("e-mail, 99") << "Email" << 99;
}

void TestQbSdkCompany::textsOfTheMaximumLengthAreTaken()
{
    QFETCH(QString, field);
    QFETCH(int, length);
    const QString text(length, QLatin1Char('g'));
    QString request =
        QStringLiteral("<VendorAddRq><VendorAdd><Name>Greenleaf</Name></VendorAdd></VendorAddRq>");
    // Name is a required field, so the request always has one. When Name is the field under test
    // its text is replaced, since adding it would give the vendor two names.
    if (field == QLatin1String("Name"))
        request.replace(QStringLiteral("Greenleaf"), text);
    else
        request.replace(QStringLiteral("</Name>"), QStringLiteral("</Name><%1>%2</%1>").arg(field, text));
    Company company;
    const std::vector<Response> responses = company.sendText(request);
    QCOMPARE(responses.size(), size_t(1));
    QCOMPARE(responses.at(0).statusCode(), 0);
    QVERIFY(responses.at(0).detail());
    // The whole text is compared, so one that was accepted but cut short would show up.
    QCOMPARE(responses.at(0).detail()->front().value(field), text);
}

void TestQbSdkCompany::addRefusals_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    // Names are compared without regard to case: the fixture's vendor is "Stone Supply". The
    // message quotes the name as it was sent.
    QTest::newRow("vendor name in use, other case")
        << "<VendorAddRq><VendorAdd><Name>stone supply</Name></VendorAdd></VendorAddRq>" << 3100
        << "The name \"stone supply\" of the list element is already in use.";
    // Customers and vendors share one set of names, so a vendor cannot take a customer's.
    QTest::newRow("vendor named like a customer")
        << "<VendorAddRq><VendorAdd><Name>Acme</Name></VendorAdd></VendorAddRq>" << 3100 << "\"Acme\"";
    QTest::newRow("vendor without name")
        << "<VendorAddRq><VendorAdd><CompanyName>X</CompanyName></VendorAdd></VendorAddRq>" << 3180
        << "the field \"Name\" is required";
    // 42 characters, one more than the field holds. It is refused instead of being shortened.
    QTest::newRow("vendor name too long")
        << QStringLiteral("<VendorAddRq><VendorAdd><Name>") + QString(42, QLatin1Char('n')) +
               QStringLiteral("</Name></VendorAdd></VendorAddRq>")
        << 3070 << QStringLiteral("may hold 41 characters");
    // Just the boolean words of qbXML are taken, so "yes" is an error and is not read as true or
    // false.
    QTest::newRow("bad boolean")
        << "<VendorAddRq><VendorAdd><Name>N</Name><IsActive>yes</IsActive></VendorAdd></VendorAddRq>" << 3010
        << "\"yes\"";
    QTest::newRow("item name in use")
        << "<ItemInventoryAddRq><ItemInventoryAdd><Name>MULCH</Name>"
           "<IncomeAccountRef><FullName>Sales</FullName></IncomeAccountRef>"
           "<COGSAccountRef><FullName>Cost of Goods Sold</FullName></COGSAccountRef>"
           "<AssetAccountRef><FullName>Inventory Asset</FullName></AssetAccountRef></ItemInventoryAdd>"
           "</ItemInventoryAddRq>"
        << 3100 << "\"MULCH\"";
    // The other two accounts exist, so the message has to name the one that does not. It quotes
    // the reference as it was given, here a ListID.
    QTest::newRow("item with unknown account")
        << "<ItemInventoryAddRq><ItemInventoryAdd><Name>Gravel</Name>"
           "<IncomeAccountRef><ListID>80000001-1700000000</ListID></IncomeAccountRef>"
           "<COGSAccountRef><ListID>DEADBEEF-1</ListID></COGSAccountRef>"
           "<AssetAccountRef><ListID>80000003-1700000000</ListID></AssetAccountRef></ItemInventoryAdd>"
           "</ItemInventoryAddRq>"
        << 3140 << "invalid reference to QuickBooks Account \"DEADBEEF-1\"";
    // Leaving a required reference out gives 3180, while one that points to nothing gives 3140.
    QTest::newRow("item without asset account")
        << "<ItemInventoryAddRq><ItemInventoryAdd><Name>Gravel</Name>"
           "<IncomeAccountRef><FullName>Sales</FullName></IncomeAccountRef>"
           "<COGSAccountRef><FullName>Cost of Goods Sold</FullName></COGSAccountRef></ItemInventoryAdd>"
           "</ItemInventoryAddRq>"
        << 3180 << "\"AssetAccountRef\" is required";
    // The message also says which kind of record was looked for and where the reference stood.
    QTest::newRow("bill with missing vendor")
        << "<BillAddRq><BillAdd><VendorRef><ListID>80000006-1700000000</ListID></VendorRef>"
           "<ItemLineAdd><ItemRef><FullName>Mulch</FullName></ItemRef></ItemLineAdd></BillAdd></BillAddRq>"
        << 3140 << "invalid reference to QuickBooks Vendor \"80000006-1700000000\" in the Bill";
    // The first line is good and the second is not. The bill is refused as a whole, with no part
    // of it kept.
    QTest::newRow("bill with missing item")
        << "<BillAddRq><BillAdd><VendorRef><FullName>Tom Becker</FullName></VendorRef>"
           "<ItemLineAdd><ItemRef><FullName>Mulch</FullName></ItemRef></ItemLineAdd>"
           "<ItemLineAdd><ItemRef><FullName>Gravel</FullName></ItemRef></ItemLineAdd></BillAdd></BillAddRq>"
        << 3140 << "Item \"Gravel\" in the Bill";
    // In raw qbXML an amount may not have an exponent. Numbers given through the typed setters
    // may, because they are written out as plain digits first; itemInventoryAddCreates() does that
    // with the purchase cost.
    QTest::newRow("bill amount not a number")
        << "<BillAddRq><BillAdd><VendorRef><FullName>Tom Becker</FullName></VendorRef>"
           "<ItemLineAdd><ItemRef><FullName>Mulch</FullName></ItemRef><Amount>1e3</Amount></ItemLineAdd>"
           "</BillAdd></BillAddRq>"
        << 3040 << "\"1e3\"";
    // Has the right form but is no day of the calendar, so checking the pattern alone would not
    // do.
    QTest::newRow("bill date") << "<BillAddRq><BillAdd><VendorRef><FullName>Tom Becker</FullName></VendorRef>"
                                  "<TxnDate>2026-02-30</TxnDate></BillAdd></BillAddRq>"
                               << 3020 << "\"2026-02-30\"";
    QTest::newRow("vendor name empty") << "<VendorAddRq><VendorAdd><Name></Name></VendorAdd></VendorAddRq>"
                                       << 3180 << "the field \"Name\" may not be empty";
    // Spaces and tabs alone count as empty, so a name that nobody could see in a list cannot be
    // created.
    QTest::newRow("vendor name blank")
        << "<VendorAddRq><VendorAdd><Name> \t </Name></VendorAdd></VendorAddRq>" << 3180
        << "the field \"Name\" may not be empty";
    // A self-closed Name is an empty one, with the same message as a pair of tags with nothing
    // between them. That differs from a missing Name, which is reported as required.
    QTest::newRow("item name empty")
        << "<ItemInventoryAddRq><ItemInventoryAdd><Name/>"
           "<IncomeAccountRef><FullName>Sales</FullName></IncomeAccountRef>"
           "<COGSAccountRef><FullName>Cost of Goods Sold</FullName></COGSAccountRef>"
           "<AssetAccountRef><FullName>Inventory Asset</FullName></AssetAccountRef></ItemInventoryAdd>"
           "</ItemInventoryAddRq>"
        << 3180 << "the field \"Name\" may not be empty";
    // 400 digits are more than a double can hold, as its largest value is about 1.8e308. The value
    // has to be refused as out of range and must not turn into infinity.
    QTest::newRow("400-digit open balance")
        << QStringLiteral("<VendorAddRq><VendorAdd><Name>N</Name><OpenBalance>") +
               QString(400, QLatin1Char('9')) + QStringLiteral("</OpenBalance></VendorAdd></VendorAddRq>")
        << 3040 << QStringLiteral("in the field \"OpenBalance\": it is out of range");
    // 14 digits before the point are one too many, for negative amounts as well.
    // numbersAtTheLimitAreKept() shows that 13 are accepted.
    QTest::newRow("14 digits before the point")
        << "<BillAddRq><BillAdd><VendorRef><FullName>Tom Becker</FullName></VendorRef>"
           "<ItemLineAdd><ItemRef><FullName>Mulch</FullName></ItemRef><Amount>-10000000000000.00</Amount>"
           "</ItemLineAdd></BillAdd></BillAddRq>"
        << 3040 << "\"-10000000000000.00\" in the field \"Amount\": it is out of range";
    // Both factors have 13 digits and are fine on their own, but their product is near 1e26. The
    // computed amount needs a check of its own.
    QTest::newRow("quantity times cost out of range")
        << "<BillAddRq><BillAdd><VendorRef><FullName>Tom Becker</FullName></VendorRef>"
           "<ItemLineAdd><ItemRef><FullName>Mulch</FullName></ItemRef><Quantity>9999999999999</Quantity>"
           "<Cost>9999999999999</Cost></ItemLineAdd></BillAdd></BillAddRq>"
        << 3040 << "the line's amount or the bill's total is out of range";
    // Each line fits, but the sum, 18000000000000, has 14 digits, so the total is checked as well
    // as the lines.
    QTest::newRow("total out of range")
        << "<BillAddRq><BillAdd><VendorRef><FullName>Tom Becker</FullName></VendorRef>"
           "<ExpenseLineAdd><Amount>9000000000000</Amount></ExpenseLineAdd>"
           "<ExpenseLineAdd><Amount>9000000000000</Amount></ExpenseLineAdd></BillAdd></BillAddRq>"
        << 3040 << "the line's amount or the bill's total is out of range";
    // A well-formed request of a kind that is not handled gets an ordinary failed response.
    // Refusing a whole set with an exception is kept for sets that cannot be read.
    QTest::newRow("request kind not supported") << "<CustomerAddRq><CustomerAdd><Name>X</Name></CustomerAdd>"
                                                   "</CustomerAddRq>"
                                                << 1030 << "CustomerAddRq";
}

void TestQbSdkCompany::addRefusals()
{
    QFETCH(QString, request);
    QFETCH(int, code);
    QFETCH(QString, message);
    Company company;
    // The bytes of the file before the request. Comparing them afterwards shows that a refused add
    // writes nothing, not even a newer time stamp or a used-up number.
    const QByteArray before = readAll(company.path());
    const std::vector<Response> responses = company.sendText(request);
    QCOMPARE(responses.size(), size_t(1));
    // A failure in this helper does not end the test, so the file is compared in either case.
    checkFailed(responses.at(0), code, message);
    QCOMPARE(readAll(company.path()), before);
}

void TestQbSdkCompany::itemInventoryAddCreates()
{
    Company company;
    auto set = company.newSet();
    ItemInventoryAdd& add = set->appendItemInventoryAddRq();
    add.setName(QStringLiteral("Gravel"));
    add.setPurchaseDesc(QStringLiteral("Pea gravel"));
    // Numbers in this form are what general formatting of a double gives. The request carries
    // 1234570, which is the text expected back below.
    add.setPurchaseCost(QStringLiteral("1.23457e+06"));
    add.setIsActive(true);
    add.incomeAccountRef().setListId(QStringLiteral("80000001-1700000000"));
    add.cogsAccountRef().setListId(QStringLiteral("80000002-1700000000"));
    add.assetAccountRef().setListId(QStringLiteral("80000003-1700000000"));
    const Response response = company.send(*set);
    QCOMPARE(response.type(), ResponseType::ItemInventoryAddRs);
    QCOMPARE(response.statusCode(), 0);
    const Element& item = response.detail()->front();
    QCOMPARE(item.name(), QStringLiteral("ItemInventoryRet"));
    QCOMPARE(item.value(u"Name"), QStringLiteral("Gravel"));
    QCOMPARE(item.value(u"FullName"), QStringLiteral("Gravel"));
    QCOMPARE(item.value(u"PurchaseCost"), QStringLiteral("1234570"));
    // The request gave just the account's ListID; the record has the full name filled in from the
    // company file.
    QCOMPARE(item.child(u"COGSAccountRef")->value(u"FullName"), QStringLiteral("Cost of Goods Sold"));
    // The cost has to come right after the description. If both were missing the two sides would
    // be 0 and -1, so the check cannot pass by accident.
    QCOMPARE(childNames(item).indexOf(QStringLiteral("PurchaseDesc")) + 1,
             childNames(item).indexOf(QStringLiteral("PurchaseCost")));

    // The new item is found by the next item query, and a second one of that name is refused.
    auto again = company.newSet();
    // The filter keeps the answer to the names, which is all that is looked at.
    again->appendItemQueryRq().includeRetElementList().add(QStringLiteral("Name"));
    QVERIFY(names(company.send(*again).detail()).contains(QStringLiteral("Gravel")));
    // Sending does not use up a set, so the same add can be sent again and now meets its own name.
    QCOMPARE(company.send(*set).statusCode(), 3100);
}

void TestQbSdkCompany::billAddResolvesReferences()
{
    Company company;
    auto set = company.newSet();
    BillAdd& bill = set->appendBillAddRq();
    bill.vendorRef().setListId(QStringLiteral("80000009-1700000000"));
    // 46374 is 2026-12-18 and 46404, thirty days later, is 2027-01-17.
    bill.setTxnDate(46374);
    bill.setDueDate(46404);
    bill.setRefNumber(QStringLiteral("INV-2026-0042"));
    bill.setMemo(QString());
    ItemLineAdd& first = bill.appendItemLineAdd();
    first.itemRef().setListId(QStringLiteral("8000000C-1700000000"));
    first.setQuantity(QStringLiteral("10"));
    first.setCost(QStringLiteral("10"));
    // Deliberately not 10 times 10: an amount that is given is kept as it is and not replaced by
    // quantity times cost.
    first.setAmount(QStringLiteral("121"));
    ItemLineAdd& second = bill.appendItemLineAdd();
    second.itemRef().setListId(QStringLiteral("8000000B-1700000000"));
    // This line has no amount, so it is worked out: 2 times 4.5 is 9.00.
    second.setQuantity(QStringLiteral("2"));
    second.setCost(QStringLiteral("4.5"));
    const Response response = company.send(*set);
    QCOMPARE(response.type(), ResponseType::BillAddRs);
    QCOMPARE(response.statusCode(), 0);
    const Element& ret = response.detail()->front();
    QCOMPARE(ret.name(), QStringLiteral("BillRet"));
    QVERIFY(!ret.value(u"TxnID").isEmpty());
    QCOMPARE(ret.child(u"VendorRef")->value(u"FullName"), QStringLiteral("Stone Supply"));
    QCOMPARE(ret.value(u"TxnDate"), QStringLiteral("2026-12-18"));
    QCOMPARE(ret.value(u"DueDate"), QStringLiteral("2027-01-17"));
    QCOMPARE(ret.value(u"RefNumber"), QStringLiteral("INV-2026-0042"));
    // The total comes from the lines, 121.00 and 9.00, as the request has no field for it.
    QCOMPARE(ret.value(u"AmountDue"), QStringLiteral("130.00"));
    const auto lines = ret.childrenNamed(u"ItemLineRet");
    QCOMPARE(lines.size(), size_t(2));
    QCOMPARE(lines.at(0)->child(u"ItemRef")->value(u"FullName"), QStringLiteral("Mulch"));
    QCOMPARE(lines.at(0)->value(u"Amount"), QStringLiteral("121.00"));
    QCOMPARE(lines.at(1)->value(u"Amount"), QStringLiteral("9.00"));
    // Each line gets an identity of its own, different even within one bill.
    QVERIFY(lines.at(0)->value(u"TxnLineID") != lines.at(1)->value(u"TxnLineID"));
}

void TestQbSdkCompany::vendorCreditAddKeepsExpenseAndItemLines()
{
    Company company;
    auto set = company.newSet();
    VendorCreditAdd& credit = set->appendVendorCreditAddRq();
    credit.vendorRef().setListId(QStringLiteral("80000009-1700000000"));
    credit.setTxnDate(46374);
    credit.setRefNumber(QStringLiteral("CN-7"));
    // The item line is added first so that the order in the text, checked below, cannot come from
    // the order of the calls.
    ItemLineAdd& item = credit.appendItemLineAdd();
    item.itemRef().setListId(QStringLiteral("8000000C-1700000000"));
    // An amount is enough for an item line; quantity and cost may both be left out.
    item.setAmount(QStringLiteral("40"));
    ExpenseLineAdd& tax = credit.appendExpenseLineAdd();
    tax.setAmount(QStringLiteral("8.4"));
    tax.setMemo(QStringLiteral("VAT 21 %"));
    // Expense lines come first in qbXML, whatever order they were added in.
    const QString text = set->toXMLString();
    QVERIFY(text.indexOf(QLatin1String("<ExpenseLineAdd>")) < text.indexOf(QLatin1String("<ItemLineAdd>")));
    // A vendor credit has no due date, so none may be written, not even an empty one.
    QVERIFY(!text.contains(QLatin1String("DueDate")));
    const Response response = company.send(*set);
    QCOMPARE(response.type(), ResponseType::VendorCreditAddRs);
    QCOMPARE(response.statusCode(), 0);
    const Element& ret = response.detail()->front();
    QCOMPARE(ret.name(), QStringLiteral("VendorCreditRet"));
    QCOMPARE(ret.child(u"VendorRef")->value(u"FullName"), QStringLiteral("Stone Supply"));
    QCOMPARE(ret.value(u"RefNumber"), QStringLiteral("CN-7"));
    // Item and expense lines are added up together: 40 and 8.40 make 48.40.
    QCOMPARE(ret.value(u"CreditAmount"), QStringLiteral("48.40"));
    // The total of a credit stands in CreditAmount; the fields in which a bill carries what is
    // owed must not appear.
    QVERIFY(!ret.has(u"AmountDue") && !ret.has(u"OpenAmount"));
    const auto expenses = ret.childrenNamed(u"ExpenseLineRet");
    QCOMPARE(expenses.size(), size_t(1));
    QCOMPARE(expenses.front()->value(u"Memo"), QStringLiteral("VAT 21 %"));
    QCOMPARE(expenses.front()->value(u"Amount"), QStringLiteral("8.40"));
    QCOMPARE(ret.childrenNamed(u"ItemLineRet").front()->value(u"Amount"), QStringLiteral("40.00"));

    // A due date has no place in a credit: the field is reported and left out.
    const Response withDue =
        company
            .sendText(QStringLiteral(
                "<VendorCreditAddRq "
                "requestID=\"1\"><VendorCreditAdd><VendorRef><ListID>80000009-1700000000</ListID>"
                "</VendorRef><DueDate>2027-01-01</DueDate></VendorCreditAdd></VendorCreditAddRq>"))
            .at(0);
    // The credit is still created, so 530 comes with a record in the detail. The date is missing
    // from that record.
    QCOMPARE(withDue.statusCode(), 530);
    QVERIFY(!withDue.detail()->front().has(u"DueDate"));
}

void TestQbSdkCompany::hostileTextRoundTrip()
{
    // Tags, an ampersand, both kinds of quotes and "]]>", which may not stand unescaped in XML
    // text. At 33 characters it is below the 41 that a name may hold, so length cannot be the
    // reason for a refusal.
    const QString hostile = QStringLiteral("Smith & <Sons></Name><Name>x]]>\"'");
    Company company;
    auto set = company.newSet();
    VendorAdd& add = set->appendVendorAddRq();
    add.setName(hostile);
    add.setCompanyName(hostile);
    const Response created = company.send(*set);
    QCOMPARE(created.statusCode(), 0);
    // This checks the way through request and answer; the part below checks the way through the
    // file.
    QCOMPARE(created.detail()->front().value(u"Name"), hostile);

    // Ending the session and beginning it again on the same path makes the query read the saved
    // file, so the text must have been escaped there as well.
    company.session().endSession();
    company.session().beginSession(company.path(), SessionManager::DoNotCare);
    auto query = company.newSet();
    query->appendVendorQueryRq();
    const QStringList companyNames = names(company.send(*query).detail(), u"CompanyName");
    QVERIFY(companyNames.contains(hostile));
}

void TestQbSdkCompany::unknownFieldsWarn()
{
    Company company;
    const std::vector<Response> responses = company.sendText(
        QStringLiteral("<VendorAddRq><VendorAdd><Name>Newco</Name><Color>red</Color></VendorAdd>"
                       "</VendorAddRq>"));
    // A code other than 0 does not mean failure. The vendor was created, without the unknown
    // field, and the severity is what tells a warning from an error.
    QCOMPARE(responses.at(0).statusCode(), 530);
    QCOMPARE(responses.at(0).statusSeverity(), QStringLiteral("Warn"));
    QVERIFY(responses.at(0).statusMessage().contains(QLatin1String("Color")));
    QVERIFY(responses.at(0).detail());
    QVERIFY(!responses.at(0).detail()->front().has(u"Color"));
}

void TestQbSdkCompany::stopOnErrorStops()
{
    // The first request fails because Acme is already a customer's name; the second would succeed
    // on its own. The request IDs show which of the two was answered.
    const QString requests =
        QStringLiteral("<VendorAddRq requestID=\"a\"><VendorAdd><Name>Acme</Name></VendorAdd>"
                       "</VendorAddRq><VendorQueryRq requestID=\"b\"/>");
    Company company;
    std::vector<Response> responses = company.sendText(requests);
    // A request after the failed one gets no response at all, so callers cannot expect as many
    // responses as requests in this mode.
    QCOMPARE(responses.size(), size_t(1));
    QCOMPARE(responses.at(0).requestId(), QStringLiteral("a"));
    // The same company can be used again, as the refused add left nothing behind.
    responses = company.sendText(requests, QStringLiteral("continueOnError"));
    QCOMPARE(responses.size(), size_t(2));
    QCOMPARE(responses.at(1).requestId(), QStringLiteral("b"));
    QCOMPARE(responses.at(1).statusCode(), 0);
}

void TestQbSdkCompany::failedSaveKeepsFile()
{
    Company company;
    const QByteArray before = readAll(company.path());
    // A file size limit below the company file makes every write fail, even for root.
    struct rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // 1024 bytes. Only the soft limit is lowered: the hard one stays as it was, so the process may
    // raise the limit again afterwards.
    small.rlim_cur = 1024;
    // Writing past the limit raises this signal, which by default ends the process. When it is
    // ignored, the write fails with an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto set = company.newSet();
    set->appendVendorAddRq().setName(QStringLiteral("Never Saved"));
    const Response response = company.send(*set);
    // Limit and signal handler are put back before the first check. A failed check leaves the test
    // at once, and later tests would then run with files limited to 1024 bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    checkFailed(response, 3180, QStringLiteral("cannot be written"));
    // The old contents are intact, so a failed save does not write over the company file in place.
    QCOMPARE(readAll(company.path()), before);
    // The vendor is not kept in memory either: the same name can be added once saving works.
    QCOMPARE(company.send(*set).statusCode(), 0);
}

// A save that was killed leaves its hidden temporary file; the next add, holding the lock,
// clears it and leaves alone what is no temporary file of that company file.
void TestQbSdkCompany::addClearsAbandonedSaves()
{
    Company company;
    const QFileInfo file(company.path());
    // The name is a dot, the company file's name, ".save-" and a few characters: here
    // ".company.xml.save-k3j2m9".
    const QString abandoned =
        file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".save-k3j2m9");
    // Made the same way but for a company file called Other.xml in the same folder. It could
    // belong to a save of that file, so it must be left alone.
    const QString other = file.absolutePath() + QStringLiteral("/.Other.xml.save-k3j2m9");
    // Both files are planted after the session has begun, so it is the add that has to find them
    // and not the opening of the company.
    for (const QString& path : {abandoned, other}) {
        QFile planted(path);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("half a company file");
    }
    auto set = company.newSet();
    set->appendVendorAddRq().setName(QStringLiteral("After The Crash"));
    QCOMPARE(company.send(*set).statusCode(), 0);
    QVERIFY(!QFile::exists(abandoned));
    QVERIFY(QFile::exists(other));
}

void TestQbSdkCompany::numbersAtTheLimitAreKept()
{
    Company company;
    // Just below 10000000000000, the first amount that is refused. Its 15 digits have to come back
    // unchanged, cents included.
    const std::vector<Response> responses = company.sendText(QStringLiteral(
        "<VendorAddRq><VendorAdd><Name>Big</Name><OpenBalance>9999999999999.99</OpenBalance></VendorAdd>"
        "</VendorAddRq><ItemInventoryAddRq><ItemInventoryAdd><Name>Sand</Name>"
        "<IncomeAccountRef><FullName>Sales</FullName></IncomeAccountRef>"
        "<COGSAccountRef><FullName>Cost of Goods Sold</FullName></COGSAccountRef>"
        "<AssetAccountRef><FullName>Inventory Asset</FullName></AssetAccountRef>"
        "<QuantityOnHand>1234567</QuantityOnHand></ItemInventoryAdd></ItemInventoryAddRq>"));
    QCOMPARE(responses.at(0).statusCode(), 0);
    QCOMPARE(responses.at(0).detail()->at(0).value(u"Balance"), QStringLiteral("9999999999999.99"));
    // The set stops at the first error, so a second response also means that the vendor before it
    // was taken.
    QCOMPARE(responses.at(1).statusCode(), 0);
    // Written as given, not in a rounded exponent form.
    QCOMPARE(responses.at(1).detail()->at(0).value(u"QuantityOnHand"), QStringLiteral("1234567"));
}

void TestQbSdkCompany::countersNeverWrap_data()
{
    // Each row swaps one piece of the fixture's text for another, to move the highest number in
    // use up to the edge of its range. The value is the number the new record must get, and stays
    // empty where the add must fail.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("value");

    const QString bill =
        QStringLiteral("<BillAddRq><BillAdd><VendorRef><FullName>Tom Becker</FullName></VendorRef>"
                       "<ItemLineAdd><ItemRef><FullName>Mulch</FullName></ItemRef><Amount>1</Amount>"
                       "</ItemLineAdd></BillAdd></BillAddRq>");
    const QString vendor =
        QStringLiteral("<VendorAddRq><VendorAdd><Name>New</Name></VendorAdd></VendorAddRq>");
    // 2147483646 plus one is 2147483647, the largest signed 32-bit number, which may still be
    // given out.
    QTest::newRow("last transaction number")
        << QByteArray("<RefNumber>1001</RefNumber>")
        << QByteArray("<RefNumber>1001</RefNumber><TxnNumber>2147483646</TxnNumber>") << bill << 0
        << "2147483647";
    // The highest number is taken, so the next would wrap to a negative one. The add has to fail
    // instead.
    QTest::newRow("transaction numbers used up")
        << QByteArray("<RefNumber>1001</RefNumber>")
        << QByteArray("<RefNumber>1001</RefNumber><TxnNumber>2147483647</TxnNumber>") << bill << 3180
        << QString();
    // A number in the file that does not fit the counter at all must count as used up. Cut down to
    // 32 bits it would look like a low number, and numbers already in use could be given again.
    QTest::newRow("transaction number beyond the counter")
        << QByteArray("<RefNumber>1001</RefNumber>")
        << QByteArray("<RefNumber>1001</RefNumber><TxnNumber>99999999999</TxnNumber>") << bill << 3180
        << QString();
    // The part before the dash is a 32-bit number in hexadecimal: FFFFFFFE plus one is FFFFFFFF,
    // the last there is.
    QTest::newRow("last list ID") << QByteArray("<ListID>8000000A-1700000000</ListID>")
                                  << QByteArray("<ListID>FFFFFFFE-1700000000</ListID>") << vendor << 0
                                  << "FFFFFFFF";
    QTest::newRow("list IDs used up")
        << QByteArray("<ListID>8000000A-1700000000</ListID>")
        << QByteArray("<ListID>FFFFFFFF-1700000000</ListID>") << vendor << 3180 << QString();
    // One number is left, as in the vendor row that succeeds, but a bill needs one for itself and
    // one for its line. It must be refused before any part of it is stored.
    QTest::newRow("bill lines need IDs too")
        << QByteArray("<ListID>8000000A-1700000000</ListID>")
        << QByteArray("<ListID>FFFFFFFE-1700000000</ListID>") << bill << 3180 << QString();
}

void TestQbSdkCompany::countersNeverWrap()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, request);
    QFETCH(int, code);
    QFETCH(QString, value);
    QByteArray contents = readAll(fixture(QStringLiteral("small-company.xml")));
    // Makes sure the text to be swapped is in the fixture. If it were not, the replacement would
    // do nothing and the row would run on an ordinary company.
    QVERIFY(contents.contains(from));
    Company company(contents.replace(from, to));
    const QByteArray before = readAll(company.path());
    const Response response = company.sendText(request).at(0);
    QCOMPARE(response.statusCode(), code);
    if (code != 0) {
        checkFailed(response, code, QStringLiteral("has no record numbers left"));
        // Running out of numbers leaves the file as it was, byte for byte.
        QCOMPARE(readAll(company.path()), before);
        return;
    }
    const Element& record = response.detail()->at(0);
    // A bill is judged by its transaction number and a vendor, which has none, by its ListID.
    const QString got = record.has(u"TxnNumber") ? record.value(u"TxnNumber") : record.value(u"ListID");
    // Compared from the start because a ListID goes on after its number with a dash and a second
    // part.
    QVERIFY2(got.startsWith(value), qPrintable(got));
}

namespace {

// The names are all different, as XML does not allow an attribute twice. Each value is itself an
// equals sign, so a limit that counted those signs instead of attributes would count each one
// twice and refuse the accepted set of 32.
QString attributes(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(" a%1=\"=\"").arg(i);
    return text;
}

} // namespace

void TestQbSdkCompany::messageSetsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    const QString query = QStringLiteral("<VendorQueryRq/>");
    // The company file will not assume a version: without the qbxml instruction the whole set is
    // refused.
    QTest::newRow("no qbXML version") << messageSet(query, QString()) << "names no qbXML version";
    QTest::newRow("unknown version") << messageSet(query, QStringLiteral("<?qbxml version=\"99.0\"?>"))
                                     << "the qbXML version \"99.0\" is not supported";
    QTest::newRow("later version") << messageSet(query, QStringLiteral("<?qbxml version=\"13.0\"?>"))
                                   << "the qbXML version \"13.0\" is not supported";
    QTest::newRow("another edition") << messageSet(query, QStringLiteral("<?qbxml version=\"CA3.0\"?>"))
                                     << "the qbXML version \"CA3.0\" is not supported";
    // Both versions are supported when given alone, so it is the repetition that is refused and
    // not either number.
    QTest::newRow("two versions") << messageSet(
                                         query,
                                         QStringLiteral("<?qbxml version=\"4.0\"?><?qbxml version=\"2.0\"?>"))
                                  << "names its qbXML version more than once";
    // XML allows one root element. The first one is complete and valid here, so the set has to be
    // read to its very end before it is accepted.
    QTest::newRow("element after the root")
        << messageSet(query, QStringLiteral("<?qbxml version=\"4.0\"?>"), QStringLiteral("<QBXML/>"))
        << "cannot be read";
    QTest::newRow("text after the root")
        << messageSet(query, QStringLiteral("<?qbxml version=\"4.0\"?>"), QStringLiteral("trailing"))
        << "cannot be read";
    // One more than messageSetsAccepted() sends with success.
    QTest::newRow("101 requests") << messageSet(query.repeated(101)) << "holds more than 100 requests";
    QTest::newRow("100,000 attributes")
        << messageSet(QStringLiteral("<VendorQueryRq") + attributes(100000) + QStringLiteral("/>"))
        << QStringLiteral("an element has more than 32 attributes");
    // The elements inside the query alone pass the million, while the number of requests is one
    // and the nesting is shallow. None of the other limits can be the reason.
    QTest::newRow("1,000,001 elements")
        << messageSet(QStringLiteral("<VendorQueryRq>") +
                      QStringLiteral("<IncludeRetElement/>").repeated(1000001) +
                      QStringLiteral("</VendorQueryRq>"))
        << QStringLiteral("more than 1000000 elements");
}

void TestQbSdkCompany::messageSetsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    Company company;
    // A set that cannot be read raises an exception and gives no answer at all, unlike a failed
    // request, which is answered with a status. If nothing is raised the text is empty and the
    // next check fails.
    const QString description = refusal([&] { company.session().doRequestsFromXMLString(text); });
    QVERIFY2(description.startsWith(QLatin1String("The qbXML request cannot be read")),
             qPrintable(description));
    QVERIFY2(description.contains(reason), qPrintable(description));
}

void TestQbSdkCompany::messageSetsAccepted_data()
{
    QTest::addColumn<QString>("text");
    const QString query = QStringLiteral("<VendorQueryRq/>");
    // Single quotes are as good as double ones in the version instruction, and an older version
    // than 4.0 is accepted.
    QTest::newRow("version 2.0") << messageSet(query, QStringLiteral("<?qbxml version='2.0'?>"));
    // XML allows comments and white space after the root, so just elements and text there are
    // refused.
    QTest::newRow("comment after the root")
        << messageSet(query, QStringLiteral("<?qbxml version=\"4.0\"?>"), QStringLiteral("<!-- end -->\n"));
    QTest::newRow("100 requests") << messageSet(query.repeated(100));
    // requestID and 31 more make 32, the most an element may have.
    QTest::newRow("32 attributes") << messageSet(QStringLiteral("<VendorQueryRq requestID=\"1\"") +
                                                 attributes(31) + QStringLiteral("/>"));
}

void TestQbSdkCompany::messageSetsAccepted()
{
    QFETCH(QString, text);
    Company company;
    const QString answer = company.session().doRequestsFromXMLString(text);
    const MsgSetResponse set = MsgSetResponse::fromXMLString(answer);
    // With no responses the loop below would check nothing and the test would pass, so the list
    // must not be empty.
    QVERIFY(!set.responseList().empty());
    for (const Response& response : set.responseList())
        QCOMPARE(response.statusCode(), 0);
}

// Ten thousand queries in one set built an answer of 67 MB: an answer stays under 64 MB, and
// the query that would pass it says so.
void TestQbSdkCompany::answerBounded()
{
    QByteArray contents = readAll(fixture(QStringLiteral("small-company.xml")));
    // One vendor gets a note of 1 MiB, written straight into the company file. A short query then
    // has a large answer, which is what the limit has to cope with.
    const QByteArray notes = "<Notes>" + QByteArray(1024 * 1024, 'n') + "</Notes>";
    QVERIFY(contents.contains("<Name>Tom Becker</Name>"));
    Company company(
        contents.replace("<Name>Tom Becker</Name>", QByteArray("<Name>Tom Becker</Name>" + notes)));
    // 100 queries, the most a set may hold, for about 1 MiB each: some 100 MiB would be needed,
    // well above the limit of 64. The set runs with continueOnError, so the queries after the
    // first refused one are still answered.
    const QString answer = company.session().doRequestsFromXMLString(messageSet(
        QStringLiteral("<VendorQueryRq><FullName>Tom Becker</FullName></VendorQueryRq>").repeated(100)));
    // size() counts the characters of the string.
    QVERIFY2(answer.size() <= 64 * 1024 * 1024, qPrintable(QString::number(answer.size())));
    const std::vector<Response> responses = MsgSetResponse::fromXMLString(answer).responseList();
    // Each request still gets its response. One whose records no longer fit is answered with a
    // short error, and there has to be room for those errors too.
    QCOMPARE(responses.size(), size_t(100));
    QCOMPARE(responses.at(0).statusCode(), 0);
    // An answer given before the limit is reached comes whole, with its note not cut.
    QCOMPARE(responses.at(0).detail()->at(0).value(u"Notes").size(), 1024 * 1024);
    checkFailed(responses.at(99), 1000, QStringLiteral("The answer would be larger than 64 MB"));
}

// No window is opened, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestQbSdkCompany)
#include "test_qbsdk_company.moc"
