// The QuickBooks link's session, the own company, the template and the invoice list, over
// company files of our own and the bundled sample company, answered by the embedded company file.
#include "QuickBooksFixture.h"
#include "TestHome.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Halvek::Invoicer;
using namespace Halvek::Invoicer::QuickBooks;
using namespace Halvek::Invoicer::Testing;
using namespace Halvek::Ostrel::Common;

namespace {

QString text(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

// Callers wrap the fields in an R element, the name handed to parseDocument here. A fixture that
// does not parse ends the whole test program through qFatal, since no result after it would mean
// anything.
QbSdk::Element record(const QString& xml)
{
    QbSdk::Element element;
    QString error;
    if (!QbSdk::parseDocument(xml.toUtf8(), QStringLiteral("R"), element, error))
        qFatal("fixture record does not parse: %s", qPrintable(error));
    return element;
}

QStringList addressLines(Address& address)
{
    QStringList lines;
    for (int i = 0; i < address.getAddressLineCount(); ++i)
        lines << text(address.getAddressLine(i)->getLine()->getValue());
    return lines;
}

// An address that is not set gives an empty string, which is how the rows of companyRecord_data
// say that none is expected. With registration true the party needs at least one legal entity, so
// the caller checks the count first.
QString cityOf(Party* party, bool registration)
{
    if (registration) {
        PartyLegalEntity* legal = party->getPartyLegalEntity(0);
        return legal->isRegistrationAddressSet()
                   ? text(legal->getRegistrationAddress()->getCityName()->getValue())
                   : QString();
    }
    return party->isPostalAddressSet() ? text(party->getPostalAddress()->getCityName()->getValue())
                                       : QString();
}

// Puts the number of the kind in front of each text, so that one comparison covers kind, wording,
// order and count, as in "2 Can't find companies Employer Identification Number."
QStringList logTexts()
{
    QStringList texts;
    for (const ResultEntry& entry : ResultLog::instance().entries())
        texts << QString::number(entry.kind) + QLatin1Char(' ') + entry.text;
    return texts;
}

// A document that is not in the list gives a text naming it, so the failed comparison shows which
// invoice is missing.
QString receiverOf(const QList<Document*>& documents, const QString& identifier)
{
    for (Document* document : documents) {
        if (document->identifier() == identifier)
            return document->receiverName();
    }
    return QStringLiteral("(no document %1)").arg(identifier);
}

// An invoice record of the small company, for the given customer.
QString invoiceFor(const QString& refNumber, const QString& customerId)
{
    // The number also makes the IDs: J-1 gives the transaction TX-J-1 and the line L-J-1, so
    // records with different numbers do not collide. The customer ID doubles as the full name.
    // Both values are filled in by one arg call, so a percent sign in one cannot be taken for a
    // placeholder.
    return QStringLiteral(
               "<InvoiceRet><TxnID>TX-%1</TxnID><CustomerRef><ListID>%2</ListID><FullName>%2</FullName>"
               "</CustomerRef><TxnDate>2026-11-02</TxnDate><RefNumber>%1</RefNumber>"
               "<Subtotal>10.00</Subtotal><InvoiceLineRet><TxnLineID>L-%1</TxnLineID><ItemRef>"
               "<ListID>I-BOLT</ListID><FullName>Bolt</FullName></ItemRef><Amount>10.00</Amount>"
               "</InvoiceLineRet></InvoiceRet>")
        .arg(refNumber, customerId);
}

} // namespace

// Each test works on a company file and a link of its own. What they share is held by the process:
// the result log, the UBL template setting and the own company once it is loaded. init() resets
// the first two; a test that depends on the own company calls loadCompanyData() itself.
class TestQuickBooksSession : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Qt builds the paths of settings and application data from these two names, so they are
        // set once, before a test runs.
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    }

    // Runs before each test function and each data row. Tests compare the whole log, so entries of
    // an earlier row would make them fail, and a template left set would change the invoices
    // fetched next.
    void init()
    {
        ResultLog::instance().clear();
        CorvanaSettings::setUblTemplate(QString());
    }

    // Walks the link through its states: no connection, connected, session open, and back.
    // Repeating a call in a state already reached must neither fail nor change the flags.
    void flagsFollowTheSdk()
    {
        CompanyCopy company = CompanyCopy::fromFixture(QStringLiteral("small-company.xml"));
        LinkUnderTest link(company.path());
        // A session needs a connection first; without one beginSession() returns false and opens
        // nothing.
        QVERIFY(!link.beginSession());
        QVERIFY(!link.isConnected() && !link.isSessionOpen());
        QVERIFY(link.connect());
        QVERIFY(link.connect());
        QVERIFY(link.beginSession());
        QVERIFY(link.beginSession());
        // Ending the session leaves the connection open, so another session can begin without a
        // new connect().
        link.endSession();
        QVERIFY(!link.isSessionOpen() && link.isConnected());
        link.endSession();
        QVERIFY(link.beginSession());
        // Called with a session still open, so disconnect() has to close that too.
        link.disconnect();
        QVERIFY(!link.isConnected() && !link.isSessionOpen());
        link.disconnect();
        // A second connect makes a new session manager and works as the first did.
        QVERIFY(link.connect());
        QVERIFY(link.beginSession());
        QCOMPARE(link.companyName(), QStringLiteral("Fenwick Joinery"));
        link.disconnect();
        // Neither the refused beginSession() nor the repeated calls may write to the log.
        QVERIFY(ResultLog::instance().entries().isEmpty());
    }

    void aMissingCompanyFileFailsTheSessionWithTheSdkText()
    {
        // The process ID makes it unlikely that a file of this name exists in the temporary
        // directory.
        LinkUnderTest link(QDir::temp()
                               .filePath(QStringLiteral("no-such-company-%1.xml"))
                               .arg(QCoreApplication::applicationPid()));
        // connect() succeeds without looking for the company file; the missing file shows up only
        // in beginSession().
        QVERIFY(link.connect());
        QVERIFY(!link.beginSession());
        QVERIFY(!link.isSessionOpen());
        const QList<ResultEntry> entries = ResultLog::instance().entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().kind, int(KindError));
        // Only the file name is looked for, because the rest of the text comes from the SDK.
        QVERIFY2(entries.first().text.contains(QLatin1String("no-such-company")),
                 qPrintable(entries.first().text));
    }

    // An empty city means that the address must not be set. warnsOfEin is true in the rows whose
    // record has no EIN.
    void companyRecord_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("partyName");
        QTest::addColumn<QString>("registrationName");
        QTest::addColumn<QString>("postalCity");
        QTest::addColumn<QString>("registrationCity");
        QTest::addColumn<bool>("warnsOfEin");

        // With one of the two names given, it serves as both party name and registration name. The
        // next row shows the same for the legal name.
        QTest::newRow("company name only") << "<CompanyName>Acme</CompanyName>"
                                           << "Acme"
                                           << "Acme"
                                           << ""
                                           << "" << true;
        QTest::newRow("legal name only") << "<LegalCompanyName>Acme Inc.</LegalCompanyName><EIN>1</EIN>"
                                         << "Acme Inc."
                                         << "Acme Inc."
                                         << ""
                                         << "" << false;
        QTest::newRow("registration versus trading name")
            << "<CompanyName>Acme</CompanyName><LegalCompanyName>Acme Holdings "
               "Inc.</LegalCompanyName><EIN>1</EIN>"
            << "Acme"
            << "Acme Holdings Inc."
            << ""
            << "" << false;
        // Both elements are still made when the record has no name at all; they are just empty.
        QTest::newRow("neither name") << "<EIN>1</EIN>"
                                      << ""
                                      << ""
                                      << ""
                                      << "" << false;
        // With all three present, the postal address comes from CompanyAddressForCustomer and the
        // registration address from LegalAddress, and the main address is not used.
        QTest::newRow("all three addresses")
            << "<CompanyName>Acme</CompanyName><Address><City>Main</City></Address>"
               "<LegalAddress><City>Legal</City></LegalAddress>"
               "<CompanyAddressForCustomer><City>Customer</City></CompanyAddressForCustomer><EIN>1</EIN>"
            << "Acme"
            << "Acme"
            << "Customer"
            << "Legal" << false;
        // The main address stands in for both of the missing ones.
        QTest::newRow("main address only")
            << "<CompanyName>Acme</CompanyName><Address><City>Main</City></Address>"
            << "Acme"
            << "Acme"
            << "Main"
            << "Main" << true;
        // Here the customer address also becomes the registration address, since there is neither
        // a legal nor a main one.
        QTest::newRow("customer address only")
            << "<CompanyName>Acme</CompanyName><CompanyAddressForCustomer><City>Customer</City>"
               "</CompanyAddressForCustomer><EIN>1</EIN>"
            << "Acme"
            << "Acme"
            << "Customer"
            << "Customer" << false;
    }

    void companyRecord()
    {
        QFETCH(QString, company);
        CompanyCopy file =
            CompanyCopy::fromRecords(QStringLiteral("<CompanyRet>%1</CompanyRet>").arg(company));
        LinkUnderTest link(file.path());
        QVERIFY(link.connect() && link.beginSession());
        // Loaded explicitly, because the process may still hold the company of an earlier row.
        link.loadCompanyData();
        // Kept in a variable of its own because party is a pointer obtained from it and is used
        // down to the end of the test.
        SupplierParty own = link.supplierParty();
        QVERIFY(own.isPartySet());
        Party* party = own.getParty();
        // One name and one legal entity are expected in all rows, also in the one without a name;
        // the getters below rely on that.
        QCOMPARE(party->getPartyNameCount(), 1);
        QCOMPARE(text(party->getPartyName(0)->getName()->getValue()), column<QString>("partyName"));
        QCOMPARE(party->getPartyLegalEntityCount(), 1);
        QCOMPARE(text(party->getPartyLegalEntity(0)->getRegistrationName()->getValue()),
                 column<QString>("registrationName"));
        QCOMPARE(cityOf(party, false), column<QString>("postalCity"));
        QCOMPARE(cityOf(party, true), column<QString>("registrationCity"));
        QFETCH(bool, warnsOfEin);
        // The warning and the missing CompanyID go together: without an EIN the ID is left unset
        // rather than set to an empty text.
        QCOMPARE(party->getPartyLegalEntity(0)->isCompanyIDSet(), !warnsOfEin);
        const QStringList expected =
            warnsOfEin ? QStringList{QStringLiteral("2 Can't find companies Employer Identification Number.")}
                       : QStringList();
        // The whole log is compared, so a row with an EIN must not log anything.
        QCOMPARE(logTexts(), expected);
        // The company name shown by the link is the trading name, not the registration name:
        // "Acme" and not "Acme Holdings Inc." in the third row.
        QCOMPARE(link.companyName(), column<QString>("partyName"));
    }

    // Phone, Fax and Email go to the contact of the party, while the website is set on the party
    // itself. The four values differ, so a mix-up of two fields would show.
    void companyContactAndWebsite()
    {
        CompanyCopy file = CompanyCopy::fromRecords(QStringLiteral(
            "<CompanyRet><CompanyName>Acme</CompanyName><Phone>555-1</Phone><Fax>555-2</Fax>"
            "<Email>a@acme.example</Email><CompanyWebSite>https://acme.example</CompanyWebSite>"
            "<EIN>1</EIN></CompanyRet>"));
        LinkUnderTest link(file.path());
        QVERIFY(link.connect() && link.beginSession());
        link.loadCompanyData();
        SupplierParty own = link.supplierParty();
        Party* party = own.getParty();
        QCOMPARE(text(party->getWebsiteURI()->getValue()), QStringLiteral("https://acme.example"));
        QCOMPARE(text(party->getContact()->getElectronicMail()->getValue()),
                 QStringLiteral("a@acme.example"));
        QCOMPARE(text(party->getContact()->getTelephone()->getValue()), QStringLiteral("555-1"));
        QCOMPARE(text(party->getContact()->getTelefax()->getValue()), QStringLiteral("555-2"));
    }

    void theOwnCompanyIsLoadedOncePerProcess()
    {
        CompanyCopy file = CompanyCopy::fromFixture(QStringLiteral("small-company.xml"));
        LinkUnderTest first(file.path());
        QVERIFY(first.connect() && first.beginSession());
        // This load replaces whatever company an earlier test left behind, which makes the name
        // below predictable.
        first.loadCompanyData();
        QCOMPARE(first.companyName(), QStringLiteral("Fenwick Joinery"));
        LinkUnderTest second(file.path());
        QVERIFY(second.connect() && second.beginSession());
        // second never calls loadCompanyData(), so the name can only come from what first loaded.
        QCOMPARE(second.companyName(), QStringLiteral("Fenwick Joinery"));
        QCOMPARE(second.supplierParty().getParty()->getPartyNameCount(), 1);
        // script->sent holds the names of the requests that went through this link; it is empty
        // because the company was not queried again.
        QVERIFY(second.script->sent.isEmpty());
    }

    void aFailedCompanyQueryIsReported()
    {
        // A company file without a company record answers the query with no record.
        CompanyCopy file = CompanyCopy::fromRecords(QString());
        LinkUnderTest link(file.path());
        QVERIFY(link.connect() && link.beginSession());
        link.loadCompanyData();
        QCOMPARE(logTexts().size(), 1);
        // Only the beginning is compared, because the reason that follows is not text this test
        // sets.
        QVERIFY2(logTexts().first().startsWith(QLatin1String("3 Unable to load company data. ")),
                 qPrintable(logTexts().first()));
    }

    // An empty text or list means that this part of the UBL address must not be set.
    void address_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("subentityCode");
        QTest::addColumn<QString>("countryCode");
        QTest::addColumn<QString>("postalZone");

        // Addr1 never becomes an address line; the lines are taken from Addr2 to Addr5.
        QTest::newRow("Addr1 and City only")
            << "<Addr1>Acme</Addr1><City>Columbus</City>" << QStringList() << "Columbus"
            << ""
            << ""
            << "";
        QTest::newRow("country US") << "<Country>US</Country>" << QStringList() << ""
                                    << ""
                                    << "US"
                                    << "";
        QTest::newRow("every part")
            << QStringLiteral(
                   "<Addr1>a1</Addr1><Addr2>a2</Addr2><Addr3>a3</Addr3><Addr4>a4</Addr4><Addr5>a5</Addr5>"
                   "<City>Columbus</City><State>OH</State><PostalCode>43215</PostalCode><Country>US</"
                   "Country>")
            << QStringList{QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("a4"),
                           QStringLiteral("a5")}
            << QStringLiteral("Columbus") << QStringLiteral("OH") << QStringLiteral("US")
            << QStringLiteral("43215");
        // Empty lines between are left out, not kept as blanks: Addr4 alone becomes the first and
        // only line.
        QTest::newRow("gap in the lines")
            << QStringLiteral("<Addr1>a1</Addr1><Addr4>a4</Addr4>") << QStringList{QStringLiteral("a4")}
            << QStringLiteral("") << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
    }

    void address()
    {
        QFETCH(QString, address);
        Address ubl;
        // convertAddress is static, so no link or company file is needed; a bare record with the
        // address fields will do.
        QBConnection::convertAddress(ubl, record(QStringLiteral("<R>%1</R>").arg(address)));
        QCOMPARE(addressLines(ubl), column<QStringList>("lines"));
        QFETCH(QString, city);
        // A field missing from the record has to leave its element out altogether, not present and
        // empty. The value is read only where the row expects one.
        QCOMPARE(ubl.isCityNameSet(), !city.isEmpty());
        if (!city.isEmpty())
            QCOMPARE(text(ubl.getCityName()->getValue()), city);
        QFETCH(QString, subentityCode);
        QCOMPARE(ubl.isCountrySubentityCodeSet(), !subentityCode.isEmpty());
        if (!subentityCode.isEmpty())
            QCOMPARE(text(ubl.getCountrySubentityCode()->getValue()), subentityCode);
        QFETCH(QString, countryCode);
        QCOMPARE(ubl.isCountrySet(), !countryCode.isEmpty());
        if (!countryCode.isEmpty()) {
            // QuickBooks holds one country text; it is both the code and the name.
            QCOMPARE(text(ubl.getCountry()->getIdentificationCode()->getValue()), countryCode);
            QVERIFY(ubl.getCountry()->isNameSet());
            QCOMPARE(text(ubl.getCountry()->getName()->getValue()), countryCode);
        }
        QFETCH(QString, postalZone);
        QCOMPARE(ubl.isPostalZoneSet(), !postalZone.isEmpty());
        if (!postalZone.isEmpty())
            QCOMPARE(text(ubl.getPostalZone()->getValue()), postalZone);
    }

    // The outcome travels as an int, so the enumeration need not be known to Qt's type system.
    // topLevel is empty in the rows without a top-level customer.
    void customerChain_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("topLevel");

        QTest::newRow("top-level customer") << "A" << int(QBConnection::CustomerChain::Found) << "A";
        // C has the parent B and B the parent A, which has none, so the walk from C ends at A.
        QTest::newRow("three levels") << "C" << int(QBConnection::CustomerChain::Found) << "A";
        QTest::newRow("loop") << "X" << int(QBConnection::CustomerChain::Loops) << "";
        QTest::newRow("loop onto itself") << "S" << int(QBConnection::CustomerChain::Loops) << "";
        // O itself is in the table, but its parent "gone" is not. The next row starts from an ID
        // that is not there at all; both give Missing.
        QTest::newRow("parent missing") << "O" << int(QBConnection::CustomerChain::Missing) << "";
        QTest::newRow("customer missing") << "Z" << int(QBConnection::CustomerChain::Missing) << "";
    }

    void customerChain()
    {
        RecordTable table;
        // Enters a customer under its ID. An empty parent leaves ParentRef out altogether, which
        // is what marks a top-level customer.
        const auto add = [&table](const QString& id, const QString& parent) {
            table.insert(id, record(parent.isEmpty()
                                        ? QStringLiteral("<R><ListID>%1</ListID></R>").arg(id)
                                        : QStringLiteral("<R><ListID>%1</ListID><ParentRef><ListID>%2"
                                                         "</ListID></ParentRef></R>")
                                              .arg(id, parent)));
        };
        add(QStringLiteral("A"), QString());
        add(QStringLiteral("B"), QStringLiteral("A"));
        add(QStringLiteral("C"), QStringLiteral("B"));
        // X and Y name each other as parent and S names itself. A walk that did not notice
        // customers it had already visited would never end on them.
        add(QStringLiteral("X"), QStringLiteral("Y"));
        add(QStringLiteral("Y"), QStringLiteral("X"));
        add(QStringLiteral("S"), QStringLiteral("S"));
        add(QStringLiteral("O"), QStringLiteral("gone"));
        QFETCH(QString, start);
        const QbSdk::Element* customer = nullptr;
        QCOMPARE(int(QBConnection::topLevelCustomer(table, start, customer)), column<int>("outcome"));
        QFETCH(QString, topLevel);
        // customer may still be null where the chain has no top, so it is used only in the rows
        // that expect one.
        if (!topLevel.isEmpty())
            QCOMPARE(customer->value(u"ListID"), topLevel);
    }

    // The three invoices are made out to C-JOB, C-MID and C-TOP, and all of them must name the
    // company at the top of that chain as receiver.
    void invoicesOfAJobCarryTheTopLevelCustomer()
    {
        CompanyCopy company =
            CompanyCopy::fromFixture(QStringLiteral("small-company.xml"),
                                     invoiceFor(QStringLiteral("J-1"), QStringLiteral("C-JOB")) +
                                         invoiceFor(QStringLiteral("M-1"), QStringLiteral("C-MID")) +
                                         invoiceFor(QStringLiteral("T-1"), QStringLiteral("C-TOP")));
        LinkUnderTest link(company.path());
        QVERIFY(link.connect() && link.beginSession());
        const QList<Document*> documents = link.fetchInvoices(QDate());
        QCOMPARE(documents.size(), 3);
        for (const QString& ref : {QStringLiteral("J-1"), QStringLiteral("M-1"), QStringLiteral("T-1")})
            QCOMPARE(receiverOf(documents, ref), QStringLiteral("Harbor Holdings Inc."));
        // id() is the transaction ID of the record, while identifier(), which receiverOf()
        // searches by, is its reference number.
        QCOMPARE(documents.first()->id(), QStringLiteral("TX-J-1"));
        // The documents belong to the caller of fetchInvoices(), so each test deletes them after
        // their last use.
        qDeleteAll(documents);
    }

    void invoicesOfOneCustomerAndItemAreAlikeBeyondTheirNumbers()
    {
        // The parts a fetch makes once and copies (customer party, delivery, item, tax
        // category) must come out as a conversion of their own would make them.
        const QString shipped = QStringLiteral(
            "<CustomerRet><ListID>C-SHIP</ListID><Name>Dock</Name><CompanyName>Dock Works</CompanyName>"
            "<BillAddress><Addr2>1 Pier</Addr2><City>Erie</City></BillAddress><ShipAddress><Addr2>2 "
            "Pier</Addr2>"
            "<City>Erie</City></ShipAddress><Phone>555-9</Phone></CustomerRet>");
        // The number is left as a placeholder and filled in below for R-1 and R-2. Everything else
        // in the two records is the same, down to the line ID.
        const QString taxed = QStringLiteral(
            "<InvoiceRet><TxnID>TX-%1</TxnID><CustomerRef><ListID>C-SHIP</ListID></"
            "CustomerRef><TxnDate>2026-11-02"
            "</TxnDate><RefNumber>%1</RefNumber><Subtotal>10.00</Subtotal><ItemSalesTaxRef><ListID>S</ListID>"
            "<FullName>County</FullName></ItemSalesTaxRef><SalesTaxPercentage>7.5</SalesTaxPercentage>"
            "<InvoiceLineRet><TxnLineID>L</TxnLineID><ItemRef><ListID>I-BOLT</ListID><FullName>Bolt</"
            "FullName>"
            "</ItemRef><Desc>Bolt, M8</Desc><Amount>10.00</Amount><SalesTaxCodeRef><ListID>T-TAX</ListID>"
            "</SalesTaxCodeRef></InvoiceLineRet></InvoiceRet>");
        CompanyCopy company = CompanyCopy::fromFixture(QStringLiteral("small-company.xml"),
                                                       shipped + taxed.arg(QStringLiteral("R-1")) +
                                                           taxed.arg(QStringLiteral("R-2")));
        LinkUnderTest link(company.path());
        QVERIFY(link.connect() && link.beginSession());
        const QList<Document*> documents = link.fetchInvoices(QDate());
        QCOMPARE(documents.size(), 2);
        QTemporaryDir dir;
        QStringList texts;
        for (Document* document : documents) {
            const QString file = dir.filePath(document->identifier());
            document->invoice()->Write(QFile::encodeName(file).toStdString());
            // UUID and number are the only things that may differ, so both are cut out. What is
            // left has to match to the letter.
            texts << QString::fromUtf8(readAll(file)).remove(document->uuid()).remove(document->identifier());
        }
        qDeleteAll(documents);
        // Makes sure that the copied parts are there at all, because two documents that both
        // lacked them would also be equal. "2 Pier" comes from the shipping address; the billing
        // address says "1 Pier".
        QVERIFY(texts.first().contains(QLatin1String("2 Pier")));
        QVERIFY(texts.first().contains(QLatin1String("Bolt, M8")));
        QCOMPARE(texts.last(), texts.first());
    }

    void aLoopingCustomerChainFailsOnlyItsInvoice()
    {
        // Each of the two customers names the other as its parent, so the chain has no top.
        const QString looping = QStringLiteral(
            "<CustomerRet><ListID>C-LOOP1</ListID><Name>Loop One</Name><ParentRef><ListID>C-LOOP2</ListID>"
            "<FullName>Loop Two</FullName></ParentRef></CustomerRet>"
            "<CustomerRet><ListID>C-LOOP2</ListID><Name>Loop Two</Name><ParentRef><ListID>C-LOOP1</ListID>"
            "<FullName>Loop One</FullName></ParentRef></CustomerRet>");
        CompanyCopy company =
            CompanyCopy::fromFixture(QStringLiteral("small-company.xml"),
                                     looping + invoiceFor(QStringLiteral("L-1"), QStringLiteral("C-LOOP1")) +
                                         invoiceFor(QStringLiteral("T-1"), QStringLiteral("C-TOP")));
        LinkUnderTest link(company.path());
        QVERIFY(link.connect() && link.beginSession());
        const QList<Document*> documents = link.fetchInvoices(QDate());
        // The loop costs only L-1 its place and gives one error. A customer missing from the list,
        // by contrast, stops the whole fetch, as the rows of the next test show.
        QCOMPARE(documents.size(), 1);
        QCOMPARE(documents.first()->identifier(), QStringLiteral("T-1"));
        qDeleteAll(documents);
        QCOMPARE(logTexts().size(), 1);
        QVERIFY2(logTexts().first().startsWith(QLatin1String("3 Unable to convert invoice L-1")),
                 qPrintable(logTexts().first()));
    }

    // failOn names the request at which the company file raises an error; empty means that none
    // does. customer is the one of the middle invoice, B-1.
    void failuresOutsideTheConversionGiveOneErrorAndNoList_data()
    {
        QTest::addColumn<QString>("failOn");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("error");

        QTest::newRow("invoice query raises") << "InvoiceQueryRq"
                                              << "C-TOP"
                                              << "3 The company file stopped answering InvoiceQueryRq.";
        QTest::newRow("tax code query raises") << "SalesTaxCodeQueryRq"
                                               << "C-TOP"
                                               << "3 The company file stopped answering SalesTaxCodeQueryRq.";
        // A-1 and C-1 have a valid customer, yet they are not returned either: the missing
        // customer of B-1 ends the fetch without a list.
        QTest::newRow("customer missing") << ""
                                          << "C-GONE"
                                          << "3 Unable to read the invoices: the customer C-GONE of invoice "
                                             "B-1, or one of its parents, is not in the customer list of the "
                                             "company file.";
        // The failed customer query is not logged itself. The customer list stays empty, so the
        // first invoice, A-1, already fails to find its customer, and that is the one error.
        QTest::newRow("customer query raises, so no customer is known")
            << "CustomerQueryRq"
            << "C-TOP"
            << "3 Unable to read the invoices: the customer C-TOP of invoice A-1, or one of its parents, is "
               "not "
               "in the customer list of the company file.";
    }

    void failuresOutsideTheConversionGiveOneErrorAndNoList()
    {
        QFETCH(QString, customer);
        CompanyCopy company =
            CompanyCopy::fromFixture(QStringLiteral("small-company.xml"),
                                     invoiceFor(QStringLiteral("A-1"), QStringLiteral("C-TOP")) +
                                         invoiceFor(QStringLiteral("B-1"), customer) +
                                         invoiceFor(QStringLiteral("C-1"), QStringLiteral("C-TOP")));
        LinkUnderTest link(company.path());
        // Has to be set before the fetch sends its requests. An empty value leaves all of them to
        // be answered normally.
        link.script->failOn = column<QString>("failOn");
        QVERIFY(link.connect() && link.beginSession());
        QVERIFY(link.fetchInvoices(QDate()).isEmpty());
        // The complete log is compared, so a second message about the same failure would be
        // noticed.
        QCOMPARE(logTexts(), QStringList(column<QString>("error")));
    }

    void aFailedInvoiceQueryLeavesTheLogAlone()
    {
        // No invoice in the file: the query answers without Detail.
        CompanyCopy company = CompanyCopy::fromFixture(QStringLiteral("small-company.xml"));
        LinkUnderTest link(company.path());
        QVERIFY(link.connect() && link.beginSession());
        QVERIFY(link.fetchInvoices(QDate::currentDate()).isEmpty());
        QVERIFY(ResultLog::instance().entries().isEmpty());
        // The fetch ends after the first request: without invoices it does not go on to ask for
        // customers or tax codes.
        QCOMPARE(link.script->sent, QStringList{QStringLiteral("InvoiceQueryRq")});
    }

    // setting is a keyword that the test turns into a path, because the temporary directory does
    // not exist yet when the rows are made. notes is the number of notes each fetched invoice must
    // carry.
    void invoiceTemplate_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("notes");
        QTest::addColumn<bool>("fails");

        // A path to a file that does not exist behaves like no setting: no note and no error.
        QTest::newRow("setting names a missing file") << "missing" << 0 << false;
        QTest::newRow("no setting") << "" << 0 << false;
        QTest::newRow("setting names a template of the user") << "custom" << 1 << false;
        // The template cannot be used and one error is logged, but the invoices are still made,
        // without a note.
        QTest::newRow("setting names no UBL invoice") << "broken" << 0 << true;
    }

    void invoiceTemplate()
    {
        QFETCH(QString, setting);
        QTemporaryDir dir;
        QString path;
        if (setting == QLatin1String("missing")) {
            path = dir.filePath(QStringLiteral("gone.xml"));
        } else if (setting == QLatin1String("custom")) {
            path = testData(QStringLiteral("accounting/template-with-note.xml"));
        } else if (setting == QLatin1String("broken")) {
            path = dir.filePath(QStringLiteral("broken.xml"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // This is well-formed XML, but its root element is not an invoice. The file is closed
            // when file goes out of scope at the end of this branch, before the link reads it.
            file.write("<Order/>");
        }
        // In the row "no setting" path is still empty here, which leaves the setting as init()
        // made it.
        CorvanaSettings::setUblTemplate(path);
        CompanyCopy company =
            CompanyCopy::fromFixture(QStringLiteral("small-company.xml"),
                                     invoiceFor(QStringLiteral("A-1"), QStringLiteral("C-TOP")) +
                                         invoiceFor(QStringLiteral("B-1"), QStringLiteral("C-TOP")));
        LinkUnderTest link(company.path());
        QVERIFY(link.connect() && link.beginSession());
        const QList<Document*> documents = link.fetchInvoices(QDate());
        // Two documents are expected in all rows, also where the template is broken.
        QCOMPARE(documents.size(), 2);
        for (Document* document : documents)
            QCOMPARE(document->invoice()->getNoteCount(), column<int>("notes"));
        qDeleteAll(documents);
        QFETCH(bool, fails);
        // Read once per connection: the second invoice does not try again.
        const QStringList expected =
            fails ? QStringList{QStringLiteral("3 Error reading UBL template \"%1\"").arg(path)}
                  : QStringList();
        QCOMPARE(logTexts(), expected);
    }

    // The same invoices are checked against both schema versions, each in a row of its own that
    // can be skipped separately.
    void everySampleInvoiceValidates_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::newRow("UBL 2.0") << "ubl/xsd-2.0/maindoc/UBL-Invoice-2.0.xsd";
        QTest::newRow("UBL 2.1") << "ubl/xsd-2.1/maindoc/UBL-Invoice-2.1.xsd";
    }

    void everySampleInvoiceValidates()
    {
        QFETCH(QString, schema);
        SKIP_WITHOUT_SHARED(schema);
        // Made only for its temporary path; the file itself is replaced by the sample company
        // below.
        CompanyCopy company = CompanyCopy::fromRecords(QString());
        // QFile::copy does not overwrite, so the file already there has to go first.
        QFile::remove(company.path());
        QVERIFY(QFile::copy(Utils::applicationDir() + QStringLiteral("/company/SampleCompany.xml"),
                            company.path()));
        LinkUnderTest link(company.path());
        QVERIFY(link.connect() && link.beginSession());
        // The own company is held for the process; earlier cases loaded others.
        link.loadCompanyData();
        QCOMPARE(link.companyName(), QStringLiteral("Brightwater Landscape & Garden Supply"));
        // Drops what loading the company may have logged, so the comparison below concerns the
        // listing alone.
        ResultLog::instance().clear();
        const QList<Document*> documents = link.fetchInvoices(QDate());
        // Without a lower bound the loops below would pass on an empty list.
        QVERIFY(documents.size() > 30);
        // Every sample invoice has its number, so a listing of the sample company warns of nothing.
        QCOMPARE(logTexts(), QStringList());
        QTemporaryDir dir;
        QStringList files;
        for (Document* document : documents) {
            QVERIFY(!document->isReceived());
            QVERIFY2(document->identifier() != QLatin1String("0"), qPrintable(document->id()));
            QCOMPARE(text(document->invoice()->getUUID()->getValue()), document->uuid());
            // The UUID as file name keeps the files apart even if two invoices had the same
            // number.
            const QString file = dir.filePath(document->uuid() + QStringLiteral(".xml"));
            document->invoice()->Write(QFile::encodeName(file).toStdString());
            files << file;
        }
        // From here on only the written files are needed.
        qDeleteAll(documents);
        QVERIFY(files.size() > 30);
        // The country's name is part of what is checked: every sample address has a country.
        for (const QString& file : files)
            QVERIFY2(readAll(file).contains("<cbc:IdentificationCode>US</cbc:IdentificationCode>"
                                            "<cbc:Name>US</cbc:Name>"),
                     qPrintable(file));
        // All files go through one run, and the error output names those that fail.
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"),
                      QStringList{QStringLiteral("--nonet"), QStringLiteral("--noout"),
                                  QStringLiteral("--schema"), sharedData(schema)} +
                          files);
        // Also false if xmllint could not be started, so a machine without it fails this test
        // instead of skipping it.
        QVERIFY(xmllint.waitForFinished(120000));
        QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().constData());
    }
};

QTEST_GUILESS_MAIN(TestQuickBooksSession)
#include "test_quickbooks_session.moc"
