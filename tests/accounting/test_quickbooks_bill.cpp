// Received invoices entered into a company file of ours as bills: vendor and item lookup and
// creation, line amounts, memo, refusals and SDK failures, read back from the saved file.
#include "QuickBooksFixture.h"
#include "TestHome.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"

#include <ostrel/Invoice.h>
#include <qbsdk/CompanyFile.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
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
    // Both are static because a document only holds the path of its copy: the folder has to live
    // until the program ends, and the counter gives each call a file name of its own (1.xml, 2.xml
    // and so on), so two documents in one test never share a file.
    static QTemporaryDir copies;
    static int made = 0;
    Invoice invoice;
    invoice.Read(QFile::encodeName(testData(QStringLiteral("accounting/") + fixture)).toStdString());
    // The change is made on the invoice in memory and then written to the copy, so the fixture in
    // the test data stays as it is for the other tests. A default constructed Change is empty and
    // is skipped; calling it would throw.
    if (change)
        change(invoice);
    const QString path = copies.filePath(QStringLiteral("%1.xml").arg(++made));
    invoice.Write(QFile::encodeName(path).toStdString());
    auto document = std::make_unique<Document>();
    document->setUBLFile(path);
    document->setIsReceived(true);
    return document;
}

// The usual starting point: invoice QL-100 of Quarry Lane Tools with one Bolt line, which the
// small company already knows. An upload without a change therefore needs no new vendor and no new
// item, and a test sets only what its case is about.
std::unique_ptr<Document> simple(const Change& change = Change())
{
    return received(QStringLiteral("received-invoice.xml"), change);
}

// The invoice classes take std::wstring while the tests and their data rows work in QString.
std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

// The reference points into the invoice, so a change through it changes the invoice itself. The
// invoice must have at least one line.
InvoiceLine& firstLine(Invoice& invoice)
{
    return *invoice.getInvoiceLine(0);
}

// Appends a copy of the first line under the next number, with another item name.
InvoiceLine& addLine(Invoice& invoice, const QString& itemName)
{
    // The copy carries whatever the first line holds at this moment, amounts and taxes included,
    // so changes meant for both lines have to be made before the call. The number is set after the
    // line has been added because it is the count of lines: the second line of an invoice gets 2.
    auto* line = new InvoiceLine(firstLine(invoice));
    invoice.addInvoiceLine(line);
    line->setID(Identifier(std::to_wstring(invoice.getInvoiceLineCount())));
    Item item;
    // With an empty name the item stays without a name element, which is not the same as an empty
    // name. The failure case of an unnamed third line relies on this.
    if (!itemName.isEmpty())
        item.setName(Name(wide(itemName)));
    line->setItem(item);
    return *line;
}

// Appends a tax total and replaces none, so a second call gives the line two of them in the order
// of the calls. The amount is set through the pointer after the line has taken it.
void addTax(InvoiceLine& line, double amount)
{
    auto* tax = new TaxTotal();
    line.addTaxTotal(tax);
    tax->setTaxAmount(Amount(amount, L"USD"));
}

// Changes the first party name, so the supplier must already have a party with a name, as
// received-invoice.xml does. Registration names are left alone.
void setSupplierName(Invoice& invoice, const QString& name)
{
    invoice.getAccountingSupplierParty()->getParty()->getPartyName(0)->setName(Name(wide(name)));
}

// Puts the kind of an entry in front of its text, so one comparison checks severity, wording and
// order together. In the expected texts 1 marks a finished upload, 2 a warning or a record that
// was created, and 3 a refusal or failure.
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
    // The file is loaded anew on each call, so the checks see what was really written and not what
    // the link remembers. The records are copied out because the loaded company ends with this
    // function. They keep the order of the file, where a new record comes last; tests use back()
    // to get the one just created.
    std::vector<QbSdk::Element> found;
    const QbSdk::CompanyFile company = QbSdk::CompanyFile::load(path);
    for (const QbSdk::Element& record : company.records()) {
        if (record.name() == kind)
            found.push_back(record);
    }
    return found;
}

// The expense lines of a bill or vendor credit, each as "memo = amount".
QStringList expenseLines(const QbSdk::Element& record)
{
    // The amounts stay text as the file holds them, so a comparison also checks the two decimals
    // and the sign, as in "Prepaid = -50.00".
    QStringList lines;
    for (const QbSdk::Element* line : record.childrenNamed(u"ExpenseLineRet"))
        lines << line->value(u"Memo") + QStringLiteral(" = ") + line->value(u"Amount");
    return lines;
}

// Gives one value for each item line, in line order, so the length of the result also tells how
// many item lines the record has. It serves bills and vendor credits alike.
QStringList itemLineValues(const QbSdk::Element& bill, QStringView name)
{
    QStringList values;
    // An item reference is an element with children of its own, so its ListID is taken; the other
    // names asked for are plain values directly under the line.
    for (const QbSdk::Element* line : bill.childrenNamed(u"ItemLineRet"))
        values << (name == u"ItemRef" ? line->child(u"ItemRef")->value(u"ListID") : line->value(name));
    return values;
}

} // namespace

// QtTest runs the private slots one after another, and a slot with a matching _data slot once for
// each row. A test makes its own company file and link, so records never pass from one test to the
// next. What the tests do share is the result log and the settings, which init() puts back.
class TestQuickBooksBill : public QObject
{
    Q_OBJECT

    TestHome m_home;

    // A fresh small company and a link with a session on it.
    struct Books
    {
        // The extra records, if given, are put into the copy before the link sees the file, so the
        // link meets them as records that were always there.
        explicit Books(const QString& fixture = QStringLiteral("small-company.xml"),
                       const QString& added = QString())
            : company(CompanyCopy::fromFixture(fixture, added)), link(company.path())
        {
            // A failure is kept in a flag because QVERIFY in a constructor would only return from
            // the constructor and let the test run on. Tests therefore check the flag before they
            // use the link. The session is not tried when connecting fails.
            open = link.connect() && link.beginSession();
        }
        // The order of these members matters: the company is constructed first, since the link
        // takes its path, and destroyed last, since it owns the temporary folder in which the
        // link's file lies.
        CompanyCopy company;
        LinkUnderTest link;
        bool open = false;
    };

private slots:
    // QtTest calls this once before the first test, and a failed check here keeps all tests from
    // running. The organisation and application names are what Qt builds its default settings and
    // data locations from, so they are set before any test uses them.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    }

    // Runs before each test and before each data row. Tests compare the whole log, so entries left
    // from an earlier row would fail them, and failures() switches the creation settings off,
    // which would make a later test that needs a new vendor or item fail.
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
        // The expected count of 2 is one answer to the vendor query and one to the item query of a
        // single upload. Without a rule nothing may be logged in that category.
        QTest::addColumn<QString>("rules");
        QTest::addColumn<int>("answers");
        QTest::newRow("by default") << "" << 0;
        QTest::newRow("asked for") << "corvana.quickbooks.debug=true" << 2;
    }

    void answersAreLoggedOnlyWhenAskedFor()
    {
        QFETCH(QString, rules);
        QFETCH(int, answers);
        // A message handler is a plain function pointer, so the lambda cannot capture and needs a
        // static list to write to. Being static, the list survives from one row to the next and
        // has to be emptied first.
        static QStringList logged;
        logged.clear();
        QLoggingCategory::setFilterRules(rules);
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                // Messages of other categories are dropped here, so an unrelated message of Qt
                // cannot change the count.
                if (qstrcmp(context.category, "corvana.quickbooks") == 0)
                    logged << text;
            });
        Books books;
        // The result is kept and checked later: a failing QVERIFY at this point would leave the
        // test with the handler and the filter rules still in place for the tests that follow. If
        // the books did not open, the upload is skipped and the result is false.
        const bool uploaded = books.open && books.link.uploadBill(simple().get());
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY2(uploaded, qPrintable(logTexts().join(QLatin1Char('\n'))));
        QCOMPARE(logged.size(), answers);
        // The count alone would also accept two other messages, so each must hold the name of a
        // query response.
        for (const QString& text : logged)
            QVERIFY2(text.contains(QLatin1String("QueryRs")), qPrintable(text));
    }

    // The whole path of a bill where nothing has to be created: the invoice is changed, uploaded,
    // and then checked in the log, in the requests that were sent and in the saved file.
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
            // The bill line has to carry this tax. Its amount of 121.00 below is the line's own
            // 100 plus 21, while quantity 2 and cost 50 are passed on untouched.
            addTax(line, 21);
            auto* terms = new PaymentTerms();
            invoice.addPaymentTerms(terms);
            Period period;
            // The end of the settlement period is what the bill takes as its due date, 2026-12-31
            // below.
            period.setEndDate(Date(2026, 12, 31));
            terms->setSettlementPeriod(period);
            invoice.addNote(new Text(L"First"));
            invoice.addNote(new Text(L"Second"));
            // The amount due is set to the line with its tax. If it differed, the link would add a
            // difference line and log a warning, and the exact comparison of the log below would
            // fail.
            invoice.getLegalMonetaryTotal()->getPayableAmount()->setValue(121);
        });
        QVERIFY(books.link.uploadBill(document.get()));
        QCOMPARE(logTexts(), QStringList(QStringLiteral("1 Bill QL-100 was uploaded successfully")));
        // Comparing the whole list proves more than the presence of the bill: no request to add a
        // vendor or an item went out, and the three queries came before the bill.
        QCOMPARE(books.link.script->sent,
                 QStringList({QStringLiteral("CompanyQueryRq"), QStringLiteral("VendorQueryRq"),
                              QStringLiteral("ItemQueryRq"), QStringLiteral("BillAddRq")}));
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
        // A successful upload leaves the document in the pending state.
        QCOMPARE(document->status(), int(Document::StatusPending));
    }

    // A line's amount is its extension amount plus its first tax total, if that is above zero. The
    // expected values are the text of the request, which is why they read 121 and not 121.00.
    void lineAmount_data()
    {
        QTest::addColumn<double>("lineExtension");
        QTest::addColumn<QList<double>>("taxes");
        QTest::addColumn<QString>("amount");

        QTest::newRow("100 and 21 tax") << 100.0 << QList<double>{21} << "121";
        QTest::newRow("tax 0") << 100.0 << QList<double>{0} << "100";
        // A negative tax is left out and not subtracted: the amount stays 100 and does not become
        // 95.
        QTest::newRow("negative tax") << 100.0 << QList<double>{-5} << "100";
        QTest::newRow("no tax total") << 100.0 << QList<double>() << "100";
        // Taxes of 21 and 9 give 121; adding up both would give 130.
        QTest::newRow("only the first tax total") << 100.0 << QList<double>{21, 9} << "121";
        // In binary floating point 0.1 + 0.2 is 0.30000000000000004. The request must say 0.3, so
        // the sum cannot simply be taken in double and printed in full.
        QTest::newRow("0.1 and 0.2 tax, no binary artefact") << 0.1 << QList<double>{0.2} << "0.3";
        // The exact sum is 35.746425, which is rounded to 35.75.
        QTest::newRow("33.33 and 2.416425 tax, in cents as the company file keeps them")
            << 33.33 << QList<double>{2.416425} << "35.75";
    }

    void lineAmount()
    {
        QFETCH(double, lineExtension);
        QFETCH(QList<double>, taxes);
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document = simple([&](Invoice& invoice) {
            // The extension amount is changed in place and the taxes are appended in row order,
            // which the row with two tax totals needs. An empty list adds no tax total at all,
            // which is a different case from a tax of 0.
            firstLine(invoice).getLineExtensionAmount()->setValue(lineExtension);
            for (double tax : taxes)
                addTax(firstLine(invoice), tax);
        });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        // The company file keeps amounts in cents; what the link computed shows in its request.
        const QString request = books.link.script->requests.last();
        // The bill is the last thing an upload sends, so it is the last message set kept. Checking
        // that first keeps the amount from being looked for in some other request.
        QVERIFY(request.contains(QLatin1String("<BillAddRq")));
        // The search text includes both tags, so an expected 121 does not match an amount of
        // 121.00 or 1121.
        QVERIFY2(request.contains(QStringLiteral("<Amount>%1</Amount>").arg(column<QString>("amount"))),
                 qPrintable(request));
    }

    // The bill totals what the invoice asks to be paid, whatever part of the invoice carries it.
    void documentTotals_data()
    {
        // In each row the item amounts and the expense amounts add up to the total. Where the
        // invoice's own parts fall short of what it asks for, a difference line closes the gap and
        // a warning says so.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("itemAmounts");
        QTest::addColumn<QStringList>("expenses");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("warnings");

        // The tax is not on any line, so it becomes an expense line of its own: 100.00 + 21.00 =
        // 121.00.
        QTest::newRow("VAT only at document level")
            << QStringLiteral("vat-only-at-document-level.xml") << QStringList{QStringLiteral("100.00")}
            << QStringList{QStringLiteral("VAT 21 % = 21.00")} << "121.00" << QStringList();
        // The tax is on the amount after allowance and charge: 100 - 10 + 5 = 95, and 21 % of that
        // is 19.95. The bill then comes to 100.00 + 19.95 - 10.00 + 5.00 = 114.95. An allowance is
        // entered as a negative line, a charge as a positive one.
        QTest::newRow("allowances and charges")
            << QStringLiteral("allowances-and-charges.xml") << QStringList{QStringLiteral("100.00")}
            << QStringList{QStringLiteral("VAT 21 % = 19.95"),
                           QStringLiteral("Allowance: Loyalty discount = -10.00"),
                           QStringLiteral("Charge: Freight = 5.00")}
            << "114.95" << QStringList();
        // What has been paid already goes in as a negative line: 100.00 + 21.00 - 50.00 = 71.00.
        QTest::newRow("prepaid") << QStringLiteral("prepaid.xml") << QStringList{QStringLiteral("100.00")}
                                 << QStringList{QStringLiteral("VAT 21 % = 21.00"),
                                                QStringLiteral("Prepaid = -50.00")}
                                 << QStringLiteral("71.00") << QStringList();
        // The parts make 100.00 + 21.00 - 50.00 = 71.00, while the total with tax less the prepaid
        // amount gives 75.00. The missing 4.00 is added as a line and reported, although the
        // invoice itself states no amount due.
        QTest::newRow("amount due not stated: total with tax less prepaid")
            << QStringLiteral("amount-due-not-stated.xml") << QStringList{QStringLiteral("100.00")}
            << QStringList{QStringLiteral("VAT 21 % = 21.00"), QStringLiteral("Prepaid = -50.00"),
                           QStringLiteral("Difference to the amount due = 4.00")}
            << "75.00"
            << QStringList{QStringLiteral(
                   "2 Invoice D-8 does not add up: it asks for 75.00, its lines, tax, allowances, charges "
                   "and prepaid amount make 71.00, 4.00 apart. The bill has a line \"Difference to the "
                   "amount due\" of 4.00.")};
        // 10.37 + 2.18 - 0.05 = 12.50. A rounding amount the invoice states is a part like the
        // others, so it gets its own line and causes no warning.
        QTest::newRow("rounding") << QStringLiteral("rounding.xml") << QStringList{QStringLiteral("10.37")}
                                  << QStringList{QStringLiteral("VAT 21 % = 2.18"),
                                                 QStringLiteral("Rounding = -0.05")}
                                  << QStringLiteral("12.50") << QStringList();
        // Each rate gets a line of its own: 100.00 + 50.00 + 21.00 + 4.50 = 175.50. The tax total
        // in the other currency must not be added, or the sum would no longer fit.
        QTest::newRow("several rates, a tax total in the tax currency beside")
            << QStringLiteral("several-rates.xml")
            << QStringList{QStringLiteral("100.00"), QStringLiteral("50.00")}
            << QStringList{QStringLiteral("VAT 21 % = 21.00"), QStringLiteral("VAT 9 % = 4.50")}
            << QStringLiteral("175.50") << QStringList();
        // The item line already contains the tax, 100 + 21 = 121.00. Entering the document's tax
        // as well would count it twice, so no expense line is expected.
        QTest::newRow("line and document tax both present: the lines carry it")
            << QStringLiteral("line-and-document-tax.xml") << QStringList{QStringLiteral("121.00")}
            << QStringList() << QStringLiteral("121.00") << QStringList();
        // Lines and tax make 121.00 but the invoice asks for 125.00. The bill follows the amount
        // asked for, with the 4.00 shown as a line and named in the warning.
        QTest::newRow("an invoice that does not add up")
            << QStringLiteral("does-not-add-up.xml") << QStringList{QStringLiteral("100.00")}
            << QStringList{QStringLiteral("VAT 21 % = 21.00"),
                           QStringLiteral("Difference to the amount due = 4.00")}
            << QStringLiteral("125.00")
            << QStringList{QStringLiteral(
                   "2 Invoice D-7 does not add up: it asks for 125.00, its lines, tax, allowances, charges "
                   "and prepaid amount make 121.00, 4.00 apart. The bill has a line \"Difference to the "
                   "amount due\" of 4.00.")};
    }

    // Uploads the fixtures as they are, without the changed copies other tests use, because the
    // totals of the document itself are what is tested. The checks go from the log to the lines,
    // then to the amount due and the sum.
    void documentTotals()
    {
        QFETCH(QString, fixture);
        Books books;
        QVERIFY(books.open);
        Document document;
        document.setUBLFile(testData(QStringLiteral("accounting/bills/") + fixture));
        document.setIsReceived(true);
        QVERIFY2(books.link.uploadBill(&document), qPrintable(logTexts().join(QLatin1Char('\n'))));
        // Keeps the entries of kind 2 and leaves out the success entry, so a row without a warning
        // expects an empty list.
        QCOMPARE(logTexts().filter(QRegularExpression(QStringLiteral("^2 "))),
                 column<QStringList>("warnings"));
        const std::vector<QbSdk::Element> bills = saved(books.company.path(), QStringLiteral("BillRet"));
        QCOMPARE(int(bills.size()), 1);
        const QbSdk::Element& bill = bills.front();
        QCOMPARE(itemLineValues(bill, u"Amount"), column<QStringList>("itemAmounts"));
        QCOMPARE(expenseLines(bill), column<QStringList>("expenses"));
        QCOMPARE(bill.value(u"AmountDue"), column<QString>("total"));
        // The company file's own sum of the lines is the amount due, to the cent.
        Decimal sum;
        // Both kinds of line count towards the bill. The sum is taken in Decimal from the saved
        // text, since adding doubles could miss the expected text by a binary fraction.
        for (const char16_t* kind : {u"ExpenseLineRet", u"ItemLineRet"}) {
            for (const QbSdk::Element* line : bill.childrenNamed(kind))
                sum = sum + Decimal::fromText(line->value(u"Amount"));
        }
        QCOMPARE(sum.toString(), column<QString>("total"));
    }

    // A credit note takes the same way through uploadBill() but ends as another kind of record.
    // Its amounts stay positive: 40.00 for the item and 21 % of it, 8.40, as an expense line,
    // 48.40 together.
    void aCreditNoteBecomesAVendorCredit()
    {
        Books books;
        QVERIFY(books.open);
        Document document;
        document.setUBLFile(testData(QStringLiteral("accounting/bills/credit-note.xml")));
        document.setIsReceived(true);
        QVERIFY2(books.link.uploadBill(&document), qPrintable(logTexts().join(QLatin1Char('\n'))));
        QCOMPARE(logTexts(), QStringList(QStringLiteral("1 Vendor credit C-1 was uploaded successfully")));
        QVERIFY(books.link.script->sent.contains(QStringLiteral("VendorCreditAddRq")));
        // A credit entered as a bill as well would add to the debt it is meant to lower, so there
        // must be no bill at all.
        QVERIFY(saved(books.company.path(), QStringLiteral("BillRet")).empty());
        const std::vector<QbSdk::Element> credits =
            saved(books.company.path(), QStringLiteral("VendorCreditRet"));
        QCOMPARE(int(credits.size()), 1);
        const QbSdk::Element& credit = credits.front();
        QCOMPARE(credit.child(u"VendorRef")->value(u"ListID"), QStringLiteral("V-QUARRY"));
        QCOMPARE(credit.value(u"RefNumber"), QStringLiteral("C-1"));
        QCOMPARE(credit.value(u"TxnDate"), QStringLiteral("2026-12-01"));
        QCOMPARE(credit.value(u"CreditAmount"), QStringLiteral("48.40"));
        QCOMPARE(itemLineValues(credit, u"ItemRef"), QStringList(QStringLiteral("I-BOLT")));
        QCOMPARE(itemLineValues(credit, u"Amount"), QStringList(QStringLiteral("40.00")));
        QCOMPARE(expenseLines(credit), QStringList(QStringLiteral("VAT 21 % = 8.40")));
        // The due date must be absent as an element, not merely empty.
        QVERIFY(!credit.has(u"DueDate"));
    }

    // Our own invoice, taken from the Outbox and imported back, is refused: by the tax identifier
    // it carries, or without one by our name at our postal code.
    void ownInvoiceIsNoBill_data()
    {
        // The two rows take the two ways of recognising the own company, so each way has to work
        // without the other.
        QTest::addColumn<bool>("withEin");
        QTest::newRow("by the company's tax identifier") << true;
        QTest::newRow("by name and postal code") << false;
    }

    void ownInvoiceIsNoBill()
    {
        QString text = QString::fromUtf8(
            readAll(Utils::applicationDir() + QStringLiteral("/company/SampleCompany.xml")));
        // Without the tax identifier in the company file, the comparison has to fall back on name
        // and postal code.
        if (!column<bool>("withEin"))
            text.remove(QRegularExpression(QStringLiteral("<EIN>[^<]*</EIN>")));
        // The copy is made here only for its temporary folder and path; the sample company's text
        // replaces its content before the link opens it.
        CompanyCopy company = CompanyCopy::fromRecords(QString());
        QFile file(company.path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        // Closing writes out what is still buffered. The link reads the file right after this and
        // would otherwise find it incomplete.
        file.close();
        LinkUnderTest link(company.path());
        QVERIFY(link.connect() && link.beginSession());
        // The own company is held for the process; load the one of this file.
        link.loadCompanyData();
        // A null date sets no start date, so the sample company's invoices come back. The list
        // holds plain pointers that this test has to delete.
        const QList<Document*> outbox = link.fetchInvoices(QDate());
        QVERIFY(!outbox.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("own.xml"));
        // Writing the invoice to a file and reading it back below makes it arrive the way any
        // received invoice does. The number is taken before qDeleteAll() because the documents are
        // gone after it.
        outbox.first()->invoice()->Write(QFile::encodeName(path).toStdString());
        const QString id = QString::fromStdWString(outbox.first()->invoice()->getID()->getValue());
        qDeleteAll(outbox);
        // Loading the company and fetching invoices may leave entries of their own; the comparison
        // below is about the upload alone.
        ResultLog::instance().clear();
        QString reason;
        QString warning;
        // The returned document belongs to the caller, so the unique_ptr takes it at once. A null
        // result means the file was not accepted, and the reason is then shown by the check.
        std::unique_ptr<Document> imported(Document::fromFile(path, reason, warning));
        QVERIFY2(imported, qPrintable(reason));
        QVERIFY(!link.uploadBill(imported.get()));
        QCOMPARE(logTexts(),
                 QStringList(
                     QStringLiteral("3 Invoice %1 was issued by this company; it is not a bill.").arg(id)));
        // The refusal has to come before anything is created; otherwise the company would end up
        // as a vendor in its own books.
        QVERIFY(!link.script->sent.contains(QStringLiteral("VendorAddRq")));
        QVERIFY(!link.script->sent.contains(QStringLiteral("BillAddRq")));
    }

    // The small company's tax identifier is 12-3456789.
    void taxIdentifiersOfSellerAndBuyer_data()
    {
        // Each row sets one identifier and leaves the other empty. The entries tell the outcome:
        // kind 3 is a refusal, and kind 1 an upload, with kind 2 before it if there is something
        // to warn about.
        QTest::addColumn<QString>("seller");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QStringList>("entries");

        // A space stands where the company file has a hyphen, and the identifiers still count as
        // equal: separators do not matter.
        QTest::newRow("seller with our identifier")
            << QStringLiteral("12 3456789") << QStringLiteral("")
            << QStringList{QStringLiteral("3 Invoice QL-100 was issued by this company; "
                                          "it is not a bill.")};
        // The digits are the same as ours, 123456789, but the country code makes it another
        // identifier. Comparing digits alone would refuse a real supplier's bill.
        QTest::newRow("seller whose digits are ours behind a country code is another company")
            << QStringLiteral("DE123456789") << QStringLiteral("")
            << QStringList{QStringLiteral("1 Bill QL-100 was uploaded successfully")};
        QTest::newRow("buyer with our identifier")
            << QStringLiteral("") << QStringLiteral("12-3456789")
            << QStringList{QStringLiteral("1 Bill QL-100 was uploaded successfully")};
        // A foreign buyer is a reason to warn and not to refuse, so the warning is followed by the
        // success entry.
        QTest::newRow("buyer clearly another company")
            << ""
            << "NL123456789B01"
            << QStringList{
                   QStringLiteral(
                       "2 Invoice QL-100 is addressed to another company (tax identifier NL123456789B01, not "
                       "ours); it is uploaded all the same."),
                   QStringLiteral("1 Bill QL-100 was uploaded successfully")};
    }

    void taxIdentifiersOfSellerAndBuyer()
    {
        QFETCH(QString, seller);
        QFETCH(QString, buyer);
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document = simple([&](Invoice& invoice) {
            // An empty column adds no tax scheme at all, so the row tests a missing identifier and
            // not an empty one.
            if (!seller.isEmpty()) {
                auto* scheme = new PartyTaxScheme();
                invoice.getAccountingSupplierParty()->getParty()->addPartyTaxScheme(scheme);
                scheme->setCompanyID(Identifier(wide(seller)));
            }
            if (!buyer.isEmpty()) {
                auto* scheme = new PartyTaxScheme();
                invoice.getAccountingCustomerParty()->getParty()->addPartyTaxScheme(scheme);
                scheme->setCompanyID(Identifier(wide(buyer)));
            }
        });
        // The window asks before such an upload; the link's question says why.
        const QString question = books.link.uploadQuestion(document.get());
        // The question must appear in exactly the rows whose first entry is a warning. For a
        // seller with our own identifier it stays empty, because that upload is refused outright
        // and there is nothing to ask.
        QCOMPARE(question.isEmpty(), !column<QStringList>("entries").first().startsWith(QLatin1String("2 ")));
        if (!question.isEmpty())
            QCOMPARE(question,
                     QStringLiteral("Invoice QL-100 is addressed to another company (tax identifier %1, "
                                    "not ours). Upload it as a bill of this company all the same?")
                         .arg(buyer));
        // The result is not checked because one row is a refusal and the others succeed; the log
        // entries tell them apart.
        books.link.uploadBill(document.get());
        QCOMPARE(logTexts(), column<QStringList>("entries"));
    }

    // A supplier is found by its tax identifier first, whatever name it trades under now, then by
    // company name, then by name.
    void vendorFoundByTaxIdentifier()
    {
        // The added vendor can be found by its tax identifier only: the invoice below names a
        // supplier that fits neither its name nor its company name.
        Books books(QStringLiteral("small-company.xml"),
                    QStringLiteral("<VendorRet><ListID>V-DIJK</ListID><Name>Van Dijk Staal B.V.</Name>"
                                   "<IsActive>true</IsActive><CompanyName>Van Dijk Staal</CompanyName>"
                                   "<VendorTaxIdent>NL123456789B01</VendorTaxIdent></VendorRet>"));
        QVERIFY(books.open);
        std::unique_ptr<Document> document = simple([](Invoice& invoice) {
            setSupplierName(invoice, QStringLiteral("Dijk Steel Trading"));
            auto* scheme = new PartyTaxScheme();
            invoice.getAccountingSupplierParty()->getParty()->addPartyTaxScheme(scheme);
            // The same identifier as the vendor's NL123456789B01, written with small letters, a
            // space and dots. It matches once case and separators are set aside.
            scheme->setCompanyID(Identifier(L"nl 1234.56789.B01"));
        });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        QVERIFY(!books.link.script->sent.contains(QStringLiteral("VendorAddRq")));
        // The record is held by value on purpose. saved() returns a temporary vector that ends
        // with this statement, so a reference to its first element would dangle.
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        QCOMPARE(bill.child(u"VendorRef")->value(u"ListID"), QStringLiteral("V-DIJK"));
    }

    // Peppol sellers often carry only their registered name.
    void aSupplierWithOnlyARegistrationName()
    {
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document =
            received(QStringLiteral("bills/vat-only-at-document-level.xml"), [](Invoice& invoice) {
                // The whole party is replaced, which also removes the trading name the fixture
                // had. The registration name is then the only name left.
                Party party;
                auto* legal = new PartyLegalEntity();
                party.addPartyLegalEntity(legal);
                legal->setRegistrationName(Name(L"Oakridge Timber BV"));
                invoice.getAccountingSupplierParty()->setParty(party);
            });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        // The new vendor is the last one in the file. With no trading name to tell apart, the
        // registration name fills both of its names.
        const QbSdk::Element vendor = saved(books.company.path(), QStringLiteral("VendorRet")).back();
        QCOMPARE(vendor.value(u"CompanyName"), QStringLiteral("Oakridge Timber BV"));
        QCOMPARE(vendor.value(u"Name"), QStringLiteral("Oakridge Timber BV"));
        QVERIFY(logTexts().contains(QStringLiteral("2 Created Vendor 'Oakridge Timber BV' (invoice D-1)")));
    }

    // Names longer than QuickBooks holds are shortened alike at every upload, and two that start
    // alike stay apart.
    void longNamesAreShortenedStablyAndKeptApart()
    {
        // The supplier names have 52 and 51 characters and are the same for the first 46.
        // QuickBooks takes 41, so plain cutting would turn both into the same name; the ending
        // made of a tilde and four hex digits is what keeps them apart.
        const QString longSupplier = QStringLiteral("Harrow Steel and Wire Works of the Upper Ohio Valley");
        const QString otherSupplier = QStringLiteral("Harrow Steel and Wire Works of the Upper Ohio Basin");
        const QString longItem = QStringLiteral("Galvanised hex bolt M12 x 80, pack of 50");
        Books books;
        QVERIFY(books.open);
        // Supplier and invoice number vary from call to call while the long item name stays, so
        // later uploads also show whether the item is found again under its shortened name.
        const auto upload = [&](const QString& supplier, const std::wstring& id) {
            std::unique_ptr<Document> document = simple([&](Invoice& invoice) {
                setSupplierName(invoice, supplier);
                invoice.setID(Identifier(id));
                firstLine(invoice).getItem()->setName(Name(wide(longItem)));
            });
            return books.link.uploadBill(document.get());
        };
        QVERIFY2(upload(longSupplier, L"QL-1"), qPrintable(logTexts().join(QLatin1Char('\n'))));
        // The expected names come from the function the link itself offers for this, because the
        // hex digits cannot be read off the name. The checks after it fix the form: 41 characters
        // in all, of which the ending takes 5 and leaves 36 for the name.
        const QString vendorName = QBConnection::fittedName(longSupplier, 41);
        const QString itemName = QBConnection::fittedName(longItem, 31);
        QCOMPARE(vendorName.size(), 41);
        QVERIFY(vendorName.startsWith(QLatin1String("Harrow Steel and Wire Works of the ")));
        QVERIFY(QRegularExpression(QStringLiteral("~[0-9a-f]{4}$")).match(vendorName).hasMatch());
        QVERIFY(itemName.size() <= 31);
        QVERIFY(logTexts().contains(
            QStringLiteral("2 The supplier name '%1' is longer than the 41 characters QuickBooks allows; the "
                           "vendor holds it as '%2'. (invoice QL-1)")
                .arg(longSupplier, vendorName)));
        QVERIFY(
            logTexts().contains(QStringLiteral("2 The item name '%1' is longer than the 31 characters "
                                               "QuickBooks allows; the item holds it as '%2'. (invoice QL-1)")
                                    .arg(longItem, itemName)));
        // The shortened name is held in both fields, so a lookup by company name as well as one by
        // name can find the vendor again.
        const QbSdk::Element vendor = saved(books.company.path(), QStringLiteral("VendorRet")).back();
        QCOMPARE(vendor.value(u"CompanyName"), vendorName);
        QCOMPARE(vendor.value(u"Name"), vendorName);
        QCOMPARE(saved(books.company.path(), QStringLiteral("ItemInventoryRet")).back().value(u"Name"),
                 itemName);

        // The same supplier again: found under the shortened names.
        ResultLog::instance().clear();
        // The list of requests grows over the life of the link. Without clearing it the add
        // requests of the first upload would still be found below.
        books.link.script->sent.clear();
        QVERIFY(upload(longSupplier, L"QL-2"));
        QVERIFY(!books.link.script->sent.contains(QStringLiteral("VendorAddRq")));
        QVERIFY(!books.link.script->sent.contains(QStringLiteral("ItemInventoryAddRq")));

        // Another with the same start: a vendor of its own.
        QVERIFY(upload(otherSupplier, L"QL-3"));
        const std::vector<QbSdk::Element> vendors = saved(books.company.path(), QStringLiteral("VendorRet"));
        // The small company starts with two vendors; the first and the third upload each add one,
        // and the second adds none.
        QCOMPARE(int(vendors.size()), 4);
        QVERIFY(vendors.back().value(u"Name") != vendorName);
        QCOMPARE(vendors.back().value(u"Name"), QBConnection::fittedName(otherSupplier, 41));
    }

    // The number has 24 characters and the bill's reference keeps 20, so the 42 that tells this
    // invoice from its neighbours is lost there. The memo therefore starts with the whole number,
    // before the notes.
    void aLongInvoiceNumberIsCutAndKeptWholeInTheMemo()
    {
        Books books;
        QVERIFY(books.open);
        const QString number = QStringLiteral("QL-100-2026-000000000042");
        std::unique_ptr<Document> document = simple([&](Invoice& invoice) {
            invoice.setID(Identifier(wide(number)));
            invoice.addNote(new Text(L"Order 7"));
        });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        // The log names the invoice by its full number, and cutting the reference causes no
        // warning.
        QCOMPARE(logTexts(), QStringList(QStringLiteral("1 Bill %1 was uploaded successfully").arg(number)));
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        QCOMPARE(bill.value(u"RefNumber"), number.left(20));
        QCOMPARE(bill.value(u"Memo"), QStringLiteral("Invoice number %1; Order 7").arg(number));
    }

    // Notes are joined by "; " as long as they fit, and the last column says how many make it into
    // the memo. A note is taken whole or not at all.
    void memo_data()
    {
        QTest::addColumn<QList<int>>("noteSizes");
        QTest::addColumn<int>("notesTaken");

        // Together they would need 3000 + 2 + 1500 = 4502 characters, so the second is dropped.
        QTest::newRow("3000 and 1500: the first only") << QList<int>{3000, 1500} << 1;
        // The third note would still fit beside the first, but after a note that does not fit no
        // later one is tried. The memo thus never skips a note in the middle.
        QTest::newRow("1500, 3000, 10: joining ends at the first that does not fit")
            << QList<int>{1500, 3000, 10} << 1;
        // This row and the next mark the limit: 3997 characters go in, one more leaves the memo
        // empty.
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
        // Each note repeats a letter of its own, a, b, c, so the saved memo shows which notes were
        // taken and in what order, not just how long it is.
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

    // The small company's two vendors are V-QUARRY, found by company name, and V-HOLM, which has
    // no company name. The rows try the names an invoice can carry against them.
    void vendorLookup_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("vendorId"); // "new": a vendor is created
        QTest::addColumn<QString>("registration");

        QTest::newRow("company name matches") << "Quarry Lane Tools"
                                              << "V-QUARRY"
                                              << "";
        // The match on the company name is exact, so another letter case leads to a new vendor.
        // Compare the later row with the same supplier name, where a registration name leads to
        // the existing one.
        QTest::newRow("letter case differs: not found") << "quarry lane tools"
                                                        << "new"
                                                        << "";
        QTest::newRow("vendor without company name, by its name") << "Petra Holm"
                                                                  << "V-HOLM"
                                                                  << "";
        QTest::newRow("name held in other letter case by the vendor of that company name")
            << "quarry lane tools"
            << "V-QUARRY"
            << "QUARRY LANE TOOLS LTD";
        QTest::newRow("unknown supplier") << "Harrow Steel"
                                          << "new"
                                          << "";
    }

    void vendorLookup()
    {
        QFETCH(QString, supplier);
        QFETCH(QString, vendorId);
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document = simple([&](Invoice& invoice) {
            setSupplierName(invoice, supplier);
            // Most rows leave the registration empty and then add no legal entity, so the supplier
            // has its trading name alone.
            if (!column<QString>("registration").isEmpty()) {
                auto* legal = new PartyLegalEntity();
                invoice.getAccountingSupplierParty()->getParty()->addPartyLegalEntity(legal);
                legal->setRegistrationName(Name(wide(column<QString>("registration"))));
            }
        });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        const QString used = bill.child(u"VendorRef")->value(u"ListID");
        const std::vector<QbSdk::Element> vendors = saved(books.company.path(), QStringLiteral("VendorRet"));
        if (vendorId == QLatin1String("new")) {
            // Two vendors from the fixture and the new one. The bill must refer to the new
            // vendor's own ListID; a count of three alone would not show that.
            QCOMPARE(int(vendors.size()), 3);
            QCOMPARE(used, vendors.back().value(u"ListID"));
            QCOMPARE(vendors.back().value(u"CompanyName"), supplier);
            QCOMPARE(vendors.back().value(u"Name"), supplier);
            QVERIFY(
                logTexts().contains(QStringLiteral("2 Created Vendor '%1' (invoice QL-100)").arg(supplier)));
        } else {
            QCOMPARE(int(vendors.size()), 2);
            QCOMPARE(used, vendorId);
            // An unchanged count could also come from a refused request, so the test checks that
            // none was sent.
            QVERIFY(!books.link.script->sent.contains(QStringLiteral("VendorAddRq")));
        }
    }

    // Follows one invoice that brings a new supplier and a new item: the vendor's fields, its
    // address, the item with its accounts, the log and the bill, and then a second invoice that
    // must reuse it all.
    void aNewSupplierBecomesAVendor()
    {
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document = received(QStringLiteral("supplier-with-registration-name.xml"));
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        const QbSdk::Element vendor = saved(books.company.path(), QStringLiteral("VendorRet")).back();
        // The registration name becomes the vendor's name and the trading name its company name.
        // The log entry below uses the trading name.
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
        // Looks through the whole file, so the sixth line cannot have slipped into some other
        // field either.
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
        // The invoice says nothing about accounts. A new item takes over those of an inventory
        // item the company already has.
        QCOMPARE(item.child(u"IncomeAccountRef")->value(u"ListID"), QStringLiteral("A-INCOME"));
        QCOMPARE(item.child(u"COGSAccountRef")->value(u"ListID"), QStringLiteral("A-COGS"));
        QCOMPARE(item.child(u"AssetAccountRef")->value(u"ListID"), QStringLiteral("A-ASSET"));
        QCOMPARE(logTexts(), QStringList({QStringLiteral("2 Created Vendor 'Bright Tools' (invoice BT-7)"),
                                          QStringLiteral("2 Created Item 'FJ-HEX' (invoice BT-7)"),
                                          QStringLiteral("1 Bill BT-7 was uploaded successfully")}));
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        QCOMPARE(bill.value(u"DueDate"), QStringLiteral("2026-12-20"));
        QCOMPARE(bill.value(u"Memo"), QStringLiteral("Delivered to the workshop; Order 4471"));

        // A second invoice of that supplier finds vendor and item: its tax identifier is the key.
        ResultLog::instance().clear();
        books.link.script->sent.clear();
        // The same fixture under another number, so it is a new invoice of the same supplier and
        // not the first one again.
        std::unique_ptr<Document> again =
            received(QStringLiteral("supplier-with-registration-name.xml"),
                     [](Invoice& invoice) { invoice.setID(Identifier(L"BT-8")); });
        QVERIFY(books.link.uploadBill(again.get()));
        QCOMPARE(books.link.script->sent,
                 QStringList({QStringLiteral("CompanyQueryRq"), QStringLiteral("VendorQueryRq"),
                              QStringLiteral("ItemQueryRq"), QStringLiteral("BillAddRq")}));
        QCOMPARE(int(saved(books.company.path(), QStringLiteral("VendorRet")).size()), 3);
    }

    // The item query runs before the lines are handled, so the item created for the first line is
    // not in its answer. The link has to remember it for the second line, or it would ask to
    // create the same item twice.
    void twoLinesOfOneNewItemCreateItOnce()
    {
        Books books;
        QVERIFY(books.open);
        std::unique_ptr<Document> document = simple([](Invoice& invoice) {
            // The first line is renamed to an item the company does not have, and the second line
            // asks for the same one.
            firstLine(invoice).getItem()->setName(Name(L"Hinge"));
            addLine(invoice, QStringLiteral("Hinge"));
        });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        QCOMPARE(books.link.script->sent.count(QStringLiteral("ItemInventoryAddRq")), 1);
        const QString hinge =
            saved(books.company.path(), QStringLiteral("ItemInventoryRet")).back().value(u"ListID");
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        // Both lines must refer to the one new record.
        QCOMPARE(itemLineValues(bill, u"ItemRef"), QStringList({hinge, hinge}));
    }

    // The lookup covers inventory and service items. The last row has a name that exists in the
    // company file, but as a kind that is not looked up, so the link takes it for missing and
    // tries to create it.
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
        // The result is kept because it differs by row: the upload of "Rope" is expected to fail.
        const bool uploaded = books.link.uploadBill(document.get());
        QCOMPARE(books.link.script->sent.contains(QStringLiteral("ItemInventoryAddRq")),
                 column<bool>("created"));
        // A non-inventory item's name is taken among items: the new one is refused, with the reason.
        QCOMPARE(uploaded, !column<bool>("created"));
    }

    // The first column is a phrase that failures() reads to decide how to change the invoice and
    // the settings. A new row needs a phrase that matches the right conditions there, some of
    // which test for a part of the text and some for all of it.
    void failures_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("sent");

        // All the queries go out before the invoice is judged. A row that expects just these three
        // proves that nothing was created for the refused bill.
        const QStringList queries{QStringLiteral("CompanyQueryRq"), QStringLiteral("VendorQueryRq"),
                                  QStringLiteral("ItemQueryRq")};
        QTest::newRow("supplier without party")
            << QStringLiteral("no supplier party")
            << QStringList{QStringLiteral("3 Unable to import Bill 'QL-100'. Supplier party not set.")}
            << queries;
        QTest::newRow("supplier without name")
            << QStringLiteral("no supplier name")
            << QStringList{QStringLiteral("3 Unable to import Bill 'QL-100'. Supplier name not set.")}
            << queries;
        // The supplier is unknown and may not be created, so no request to add a vendor goes out.
        QTest::newRow("vendor creation refused by the preferences sends nothing")
            << QStringLiteral("unknown supplier, creation off")
            << QStringList{QStringLiteral("3 Unable to create supplier Harrow Steel. Your settings does not "
                                          "allow to create "
                                          "new "
                                          "suppliers. (invoice QL-100)"),
                           QStringLiteral("3 Unable to import Bill 'QL-100'.")}
            << queries;
        QTest::newRow("item creation refused by the preferences")
            << QStringLiteral("unknown item, creation off")
            << QStringList{QStringLiteral(
                               "3 Unable to create item 1. Your settings does not allow to create new items "
                               "automatically. (invoice QL-100)"),
                           QStringLiteral("3 Unable to create item Hinge (invoice QL-100)"),
                           QStringLiteral("3 Unable to import Bill 'QL-100'")}
            << queries;
        // The first two lines are fine; the message must name the line by its number, counted from
        // 1.
        QTest::newRow("failure at line 3")
            << QStringLiteral("third line without item name")
            << QStringList{QStringLiteral("3 Unable to import Bill QL-100. Can't find item name at line 3.")}
            << queries;
        // The vendor is created before the items are handled, and it is not taken back when the
        // item is refused. The last entry tells the user which records stay, and the requests show
        // the vendor going in without a bill after it.
        QTest::newRow("vendor created, then the item refused: the entries say so")
            << QStringLiteral("unknown supplier and item, item creation off")
            << QStringList{QStringLiteral("2 Created Vendor 'Harrow Steel' (invoice QL-100)"),
                           QStringLiteral(
                               "3 Unable to create item 1. Your settings does not allow to create new items "
                               "automatically. (invoice QL-100)"),
                           QStringLiteral("3 Unable to create item Hinge (invoice QL-100)"),
                           QStringLiteral("3 Unable to import Bill 'QL-100'"),
                           QStringLiteral("2 Bill QL-100 was not uploaded; these records made for it stay in "
                                          "QuickBooks: "
                                          "vendor "
                                          "Harrow Steel")}
            << QStringList{QStringLiteral("CompanyQueryRq"), QStringLiteral("VendorQueryRq"),
                           QStringLiteral("ItemQueryRq"), QStringLiteral("VendorAddRq")};
        // The markup is escaped in the log entry, so a view that shows rich text displays the
        // supplier's name as written and does not apply it as formatting.
        QTest::newRow("markup in a supplier name reaches the log as text")
            << QStringLiteral("markup supplier, creation off")
            << QStringList{QStringLiteral(
                               "3 Unable to create supplier &lt;b&gt;Steel&lt;/b&gt; &amp; Co. Your settings "
                               "does not "
                               "allow to create new suppliers. (invoice QL-100)"),
                           QStringLiteral("3 Unable to import Bill 'QL-100'.")}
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
                // Matches two rows: the one where creating vendors is off, and the one where the
                // vendor may be created but the item may not.
                if (change.contains(QLatin1String("unknown supplier")))
                    setSupplierName(invoice, QStringLiteral("Harrow Steel"));
                if (change == QLatin1String("no supplier party"))
                    invoice.setAccountingSupplierParty(SupplierParty());
                // The party is given an identification so that it is there but has no name, which
                // sets this case apart from the one without a party.
                if (change == QLatin1String("no supplier name")) {
                    Party party;
                    party.addPartyIdentification(new PartyIdentification());
                    invoice.getAccountingSupplierParty()->setParty(party);
                }
                // Both words are needed: "item" alone would also match the row about the third
                // line, which must keep its known first item.
                if (change.contains(QLatin1String("item")) && change.contains(QLatin1String("unknown")))
                    firstLine(invoice).getItem()->setName(Name(L"Hinge"));
                // The second comparison is not redundant: "unknown item, creation off" has a comma
                // after "item" and so does not contain "item creation off". The settings are
                // changed while the invoice is prepared, before the upload reads them; init()
                // turns them on again for the next row.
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
                if (change == QLatin1String("markup supplier, creation off"))
                    setSupplierName(invoice, QStringLiteral("<b>Steel</b> & Co"));
            });
        QVERIFY(document);
        QVERIFY(!books.link.uploadBill(document.get()));
        // The entries are compared in full and in order, so an extra message or a missing one
        // fails the row as well.
        QCOMPARE(logTexts(), entries);
        QCOMPARE(books.link.script->sent, column<QStringList>("sent"));
        QVERIFY(saved(books.company.path(), QStringLiteral("BillRet")).empty());
    }

    // One row for each request an upload of a known vendor and item sends, so the error strikes at
    // every stage of it.
    void anSdkErrorOnALookupFailsThatBillAndTheNextGoesOn_data()
    {
        QTest::addColumn<QString>("failOn");
        QTest::newRow("company query") << "CompanyQueryRq";
        QTest::newRow("vendor query") << "VendorQueryRq";
        QTest::newRow("item query") << "ItemQueryRq";
        QTest::newRow("bill add") << "BillAddRq";
    }

    void anSdkErrorOnALookupFailsThatBillAndTheNextGoesOn()
    {
        QFETCH(QString, failOn);
        Books books;
        QVERIFY(books.open);
        // Set after the session has been opened, so the upload is the first to meet the error.
        books.link.script->failOn = failOn;
        std::unique_ptr<Document> first = simple();
        QVERIFY(!books.link.uploadBill(first.get()));
        // The error must not leave uploadBill() as an exception: it returns false, and the SDK's
        // text goes into a single log entry.
        QCOMPARE(logTexts(),
                 QStringList(QStringLiteral("3 Unable to import Bill 'QL-100'. The company file stopped "
                                            "answering %1.")
                                 .arg(failOn)));
        // The same link and session go on. The second upload shows that the error left neither of
        // them unusable.
        books.link.script->failOn.clear();
        std::unique_ptr<Document> second =
            simple([](Invoice& invoice) { invoice.setID(Identifier(L"QL-101")); });
        QVERIFY(books.link.uploadBill(second.get()));
        // One bill, the second one. The error is raised before the request reaches the company
        // file, so the first invoice leaves nothing behind.
        QCOMPARE(int(saved(books.company.path(), QStringLiteral("BillRet")).size()), 1);
    }

    // A new item borrows its accounts from an existing inventory item, and this company has none.
    // The test goes on to show that the failed search is not remembered as a final answer.
    void withoutAnInventoryItemNoItemCanBeMadeUntilOneExists()
    {
        Books books(QStringLiteral("company-without-inventory-item.xml"));
        QVERIFY(books.open);
        std::unique_ptr<Document> document =
            simple([](Invoice& invoice) { firstLine(invoice).getItem()->setName(Name(L"Hinge")); });
        QVERIFY(!books.link.uploadBill(document.get()));
        QCOMPARE(logTexts(),
                 QStringList({QStringLiteral("3 Unable to create item 1. Can't find income account (invoice "
                                             "QL-100)"),
                              QStringLiteral("3 Unable to create item Hinge (invoice QL-100)"),
                              QStringLiteral("3 Unable to import Bill 'QL-100'")}));
        // An empty identifier means the account has not been found yet, so the next upload
        // searches again.
        QVERIFY(books.link.incomeAccountId().isEmpty());

        // An inventory item entered in QuickBooks meanwhile lends its accounts to the next upload.
        books.link.endSession();
        // The file is changed between two sessions of the same link, so what the link keeps in
        // memory survives while the records are read anew.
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
        // The very same document is uploaded again; its first refusal does not stand in the way.
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        QCOMPARE(books.link.incomeAccountId(), QStringLiteral("A-INCOME"));
    }

    // The reverse of the test before: accounts found once stay known to the link even when the
    // item they came from is gone.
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
        // The length of the closing tag is added so that the cut takes the tag with it; otherwise
        // the file would no longer be well formed.
        const int end =
            text.indexOf(QLatin1String("</ItemInventoryRet>")) + int(qstrlen("</ItemInventoryRet>"));
        // indexOf() gives -1 if a tag is missing, and removing from there would spoil the file in
        // a way that is hard to trace.
        QVERIFY(start > 0 && end > start);
        text.remove(start, end - start);
        QFile file(books.company.path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        QVERIFY(books.link.beginSession());
        // Hinge is new and has to be created, which needs the accounts. With no inventory item
        // left in the file they can only come from what the link kept.
        std::unique_ptr<Document> second = simple([](Invoice& invoice) {
            invoice.setID(Identifier(L"QL-101"));
            firstLine(invoice).getItem()->setName(Name(L"Hinge"));
        });
        QVERIFY2(books.link.uploadBill(second.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        const QbSdk::Element hinge = saved(books.company.path(), QStringLiteral("ItemInventoryRet")).back();
        QCOMPARE(hinge.value(u"Name"), QStringLiteral("Hinge"));
        QCOMPARE(hinge.child(u"COGSAccountRef")->value(u"ListID"), QStringLiteral("A-COGS"));
    }

    // The same price ends up in two places with different precision: the new item's purchase cost
    // is rounded to six significant digits, 1234567 to 1234570, while the bill line keeps it
    // whole.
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
        // Written out in plain digits and not as 1.23457e+06.
        QCOMPARE(lathe.value(u"PurchaseCost"), QStringLiteral("1234570"));
        QCOMPARE(lathe.value(u"PurchaseDesc"), QStringLiteral("Lathe"));
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        QCOMPARE(itemLineValues(bill, u"Cost"), QStringList(QStringLiteral("1234567")));
    }

    // Text that looks like qbXML must stay text on its way through the request and the saved file.
    // If it were not escaped, the supplier's name would close its element and bring in an IsActive
    // of its own.
    void markupInReceivedTextReachesTheCompanyFileAsText()
    {
        Books books;
        QVERIFY(books.open);
        const QString name = QStringLiteral("</Name><IsActive>false</IsActive> & Co");
        std::unique_ptr<Document> document = simple([&](Invoice& invoice) {
            // The first 35 characters end with the ampersand, so both tags and a bare ampersand
            // are covered. The name stays under the limit of 41 and is therefore stored
            // unshortened.
            setSupplierName(invoice, name.left(35));
            invoice.addNote(new Text(L"<Memo>injected</Memo>"));
        });
        QVERIFY2(books.link.uploadBill(document.get()), qPrintable(logTexts().join(QLatin1Char('\n'))));
        const QbSdk::Element vendor = saved(books.company.path(), QStringLiteral("VendorRet")).back();
        QCOMPARE(vendor.value(u"CompanyName"), name.left(35));
        // The name tries to set this to false; true shows that it was not read as markup.
        QCOMPARE(vendor.value(u"IsActive"), QStringLiteral("true"));
        const QbSdk::Element bill = saved(books.company.path(), QStringLiteral("BillRet")).front();
        QCOMPARE(bill.value(u"Memo"), QStringLiteral("<Memo>injected</Memo>"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestQuickBooksBill)
#include "test_quickbooks_bill.moc"
