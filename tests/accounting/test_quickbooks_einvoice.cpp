// The Outbox in the EN 16931 formats: one invoice of our fixture company per rule family, the
// credit memos beside the invoices, the settings that feed the terms, and the UBL 2.1 schemas
// over the Belgian sample company.
#include "QuickBooksFixture.h"
#include "TestHome.h"
#include "accounting/Decimal.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "document/Document.h"

#include <ostrel/Invoice.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Halvek::Invoicer;
using namespace Halvek::Invoicer::QuickBooks;
using namespace Halvek::Invoicer::Testing;

namespace {

// The Outbox of a company file: per document its number and the UBL as written.
struct Outbox
{
    // Keyed by document number, so a second document of the same number would replace the first
    // and lower size(). QMap sorts its keys, which is why keys() can be compared with an
    // alphabetical list.
    QMap<QString, QByteArray> written;
    // Filled with the same keys as written. value() gives false for a number that was never
    // fetched.
    QMap<QString, bool> creditNote;
    // The requests the link's script recorded, copied out because the link ends with fetch().
    QStringList sent;
};

// Takes a company file through connection, session, loading and fetching, and brings back plain
// values only, so a test holds no document, link or temporary file afterwards. The current
// settings steer the result, so a test changes them before calling this.
Outbox fetch(const QString& company)
{
    Outbox outbox;
    LinkUnderTest link(company);
    // A failed connection is not reported here. The caller gets an empty Outbox and notices by the
    // numbers or fragments it expects.
    if (!link.connect() || !link.beginSession())
        return outbox;
    // The own company is held for the process; load the one of this file.
    link.loadCompanyData();
    // The documents belong to this function, which frees them with qDeleteAll() once their values
    // are copied.
    const QList<Document*> documents = link.fetchInvoices(QDate());
    // Removes itself and its files at the end of fetch(), so the UBL has to be read back into
    // memory before that.
    QTemporaryDir dir;
    for (Document* document : documents) {
        const QString file = dir.filePath(document->uuid() + QStringLiteral(".xml"));
        // Write() takes a std::string, so the path goes through QFile::encodeName(), the encoding
        // Qt itself uses for file names. Otherwise a temporary path with non-ASCII characters
        // could name a different file than the one read back below.
        document->invoice()->Write(QFile::encodeName(file).toStdString());
        const QString number = QString::fromStdWString(document->invoice()->getID()->getValue());
        // Reads the bytes back from disk, so the tests judge the XML as serialized and not the
        // invoice object in memory.
        outbox.written.insert(number, readAll(file));
        outbox.creditNote.insert(number, document->invoice()->isCreditNote());
    }
    qDeleteAll(documents);
    outbox.sent = link.script->sent;
    return outbox;
}

// Flattens the log into one list in the order of its entries. Errors get the prefix "error: " and
// entries of other kinds are dropped, so an empty list means neither a warning nor an error, not
// an empty log.
QStringList warnings()
{
    QStringList texts;
    for (const ResultEntry& entry : ResultLog::instance().entries()) {
        if (entry.kind == KindWarning)
            texts << ResultLog::plainText(entry.text);
        else if (entry.kind == KindError)
            texts << QStringLiteral("error: ") + ResultLog::plainText(entry.text);
    }
    return texts;
}

// Under peppol-bis3 this company offers five invoices (R-S, R-AE, R-K, R-G, R-DISC) and the credit
// memo CM-1, while R-AE-NOVAT is refused. A document added to it changes the counts and key lists
// that several tests compare.
const QString ruleFamilyCompany = QStringLiteral("einvoice-rule-families.xml");

} // namespace

// Qt Test calls the private slots by itself: initTestCase() once, init() before every test
// function and every data row, and a slot ending in _data to fill the table for the test of the
// same name. Tests may therefore change settings without putting them back.
class TestQuickBooksEInvoice : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() keeps Qt Test from running the other test functions, so
        // without a valid home none of them gets to write settings.
        QVERIFY(m_home.isValid());
        // A default-constructed QSettings finds its store by the organization and application
        // names, so both have to be set before init() first opens it.
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    }

    // Puts log and settings into one known state: Peppol format, euro, a seller with VAT
    // identifier but without endpoint or account, and one mapped tax code.
    void init()
    {
        // The log is shared by the whole process. Entries left by an earlier row would break the
        // exact counts, such as the three that ruleFamilies() expects.
        ResultLog::instance().clear();
        // remove() with a group name takes every key below it. It has to come before the setters,
        // or it would wipe what they store in that group.
        QSettings().remove(QStringLiteral("EInvoice"));
        CorvanaSettings::setUblCurrencyCode(QStringLiteral("EUR"));
        CorvanaSettings::setEInvoiceFormat(QStringLiteral("peppol-bis3"));
        // The dots matter to the R-S row, which expects this identifier as BE0412345678 in the tax
        // scheme.
        CorvanaSettings::setEInvoiceSellerVATID(QStringLiteral("BE0412.345.678"));
        CorvanaSettings::setEInvoiceSellerEndpoint(QString());
        // Without an account the Peppol invoice R-S carries no cac:PaymentMeans, which
        // ruleFamilies() checks. paymentMeans() sets its own account per row.
        CorvanaSettings::setEInvoiceSellerIBAN(QString());
        CorvanaSettings::setEInvoiceSellerBIC(QString());
        // Both the "Exp" row of vatCategory() and the export invoice R-G get their category G from
        // this entry.
        CorvanaSettings::setEInvoiceVATCategories({{QStringLiteral("Exp"), QStringLiteral("G")}});
    }

    void settingsDefaults()
    {
        QSettings store;
        // init() has just filled this group, so the defaults only show once it is emptied again.
        store.remove(QStringLiteral("EInvoice"));
        QCOMPARE(CorvanaSettings::eInvoiceFormat(), QStringLiteral("ubl20"));
        QCOMPARE(CorvanaSettings::eInvoiceFormats(),
                 QStringList({QStringLiteral("ubl20"), QStringLiteral("peppol-bis3"),
                              QStringLiteral("xrechnung-ubl")}));
        QVERIFY(CorvanaSettings::eInvoiceVATCategories().isEmpty());
        // A category that charges no VAT has a built-in reason, while the standard rate S has
        // none. A reason that is set replaces the built-in one, as the next comparisons show.
        QCOMPARE(CorvanaSettings::eInvoiceExemptionReason(QStringLiteral("G")),
                 QStringLiteral("Export outside the EU"));
        QCOMPARE(CorvanaSettings::eInvoiceExemptionReason(QStringLiteral("S")), QString());
        CorvanaSettings::setEInvoiceExemptionReason(QStringLiteral("G"),
                                                    QStringLiteral("Art. 39 Btw-Wetboek"));
        QCOMPARE(CorvanaSettings::eInvoiceExemptionReason(QStringLiteral("G")),
                 QStringLiteral("Art. 39 Btw-Wetboek"));

        // As a user writes it into a text store: a list, an entry without "=", blanks, lower case.
        store.setValue(QStringLiteral("EInvoice/VATCategories"),
                       QStringList({QStringLiteral("Exp = g; Out=AE"), QStringLiteral("junk"),
                                    QStringLiteral("a=b=K")}));
        // Traced through the stored list: the first string splits at the semicolon into Exp with G
        // and Out with AE, blanks trimmed and the category raised to upper case. "junk" is dropped
        // for want of a "=". "a=b=K" splits at its last "=", so the code name is "a=b" and the
        // category K. That makes three entries.
        const QHash<QString, QString> categories = CorvanaSettings::eInvoiceVATCategories();
        QCOMPARE(categories.size(), 3);
        QCOMPARE(categories.value(QStringLiteral("Exp")), QStringLiteral("G"));
        QCOMPARE(categories.value(QStringLiteral("Out")), QStringLiteral("AE"));
        QCOMPARE(categories.value(QStringLiteral("a=b")), QStringLiteral("K"));
    }

    void decimalRounding_data()
    {
        // Both columns are text, so no value passes through a double on its way into Decimal or
        // out of it.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rounded");
        QTest::newRow("half up") << "2.345"
                                 << "2.35";
        QTest::newRow("half away from zero") << "-2.345"
                                             << "-2.35";
        // The carry runs through both decimals into the units, and the two zeros stay in the text:
        // 7.00, not 7.
        QTest::newRow("below half") << "6.9993"
                                    << "7.00";
        // The double nearest to 1.005 lies slightly below it and would round to 1.00. Getting 1.01
        // shows that the arithmetic is decimal.
        QTest::newRow("binary trap") << "1.005"
                                     << "1.01";
        // Rounding to two places does not pad: one decimal stays one decimal.
        QTest::newRow("fewer places stay") << "121.5"
                                           << "121.5";
        QTest::newRow("long product") << "2.416425"
                                      << "2.42";
    }

    void decimalRounding()
    {
        QFETCH(QString, value);
        QFETCH(QString, rounded);
        QCOMPARE(Decimal::fromText(value).rounded(2).toString(), rounded);
        // A value less itself has to be exactly zero, with no sign left over, for the negative row
        // too.
        QCOMPARE((Decimal::fromText(value) - Decimal::fromText(value)).sign(), 0);
    }

    // The categories a line's sales tax code gives, before and after the settings speak.
    void vatCategory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taxable");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("category");
        QTest::newRow("taxable at a rate") << "Tax" << true << "21"
                                           << "S";
        // Being taxable is not enough for S: at a rate of 0 the same code gives Z.
        QTest::newRow("taxable at no rate") << "Tax" << true << "0"
                                            << "Z";
        // The 21 % passed along has no effect on a code that is not taxable and has no category of
        // its own.
        QTest::newRow("not taxable") << "Non" << false << "21"
                                     << "E";
        // The code's name is itself a category, so it wins over the E that a code that is not
        // taxable gets otherwise.
        QTest::newRow("named after its category") << "AE" << false << "21"
                                                  << "AE";
        // The name has to match in upper case. That is stricter than the settings, where
        // settingsDefaults() shows a lower case "g" accepted as G.
        QTest::newRow("named in lower case is no category") << "ae" << false << "21"
                                                            << "E";
        // Rests on the Exp entry that init() stores. Without that entry this row would be the
        // "Non" case and give E.
        QTest::newRow("mapped by the settings") << "Exp" << false << "21"
                                                << "G";
    }

    void vatCategory()
    {
        QFETCH(QString, name);
        QFETCH(bool, taxable);
        QFETCH(QString, percent);
        QFETCH(QString, category);
        // The tax code record is built by hand, so this test needs neither a company file nor a
        // session. IsTaxable is the text "true" or "false", as in a record.
        QbSdk::Element code(QStringLiteral("SalesTaxCodeRet"));
        code.appendChild(QbSdk::Element(QStringLiteral("Name"), name));
        code.appendChild(QbSdk::Element(QStringLiteral("IsTaxable"),
                                        taxable ? QStringLiteral("true") : QStringLiteral("false")));
        QCOMPARE(QBConnection::vatCategory(code, Decimal::fromText(percent)), category);
    }

    void ruleFamilies_data()
    {
        // Each row names one document, the fragments its XML must contain and those it must not.
        // Fragments are compared byte for byte, so one that spans several elements also fixes
        // their order and nesting and the lack of white space between them.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        // Joined to the seller's CompanyID in the R-S row, it ties the identifier to the VAT
        // scheme, apart from the CompanyID that stands with the registration name.
        const QString vat = QStringLiteral("<cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>");
        // The payable amount adds both categories: 33.34 + 7.00 at 21 % and 50 + 0 exempt make
        // 90.34. Amounts are written without trailing zeros, so 7.00 appears as 7, and the last
        // absent fragment catches a total taken from the unrounded 7.0014.
        QTest::newRow("exemption, and the breakdown rounded to cents")
            << "R-S"
            << QStringList{
                   QStringLiteral("<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>"),
                   QStringLiteral("<cbc:BuyerReference>PO-7</cbc:BuyerReference><cac:OrderReference><cbc:ID>PO-7"),
                   QStringLiteral("<cbc:ActualDeliveryDate>2026-10-28</cbc:ActualDeliveryDate>"),
                   // 33.34 at 21 % is 7.0014: the category's tax is 7.00.
                   QStringLiteral("<cbc:TaxableAmount currencyID=\"EUR\">33.34</cbc:TaxableAmount><cbc:TaxAmount "
                                  "currencyID=\"EUR\">7</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>21"),
                   QStringLiteral("<cbc:TaxableAmount currencyID=\"EUR\">50</cbc:TaxableAmount><cbc:TaxAmount "
                                  "currencyID=\"EUR\">0</cbc:TaxAmount><cac:TaxCategory><cbc:ID>E</cbc:ID><cbc:Percent>0"
                                  "</cbc:Percent><cbc:TaxExemptionReason>Exempt from VAT</cbc:TaxExemptionReason>"),
                   QStringLiteral("<cbc:PayableAmount currencyID=\"EUR\">90.34</cbc:PayableAmount>"),
                   // The seller's VAT identifier from the settings, written without dots.
                   QStringLiteral("<cac:PartyTaxScheme><cbc:CompanyID>BE0412345678</cbc:CompanyID>") + vat,
                   QStringLiteral("<cbc:RegistrationName>Maesen Keukens BV</cbc:RegistrationName><cbc:CompanyID>"
                                  "0412.345.678</cbc:CompanyID>"),
                   QStringLiteral("<cbc:EndpointID schemeID=\"EM\">factuur@maesen.example.be</cbc:EndpointID>"),
                   QStringLiteral("<cbc:EndpointID schemeID=\"0208\">0456123791</cbc:EndpointID>"),
                   QStringLiteral("<cbc:CompanyID>BE0456123791</cbc:CompanyID>"),
                   QStringLiteral("<cbc:StreetName>Meir 10</cbc:StreetName><cbc:AdditionalStreetName>Bus 4"
                                  "</cbc:AdditionalStreetName><cbc:CityName>Antwerpen</cbc:CityName>"),
                   QStringLiteral("<cac:AddressLine><cbc:Line>Tweede verdieping</cbc:Line></cac:AddressLine>"),
                   QStringLiteral("<cbc:IdentificationCode>BE</cbc:IdentificationCode>"),
                   QStringLiteral("<cbc:InvoicedQuantity unitCode=\"HUR\">1</cbc:InvoicedQuantity>"),
                   QStringLiteral("<cbc:Description>Cooking course</cbc:Description><cbc:Name>Course</cbc:Name>"),
               }
            << QStringList{QStringLiteral("UBLVersionID"), QStringLiteral("cbc:UUID"),
                           QStringLiteral("TaxCurrencyCode"), QStringLiteral("cac:PaymentMeans"),
                           QStringLiteral("OrderLineReference"), QStringLiteral("<cac:TaxTotal><cbc:TaxAmount "
                                                                                "currencyID=\"EUR\">7.0014")};
        // No order is referenced here, and BuyerReference holds the invoice's own number instead,
        // where R-S has PO-7 in both places. The customer's VAT identifier appears twice, as the
        // electronic address and in the tax scheme.
        QTest::newRow("reverse charge")
            << "R-AE"
            << QStringList{QStringLiteral("<cbc:BuyerReference>R-AE</cbc:BuyerReference>"),
                           QStringLiteral(
                               "<cbc:ID>AE</cbc:ID><cbc:Percent>0</cbc:Percent><cbc:TaxExemptionReason>"
                               "Reverse charge</cbc:TaxExemptionReason>"),
                           QStringLiteral(
                               "<cbc:EndpointID schemeID=\"9944\">NL853746333B01</cbc:EndpointID>"),
                           QStringLiteral(
                               "<cac:PartyTaxScheme><cbc:CompanyID>NL853746333B01</cbc:CompanyID>"),
                           QStringLiteral("<cbc:IdentificationCode>NL</cbc:IdentificationCode>")}
            << QStringList{QStringLiteral("cac:OrderReference"), QStringLiteral("cac:Delivery")};
        // EN 16931 asks for a delivery date and a delivery country with category K, so this row
        // checks the whole cac:Delivery. The address has to stand in cac:DeliveryLocation, and the
        // name DeliveryAddress may appear nowhere in the document.
        QTest::newRow("intra-Community supply")
            << "R-K"
            << QStringList{QStringLiteral(
                               "<cbc:ID>K</cbc:ID><cbc:Percent>0</cbc:Percent><cbc:TaxExemptionReason>"
                               "Intra-Community supply</cbc:TaxExemptionReason>"),
                           QStringLiteral("<cbc:EndpointID schemeID=\"9930\">DE136695976</cbc:EndpointID>"),
                           QStringLiteral("<cac:PartyTaxScheme><cbc:CompanyID>DE136695976</cbc:CompanyID>"),
                           QStringLiteral(
                               "<cac:Delivery><cbc:ActualDeliveryDate>2026-11-01</cbc:ActualDeliveryDate>"
                               "<cac:DeliveryLocation><cac:Address><cbc:StreetName>Lager 2</cbc:StreetName>"),
                           QStringLiteral(
                               "<cbc:PostalZone>52070</cbc:PostalZone><cac:Country><cbc:IdentificationCode>"
                               "DE</cbc:IdentificationCode></cac:Country></cac:Address></"
                               "cac:DeliveryLocation>")}
            << QStringList{QStringLiteral("DeliveryAddress")};
        // The category comes from the Exp entry of init(). OH98221745 must not be written as a VAT
        // identifier or anywhere else, and the electronic address is the e-mail address, where
        // R-AE and R-K use the VAT identifier.
        QTest::newRow("export, through the settings' categories")
            << "R-G"
            << QStringList{QStringLiteral(
                               "<cbc:ID>G</cbc:ID><cbc:Percent>0</cbc:Percent><cbc:TaxExemptionReason>"
                               "Export outside the EU</cbc:TaxExemptionReason>"),
                           QStringLiteral(
                               "<cbc:EndpointID schemeID=\"EM\">ap@hale.example.com</cbc:EndpointID>"),
                           QStringLiteral("<cbc:CountrySubentity>OH</cbc:CountrySubentity>")}
            << QStringList{QStringLiteral("OH98221745"),
                           QStringLiteral("cac:PartyTaxScheme><cbc:CompanyID>OH"), QStringLiteral("C-1001")};
        // The lines come to 200, the 10 % discount takes off 20, and 21 % of the remaining 180 is
        // 37.80, which makes 217.80 to pay. Discount and subtotal must not become invoice lines,
        // and the allowance is a positive amount. The absent "-20" is searched in the whole XML,
        // so a date in this invoice whose day is in the twenties would match it as well.
        QTest::newRow("discount as an allowance")
            << "R-DISC"
            << QStringList{
                   QStringLiteral("<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator>"
                                  "<cbc:AllowanceChargeReason>Loyalty discount 10%</cbc:AllowanceChargeReason>"
                                  "<cbc:Amount currencyID=\"EUR\">20</cbc:Amount><cac:TaxCategory><cbc:ID>S</cbc:ID>"
                                  "<cbc:Percent>21</cbc:Percent>"),
                   QStringLiteral("<cbc:TaxableAmount currencyID=\"EUR\">180</cbc:TaxableAmount><cbc:TaxAmount "
                                  "currencyID=\"EUR\">37.8</cbc:TaxAmount>"),
                   QStringLiteral("<cbc:LineExtensionAmount currencyID=\"EUR\">200</cbc:LineExtensionAmount>"
                                  "<cbc:TaxExclusiveAmount currencyID=\"EUR\">180</cbc:TaxExclusiveAmount>"
                                  "<cbc:TaxInclusiveAmount currencyID=\"EUR\">217.8</cbc:TaxInclusiveAmount>"
                                  "<cbc:AllowanceTotalAmount currencyID=\"EUR\">20</cbc:AllowanceTotalAmount>"
                                  "<cbc:PayableAmount currencyID=\"EUR\">217.8</cbc:PayableAmount>"),
                   // A unit nobody codes is counted in ones.
                   QStringLiteral("<cbc:InvoicedQuantity unitCode=\"C62\">4</cbc:InvoicedQuantity>"),
               }
            << QStringList{QStringLiteral("<cbc:ID>2</cbc:ID>"), QStringLiteral("<cbc:Name>Subtotal"),
                           QStringLiteral("-20")};
        // The memo names the invoice it corrects and has its own root, type code, line and
        // quantity elements. The UBL 2.1 credit note has no cbc:DueDate, so writing one would
        // break the schema.
        QTest::newRow("credit note")
            << "CM-1"
            << QStringList{QStringLiteral(
                               "<CreditNote "
                               "xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2\""),
                           QStringLiteral("<cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode>"),
                           QStringLiteral(
                               "<cac:BillingReference><cac:InvoiceDocumentReference><cbc:ID>R-S</cbc:ID>"
                               "</cac:InvoiceDocumentReference></cac:BillingReference>"),
                           QStringLiteral("<cac:CreditNoteLine><cbc:ID>1</cbc:ID><cbc:CreditedQuantity "
                                          "unitCode=\"C62\">1"),
                           QStringLiteral("<cbc:PayableAmount currencyID=\"EUR\">12.1</cbc:PayableAmount>")}
            << QStringList{QStringLiteral("InvoiceLine"), QStringLiteral("cbc:DueDate")};
    }

    void ruleFamilies()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // The test works on a copy of the fixture, which has to stay in scope until fetch() has
        // read it.
        CompanyCopy copy = CompanyCopy::fromFixture(ruleFamilyCompany);
        const Outbox outbox = fetch(copy.path());
        // Five invoices and one credit memo. Each row fetches the whole company again, so this
        // count and the log checks at the end hold for every row.
        QCOMPARE(outbox.written.size(), 6);
        // Has to come before value(), which returns an empty array for an unknown number. Every
        // absent fragment would pass against that.
        QVERIFY(outbox.written.contains(number));
        // value() returns a copy, and binding it to a const reference keeps it alive to the end of
        // the test.
        const QByteArray& xml = outbox.written.value(number);
        QVERIFY(xml.contains(
            "<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0"
            "</cbc:CustomizationID><cbc:ProfileID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</"
            "cbc:ProfileID>"));
        for (const QString& fragment : present)
            QVERIFY2(xml.contains(fragment.toUtf8()),
                     qPrintable(fragment + QStringLiteral("\nin\n") + QString::fromUtf8(xml)));
        for (const QString& fragment : absent)
            QVERIFY2(!xml.contains(fragment.toUtf8()),
                     qPrintable(fragment + QStringLiteral("\nin\n") + QString::fromUtf8(xml)));
        // Only the reverse charge to a customer without VAT identifier is a fault of the data: the
        // rules refuse it, and it is not offered.
        QVERIFY(!outbox.written.contains(QStringLiteral("R-AE-NOVAT")));
        const QStringList log = warnings();
        // An exact count: a new warning or error from any other document of the fixture fails
        // every row. The positions checked below also fix the order, first the missing identifier,
        // then the broken rule, then the refusal.
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.at(0),
                 QStringLiteral("Invoice R-AE-NOVAT: reverse charge and intra-Community supply need the "
                                "VAT identifier of the customer Bakker Bouw (its ResaleNumber with the "
                                "country prefix)."));
        // Only the start is compared, so the place named after "at" may change without failing the
        // test.
        QVERIFY2(log.at(1).startsWith(QStringLiteral("error: Invoice R-AE-NOVAT breaks rule BR-AE-02 at ")),
                 qPrintable(log.at(1)));
        QCOMPARE(log.at(2),
                 QStringLiteral("error: Invoice R-AE-NOVAT is not offered for sending until the company "
                                "file mends what the rules above name."));
    }

    void missingSellerVatIdentifier()
    {
        // Takes back the identifier init() has set, so only the company file could supply one.
        CorvanaSettings::setEInvoiceSellerVATID(QString());
        CompanyCopy copy = CompanyCopy::fromFixture(ruleFamilyCompany);
        // Every category of the fixture needs the seller's VAT identifier: nothing can be offered.
        const Outbox outbox = fetch(copy.path());
        // A failed connection would give zero documents as well. The log entries checked below
        // show that the invoices were really fetched and then refused.
        QCOMPARE(outbox.written.size(), 0);
        const QStringList log = warnings();
        // Said once for the fetch, not once per invoice.
        QCOMPARE(log.count(QStringLiteral("The company has no VAT identifier: give its EIN with the "
                                          "country prefix (BE0477472701) or set EInvoice/SellerVATID.")),
                 1);
        // R-S stands here twice because it has both standard rated and exempt lines, and each
        // category has its own rule. The credit memo too is reported under the word "Invoice".
        for (const char* refused :
             {"R-S breaks rule BR-S-02", "R-S breaks rule BR-E-02", "R-AE breaks rule BR-AE-02",
              "R-K breaks rule BR-IC-02", "R-G breaks rule BR-G-02", "CM-1 breaks rule BR-S-02"}) {
            const QString start = QStringLiteral("error: Invoice ") + QLatin1String(refused);
            // Position and further entries do not matter here, unlike in ruleFamilies(). On
            // failure the whole log is printed.
            QVERIFY2(std::any_of(log.cbegin(), log.cend(),
                                 [&](const QString& line) { return line.startsWith(start); }),
                     qPrintable(start + QStringLiteral("\nnot in\n") + log.join(QLatin1Char('\n'))));
        }
    }

    void paymentMeans_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("iban");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("warning");
        // The account is given in lower case with blanks and has to come out as BE71096123456769.
        // The BIC set in paymentMeans() loses its blank in the same way. The payment reference is
        // the invoice number.
        QTest::newRow("SEPA")
            << "peppol-bis3"
            << "EUR"
            << "be71 0961 2345 6769"
            << QStringList{QStringLiteral(
                   "<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>"
                   "<cbc:PaymentID>R-K</cbc:PaymentID><cac:PayeeFinancialAccount><cbc:ID>"
                   "BE71096123456769</cbc:ID><cac:FinancialInstitutionBranch><cbc:ID>GKCCBEBB")}
            << "";
        // The same account as in the SEPA row: the currency alone turns code 58, SEPA credit
        // transfer, into 30, the plain credit transfer.
        QTest::newRow("outside SEPA's currency")
            << "peppol-bis3"
            << "USD"
            << "BE71096123456769"
            << QStringList{QStringLiteral("<cbc:PaymentMeansCode>30</cbc:PaymentMeansCode>")} << "";
        // XRechnung makes payment instructions and a seller contact mandatory. Without an account
        // the group is still written, holding only code 1, and the log says which settings to fill
        // in.
        QTest::newRow("XRechnung without an account")
            << "xrechnung-ubl"
            << "EUR"
            << ""
            << QStringList{QStringLiteral(
                               "<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:"
                               "kosit:xrechnung_3.0</cbc:CustomizationID>"),
                           QStringLiteral("<cac:PaymentMeans><cbc:PaymentMeansCode>1</cbc:PaymentMeansCode>"
                                          "</cac:PaymentMeans>"),
                           QStringLiteral(
                               "<cac:Contact><cbc:Name>Maesen Keukens</cbc:Name><cbc:Telephone>+32 11 22 "
                               "33 44</cbc:Telephone><cbc:ElectronicMail>factuur@maesen.example.be")}
            << "XRechnung asks for payment instructions: set EInvoice/SellerIBAN (and EInvoice/SellerBIC) "
               "for "
               "credit transfers.";
    }

    void paymentMeans()
    {
        QFETCH(QString, format);
        QFETCH(QString, currency);
        QFETCH(QString, iban);
        QFETCH(QStringList, present);
        QFETCH(QString, warning);
        CorvanaSettings::setEInvoiceFormat(format);
        CorvanaSettings::setUblCurrencyCode(currency);
        CorvanaSettings::setEInvoiceSellerIBAN(iban);
        // Set in every row, also in the one without an account. That row expects cac:PaymentMeans
        // to close right after the code, so a BIC alone must not produce an account.
        CorvanaSettings::setEInvoiceSellerBIC(QStringLiteral("GKCC BEBB"));
        CompanyCopy copy = CompanyCopy::fromFixture(ruleFamilyCompany);
        // Should R-K be missing, value() gives an empty array and the first fragment fails, since
        // every row lists at least one.
        const QByteArray xml = fetch(copy.path()).written.value(QStringLiteral("R-K"));
        for (const QString& fragment : present)
            QVERIFY2(xml.contains(fragment.toUtf8()),
                     qPrintable(fragment + QStringLiteral("\nin\n") + QString::fromUtf8(xml)));
        // Rows that name no warning say nothing about the log, because the fixture's R-AE-NOVAT
        // puts entries of its own there. A named warning has to come exactly once, though several
        // invoices are written.
        if (!warning.isEmpty())
            QCOMPARE(warnings().count(warning), 1);
    }

    // UBL 2.0 has no credit note: the credit memos are not even asked for, and the invoices
    // stay as they always were.
    void ubl20LeavesCreditMemosOut_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("warning");
        QTest::newRow("ubl20") << "ubl20"
                               << "";
        // An unknown format is not an error: the Outbox falls back to UBL 2.0 and says so, and the
        // invoices have to match those of the ubl20 row.
        QTest::newRow("unknown")
            << "ubl21"
            << "The e-invoice format \"ubl21\" is unknown; the Outbox is written as UBL 2.0.";
    }

    void ubl20LeavesCreditMemosOut()
    {
        QFETCH(QString, format);
        QFETCH(QString, warning);
        CorvanaSettings::setEInvoiceFormat(format);
        CompanyCopy copy = CompanyCopy::fromFixture(ruleFamilyCompany);
        const Outbox outbox = fetch(copy.path());
        // R-AE-NOVAT is offered here although ruleFamilies() shows it refused under Peppol: its
        // missing VAT identifier does not hold back a UBL 2.0 invoice. CM-1 is absent.
        QCOMPARE(outbox.written.keys(),
                 QStringList({QStringLiteral("R-AE"), QStringLiteral("R-AE-NOVAT"), QStringLiteral("R-DISC"),
                              QStringLiteral("R-G"), QStringLiteral("R-K"), QStringLiteral("R-S")}));
        // The missing key CM-1 would not tell a query never sent from an answer thrown away, so
        // the requests themselves are checked.
        QVERIFY(!outbox.sent.contains(QStringLiteral("CreditMemoQueryRq")));
        for (const QByteArray& xml : outbox.written)
            QVERIFY(xml.contains("<cbc:UBLVersionID>2.0</cbc:UBLVersionID>"));
        // One comparison for both rows: the text has to be in the log exactly when the row names
        // one.
        QCOMPARE(warnings().contains(warning), !warning.isEmpty());
    }

    // A company file whose only open transaction is a credit memo still has it sent.
    void creditMemoWithoutInvoices()
    {
        QString text =
            QString::fromUtf8(readAll(testData(QStringLiteral("accounting/") + ruleFamilyCompany)));
        // The match is lazy and the dot also covers line breaks, so each invoice record is removed
        // by itself. A greedy match would run from the first invoice to the last and take along
        // whatever stands between them.
        static const QRegularExpression invoices(QStringLiteral("<InvoiceRet>.*?</InvoiceRet>\\s*"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        text.remove(invoices);
        // Only supplies a temporary path. Opening it with WriteOnly below truncates the file, and
        // the cut-down fixture takes its place.
        CompanyCopy copy = CompanyCopy::fromRecords(QString());
        QFile file(copy.path());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0);
        // Flushes the text to disk, since fetch() opens the file again by its path.
        file.close();
        const Outbox outbox = fetch(copy.path());
        QCOMPARE(outbox.written.keys(), QStringList({QStringLiteral("CM-1")}));
        QVERIFY(outbox.creditNote.value(QStringLiteral("CM-1")));
        // R-AE-NOVAT went with the other invoices, so the entries it causes elsewhere must be gone
        // too.
        QCOMPARE(warnings(), QStringList());
    }

    // The credit memo query answers as the invoice query does, line items only when asked for.
    void creditMemoQuery()
    {
        CompanyCopy copy = CompanyCopy::fromFixture(ruleFamilyCompany);
        // Each pass opens its own session on the same copy and closes it again, so the second
        // answer owes nothing to the first request.
        for (bool lines : {true, false}) {
            QbSdk::SessionManager session(std::make_unique<QbSdk::CompanyFileProcessor>());
            session.openConnection(QString(), QStringLiteral("test"));
            session.beginSession(copy.path(), QbSdk::SessionManager::DoNotCare);
            auto set = session.createMsgSetRequest(QStringLiteral("US"), 4, 0);
            set->appendCreditMemoQueryRq().setIncludeLineItems(lines);
            // The response and the memo below are references into this answer, so it has to live
            // until the last check.
            const QbSdk::MsgSetResponse answer = session.doRequests(*set);
            const QbSdk::Response& response = answer.responseList().at(0);
            QCOMPARE(response.type(), QbSdk::ResponseType::CreditMemoQueryRs);
            QCOMPARE(response.statusCode(), 0);
            // Also guards the front() below, which must not be called on an empty list.
            QCOMPARE(int(response.detail()->size()), 1);
            const QbSdk::Element& memo = response.detail()->front();
            QCOMPARE(memo.value(u"RefNumber"), QStringLiteral("CM-1"));
            QCOMPARE(memo.has(u"CreditMemoLineRet"), lines);
            // Linked transactions only with IncludeLinkedTxns, as for invoices.
            QVERIFY(!memo.has(u"LinkedTxn"));
            session.endSession();
            session.closeConnection();
        }
    }

    // What corvana-cli outbox-ubl writes for the Belgian sample company is UBL 2.1 by the schemas.
    void sampleCompanyValidates_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("customization");
        // Only the tail that tells the two formats apart. sampleCompanyValidates() looks for it
        // anywhere in the document.
        QTest::newRow("peppol-bis3") << "peppol-bis3"
                                     << "urn:fdc:peppol.eu:2017:poacc:billing:3.0";
        QTest::newRow("xrechnung-ubl") << "xrechnung-ubl"
                                       << "urn:xeinkauf.de:kosit:xrechnung_3.0";
    }

    void sampleCompanyValidates()
    {
        // Asks for the invoice schema only. The credit note schema is expected to lie beside it.
        SKIP_WITHOUT_SHARED(QStringLiteral("ubl/xsd-2.1/maindoc/UBL-Invoice-2.1.xsd"));
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        // Without xmllint the test fails and is not skipped, so a machine that has the schemas but
        // lacks the tool does not pass unnoticed.
        QVERIFY2(!xmllint.isEmpty(), "xmllint (libxml2-utils) is needed");
        QFETCH(QString, format);
        QFETCH(QString, customization);
        CorvanaSettings::setEInvoiceFormat(format);
        // The seller's identifier then has to come from the company file. That works here because
        // the sample's EIN carries the country prefix, while the fixture without this setting ends
        // as in missingSellerVatIdentifier().
        CorvanaSettings::setEInvoiceSellerVATID(QString());
        // Scheme and identifier in one value, separated by a colon.
        CorvanaSettings::setEInvoiceSellerEndpoint(QStringLiteral("0208:0789123407"));
        // Spares the XRechnung row the warning about payment instructions, which would break the
        // check for an empty log.
        CorvanaSettings::setEInvoiceSellerIBAN(QStringLiteral("BE71096123456769"));
        CompanyCopy copy = CompanyCopy::fromRecords(QString());
        // QFile::copy() refuses to overwrite an existing file, so the one made by fromRecords()
        // has to go first.
        QFile::remove(copy.path());
        QVERIFY(QFile::copy(Utils::applicationDir() + QStringLiteral("/company/SampleCompanyBE.xml"),
                            copy.path()));
        const Outbox outbox = fetch(copy.path());
        QCOMPARE(warnings(), QStringList());
        QCOMPARE(outbox.written.size(), 6);
        QCOMPARE(outbox.creditNote.values().count(true), 1);

        QTemporaryDir dir;
        // Index 0 collects the invoices and index 1 the credit notes, in the same order as the
        // schemas below.
        QStringList files[2];
        for (auto it = outbox.written.constBegin(); it != outbox.written.constEnd(); ++it) {
            QVERIFY(it.value().contains(customization.toUtf8()));
            // The seller's VAT identifier is the sample's EIN, which carries its prefix.
            QVERIFY(it.value().contains("<cbc:CompanyID>BE0789123407</cbc:CompanyID>"));
            // The document number becomes the file name, so the sample's numbers have to be valid
            // as file names.
            const QString file = dir.filePath(it.key() + QStringLiteral(".xml"));
            QFile out(file);
            // Compares the count, so a partial write fails too. The file is closed when it goes
            // out of scope at the end of each pass, before xmllint reads it.
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(it.value()) == it.value().size());
            files[outbox.creditNote.value(it.key()) ? 1 : 0] << file;
        }
        const QString schemas[2] = {sharedData(QStringLiteral("ubl/xsd-2.1/maindoc/UBL-Invoice-2.1.xsd")),
                                    sharedData(QStringLiteral("ubl/xsd-2.1/maindoc/UBL-CreditNote-2.1.xsd"))};
        // One xmllint run per schema takes all files of its kind and fails if any of them is
        // invalid. The counts checked above make sure that neither run is without files.
        for (int kind = 0; kind < 2; ++kind) {
            QProcess lint;
            // With --nonet xmllint fetches nothing from the network, so the schema's imports have
            // to resolve from local files. --noout keeps the documents themselves out of the
            // output.
            lint.start(xmllint, QStringList{QStringLiteral("--nonet"), QStringLiteral("--noout"),
                                            QStringLiteral("--schema"), schemas[kind]} +
                                    files[kind]);
            // Waits up to 60 seconds, and is false as well when xmllint could not be started.
            QVERIFY(lint.waitForFinished(60000));
            // The exit status is checked first because the exit code means nothing after a crash.
            // On failure the message is what xmllint wrote about the invalid document.
            QVERIFY2(lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0,
                     lint.readAllStandardError().constData());
        }
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file has to be
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestQuickBooksEInvoice)
#include "test_quickbooks_einvoice.moc"
