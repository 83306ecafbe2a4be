// Received invoices entered into a company file of ours as bills: vendor and item lookup and
// creation, line amounts, memo, refusals and SDK failures, read back from the saved file.
#include "QuickBooksFixture.h"
#include "TestHome.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "document/Document.h"

#include <ostrel/Invoice.h>
#include <qbsdk/CompanyFile.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Halvek::Invoicer;
using namespace Halvek::Invoicer::QuickBooks;
using namespace Halvek::Invoicer::Testing;
using namespace Halvek::Ostrel::Common;
using Halvek::Ostrel::Invoice;

namespace {

using Change = std::function<void(Invoice&)>;

// A received invoice of tests/data/accounting, changed for the case, as the Inbox holds it: a
// stored copy of the file, read when the upload asks for it.
std::unique_ptr<Document> received(const QString& fixture, const Change& change = Change())
{
    static QTemporaryDir copies;
    static int made = 0;
    Invoice invoice;
    invoice.Read(QFile::encodeName(testData(QStringLiteral("accounting/") + fixture)).toStdString());
    if (change)
        change(invoice);
    const QString path = copies.filePath(QStringLiteral("%1.xml").arg(++made));
    invoice.Write(QFile::encodeName(path).toStdString());
    auto document = std::make_unique<Document>();
    document->setUBLFile(path);
    document->setIsReceived(true);
    return document;
}

std::unique_ptr<Document> simple(const Change& change = Change())
{
    return received(QStringLiteral("received-invoice.xml"), change);
}

std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

InvoiceLine& firstLine(Invoice& invoice)
{
    return *invoice.getInvoiceLine(0);
}

// Appends a copy of the first line under the next number, with another item name.
InvoiceLine& addLine(Invoice& invoice, const QString& itemName)
{
    auto* line = new InvoiceLine(firstLine(invoice));
    invoice.addInvoiceLine(line);
    line->setID(Identifier(std::to_wstring(invoice.getInvoiceLineCount())));
    Item item;
    if (!itemName.isEmpty())
        item.setName(Name(wide(itemName)));
    line->setItem(item);
    return *line;
}

void addTax(InvoiceLine& line, double amount)
{
    auto* tax = new TaxTotal();
    line.addTaxTotal(tax);
    tax->setTaxAmount(Amount(amount, L"USD"));
}

void setSupplierName(Invoice& invoice, const QString& name)
{
    invoice.getAccountingSupplierParty()->getParty()->getPartyName(0)->setName(Name(wide(name)));
}

QStringList logTexts()
{
    QStringList texts;
    for (const ResultEntry& entry : ResultLog::instance().entries())
        texts << QString::number(entry.kind) + QLatin1Char(' ') + entry.text;
    return texts;
}

// The records of a kind as the company file holds them now.
std::vector<QbSdk::Element> saved(const QString& path, const QString& kind)
{
    std::vector<QbSdk::Element> found;
    const QbSdk::CompanyFile company = QbSdk::CompanyFile::load(path);
    for (const QbSdk::Element& record : company.records()) {
        if (record.name() == kind)
            found.push_back(record);
    }
    return found;
}

QStringList itemLineValues(const QbSdk::Element& bill, QStringView name)
{
    QStringList values;
    for (const QbSdk::Element* line : bill.childrenNamed(u"ItemLineRet"))
        values << (name == u"ItemRef" ? line->child(u"ItemRef")->value(u"ListID") : line->value(name));
    return values;
}

} // namespace

class TestQuickBooksBill : public QObject
{
    Q_OBJECT

    TestHome m_home;

    // A fresh small company and a link with a session on it.
    struct Books
    {
        explicit Books(const QString& fixture = QStringLiteral("small-company.xml"),
                       const QString& added = QString())
            : company(CompanyCopy::fromFixture(fixture, added)), link(company.path())
        {
            open = link.connect() && link.beginSession();
        }
        CompanyCopy company;
        LinkUnderTest link;
        bool open = false;
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    }

    void init()
    {
        ResultLog::instance().clear();
        CorvanaSettings::setAllowCreateVendor(true);
        CorvanaSettings::setAllowCreateItem(true);
    }

    // The vendor and item answers are for people who debug the link; an upload of a user does not
    // print them.
    void answersAreLoggedOnlyWhenAskedFor_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<int>("answers");
        QTest::newRow("by default") << "" << 0;
        QTest::newRow("asked for") << "corvana.quickbooks.debug=true" << 2;
    }

    void answersAreLoggedOnlyWhenAskedFor()
    {
        QFETCH(QString, rules);
        QFETCH(int, answers);
        static QStringList logged;
        logged.clear();
        QLoggingCategory::setFilterRules(rules);
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                if (qstrcmp(context.category, "corvana.quickbooks") == 0)
                    logged << text;
            });
        Books books;
        const bool uploaded = books.open && books.link.uploadBill(simple().get());
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY2(uploaded, qPrintable(logTexts().join(QLatin1Char('\n'))));
        QCOMPARE(logged.size(), answers);
        for (const QString& text : logged)
            QVERIFY2(text.contains(QLatin1String("QueryRs")), qPrintable(text));
    }

    void aBillOfAKnownVendorAndItem()
    {
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document = simple([](Invoice& invoice) {
            InvoiceLine& line = firstLine(invoice);
            line.setInvoicedQuantity(Quantity(2, L"C62"));
            Price price;
            price.setPriceAmount(Amount(50, L"USD"));
            line.setPrice(price);
            addTax(line, 21);
            auto* terms = new PaymentTerms();
            invoice.addPaymentTerms(terms);
            Period period;
            period.setEndDate(Date(2026, 12, 31));
            terms->setSettlementPeriod(period);
            invoice.addNote(new Text(L"First"));
            invoice.addNote(new Text(L"Second"));
        });
        QVERIFY(books.link.uploadBill(document.get()));
        QCOMPARE(logTexts(), QStringList(QStringLiteral("1 Bill QL-100 was uploaded successfully")));
        QCOMPARE(books.link.script->sent,
                 QStringList({QStringLiteral("VendorQueryRq"), QStringLiteral("ItemQueryRq"),
                              QStringLiteral("BillAddRq")}));
        const std::vector<QbSdk::Element> bills = saved(books.company.path(), QStringLiteral("BillRet"));
        QCOMPARE(int(bills.size()), 1);
        const QbSdk::Element& bill = bills.front();
        QCOMPARE(bill.child(u"VendorRef")->value(u"ListID"), QStringLiteral("V-QUARRY"));
        QCOMPARE(bill.value(u"RefNumber"), QStringLiteral("QL-100"));
        QCOMPARE(bill.value(u"TxnDate"), QStringLiteral("2026-12-01"));
        QCOMPARE(bill.value(u"DueDate"), QStringLiteral("2026-12-31"));
        QCOMPARE(bill.value(u"Memo"), QStringLiteral("First; Second"));
        QCOMPARE(itemLineValues(bill, u"ItemRef"), QStringList(QStringLiteral("I-BOLT")));
        QCOMPARE(itemLineValues(bill, u"Quantity"), QStringList(QStringLiteral("2")));
        QCOMPARE(itemLineValues(bill, u"Cost"), QStringList(QStringLiteral("50")));
        QCOMPARE(itemLineValues(bill, u"Amount"), QStringList(QStringLiteral("121.00")));
        QCOMPARE(document->status(), int(Document::StatusPending));
    }

    void lineAmount_data()
    {
        QTest::addColumn<double>("lineExtension");
        QTest::addColumn<QList<double>>("taxes");
        QTest::addColumn<QString>("amount");

        QTest::newRow("100 and 21 tax") << 100.0 << QList<double>{21} << "121";
        QTest::newRow("tax 0") << 100.0 << QList<double>{0} << "100";
        QTest::newRow("negative tax") << 100.0 << QList<double>{-5} << "100";
        QTest::newRow("no tax total") << 100.0 << QList<double>() << "100";
        QTest::newRow("only the first tax total") << 100.0 << QList<double>{21, 9} << "121";
        QTest::newRow("0.1 and 0.2 tax, no binary artefact") << 0.1 << QList<double>{0.2} << "0.3";
        QTest::newRow("33.33 and 2.416425 tax, never rounded")
            << 33.33 << QList<double>{2.416425} << "35.746425";
    }

    void lineAmount()
    {
        QFETCH(double, lineExtension);
        QFETCH(QList<double>, taxes);
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document = simple([&](Invoice& invoice) {
            firstLine(invoice).getLineExtensionAmount()->setValue(lineExtension);
            for (double tax : taxes)
                addTax(firstLine(invoice), tax);
        });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        // The company file keeps amounts in cents; what the link computed shows in its request.
        const QString request = books.link.script->requests.last();
        QVERIFY(request.contains(QLatin1String("<BillAddRq")));
        QVERIFY2(request.contains(QStringLiteral("<Amount>%1</Amount>").arg(column<QString>("amount"))),
                 qPrintable(request));
    }

    void memo_data()
    {
        QTest::addColumn<QList<int>>("noteSizes");
        QTest::addColumn<int>("notesTaken");

        QTest::newRow("3000 and 1500: the first only") << QList<int>{3000, 1500} << 1;
        QTest::newRow("1500, 3000, 10: joining ends at the first that does not fit")
            << QList<int>{1500, 3000, 10} << 1;
        QTest::newRow("a note of 3997 fits") << QList<int>{3997} << 1;
        QTest::newRow("a note of 3998 does not") << QList<int>{3998} << 0;
        QTest::newRow("no notes: empty memo") << QList<int>() << 0;
        QTest::newRow("three short notes") << QList<int>{5, 6, 7} << 3;
    }

    void memo()
    {
        QFETCH(QList<int>, noteSizes);
        QFETCH(int, notesTaken);
        QStringList notes;
        for (int i = 0; i < noteSizes.size(); ++i)
            notes << QString(noteSizes.at(i), QChar(u'a' + i));
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document = simple([&](Invoice& invoice) {
            for (const QString& note : notes)
                invoice.addNote(new Text(wide(note)));
        });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        QCOMPARE(bill.value(u"Memo"), QStringList(notes.mid(0, notesTaken)).join(QLatin1String("; ")));
    }

    void vendorLookup_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("vendorId"); // "new": a vendor is created

        QTest::newRow("company name matches") << "Quarry Lane Tools"
                                              << "V-QUARRY";
        QTest::newRow("letter case differs: not found") << "quarry lane tools"
                                                        << "new";
        QTest::newRow("vendor without company name, by its name") << "Petra Holm"
                                                                  << "V-HOLM";
        QTest::newRow("unknown supplier") << "Harrow Steel"
                                          << "new";
    }

    void vendorLookup()
    {
        QFETCH(QString, supplier);
        QFETCH(QString, vendorId);
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document =
            simple([&](Invoice& invoice) { setSupplierName(invoice, supplier); });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        const QString used = bill.child(u"VendorRef")->value(u"ListID");
        const std::vector<QbSdk::Element> vendors = saved(books.company.path(), QStringLiteral("VendorRet"));
        if (vendorId == QLatin1String("new")) {
            QCOMPARE(int(vendors.size()), 3);
            QCOMPARE(used, vendors.back().value(u"ListID"));
            QCOMPARE(vendors.back().value(u"CompanyName"), supplier);
            QCOMPARE(vendors.back().value(u"Name"), supplier);
            QVERIFY(logTexts().contains(QStringLiteral("2 Created Vendor '%1'").arg(supplier)));
        } else {
            QCOMPARE(int(vendors.size()), 2);
            QCOMPARE(used, vendorId);
            QVERIFY(!books.link.script->sent.contains(QStringLiteral("VendorAddRq")));
        }
    }

    void aNewSupplierBecomesAVendor()
    {
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document = received(QStringLiteral("supplier-with-registration-name.xml"));
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        const QbSdk::Element vendor = saved(books.company.path(), QStringLiteral("VendorRet")).back();
        QCOMPARE(vendor.value(u"Name"), QStringLiteral("Bright Tools GmbH"));
        QCOMPARE(vendor.value(u"CompanyName"), QStringLiteral("Bright Tools"));
        QCOMPARE(vendor.value(u"Salutation"), QStringLiteral("Dr."));
        QCOMPARE(vendor.value(u"FirstName"), QStringLiteral("Jana"));
        QCOMPARE(vendor.value(u"LastName"), QStringLiteral("Brandt"));
        QCOMPARE(vendor.value(u"VendorTaxIdent"), QStringLiteral("DE123456789"));
        QCOMPARE(vendor.value(u"Phone"), QStringLiteral("+49 421 555"));
        QCOMPARE(vendor.value(u"Fax"), QStringLiteral("+49 421 556"));
        QCOMPARE(vendor.value(u"Email"), QStringLiteral("jana@bright.example"));
        QCOMPARE(vendor.value(u"Contact"), QStringLiteral("Jana Brandt"));
        QCOMPARE(vendor.value(u"IsVendorEligibleFor1099"), QStringLiteral("false"));
        // The registration address wins; of its six lines the sixth has no place.
        const QbSdk::Element* address = vendor.child(u"VendorAddress");
        QVERIFY(address);
        QCOMPARE(address->value(u"Addr1"), QStringLiteral("Line 1"));
        QCOMPARE(address->value(u"Addr5"), QStringLiteral("Line 5"));
        QVERIFY(!address->has(u"Addr6"));
        QVERIFY(!books.company.text().contains(QLatin1String("Line 6")));
        QCOMPARE(address->value(u"City"), QStringLiteral("Bremen"));
        QCOMPARE(address->value(u"State"), QStringLiteral("HB"));
        QCOMPARE(address->value(u"PostalCode"), QStringLiteral("28195"));
        QCOMPARE(address->value(u"Country"), QStringLiteral("DE"));

        // The item is made and found under the buyer's identifier.
        const QbSdk::Element item = saved(books.company.path(), QStringLiteral("ItemInventoryRet")).back();
        QCOMPARE(item.value(u"Name"), QStringLiteral("FJ-HEX"));
        QCOMPARE(item.value(u"PurchaseDesc"), QStringLiteral("Hex key set, 9 pieces"));
        QCOMPARE(item.value(u"PurchaseCost"), QStringLiteral("12.5"));
        QCOMPARE(item.child(u"IncomeAccountRef")->value(u"ListID"), QStringLiteral("A-INCOME"));
        QCOMPARE(item.child(u"COGSAccountRef")->value(u"ListID"), QStringLiteral("A-COGS"));
        QCOMPARE(item.child(u"AssetAccountRef")->value(u"ListID"), QStringLiteral("A-ASSET"));
        QCOMPARE(logTexts(), QStringList({QStringLiteral("2 Created Vendor 'Bright Tools'"),
                                          QStringLiteral("2 Created Item 'FJ-HEX'"),
                                          QStringLiteral("1 Bill BT-7 was uploaded successfully")}));
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        QCOMPARE(bill.value(u"DueDate"), QStringLiteral("2026-12-20"));
        QCOMPARE(bill.value(u"Memo"), QStringLiteral("Delivered to the workshop; Order 4471"));

        // A second invoice of that supplier finds vendor and item: the trading name is the key.
        ResultLog::instance().clear();
        books.link.script->sent.clear();
        std::unique_ptr<Document> again =
            received(QStringLiteral("supplier-with-registration-name.xml"),
                     [](Invoice& invoice) { invoice.setID(Identifier(L"BT-8")); });
        QVERIFY(books.link.uploadBill(again.get()));
        QCOMPARE(books.link.script->sent,
                 QStringList({QStringLiteral("VendorQueryRq"), QStringLiteral("ItemQueryRq"),
                              QStringLiteral("BillAddRq")}));
        QCOMPARE(int(saved(books.company.path(), QStringLiteral("VendorRet")).size()), 3);
    }

    void twoLinesOfOneNewItemCreateItOnce()
    {
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document = simple([](Invoice& invoice) {
            firstLine(invoice).getItem()->setName(Name(L"Hinge"));
            addLine(invoice, QStringLiteral("Hinge"));
        });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        QCOMPARE(books.link.script->sent.count(QStringLiteral("ItemInventoryAddRq")), 1);
        const QString hinge =
            saved(books.company.path(), QStringLiteral("ItemInventoryRet")).back().value(u"ListID");
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        QCOMPARE(itemLineValues(bill, u"ItemRef"), QStringList({hinge, hinge}));
    }

    void itemsOfTheKindsTheTableHolds_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("created");

        QTest::newRow("inventory item") << "Bolt" << false;
        QTest::newRow("service item") << "Fitting" << false;
        QTest::newRow("non-inventory item is not looked up") << "Rope" << true;
    }

    void itemsOfTheKindsTheTableHolds()
    {
        QFETCH(QString, item);
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document =
            simple([&](Invoice& invoice) { firstLine(invoice).getItem()->setName(Name(wide(item))); });
        const bool uploaded = books.link.uploadBill(document.get());
        QCOMPARE(books.link.script->sent.contains(QStringLiteral("ItemInventoryAddRq")),
                 column<bool>("created"));
        // A non-inventory item's name is taken among items: the new one is refused, with the reason.
        QCOMPARE(uploaded, !column<bool>("created"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("sent");

        const QStringList queries{"VendorQueryRq", "ItemQueryRq"};
        QTest::newRow("supplier without party")
            << "no supplier party" << QStringList{"3 Unable to import Bill 'QL-100'. Supplier party not set."}
            << queries;
        QTest::newRow("supplier without name")
            << "no supplier name" << QStringList{"3 Unable to import Bill 'QL-100'. Supplier name not set."}
            << queries;
        QTest::newRow("vendor creation refused by the preferences sends nothing")
            << "unknown supplier, creation off"
            << QStringList{"3 Unable to create supplier Harrow Steel. Your settings does not allow to create "
                           "new "
                           "suppliers.",
                           "3 Unable to import Bill 'QL-100'."}
            << queries;
        QTest::newRow("item creation refused by the preferences")
            << "unknown item, creation off"
            << QStringList{"3 Unable to create item 1. Your settings does not allow to create new items "
                           "automatically.",
                           "3 Unable to create item Hinge", "3 Unable to import Bill 'QL-100'"}
            << queries;
        QTest::newRow("failure at line 3")
            << "third line without item name"
            << QStringList{"3 Unable to import Bill QL-100. Can't find item name at line 3."} << queries;
        QTest::newRow("vendor created, then the item refused: the entries say so")
            << "unknown supplier and item, item creation off"
            << QStringList{"2 Created Vendor 'Harrow Steel'",
                           "3 Unable to create item 1. Your settings does not allow to create new items "
                           "automatically.",
                           "3 Unable to create item Hinge", "3 Unable to import Bill 'QL-100'",
                           "2 Bill QL-100 was not uploaded; these records made for it stay in QuickBooks: "
                           "vendor "
                           "Harrow Steel"}
            << QStringList{"VendorQueryRq", "ItemQueryRq", "VendorAddRq"};
        QTest::newRow("a reference number longer than QuickBooks holds is refused, not cut")
            << "long reference"
            << QStringList{"3 Unable to import Bill 'QL-100-0000000000000000'. The string "
                           "&quot;QL-100-0000000000000000&quot; in the field &quot;RefNumber&quot; is too "
                           "long; it may hold "
                           "20 "
                           "characters."}
            << QStringList{"VendorQueryRq", "ItemQueryRq", "BillAddRq"};
        QTest::newRow("a vendor name longer than QuickBooks holds is refused with the reason")
            << "long supplier name"
            << QStringList{"3 Unable to create vendor Harrow Steel and Wire Works of the Upper Ohio Valley. "
                           "The "
                           "string &quot;Harrow Steel and Wire Works of the Upper Ohio Valley&quot; in the "
                           "field "
                           "&quot;Name&quot; "
                           "is too long; it may hold 41 characters.",
                           "3 Unable to import Bill 'QL-100'."}
            << QStringList{"VendorQueryRq", "ItemQueryRq", "VendorAddRq"};
        QTest::newRow("markup in a supplier name reaches the log as text")
            << "markup supplier, creation off"
            << QStringList{"3 Unable to create supplier &lt;b&gt;Steel&lt;/b&gt; &amp; Co. Your settings "
                           "does not "
                           "allow to create new suppliers.",
                           "3 Unable to import Bill 'QL-100'."}
            << queries;
    }

    void failures()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, entries);
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document =
            received(QStringLiteral("received-invoice.xml"), [&](Invoice& invoice) {
                if (change.contains(QLatin1String("unknown supplier")))
                    setSupplierName(invoice, QStringLiteral("Harrow Steel"));
                if (change == QLatin1String("no supplier party"))
                    invoice.setAccountingSupplierParty(SupplierParty());
                if (change == QLatin1String("no supplier name")) {
                    Party party;
                    party.addPartyIdentification(new PartyIdentification());
                    invoice.getAccountingSupplierParty()->setParty(party);
                }
                if (change.contains(QLatin1String("item")) && change.contains(QLatin1String("unknown")))
                    firstLine(invoice).getItem()->setName(Name(L"Hinge"));
                if (change.contains(QLatin1String("item creation off")) ||
                    change == QLatin1String("unknown item, creation off"))
                    CorvanaSettings::setAllowCreateItem(false);
                if (change == QLatin1String("unknown supplier, creation off") ||
                    change == QLatin1String("markup supplier, creation off"))
                    CorvanaSettings::setAllowCreateVendor(false);
                if (change == QLatin1String("third line without item name")) {
                    addLine(invoice, QStringLiteral("Bolt"));
                    addLine(invoice, QString());
                }
                if (change == QLatin1String("long reference"))
                    invoice.setID(Identifier(L"QL-100-0000000000000000"));
                if (change == QLatin1String("long supplier name"))
                    setSupplierName(invoice,
                                    QStringLiteral("Harrow Steel and Wire Works of the Upper Ohio Valley"));
                if (change == QLatin1String("markup supplier, creation off"))
                    setSupplierName(invoice, QStringLiteral("<b>Steel</b> & Co"));
            });
        QVERIFY(document);
        QVERIFY(!books.link.uploadBill(document.get()));
        QCOMPARE(logTexts(), entries);
        QCOMPARE(books.link.script->sent, column<QStringList>("sent"));
        QVERIFY(saved(books.company.path(), QStringLiteral("BillRet")).empty());
    }

    void anSdkErrorOnALookupFailsThatBillAndTheNextGoesOn_data()
    {
        QTest::addColumn<QString>("failOn");
        QTest::newRow("vendor query") << "VendorQueryRq";
        QTest::newRow("item query") << "ItemQueryRq";
        QTest::newRow("bill add") << "BillAddRq";
    }

    void anSdkErrorOnALookupFailsThatBillAndTheNextGoesOn()
    {
        QFETCH(QString, failOn);
        Books books;
        QVERIFY(books.open);
        books.link.script->failOn = failOn;
        std::unique_ptr<Document> first = simple();
        QVERIFY(!books.link.uploadBill(first.get()));
        QCOMPARE(logTexts(),
                 QStringList(QStringLiteral("3 Unable to import Bill 'QL-100'. The company file stopped "
                                            "answering %1.")
                                 .arg(failOn)));
        books.link.script->failOn.clear();
        std::unique_ptr<Document> second =
            simple([](Invoice& invoice) { invoice.setID(Identifier(L"QL-101")); });
        QVERIFY(books.link.uploadBill(second.get()));
        QCOMPARE(int(saved(books.company.path(), QStringLiteral("BillRet")).size()), 1);
    }

    void withoutAnInventoryItemNoItemCanBeMadeUntilOneExists()
    {
        Books books(QStringLiteral("company-without-inventory-item.xml"));
        QVERIFY(books.open);
        std::unique_ptr<Document> document =
            simple([](Invoice& invoice) { firstLine(invoice).getItem()->setName(Name(L"Hinge")); });
        QVERIFY(!books.link.uploadBill(document.get()));
        QCOMPARE(logTexts(),
                 QStringList({QStringLiteral("3 Unable to create item 1. Can't find income account"),
                              QStringLiteral("3 Unable to create item Hinge"),
                              QStringLiteral("3 Unable to import Bill 'QL-100'")}));
        QVERIFY(books.link.incomeAccountId().isEmpty());

        // An inventory item entered in QuickBooks meanwhile lends its accounts to the next upload.
        books.link.endSession();
        QString text = books.company.text();
        text.replace(QLatin1String("</CompanyFile>"),
                     QString::fromUtf8(readAll(testData(QStringLiteral("accounting/inventory-item.xml")))) +
                         QLatin1String("</CompanyFile>"));
        QFile file(books.company.path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        QVERIFY(books.link.beginSession());
        ResultLog::instance().clear();
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        QCOMPARE(books.link.incomeAccountId(), QStringLiteral("A-INCOME"));
    }

    void accountsFoundOnceAreKeptAcrossUploads()
    {
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> first = simple();
        QVERIFY(books.link.uploadBill(first.get()));
        QCOMPARE(books.link.assetAccountId(), QStringLiteral("A-ASSET"));

        // The only inventory item goes; the link still knows its accounts.
        books.link.endSession();
        QString text = books.company.text();
        const int start = text.indexOf(QLatin1String("<ItemInventoryRet>"));
        const int end =
            text.indexOf(QLatin1String("</ItemInventoryRet>")) + int(qstrlen("</ItemInventoryRet>"));
        QVERIFY(start > 0 && end > start);
        text.remove(start, end - start);
        QFile file(books.company.path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        QVERIFY(books.link.beginSession());
        std::unique_ptr<Document> second = simple([](Invoice& invoice) {
            invoice.setID(Identifier(L"QL-101"));
            firstLine(invoice).getItem()->setName(Name(L"Hinge"));
        });
        QVERIFY2(books.link.uploadBill(second.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        const QbSdk::Element hinge = saved(books.company.path(), QStringLiteral("ItemInventoryRet")).back();
        QCOMPARE(hinge.value(u"Name"), QStringLiteral("Hinge"));
        QCOMPARE(hinge.child(u"COGSAccountRef")->value(u"ListID"), QStringLiteral("A-COGS"));
    }

    void purchaseCostHasSixSignificantDigits()
    {
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document = simple([](Invoice& invoice) {
            firstLine(invoice).getItem()->setName(Name(L"Lathe"));
            Price price;
            price.setPriceAmount(Amount(1234567.0, L"USD"));
            firstLine(invoice).setPrice(price);
        });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        const QbSdk::Element lathe = saved(books.company.path(), QStringLiteral("ItemInventoryRet")).back();
        QCOMPARE(lathe.value(u"PurchaseCost"), QStringLiteral("1234570"));
        QCOMPARE(lathe.value(u"PurchaseDesc"), QStringLiteral("Lathe"));
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        QCOMPARE(itemLineValues(bill, u"Cost"), QStringList(QStringLiteral("1234567")));
    }

    void markupInReceivedTextReachesTheCompanyFileAsText()
    {
        Books books;
        QVERIFY(books.open);
        const QString name = QStringLiteral("</Name><IsActive>false</IsActive> & Co");
        std::unique_ptr<Document> document = simple([&](Invoice& invoice) {
            setSupplierName(invoice, name.left(35));
            invoice.addNote(new Text(L"<Memo>injected</Memo>"));
        });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        const QbSdk::Element vendor = saved(books.company.path(), QStringLiteral("VendorRet")).back();
        QCOMPARE(vendor.value(u"CompanyName"), name.left(35));
        QCOMPARE(vendor.value(u"IsActive"), QStringLiteral("true"));
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        QCOMPARE(bill.value(u"Memo"), QStringLiteral("<Memo>injected</Memo>"));
    }
};

QTEST_GUILESS_MAIN(TestQuickBooksBill)
#include "test_quickbooks_bill.moc"
