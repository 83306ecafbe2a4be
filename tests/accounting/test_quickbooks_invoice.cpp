// One invoice record of the company file turned into a UBL invoice: lines, amounts, tax, terms
// and the customer, from records written here and the installed template.
#include "QuickBooksFixture.h"
#include "TestHome.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "document/Document.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Halvek::Invoicer;
using namespace Halvek::Invoicer::QuickBooks;
using namespace Halvek::Invoicer::Testing;
using namespace Halvek::Ostrel::Common;
using Halvek::Ostrel::Invoice;

namespace {

// The generated UBL classes hand their text out as std::wstring. Turning it into QString lets
// QCOMPARE compare it with the expected value and print both when they differ.
QString text(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

// Parses a fixture whose root element must be InvoiceRet, because that name is passed to the
// parser. This is why customers and tax codes are also wrapped in InvoiceRet below.
QbSdk::Element record(const QString& xml)
{
    QbSdk::Element element;
    QString error;
    // QVERIFY returns without a value, so it can't be used in a function that returns an Element.
    // A malformed fixture is an error in the test itself, so it ends the run with the parser's
    // message.
    if (!QbSdk::parseDocument(xml.toUtf8(), QStringLiteral("InvoiceRet"), element, error))
        qFatal("fixture record does not parse: %s", qPrintable(error));
    return element;
}

// One invoice line for the item, with rest placed after the item reference. Both strings go into
// the XML as they are, so a caller must escape markup itself. The two-argument arg() fills both
// places in one pass, so a percent sign and digit inside item is not replaced by rest.
QString line(const QString& item, const QString& rest = QString())
{
    return QStringLiteral(
               "<InvoiceLineRet><TxnLineID>x</TxnLineID><ItemRef><ListID>I</ListID><FullName>%1</FullName>"
               "</ItemRef>%2</InvoiceLineRet>")
        .arg(item, rest);
}

// Wraps ready-made lines in a group. The group has an item name of its own, Package, which none of
// the expected line names contain: a group gives its members to the invoice, not itself.
QString group(const QString& lines)
{
    return QStringLiteral("<InvoiceLineGroupRet><TxnLineID>g</TxnLineID><ItemGroupRef><ListID>G</ListID>"
                          "<FullName>Package</FullName></ItemGroupRef>%1</InvoiceLineGroupRet>")
        .arg(lines);
}

// The frame most tests share: TxnID TX-1, date 2026-11-02 and number 1001. The customer reference
// has no full name. Tests that need the number, date or TxnID absent or different edit this text
// or write a record of their own.
QString invoiceRecord(const QString& content)
{
    return QStringLiteral("<InvoiceRet><TxnID>TX-1</TxnID><CustomerRef><ListID>C</ListID></CustomerRef>"
                          "<TxnDate>2026-11-02</TxnDate><RefNumber>1001</RefNumber>%1</InvoiceRet>")
        .arg(content);
}

// The invoice-level tax item and its rate, with the percentage left open. It goes in front of the
// lines, and the line tax is worked out from this rate, not from anything on the line.
const QString taxedInvoice =
    QStringLiteral("<ItemSalesTaxRef><ListID>S</ListID><FullName>Franklin County</FullName>"
                   "</ItemSalesTaxRef><SalesTaxPercentage>%1</SalesTaxPercentage>");

// The tax codes by ListID, as the conversion looks them up: one taxable, one not. T-GONE, used in
// the last test, must stay out of this table for that test to mean anything.
RecordTable taxCodes()
{
    RecordTable table;
    table.insert(
        QStringLiteral("T-TAX"),
        record(QStringLiteral("<InvoiceRet><ListID>T-TAX</ListID><IsTaxable>true</IsTaxable></InvoiceRet>")));
    table.insert(QStringLiteral("T-NON"),
                 record(QStringLiteral(
                     "<InvoiceRet><ListID>T-NON</ListID><IsTaxable>false</IsTaxable></InvoiceRet>")));
    return table;
}

const QbSdk::Element& someCustomer()
{
    // Static because a reference to it is returned and serves as convert()'s default argument. It
    // is parsed once, at the first call.
    static const QbSdk::Element customer =
        record(QStringLiteral("<InvoiceRet><ListID>C</ListID><Name>Harbor</Name></InvoiceRet>"));
    return customer;
}

// The text of the first element of that name in the written invoice, or "(none)".
QString written(Invoice& invoice, const QString& element)
{
    // The folder is deleted when this object goes out of scope, so the file has to be read before
    // the function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.xml"));
    // Writing to a file and reading it back gives the amount as its recipient sees it. A getter
    // returns a double, which can't show whether 0.3 was written as 0.3 or with a long binary
    // tail.
    invoice.Write(QFile::encodeName(path).toStdString());
    // The optional part starts with a blank, so attributes such as a currency are skipped while a
    // longer element name with the same beginning does not match. The capture stops at the next
    // tag, so it holds plain text, with entities left as written.
    const QRegularExpression pattern(
        QStringLiteral("<%1(?: [^>]*)?>([^<]*)<").arg(QRegularExpression::escape(element)));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(readAll(path)));
    return match.hasMatch() ? match.captured(1) : QStringLiteral("(none)");
}

// Each log entry as its kind number, a blank and its text, so one string comparison checks both.
// In the expectations below, 2 marks a warning on an invoice that was still converted and 3 marks
// a failed conversion.
QStringList logTexts()
{
    QStringList texts;
    for (const ResultEntry& entry : ResultLog::instance().entries())
        texts << QString::number(entry.kind) + QLatin1Char(' ') + entry.text;
    return texts;
}

} // namespace

// Each test builds record text, passes it through convert() and inspects the resulting Document
// and its Invoice. The tests share one connection and the process-wide log and settings, which
// init() resets so that the order of tests doesn't matter.
class TestQuickBooksInvoice : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Used for converting records and for reading the company name. It is not connected here: the
    // invoice, customer and tax codes are passed in, and the supplier comes from the company data
    // that initTestCase() loads through another link.
    std::unique_ptr<QBConnection> m_link;

    // Returns null when the conversion fails, with the reason in the result log, so callers print
    // logTexts() along with the check. The unique_ptr takes ownership of the raw pointer that
    // QBInvoiceToDocument() returns. Keep it alive while using the Invoice and the parts reached
    // through it.
    std::unique_ptr<Document> convert(const QString& content, const QbSdk::Element& customer = someCustomer())
    {
        return std::unique_ptr<Document>(
            m_link->QBInvoiceToDocument(record(invoiceRecord(content)), customer, taxCodes()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Qt builds default settings and data locations from these two names, so they are set
        // before the connection is made and before a setting is written.
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        m_link = std::make_unique<QBConnection>();
        // The own company, which every invoice carries as its supplier, held for the process.
        CompanyCopy company = CompanyCopy::fromFixture(QStringLiteral("small-company.xml"));
        // Declared after the company copy and therefore destroyed before it, so the file is still
        // there for as long as the link exists.
        LinkUnderTest own(company.path());
        QVERIFY(own.connect() && own.beginSession());
        own.loadCompanyData();
        // Asked of m_link although the data was loaded through the other link: this proves that
        // the company is shared, and that the conversions below will find a supplier.
        QCOMPARE(m_link->companyName(), QStringLiteral("Fenwick Joinery"));
    }

    // Qt Test calls this before each test function and each data row. The cleared log lets tests
    // compare the whole list of entries, and the currency is put back because header() changes it
    // to EUR.
    void init()
    {
        ResultLog::instance().clear();
        CorvanaSettings::setUblCurrencyCode(QStringLiteral("USD"));
    }

    // Qt Test runs a slot ending in _data first and then the slot of the same name once per row.
    // The expected texts include trailing zeros: a sum keeps the larger number of places, a
    // product adds the places of both factors, and the division by 100 adds two more.
    void decimal_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("percentOf"); // a × b ÷ 100

        // 0.1 × 0.2 is 0.02 with two places, and moving the point by two gives 0.0002. Adding the
        // same values as doubles would give 0.30000000000000004.
        QTest::newRow("tenths") << "0.1"
                                << "0.2"
                                << "0.3"
                                << "0.0002";
        // 33.33 × 7.25 is 241.6425, so the tax is 2.416425, kept to six places and not rounded to
        // cents. The same numbers return in lineTax_data().
        QTest::newRow("cents and a rate") << "33.33"
                                          << "7.25"
                                          << "40.58"
                                          << "2.416425";
        // 100.00 × 21.00 is 2100.0000. Shifted by two it becomes 21.000000, with no zeros dropped.
        QTest::newRow("places kept") << "100.00"
                                     << "21.00"
                                     << "121.00"
                                     << "21.000000";
        // -5.5 × 2 is -11.0 with one place, which becomes -0.110 with three.
        QTest::newRow("negative") << "-5.5"
                                  << "2"
                                  << "-3.5"
                                  << "-0.110";
        // 1.23457e+06 reads as 1234570 without places and 1e-2 as 0.01. Their product 12345.70
        // becomes 123.4570.
        QTest::newRow("exponent forms") << "1.23457e+06"
                                        << "1e-2"
                                        << "1234570.01"
                                        << "123.4570";
        QTest::newRow("plus sign and blanks") << " +7 "
                                              << ".5"
                                              << "7.5"
                                              << "0.035";
        // Unreadable text acts as 0 without places, so the sum is just the other number. The
        // product is 0.0, one place from 1.5, and the shift makes it 0.000.
        QTest::newRow("no number counts 0") << "abc"
                                            << "1.5"
                                            << "1.5"
                                            << "0.000";
        // The whole text has to be a number. The 12 in front is not used, or the sum would be 13.
        QTest::newRow("trailing garbage counts 0") << "12x"
                                                   << "1"
                                                   << "1"
                                                   << "0.00";
        // A number with 19 digits is not shortened or rounded but counts as 0, which is why the
        // sum is 1. The 16 digits of the next row are still accepted.
        QTest::newRow("too many digits counts 0") << "1234567890123456789"
                                                  << "1"
                                                  << "1"
                                                  << "0.00";
        // Past what a double holds exactly: more than 2^53 units, more than 22 places.
        QTest::newRow("units beyond 2^53") << "9007199254740993"
                                           << "0.5"
                                           << "9007199254740993.5"
                                           << "45035996273704.965";
        // The sum needs 31 digits, far more than a double holds. The product has 30 places, and
        // the shift makes it 32.
        QTest::newRow("thirty places") << "1e-30"
                                       << "3"
                                       << "3.000000000000000000000000000001"
                                       << "0.00000000000000000000000000000003";
    }

    void decimal()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const Decimal x = Decimal::fromText(a);
        const Decimal y = Decimal::fromText(b);
        QCOMPARE((x + y).toString(), column<QString>("sum"));
        // shifted(2) moves the decimal point two places to the left. This is how a percentage is
        // taken without a division that might not come out even.
        QCOMPARE((x * y).shifted(2).toString(), column<QString>("percentOf"));
        QCOMPARE((x + y).toDouble(), column<QString>("sum").toDouble());
        QCOMPARE((x * y).shifted(2).toDouble(), column<QString>("percentOf").toDouble());
    }

    // The shortest form is the fewest digits that read back as the same double. 310.25 therefore
    // gets no tail, while 0.1 + 0.2, a different double from 0.3, shows all 17 digits. 1e-7 is
    // written out without an exponent, and negative zero has sign 0.
    void decimalFromDoubleIsItsShortestForm()
    {
        QCOMPARE(Decimal::fromDouble(0.1 + 0.2).toString(), QStringLiteral("0.30000000000000004"));
        QCOMPARE(Decimal::fromDouble(310.25).toString(), QStringLiteral("310.25"));
        QCOMPARE(Decimal::fromDouble(1e-7).toString(), QStringLiteral("0.0000001"));
        QCOMPARE(Decimal::fromDouble(-0.0).sign(), 0);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("a subtotal line takes no number")
            << line(QStringLiteral("A")) + line(QStringLiteral("Subtotal")) + line(QStringLiteral("B"))
            << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // Members of a group are numbered in one run with the plain lines: X is 1, Y is 2 and Z is
        // 3.
        QTest::newRow("a group of two, then a plain line")
            << group(line(QStringLiteral("X")) + line(QStringLiteral("Y"))) + line(QStringLiteral("Z"))
            << QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
        // Leaving out subtotals applies to lines directly under the invoice. Within a group the
        // same item name gives an ordinary line.
        QTest::newRow("a subtotal inside a group is a line")
            << group(line(QStringLiteral("Subtotal"))) << QStringList{QStringLiteral("Subtotal")};
        QTest::newRow("the subtotal test minds letter case")
            << line(QStringLiteral("subtotal")) << QStringList{QStringLiteral("subtotal")};
        // QuickBooks joins the levels of an item name with colons. The invoice gets the part after
        // the last one.
        QTest::newRow("three-part item name")
            << line(QStringLiteral("Garden:Tools:Spade")) << QStringList{QStringLiteral("Spade")};
        // The empty name does not drop the line: one line is still expected, with an empty name
        // and seller's item number.
        QTest::newRow("a name ending in a colon has an empty last part")
            << line(QStringLiteral("Garden:")) << QStringList{QStringLiteral("")};
        // Three records have no item reference of their own or only a note inside, and just A
        // remains. It gets number 1 although a text line stands before it.
        QTest::newRow("lines without an item are not lines")
            << QStringLiteral("<InvoiceLineRet><Desc>Thank you</Desc></InvoiceLineRet>") +
                   line(QStringLiteral("A")) +
                   group(QStringLiteral("<InvoiceLineRet><Desc>note</Desc></InvoiceLineRet>"))
            << QStringList{QStringLiteral("A")};
    }

    void lines()
    {
        QFETCH(QString, lines);
        QFETCH(QStringList, names);
        std::unique_ptr<Document> document = convert(lines);
        QVERIFY2(document, qPrintable(logTexts().join(QLatin1Char('\n'))));
        Invoice* invoice = document->invoice();
        QCOMPARE(invoice->getInvoiceLineCount(), int(names.size()));
        for (int i = 0; i < names.size(); ++i) {
            InvoiceLine* converted = invoice->getInvoiceLine(i);
            const QString number = QString::number(i + 1);
            QCOMPARE(text(converted->getID()->getValue()), number);
            QCOMPARE(converted->getOrderLineReferenceCount(), 1);
            // The order line reference repeats the invoice line's own number, so both have to
            // change together if the numbering does.
            QCOMPARE(text(converted->getOrderLineReference(0)->getLineID()->getValue()), number);
            QCOMPARE(text(converted->getItem()->getName()->getValue()), names.at(i));
            QCOMPARE(text(converted->getItem()->getSellersItemIdentification()->getID()->getValue()),
                     names.at(i));
        }
    }

    void totals_data()
    {
        QTest::addColumn<QString>("totals");
        QTest::addColumn<QString>("lineExtension");
        QTest::addColumn<QString>("payable");
        QTest::addColumn<QString>("taxAmount");

        QTest::newRow("100 and 8 tax") << "<Subtotal>100.00</Subtotal><SalesTaxTotal>8.00</SalesTaxTotal>"
                                       << "100"
                                       << "108"
                                       << "8";
        // The sum has to be made in decimal before it becomes a double, otherwise the written
        // amount would be 0.30000000000000004.
        QTest::newRow("0.1 and 0.2 tax, no binary artefact")
            << "<Subtotal>0.1</Subtotal><SalesTaxTotal>0.2</SalesTaxTotal>"
            << "0.1"
            << "0.3"
            << "0.2";
        // 1234567.891 + 0.0049 is 1234567.8959. Rounding to cents anywhere on the way would show
        // here.
        QTest::newRow("amounts written as computed, never rounded")
            << "<Subtotal>1234567.891</Subtotal><SalesTaxTotal>0.0049</SalesTaxTotal>"
            << "1234567.891"
            << "1234567.8959"
            << "0.0049";
        QTest::newRow("neither total") << ""
                                       << "0"
                                       << "0"
                                       << "0";
        // The unreadable subtotal counts as 0 and the tax is still added, so 0 + 8.00 gives 8. The
        // conversion itself does not fail.
        QTest::newRow("a total that is no number counts 0")
            << "<Subtotal>abc</Subtotal><SalesTaxTotal>8.00</SalesTaxTotal>"
            << "0"
            << "8"
            << "8";
    }

    void totals()
    {
        QFETCH(QString, totals);
        std::unique_ptr<Document> document = convert(totals);
        QVERIFY2(document, qPrintable(logTexts().join(QLatin1Char('\n'))));
        Invoice* invoice = document->invoice();
        QCOMPARE(written(*invoice, QStringLiteral("cbc:PayableAmount")), column<QString>("payable"));
        // written() finds the first element of that name. These records have no lines, so this
        // amount can only come from the invoice's totals.
        QCOMPARE(written(*invoice, QStringLiteral("cbc:LineExtensionAmount")),
                 column<QString>("lineExtension"));
        // The invoice has a tax total even when the record gives no tax, as in the row with
        // neither total, where it holds 0.
        QCOMPARE(invoice->getTaxTotalCount(), 1);
        QCOMPARE(written(*invoice, QStringLiteral("cbc:TaxAmount")), column<QString>("taxAmount"));
        QCOMPARE(document->amount(), column<QString>("payable").toDouble());
    }

    void lineTax_data()
    {
        QTest::addColumn<QString>("invoiceTax");
        QTest::addColumn<QString>("lineContent");
        QTest::addColumn<QString>("lineTax"); // "(none)": the line has no TaxTotal
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("taxTypeCode");

        // The text of a line with an amount and the taxable code. The code decides whether the
        // line is taxed; the rate comes from the invoice.
        const QString taxable = QStringLiteral("<Amount>%1</Amount><SalesTaxCodeRef><ListID>T-TAX</ListID>"
                                               "<FullName>Tax</FullName></SalesTaxCodeRef>");
        QTest::newRow("33.33 at 7.25 %")
            << taxedInvoice.arg(QStringLiteral("7.25")) << taxable.arg(QStringLiteral("33.33"))
            << QStringLiteral("2.416425") << QStringLiteral("7.25") << QStringLiteral("Franklin County");
        // 200.00 × 7.5 ÷ 100 is 15. The test reads the amount back from a double, so no trailing
        // zeros are expected.
        QTest::newRow("200 at 7.5 %")
            << taxedInvoice.arg(QStringLiteral("7.5")) << taxable.arg(QStringLiteral("200.00"))
            << QStringLiteral("15") << QStringLiteral("7.5") << QStringLiteral("Franklin County");
        // The taxable code alone is enough for a TaxTotal. Without a tax item on the invoice it is
        // present with amount 0, percent 0 and an empty type, unlike the non-taxable rows, which
        // have none.
        QTest::newRow("no ItemSalesTaxRef: tax 0, percent 0, empty type")
            << QStringLiteral("") << taxable.arg(QStringLiteral("200.00")) << QStringLiteral("0")
            << QStringLiteral("0") << QStringLiteral("");
        // The pattern begins with the opening bracket, so it cuts from the percentage element to
        // the end and leaves ItemSalesTaxRef in place. The type name therefore survives while the
        // rate counts as 0.
        QTest::newRow("no SalesTaxPercentage")
            << taxedInvoice.arg(QStringLiteral("")).remove(QRegularExpression(QStringLiteral("<SalesTax.*")))
            << taxable.arg(QStringLiteral("200.00")) << QStringLiteral("0") << QStringLiteral("0")
            << QStringLiteral("Franklin County");
        QTest::newRow("non-taxable code")
            << taxedInvoice.arg(QStringLiteral("7.5"))
            << QStringLiteral(
                   "<Amount>200.00</Amount><SalesTaxCodeRef><ListID>T-NON</ListID></SalesTaxCodeRef>")
            << QStringLiteral("(none)") << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("no tax code") << taxedInvoice.arg(QStringLiteral("7.5"))
                                     << QStringLiteral("<Amount>200.00</Amount>") << QStringLiteral("(none)")
                                     << QStringLiteral("") << QStringLiteral("");
        // A taxable code without an Amount gives nothing to tax, so the TaxTotal is left out and
        // not written as 0.
        QTest::newRow("no amount, no line tax")
            << taxedInvoice.arg(QStringLiteral("7.5"))
            << QStringLiteral("<SalesTaxCodeRef><ListID>T-TAX</ListID></SalesTaxCodeRef>")
            << QStringLiteral("(none)") << QStringLiteral("") << QStringLiteral("");
    }

    void lineTax()
    {
        QFETCH(QString, invoiceTax);
        QFETCH(QString, lineContent);
        QFETCH(QString, lineTax);
        std::unique_ptr<Document> document = convert(invoiceTax + line(QStringLiteral("Bolt"), lineContent));
        QVERIFY2(document, qPrintable(logTexts().join(QLatin1Char('\n'))));
        InvoiceLine* converted = document->invoice()->getInvoiceLine(0);
        if (lineTax == QLatin1String("(none)")) {
            QCOMPARE(converted->getTaxTotalCount(), 0);
            // Without a TaxTotal there is no percent or type to look at, so the other two columns
            // stay empty in such rows and are not compared.
            return;
        }
        QCOMPARE(converted->getTaxTotalCount(), 1);
        TaxTotal* tax = converted->getTaxTotal(0);
        // Going back through fromDouble() gives the shortest text, so 2.416425 is compared digit
        // by digit.
        QCOMPARE(Decimal::fromDouble(tax->getTaxAmount()->getValue()).toString(), lineTax);
        QCOMPARE(tax->getTaxSubtotalCount(), 1);
        TaxSubtotal* subtotal = tax->getTaxSubtotal(0);
        QCOMPARE(subtotal->getTaxAmount()->getValue(), tax->getTaxAmount()->getValue());
        // The taxable base is the line's own amount. Together with the percent below it has to
        // explain the tax: 33.33 at 7.25 gives 2.416425.
        QCOMPARE(subtotal->getTaxableAmount()->getValue(), converted->getLineExtensionAmount()->getValue());
        QCOMPARE(Decimal::fromDouble(subtotal->getTaxCategory()->getPercent()->getValue()).toString(),
                 column<QString>("percent"));
        QCOMPARE(text(subtotal->getTaxCategory()->getTaxScheme()->getTaxTypeCode()->getValue()),
                 column<QString>("taxTypeCode"));
    }

    // At invoice level the tax is taken from SalesTaxTotal and not calculated. Without a tax item
    // the amount 3.50 stays but has no breakdown. With one there is a subtotal with the rate, and
    // its taxable amount is left unset. A line differs: it gets a subtotal even without a tax
    // item.
    void invoiceTaxWithoutItemSalesTaxRefHasNoSubtotal()
    {
        std::unique_ptr<Document> document = convert(QStringLiteral("<SalesTaxTotal>3.50</SalesTaxTotal>"));
        QVERIFY2(document, qPrintable(logTexts().join(QLatin1Char('\n'))));
        TaxTotal* tax = document->invoice()->getTaxTotal(0);
        QCOMPARE(tax->getTaxAmount()->getValue(), 3.5);
        QCOMPARE(tax->getTaxSubtotalCount(), 0);
        std::unique_ptr<Document> taxed = convert(taxedInvoice.arg(QStringLiteral("7.5")) +
                                                  QStringLiteral("<SalesTaxTotal>3.50</SalesTaxTotal>"));
        TaxSubtotal* subtotal = taxed->invoice()->getTaxTotal(0)->getTaxSubtotal(0);
        QCOMPARE(subtotal->getTaxAmount()->getValue(), 3.5);
        QVERIFY(!subtotal->isTaxableAmountSet());
        QCOMPARE(subtotal->getTaxCategory()->getPercent()->getValue(), 7.5);
    }

    void quantityUnitAndRate()
    {
        std::unique_ptr<Document> document = convert(
            line(QStringLiteral("Bolt"),
                 QStringLiteral("<Desc>Bolt, M8</Desc><Quantity>2.5</Quantity>"
                                "<UnitOfMeasure>box</UnitOfMeasure><Rate>4.10</Rate>")) +
            line(QStringLiteral("Nut"), QStringLiteral("<UnitOfMeasure>box</UnitOfMeasure><RatePercent>10"
                                                       "</RatePercent>")));
        QVERIFY2(document, qPrintable(logTexts().join(QLatin1Char('\n'))));
        InvoiceLine* first = document->invoice()->getInvoiceLine(0);
        QCOMPARE(first->getInvoicedQuantity()->getValue(), 2.5);
        QCOMPARE(text(first->getInvoicedQuantity()->getUnitCode()), QStringLiteral("box"));
        QCOMPARE(first->getPrice()->getPriceAmount()->getValue(), 4.1);
        QCOMPARE(text(first->getItem()->getDescription(0)->getValue()), QStringLiteral("Bolt, M8"));
        InvoiceLine* second = document->invoice()->getInvoiceLine(1);
        // A unit without a Quantity gives no quantity element, and a RatePercent is not taken as a
        // price. Both elements are absent, not written as 0.
        QVERIFY(!second->isInvoicedQuantitySet());
        QVERIFY(!second->isPriceSet());
    }

    // The order of the result is fixed and differs from the record: due date first, then the
    // customer message, then the name of the terms. The record puts the terms first to show that
    // its order is not followed.
    void paymentTermsInOrder()
    {
        std::unique_ptr<Document> document = convert(
            QStringLiteral("<TermsRef><ListID>T</ListID><FullName>Net 30</FullName></TermsRef>"
                           "<DueDate>2026-12-02</DueDate><CustomerMsgRef><ListID>M</ListID><FullName>Thank "
                           "you.</FullName></CustomerMsgRef>"));
        QVERIFY2(document, qPrintable(logTexts().join(QLatin1Char('\n'))));
        Invoice* invoice = document->invoice();
        QCOMPARE(invoice->getPaymentTermsCount(), 3);
        Date* due = invoice->getPaymentTerms(0)->getSettlementPeriod()->getEndDate();
        QCOMPARE(QDate(due->getYear(), due->getMonth(), due->getDay()), QDate(2026, 12, 2));
        QCOMPARE(text(invoice->getPaymentTerms(1)->getNote(0)->getValue()), QStringLiteral("Thank you."));
        QCOMPARE(text(invoice->getPaymentTerms(2)->getNote(0)->getValue()), QStringLiteral("Net 30"));
        // A message or terms reference without a full name adds nothing.
        std::unique_ptr<Document> bare =
            convert(QStringLiteral("<TermsRef><ListID>T</ListID></TermsRef><CustomerMsgRef><ListID>M</ListID>"
                                   "</CustomerMsgRef>"));
        QCOMPARE(bare->invoice()->getPaymentTermsCount(), 0);
    }

    void header()
    {
        // Differs from the USD set in init(), so the checks below prove that the setting reaches
        // the document, tax, total and line currencies.
        CorvanaSettings::setUblCurrencyCode(QStringLiteral("EUR"));
        std::unique_ptr<Document> document =
            convert(QStringLiteral("<Subtotal>5</Subtotal>") +
                    line(QStringLiteral("A"), QStringLiteral("<Amount>5</Amount>")));
        QVERIFY2(document, qPrintable(logTexts().join(QLatin1Char('\n'))));
        Invoice* invoice = document->invoice();
        QCOMPARE(document->id(), QStringLiteral("TX-1"));
        QCOMPARE(document->identifier(), QStringLiteral("1001"));
        QVERIFY(!document->isReceived());
        QCOMPARE(document->status(), int(Document::StatusPending));
        QCOMPARE(document->date(), QDate(2026, 11, 2));
        QCOMPARE(text(invoice->getUUID()->getValue()), document->uuid());
        QCOMPARE(text(invoice->getDocumentCurrencyCode()->getValue()), QStringLiteral("EUR"));
        QCOMPARE(text(invoice->getTaxCurrencyCode()->getValue()), QStringLiteral("EUR"));
        QCOMPARE(text(invoice->getLegalMonetaryTotal()->getPayableAmount()->getCurrencyID()),
                 QStringLiteral("EUR"));
        QCOMPARE(text(invoice->getInvoiceLine(0)->getLineExtensionAmount()->getCurrencyID()),
                 QStringLiteral("EUR"));
        Date* taxPoint = invoice->getTaxPointDate();
        QCOMPARE(QDate(taxPoint->getYear(), taxPoint->getMonth(), taxPoint->getDay()), QDate(2026, 11, 2));
        // A complete record converts without a single entry. This has to stand before the later
        // conversions, which could add entries of their own.
        QVERIFY(ResultLog::instance().entries().isEmpty());
        // The UUID is named after the company and the TxnID: the same invoice converted again, in
        // this process or any other, keeps it; another TxnID gives another.
        QCOMPARE(QUuid::fromString(document->uuid()).version(), QUuid::Sha1);
        // The literal pins how the UUID is derived. Comparing two conversions would still succeed
        // if the derivation changed, but invoices converted earlier would then get a different
        // identity.
        QCOMPARE(document->uuid(), QStringLiteral("d3206d0e-5f52-5084-9173-a97ef9b52ac6"));
        // This record has no lines or subtotal, yet the UUID is the same: the contents of an
        // invoice play no part in it.
        QCOMPARE(convert(QString())->uuid(), document->uuid());
        const QString otherTxn =
            invoiceRecord(QString()).replace(QStringLiteral("TX-1"), QStringLiteral("TX-2"));
        // Called directly because convert() writes TX-1 into each record.
        std::unique_ptr<Document> other(
            m_link->QBInvoiceToDocument(record(otherTxn), someCustomer(), taxCodes()));
        QVERIFY(other->uuid() != document->uuid());
        // Without a TxnID nothing names the invoice: each conversion gets a UUID of its own.
        const QString noTxn = invoiceRecord(QString()).remove(QStringLiteral("<TxnID>TX-1</TxnID>"));
        std::unique_ptr<Document> first(
            m_link->QBInvoiceToDocument(record(noTxn), someCustomer(), taxCodes()));
        std::unique_ptr<Document> second(
            m_link->QBInvoiceToDocument(record(noTxn), someCustomer(), taxCodes()));
        QVERIFY(first->uuid() != second->uuid());
        QVERIFY(first->uuid() != document->uuid());
    }

    // Each expected warning begins with its kind, 2. The invoice is named by what the record
    // offers: the customer's full name, and the date if there is one.
    void missingNumberWarnsNamingTheInvoice_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QDate>("date");

        QTest::newRow("customer and date")
            << QStringLiteral(
                   "<CustomerRef><ListID>C</ListID><FullName>Garcia, Linda</FullName></CustomerRef>"
                   "<TxnDate>2026-11-16</TxnDate>")
            << QStringList{QStringLiteral("2 Invoice of Garcia, Linda dated 2026-11-16 has no number.")}
            << QDate(2026, 11, 16);
        // The log is rich text: a name's markup is shown, not applied.
        QTest::newRow("markup in the customer's name")
            << QStringLiteral(
                   "<CustomerRef><ListID>C</ListID><FullName>Lee &amp; &lt;b&gt;Sons</FullName></CustomerRef>"
                   "<TxnDate>2026-11-16</TxnDate>")
            << QStringList{QStringLiteral(
                   "2 Invoice of Lee &amp; &lt;b&gt;Sons dated 2026-11-16 has no number.")}
            << QDate(2026, 11, 16);
        // Without its own reference the invoice is named after the customer it was converted for.
        QTest::newRow("no customer reference, no date")
            << QStringLiteral("")
            << QStringList{QStringLiteral("2 Invoice of Harbor has no number."),
                           QStringLiteral("2 Can't find invoice TxnDate.")}
            << QDate(2000, 1, 1);
    }

    void missingNumberWarnsNamingTheInvoice()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, warnings);
        QFETCH(QDate, date);
        // The record is written out here because invoiceRecord() always includes a number, a date
        // and a customer reference, and a second copy of these would blur the case.
        std::unique_ptr<Document> document(m_link->QBInvoiceToDocument(
            record(QStringLiteral("<InvoiceRet><TxnID>TX-9</TxnID>%1<Subtotal>1</Subtotal></InvoiceRet>")
                       .arg(content)),
            someCustomer(), taxCodes()));
        QVERIFY2(document, qPrintable(logTexts().join(QLatin1Char('\n'))));
        // Compares the complete list, so an extra warning fails too, and the one on the number has
        // to come before the one on the date.
        QCOMPARE(logTexts(), warnings);
        // The template's placeholders stand, and the tax point follows the issue date there.
        QCOMPARE(document->identifier(), QStringLiteral("0"));
        QCOMPARE(document->date(), date);
        QVERIFY(document->invoice()->isTaxPointDateSet());
    }

    void customer_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("partyName"); // "(none)": no PartyName
        QTest::addColumn<QString>("postalCity");
        QTest::addColumn<int>("deliveries");

        // CompanyName is preferred and Name is the fallback. The chosen one appears as party name,
        // registration name and receiver name.
        QTest::newRow("company name wins") << "<CompanyName>Harbor Inc.</CompanyName><Name>Harbor</Name>"
                                           << "Harbor Inc."
                                           << "" << 0;
        QTest::newRow("name without company name") << "<Name>Garcia, Linda</Name>"
                                                   << "Garcia, Linda"
                                                   << "" << 0;
        // A first name belongs to the contact person and does not stand in for the party's name,
        // so both name elements are left out.
        QTest::newRow("neither name") << "<FirstName>Linda</FirstName>"
                                      << "(none)"
                                      << "" << 0;
        // The billing address becomes the postal and registration address, and the shipping
        // address adds one delivery. Only the number of deliveries is compared, so Lima is not
        // checked.
        QTest::newRow("bill and ship address")
            << "<Name>H</Name><BillAddress><City>Toledo</City></BillAddress><ShipAddress><City>Lima</City>"
               "</ShipAddress>"
            << "H"
            << "Toledo" << 1;
        // The parser resolves one level of escaping, giving an angle-bracketed b and a literal amp
        // entity. The name has to stay exactly so, without a second unescaping. Escaping for
        // display is a matter of the log, as in the warnings above.
        QTest::newRow("markup in a name stays text") << "<Name>A &lt;b&gt;&amp;amp; Co</Name>"
                                                     << "A <b>&amp; Co"
                                                     << "" << 0;
    }

    void customer()
    {
        QFETCH(QString, customer);
        QFETCH(QString, partyName);
        const QbSdk::Element customerRecord =
            record(QStringLiteral("<InvoiceRet><ListID>C</ListID>%1</InvoiceRet>").arg(customer));
        std::unique_ptr<Document> document = convert(QString(), customerRecord);
        QVERIFY2(document, qPrintable(logTexts().join(QLatin1Char('\n'))));
        Party* party = document->invoice()->getAccountingCustomerParty()->getParty();
        // The legal entity is there even if the customer has neither name nor address, so it can
        // be read before the cases are told apart.
        QCOMPARE(party->getPartyLegalEntityCount(), 1);
        PartyLegalEntity* legal = party->getPartyLegalEntity(0);
        if (partyName == QLatin1String("(none)")) {
            QCOMPARE(party->getPartyNameCount(), 0);
            QVERIFY(!legal->isRegistrationNameSet());
        } else {
            QCOMPARE(party->getPartyNameCount(), 1);
            QCOMPARE(text(party->getPartyName(0)->getName()->getValue()), partyName);
            QCOMPARE(text(legal->getRegistrationName()->getValue()), partyName);
            QCOMPARE(document->receiverName(), partyName);
        }
        QFETCH(QString, postalCity);
        // Without a billing address both address elements are absent, not present and empty.
        QCOMPARE(party->isPostalAddressSet(), !postalCity.isEmpty());
        QCOMPARE(legal->isRegistrationAddressSet(), !postalCity.isEmpty());
        if (!postalCity.isEmpty()) {
            QCOMPARE(text(party->getPostalAddress()->getCityName()->getValue()), postalCity);
            QCOMPARE(text(legal->getRegistrationAddress()->getCityName()->getValue()), postalCity);
        }
        QCOMPARE(document->invoice()->getDeliveryCount(), column<int>("deliveries"));
    }

    // Each value differs, so a mix-up of fields would show. The name parts go to the person, while
    // Contact, phones and mail go to the contact. The resale number becomes the company number of
    // the legal entity, not of the party.
    void customerContactPersonAndResaleNumber()
    {
        const QbSdk::Element customer = record(QStringLiteral(
            "<InvoiceRet><ListID>C</ListID><Name>H</Name><FirstName>Linda</FirstName><MiddleName>M</"
            "MiddleName>"
            "<LastName>Garcia</LastName><Contact>Linda Garcia</Contact><Phone>555-1</Phone><Fax>555-2</Fax>"
            "<Email>linda@example.com</Email><ResaleNumber>R-77</ResaleNumber></InvoiceRet>"));
        std::unique_ptr<Document> document = convert(QString(), customer);
        Party* party = document->invoice()->getAccountingCustomerParty()->getParty();
        QCOMPARE(text(party->getPerson()->getFirstName()->getValue()), QStringLiteral("Linda"));
        QCOMPARE(text(party->getPerson()->getMiddleName()->getValue()), QStringLiteral("M"));
        QCOMPARE(text(party->getPerson()->getFamilyName()->getValue()), QStringLiteral("Garcia"));
        QCOMPARE(text(party->getContact()->getName()->getValue()), QStringLiteral("Linda Garcia"));
        QCOMPARE(text(party->getContact()->getTelephone()->getValue()), QStringLiteral("555-1"));
        QCOMPARE(text(party->getContact()->getTelefax()->getValue()), QStringLiteral("555-2"));
        QCOMPARE(text(party->getContact()->getElectronicMail()->getValue()),
                 QStringLiteral("linda@example.com"));
        QCOMPARE(text(party->getPartyLegalEntity(0)->getCompanyID()->getValue()), QStringLiteral("R-77"));
    }

    // One bad line fails the whole invoice: the result is null although line A could be converted,
    // so no invoice with a wrong tax goes out. The single entry of kind 3 names the invoice, the
    // code's full name and the line number, 2. A line with no tax code at all, like A, is allowed.
    void aLineWithAnUnknownTaxCodeFailsTheInvoice()
    {
        std::unique_ptr<Document> document =
            convert(line(QStringLiteral("A"), QStringLiteral("<Amount>1</Amount>")) +
                    line(QStringLiteral("B"),
                         QStringLiteral("<Amount>1</Amount><SalesTaxCodeRef><ListID>T-GONE</ListID>"
                                        "<FullName>Gone</FullName></SalesTaxCodeRef>")));
        QVERIFY(!document);
        QCOMPARE(logTexts(),
                 QStringList(QStringLiteral("3 Unable to convert invoice 1001. The sales tax code Gone of "
                                            "line 2 is not in the company file.")));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The include after it is
// required because a class with Q_OBJECT is defined in this source file and its generated code has
// to be compiled here.
QTEST_GUILESS_MAIN(TestQuickBooksInvoice)
#include "test_quickbooks_invoice.moc"
