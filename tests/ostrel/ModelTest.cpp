// The object model: invoices built through the interface validate against the UBL 2.0 schema and
// read back, a template's content reaches the invoices copied from it, parts keep their
// identity, and missing parts are reported by name.
#include "XmlTool.h"

#include <ostrel/Invoice.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Halvek::Ostrel;
using namespace Halvek::Ostrel::Common;

// Runs Qt Test checks on invoices built, copied, changed, written and read through the object
// model. Free helpers build addresses, parties and lines as stand-alone objects, and fillOutgoing
// puts them together in an invoice; the slots then write it to a temporary folder and look at the
// file with xmllint, XPath, a second Invoice or its raw bytes. initTestCase must run first, since
// it sets the folders that the other slots take their input from. The expected numbers and texts
// in the slots depend on the literals in the helpers, so both have to change together.
class ModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the others; if it fails, the test slots are not run.
    void initTestCase();
    void builtInvoiceValidatesAndReadsBack();
    void templateContentReachesCopies();
    void newElementsTakeTheDocumentsPrefixes();
    void partsStayValidAndShowChanges();
    void addRefusesForeignParts();
    void standAlonePartsHoldTheirValues();
    void partsAddedFirstAreFilledInPlace();
    void missingPartsAreNamed();
    void writeFailureIsReported();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row
    // that slot adds.
    void valuesAreChecked_data();
    void valuesAreChecked();
    void amountsKeepTheirPrecision_data();
    void amountsKeepTheirPrecision();

private:
    // Gives a path below m_data, so it is of use after initTestCase has run.
    QString data(const QString& name) const { return m_data + QLatin1Char('/') + name; }
    // Gives a path in the temporary folder without creating anything there. The slots share that
    // folder, so each one picks its own file names.
    QString temp(const QString& name) const { return m_temp.filePath(name); }
    void requireSchemas();
    QString m_data;
    // May stay empty: the schemas are optional, while the folder in m_data is required by
    // initTestCase.
    QString m_shared;
    // Created with the test object; the folder and what was written to it are removed when the
    // object is destroyed.
    QTemporaryDir m_temp;
};

namespace {

// Builds a US address that stands alone until the caller sets it into a party, legal entity or
// delivery. State, postal code and country are the same for each address, so tests can expect
// 94105 and US whichever address they read.
Address address(const std::wstring& line, const std::wstring& city)
{
    Address result;
    // The line is made with new because addAddressLine takes a pointer; it is not deleted here
    // after being handed over.
    auto* addressLine = new AddressLine;
    addressLine->setLine(Text(line));
    result.addAddressLine(addressLine);
    // UBL has the city and postal zone before the subentity code, and the address line after it.
    // Setting them in this order makes the model do the sorting, which schema validation then
    // checks.
    result.setCountrySubentityCode(Code(L"CA"));
    result.setCityName(Name(city));
    // The name set first still goes after the code, where the schema has it.
    Country country;
    country.setName(Name(L"United States"));
    country.setIdentificationCode(Code(L"US"));
    result.setCountry(country);
    result.setPostalZone(Text(L"94105"));
    return result;
}

// The percent is a plain percentage: 7.5 stands for 7.5 %, not 0.075. The scheme is set before it
// although the schema has Percent ahead of TaxScheme.
TaxCategory category(double percent, const std::wstring& taxType)
{
    TaxScheme scheme;
    scheme.setTaxTypeCode(Code(taxType));
    TaxCategory result;
    result.setTaxScheme(scheme);
    result.setPercent(Numeric(percent));
    return result;
}

// The supplier as the company data makes it: names, legal entity, addresses, site and contact.
SupplierParty supplier()
{
    // Parts are filled from the inside out, and each is complete before it is set into its parent.
    // Nothing here belongs to a document yet, so this also tests that values held by loose objects
    // survive being passed on.
    Party party;
    party.setWebsiteURI(Identifier(L"https://seller.example"));
    Contact contact;
    contact.setTelefax(Text(L"+1 555 0101"));
    contact.setTelephone(Text(L"+1 555 0100"));
    contact.setElectronicMail(Text(L"billing@seller.example"));
    party.setContact(contact);
    auto* legal = new PartyLegalEntity;
    legal->setCompanyID(Identifier(L"12-3456789"));
    // The address is built a second time for the postal address below, so the two parties' parts
    // do not share an object.
    legal->setRegistrationAddress(address(L"Suite 4", L"San Francisco"));
    legal->setRegistrationName(Name(L"Seller Holdings Inc."));
    party.addPartyLegalEntity(legal);
    party.setPostalAddress(address(L"Suite 4", L"San Francisco"));
    auto* name = new PartyName;
    // The ampersand has to be escaped in XML and the ö encoded, so reading this name back
    // unchanged tests both.
    name->setName(Name(L"Seller & Söhne"));
    party.addPartyName(name);
    SupplierParty result;
    result.setParty(party);
    return result;
}

// Fills the customer into the party an invoice already has, the way an outgoing invoice gets it.
void fillCustomer(Invoice& invoice)
{
    // Set an empty party only where there is none. An invoice copied from a template keeps its
    // customer this way; replacing it each time would lose the account ID ACC-7 and the website
    // that templateContentReachesCopies looks for.
    if (!invoice.isAccountingCustomerPartySet())
        invoice.setAccountingCustomerParty(CustomerParty());
    CustomerParty* customer = invoice.getAccountingCustomerParty();
    // The same rule one level down. The check also has to come before getParty, which throws when
    // the element is missing.
    if (!customer->isPartySet())
        customer->setParty(Party());
    // From here on the party is changed in place through this pointer, without being set into the
    // invoice again.
    Party* party = customer->getParty();
    auto* name = new PartyName;
    name->setName(Name(L"Buyer Ltd"));
    party->addPartyName(name);
    // Unlike the party, the contact is replaced outright. It goes in empty and is filled through
    // the getter, which needs the element to be set first.
    party->setContact(Contact());
    party->getContact()->setElectronicMail(Text(L"ap@buyer.example"));
    party->getContact()->setName(Name(L"Accounts Payable"));
    party->getContact()->setTelephone(Text(L"+1 555 0200"));
    party->getContact()->setTelefax(Text(L"+1 555 0201"));
    Person person;
    person.setFamilyName(Name(L"Doe"));
    person.setMiddleName(Name(L"Q."));
    person.setFirstName(Name(L"Jane"));
    party->setPerson(person);
    party->setPostalAddress(address(L"Dock 9", L"Oakland"));
    // The registration name and address come before the company ID here, which is again not the
    // schema's order.
    auto* legal = new PartyLegalEntity;
    legal->setRegistrationName(Name(L"Buyer Ltd"));
    legal->setRegistrationAddress(address(L"Dock 9", L"Oakland"));
    legal->setCompanyID(Identifier(L"RESALE-1"));
    party->addPartyLegalEntity(legal);
}

InvoiceLine* line(int number, const std::wstring& item, double amount)
{
    auto* result = new InvoiceLine;
    const std::wstring id = std::to_wstring(number);
    result->setID(Identifier(id));
    auto* reference = new OrderLineReference;
    reference->setLineID(Identifier(id));
    result->addOrderLineReference(reference);
    Item details;
    details.setName(Name(item));
    ItemIdentification sellers;
    sellers.setID(Identifier(item));
    details.setSellersItemIdentification(sellers);
    details.addDescription(new Text(L"Description of " + item));
    result->setItem(details);
    result->setLineExtensionAmount(Amount(amount, L"USD"));
    auto* tax = new TaxTotal;
    // Tax is 7.5 percent of the amount: 120 gives 9 and 80 gives 6. The subtotal repeats the
    // figure because it is the line's single subtotal.
    tax->setTaxAmount(Amount(amount * 7.5 / 100, L"USD"));
    auto* subtotal = new TaxSubtotal;
    subtotal->setTaxableAmount(Amount(amount, L"USD"));
    subtotal->setTaxAmount(Amount(amount * 7.5 / 100, L"USD"));
    subtotal->setTaxCategory(category(7.5, L"State Tax"));
    tax->addTaxSubtotal(subtotal);
    result->addTaxTotal(tax);
    return result;
}

// Every element an outgoing invoice gets, set in an order unlike the schema's.
void fillOutgoing(Invoice& invoice)
{
    // The invoice totals are literals that have to agree with the lines below: 9 + 6 = 15 tax, 120
    // + 80 = 200 net, 200 + 15 = 215 payable. Nothing adds them up, so a changed line amount means
    // changing them here and in the tests.
    auto* total = new TaxTotal;
    total->setTaxAmount(Amount(15, L"USD"));
    auto* subtotal = new TaxSubtotal;
    subtotal->setTaxAmount(Amount(15, L"USD"));
    subtotal->setTaxCategory(category(7.5, L"State Tax"));
    total->addTaxSubtotal(subtotal);
    invoice.addTaxTotal(total);
    MonetaryTotal totals;
    totals.setPayableAmount(Amount(215, L"USD"));
    totals.setLineExtensionAmount(Amount(200, L"USD"));
    invoice.setLegalMonetaryTotal(totals);
    invoice.addInvoiceLine(line(1, L"Widget", 120));
    // The pointer is kept because the invoice goes on using this very object, so the line can
    // still be changed through it.
    InvoiceLine* second = line(2, L"Gadget", 80);
    invoice.addInvoiceLine(second);
    // Changed after it was added: the invoice must show it.
    second->setInvoicedQuantity(Quantity(4));
    // The unit code is set through the getter, so the quantity inside the invoice must be the one
    // that changes. The getter needs the quantity set just above.
    second->getInvoicedQuantity()->setUnitCode(L"EA");
    Price price;
    // Four pieces at 20 make the 80 given as the line's amount.
    price.setPriceAmount(Amount(20, L"USD"));
    second->setPrice(price);
    // The supplier is replaced as a whole, whereas fillCustomer adds to what is there. The
    // template test relies on this difference.
    invoice.setAccountingSupplierParty(supplier());
    fillCustomer(invoice);
    auto* delivery = new Delivery;
    delivery->setDeliveryAddress(address(L"Gate 2", L"Oakland"));
    invoice.addDelivery(delivery);
    // The first payment terms carry the due date and the second the note; the tests read them by
    // index, so this order matters. 17 January 2027 is 30 days after the issue date of 18 December
    // 2026, in line with "Net 30".
    auto* due = new PaymentTerms;
    Period period;
    period.setEndDate(Date(2027, 1, 17));
    due->setSettlementPeriod(period);
    invoice.addPaymentTerms(due);
    auto* terms = new PaymentTerms;
    terms->addNote(new Text(L"Net 30"));
    invoice.addPaymentTerms(terms);
    // The schema has these head elements before the parties, totals and lines, yet they are set
    // last. The document is valid only if the setters insert them ahead of what is already there.
    invoice.setTaxPointDate(Date(2026, 12, 18));
    invoice.setTaxCurrencyCode(Code(L"USD"));
    invoice.setDocumentCurrencyCode(Code(L"USD"));
    invoice.setIssueDate(Date(2026, 12, 18));
    invoice.setUUID(Identifier(L"3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    invoice.setID(Identifier(L"INV-1001"));
}

} // namespace

void ModelTest::initTestCase()
{
    // Without the variable the path becomes "/ostrel", and the check below then fails unless such
    // a folder exists.
    m_data = qEnvironmentVariable("CORVANA_TEST_DATA") + QStringLiteral("/ostrel");
    m_shared = qEnvironmentVariable("CORVANA_SHARED_DIR");
    QVERIFY(QDir(m_data).exists());
    QVERIFY(m_temp.isValid());
}

void ModelTest::requireSchemas()
{
    // The empty case is tested first; otherwise an unset variable would have the schema looked up
    // from the root of the file system.
    if (m_shared.isEmpty() ||
        !QFile::exists(m_shared + QStringLiteral("/ubl/xsd-2.0/maindoc/UBL-Invoice-2.0.xsd")))
        QSKIP("CORVANA_SHARED_DIR does not hold the UBL 2.0 schemas");
    QVERIFY2(!XmlTool::xmllint().isEmpty(), "xmllint (libxml2-utils) is needed");
}

void ModelTest::builtInvoiceValidatesAndReadsBack()
{
    requireSchemas();
    Invoice invoice;
    fillOutgoing(invoice);
    const QString file = temp(QStringLiteral("built.xml"));
    invoice.Write(file.toStdString());
    const XmlTool::Result check = XmlTool::validate20(m_shared, file);
    // The error output of the validation becomes the failure message, so the log shows which
    // element broke the schema.
    QVERIFY2(check.exitCode == 0, check.err.constData());

    // A new object reads the file, so the values below come from the written XML and not from what
    // the first invoice still holds in memory.
    Invoice back;
    back.Read(file.toStdString());
    QCOMPARE(back.getID()->getValue(), std::wstring(L"INV-1001"));
    QCOMPARE(back.getUUID()->getValue(), std::wstring(L"3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    QCOMPARE(back.getIssueDate()->getDay(), 18);
    QCOMPARE(back.getTaxPointDate()->getMonth(), 12);
    QCOMPARE(back.getTaxCurrencyCode()->getValue(), std::wstring(L"USD"));
    Party* seller = back.getAccountingSupplierParty()->getParty();
    QCOMPARE(seller->getPartyName(0)->getName()->getValue(), std::wstring(L"Seller & Söhne"));
    QCOMPARE(seller->getWebsiteURI()->getValue(), std::wstring(L"https://seller.example"));
    QCOMPARE(seller->getContact()->getElectronicMail()->getValue(), std::wstring(L"billing@seller.example"));
    PartyLegalEntity* legal = seller->getPartyLegalEntity(0);
    QCOMPARE(legal->getRegistrationName()->getValue(), std::wstring(L"Seller Holdings Inc."));
    QCOMPARE(legal->getCompanyID()->getValue(), std::wstring(L"12-3456789"));
    Address* registered = legal->getRegistrationAddress();
    QCOMPARE(registered->getAddressLine(0)->getLine()->getValue(), std::wstring(L"Suite 4"));
    // Code and name were set in reverse order; both must come back in their own element.
    QCOMPARE(registered->getCountry()->getIdentificationCode()->getValue(), std::wstring(L"US"));
    QCOMPARE(registered->getCountry()->getName()->getValue(), std::wstring(L"United States"));
    Party* buyer = back.getAccountingCustomerParty()->getParty();
    QCOMPARE(buyer->getPerson()->getMiddleName()->getValue(), std::wstring(L"Q."));
    QCOMPARE(buyer->getContact()->getName()->getValue(), std::wstring(L"Accounts Payable"));
    QCOMPARE(buyer->getPostalAddress()->getCityName()->getValue(), std::wstring(L"Oakland"));
    QCOMPARE(back.getDelivery(0)->getDeliveryAddress()->getPostalZone()->getValue(), std::wstring(L"94105"));
    // Two payment terms, in the order they were added: the due date at index 0, the note at index
    // 1.
    QCOMPARE(back.getPaymentTermsCount(), 2);
    QCOMPARE(back.getPaymentTerms(0)->getSettlementPeriod()->getEndDate()->getYear(), 2027);
    QCOMPARE(back.getPaymentTerms(1)->getNote(0)->getValue(), std::wstring(L"Net 30"));
    TaxSubtotal* tax = back.getTaxTotal(0)->getTaxSubtotal(0);
    QCOMPARE(tax->getTaxCategory()->getPercent()->getValue(), 7.5);
    QCOMPARE(tax->getTaxCategory()->getTaxScheme()->getTaxTypeCode()->getValue(), std::wstring(L"State Tax"));
    QCOMPARE(back.getLegalMonetaryTotal()->getPayableAmount()->getValue(), 215.0);
    QCOMPARE(back.getLegalMonetaryTotal()->getPayableAmount()->getCurrencyID(), std::wstring(L"USD"));
    QCOMPARE(back.getInvoiceLineCount(), 2);
    InvoiceLine* gadget = back.getInvoiceLine(1);
    QCOMPARE(gadget->getOrderLineReference(0)->getLineID()->getValue(), std::wstring(L"2"));
    QCOMPARE(gadget->getItem()->getSellersItemIdentification()->getID()->getValue(), std::wstring(L"Gadget"));
    QCOMPARE(gadget->getItem()->getDescription(0)->getValue(), std::wstring(L"Description of Gadget"));
    // Quantity, unit and price were set after the line had joined the invoice, so these checks
    // show that late changes reach the file.
    QCOMPARE(gadget->getInvoicedQuantity()->getValue(), 4.0);
    QCOMPARE(gadget->getInvoicedQuantity()->getUnitCode(), std::wstring(L"EA"));
    QCOMPARE(gadget->getPrice()->getPriceAmount()->getValue(), 20.0);
    QCOMPARE(gadget->getTaxTotal(0)->getTaxSubtotal(0)->getTaxableAmount()->getValue(), 80.0);
    // 80 * 7.5 / 100 = 6.
    QCOMPARE(gadget->getTaxTotal(0)->getTaxAmount()->getValue(), 6.0);
}

void ModelTest::templateContentReachesCopies()
{
    requireSchemas();
    Invoice templateInvoice;
    templateInvoice.Read(data(QStringLiteral("template-with-extensions.xml")).toStdString());
    // Held by pointer so that the copy can be destroyed in the middle of the test while the
    // template lives on.
    auto copy = std::make_unique<Invoice>(templateInvoice);
    fillOutgoing(*copy);
    const QString file = temp(QStringLiteral("from-template.xml"));
    copy->Write(file.toStdString());
    const XmlTool::Result check = XmlTool::validate20(m_shared, file);
    QVERIFY2(check.exitCode == 0, check.err.constData());

    // The template is untouched by what was done to its copy, and outlives it.
    copy.reset();
    // fillOutgoing gave the copy the ID INV-1001, two lines and a buyer name. The template must
    // still show its own ID, no lines and no buyer name.
    QCOMPARE(templateInvoice.getID()->getValue(), std::wstring(L"TEMPLATE"));
    QCOMPARE(templateInvoice.getInvoiceLineCount(), 0);
    QCOMPARE(templateInvoice.getAccountingCustomerParty()->getParty()->getPartyNameCount(), 0);

    // Elements of the template that the model does not know are in the outgoing invoice.
    const QString routing = XmlTool::xpath(
        file, QStringLiteral("string(//*[local-name()='hop' and namespace-uri()='urn:example:routing'])"));
    QCOMPARE(routing, QStringLiteral("clearing"));
    const QString attachment = XmlTool::xpath(
        file,
        QStringLiteral("string(//%1)").arg(XmlTool::cbc(QStringLiteral("EmbeddedDocumentBinaryObject"))));
    QCOMPARE(attachment, QStringLiteral("R29vZHMgcmVtYWluIG91ciBwcm9wZXJ0eS4="));
    // fillCustomer never sets this account ID, so it can come only from the template.
    const QString customerAccount =
        XmlTool::xpath(file, QStringLiteral("string(%1/%2/%3)")
                                 .arg(XmlTool::inv(), XmlTool::cac(QStringLiteral("AccountingCustomerParty")),
                                      XmlTool::cbc(QStringLiteral("CustomerAssignedAccountID"))));
    QCOMPARE(customerAccount, QStringLiteral("ACC-7"));
    // A comment beside the root element is not part of the invoice element itself; it is kept only
    // if the whole document is copied.
    QVERIFY(XmlTool::xpath(file, QStringLiteral("string(/comment())"))
                .contains(QLatin1String("fictitious seller")));

    // The supplier party was replaced, the customer party added to, the template's note kept.
    Invoice back;
    back.Read(file.toStdString());
    Party* seller = back.getAccountingSupplierParty()->getParty();
    // A count of 1 shows that the template's seller name was replaced; had the new party been
    // merged in, there would be two.
    QCOMPARE(seller->getPartyNameCount(), 1);
    QCOMPARE(seller->getPartyName(0)->getName()->getValue(), std::wstring(L"Seller & Söhne"));
    Party* buyer = back.getAccountingCustomerParty()->getParty();
    // The website is the template's and the name below is fillCustomer's: one party holds both.
    QCOMPARE(buyer->getWebsiteURI()->getValue(), std::wstring(L"https://buyer.example"));
    QCOMPARE(buyer->getPartyName(0)->getName()->getValue(), std::wstring(L"Buyer Ltd"));
    // fillOutgoing adds a note to payment terms but none to the invoice, so the single note is the
    // template's.
    QCOMPARE(back.getNoteCount(), 1);
    QCOMPARE(back.getNote(0)->getValue(), std::wstring(L"Payable by bank transfer."));
    QCOMPARE(back.getLegalMonetaryTotal()->getPayableAmount()->getValue(), 215.0);
}

// A document that binds the basic components to the default namespace and uses "cbc" for
// something else: what the model adds must land in the right namespaces all the same.
void ModelTest::newElementsTakeTheDocumentsPrefixes()
{
    Invoice invoice;
    invoice.Read(data(QStringLiteral("unusual-prefixes.xml")).toStdString());
    invoice.setUUID(Identifier(L"u-1"));
    invoice.addNote(new Text(L"added note"));
    // The note joins the terms while they are still outside the document, so its namespace has to
    // come out right when the terms are added later.
    auto* terms = new PaymentTerms;
    terms->addNote(new Text(L"Net 10"));
    invoice.addPaymentTerms(terms);
    // Here the order is reversed: an empty price goes into the document first and its amount is
    // created there.
    invoice.getInvoiceLine(0)->setPrice(Price());
    invoice.getInvoiceLine(0)->getPrice()->setPriceAmount(Amount(10, L"EUR"));
    const QString file = temp(QStringLiteral("prefixes.xml"));
    invoice.Write(file.toStdString());

    const QString root = XmlTool::inv() + QLatin1Char('/');
    // Text that is not a number turns into 0 with toInt, so an unusable answer fails the
    // comparisons with 1 below.
    const auto count = [&](const QString& path) {
        return XmlTool::xpath(file, QStringLiteral("count(%1)").arg(path)).toInt();
    };
    // On this axis position 1 is the nearest sibling before the UUID. The count is 1 only if that
    // sibling is the ID, which proves the place as well as the namespace.
    QCOMPARE(count(root + XmlTool::cbc(QStringLiteral("UUID")) +
                   QStringLiteral("/preceding-sibling::*[1]/self::") + XmlTool::cbc(QStringLiteral("ID"))),
             1);
    // Looks at direct children of the invoice, so the note in the payment terms is not counted
    // here; the next check covers it.
    QCOMPARE(count(root + XmlTool::cbc(QStringLiteral("Note"))), 1);
    QCOMPARE(count(root + XmlTool::cac(QStringLiteral("PaymentTerms")) + QLatin1Char('/') +
                   XmlTool::cbc(QStringLiteral("Note"))),
             1);
    QCOMPARE(count(root + XmlTool::cac(QStringLiteral("InvoiceLine")) + QLatin1Char('/') +
                   XmlTool::cac(QStringLiteral("Price")) + QLatin1Char('/') +
                   XmlTool::cbc(QStringLiteral("PriceAmount"))),
             1);
    // The file's own element in the foreign namespace is still the only one, so no added element
    // was put there through the "cbc" prefix.
    QCOMPARE(count(QStringLiteral("//*[namespace-uri()='urn:example:not-the-basic-components']")), 1);

    Invoice back;
    back.Read(file.toStdString());
    QCOMPARE(back.getUUID()->getValue(), std::wstring(L"u-1"));
    QCOMPARE(back.getNote(0)->getValue(), std::wstring(L"added note"));
    QCOMPARE(back.getPaymentTerms(0)->getNote(0)->getValue(), std::wstring(L"Net 10"));
    QCOMPARE(back.getInvoiceLine(0)->getPrice()->getPriceAmount()->getValue(), 10.0);
}

void ModelTest::partsStayValidAndShowChanges()
{
    Invoice invoice;
    invoice.Read(data(QStringLiteral("template-with-extensions.xml")).toStdString());
    Identifier* id = invoice.getID();
    // Compares addresses: asking twice must give the same object, not a new wrapper for the same
    // element.
    QCOMPARE(invoice.getID(), id);
    // Setting an ID that exists changes the object in place, so the pointer taken earlier shows
    // the new value.
    invoice.setID(Identifier(L"INV-2"));
    QCOMPARE(id->getValue(), std::wstring(L"INV-2"));

    // Replacing a part leaves the pointers into its old content valid.
    Party* seller = invoice.getAccountingSupplierParty()->getParty();
    // Points two levels below the part that is replaced next. It keeps the old text, while a fresh
    // walk from the invoice finds the new name.
    Name* oldName = seller->getPartyName(0)->getName();
    invoice.setAccountingSupplierParty(supplier());
    QCOMPARE(oldName->getValue(), std::wstring(L"Placeholder Seller"));
    QCOMPARE(invoice.getAccountingSupplierParty()->getParty()->getPartyName(0)->getName()->getValue(),
             std::wstring(L"Seller & Söhne"));

    // Assigning a part into itself or into its own ancestor keeps the content.
    Party* buyer = invoice.getAccountingCustomerParty()->getParty();
    *buyer = *invoice.getAccountingCustomerParty()->getParty();
    QCOMPARE(buyer->getWebsiteURI()->getValue(), std::wstring(L"https://buyer.example"));

    // A copy is independent in both directions.
    Invoice copy(invoice);
    // One side is changed in the copy and another in the original, and each is then checked on the
    // opposite side.
    copy.getID()->setValue(L"COPY");
    invoice.getAccountingSupplierParty()->getParty()->getPartyName(0)->getName()->setValue(L"Changed");
    QCOMPARE(invoice.getID()->getValue(), std::wstring(L"INV-2"));
    QCOMPARE(copy.getAccountingSupplierParty()->getParty()->getPartyName(0)->getName()->getValue(),
             std::wstring(L"Seller & Söhne"));

    // Reading anew keeps earlier pointers valid; on failure the invoice keeps what it had.
    QVERIFY_THROWS_EXCEPTION(ReadError, invoice.Read(data(QStringLiteral("not-xml.xml")).toStdString()));
    // The failed read must not have cleared or half replaced the content.
    QCOMPARE(invoice.getID()->getValue(), std::wstring(L"INV-2"));
    invoice.Read(data(QStringLiteral("unusual-prefixes.xml")).toStdString());
    // After a successful read the old pointer no longer follows the invoice, as it did after
    // setID: it holds INV-2 while the invoice has P-1.
    QCOMPARE(id->getValue(), std::wstring(L"INV-2"));
    QCOMPARE(invoice.getID()->getValue(), std::wstring(L"P-1"));
}

void ModelTest::addRefusesForeignParts()
{
    Invoice first;
    first.Read(data(QStringLiteral("unusual-prefixes.xml")).toStdString());
    // Both invoices come from the same file, so the refusal cannot be due to different content but
    // to the line already having a parent.
    Invoice second;
    second.Read(data(QStringLiteral("unusual-prefixes.xml")).toStdString());
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, second.addInvoiceLine(first.getInvoiceLine(0)));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, second.addInvoiceLine(nullptr));
    // Each invoice still has its one line: a refused call neither adds to the target nor takes
    // from the source.
    QCOMPARE(second.getInvoiceLineCount(), 1);
    QCOMPARE(first.getInvoiceLineCount(), 1);
}

// Objects made by a constructor hold their values until they join a document: reading,
// copying and assigning them must behave as on a part of a document.
void ModelTest::standAlonePartsHoldTheirValues()
{
    Amount amount(12.5, L"EUR");
    QCOMPARE(amount.getValue(), 12.5);
    QCOMPARE(amount.getCurrencyID(), std::wstring(L"EUR"));
    // An empty currency is accepted and reads back as an empty string.
    amount.setCurrencyID(L"");
    QCOMPARE(amount.getCurrencyID(), std::wstring());
    amount.setCurrencyID(L"USD");

    Amount copy(amount);
    // Changing the copy to 3 must leave the source at 12.5.
    copy.setValue(3);
    QCOMPARE(amount.getValue(), 12.5);
    Amount assigned(1, L"CHF");
    // Assignment takes the attribute along with the value: 1 CHF becomes 12.5 USD.
    assigned = amount;
    QCOMPARE(assigned.getValue(), 12.5);
    QCOMPARE(assigned.getCurrencyID(), std::wstring(L"USD"));

    // Into a document and back out of it.
    Invoice invoice;
    invoice.setLegalMonetaryTotal(MonetaryTotal());
    // Fetched after the set, because the temporary passed in is not the object the invoice hands
    // out.
    MonetaryTotal* totals = invoice.getLegalMonetaryTotal();
    totals->setPayableAmount(Amount(7, L"GBP"));
    Amount* payable = totals->getPayableAmount();
    *payable = amount;
    // Assigning through the pointer changed the element in the document from 7 GBP to 12.5 USD,
    // and the pointer is still good.
    QCOMPARE(payable->getValue(), 12.5);
    QCOMPARE(payable->getCurrencyID(), std::wstring(L"USD"));
    Amount fromDocument(1, L"JPY");
    // The other direction: the loose amount takes 12.5 USD out of the document, and the 99 set
    // afterwards must not reach it.
    fromDocument = *payable;
    payable->setValue(99);
    QCOMPARE(fromDocument.getValue(), 12.5);
    QCOMPARE(fromDocument.getCurrencyID(), std::wstring(L"USD"));

    Date date(2026, 2, 28);
    QCOMPARE(date.getDay(), 28);
    invoice.setIssueDate(date);
    QCOMPARE(invoice.getIssueDate()->getMonth(), 2);

    // An empty text is still a text: the element is written open and closed, as before.
    invoice.setID(Identifier(L""));
    const QString file = temp(QStringLiteral("held.xml"));
    invoice.Write(file.toStdString());
    // The bytes are read directly because an XML parser reports an empty element alike in its
    // short and its long form.
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY2(text.contains("<cbc:ID></cbc:ID>"), text.constData());
    // The 99 set through the pointer is what gets written, with no decimals added.
    QVERIFY2(text.contains("<cbc:PayableAmount currencyID=\"USD\">99</cbc:PayableAmount>"), text.constData());
}

// An object added or set while empty shows its element in the parent's document at once, so
// that what is set through it afterwards lands there, in schema order.
void ModelTest::partsAddedFirstAreFilledInPlace()
{
    Invoice invoice;
    invoice.Read(data(QStringLiteral("unusual-prefixes.xml")).toStdString());
    // The count before adding is also the index of the line added next, so the test does not
    // depend on how many lines the file has.
    const int lines = invoice.getInvoiceLineCount();
    auto* line = new InvoiceLine;
    invoice.addInvoiceLine(line);
    // The invoice hands back the very object that was added, not a copy; the steps below rely on
    // it.
    QCOMPARE(invoice.getInvoiceLine(lines), line);
    // Price, then ID, then reference: the reverse of where the price belongs. The reference is
    // even added empty and gets its ID afterwards.
    line->setPrice(Price());
    line->getPrice()->setPriceAmount(Amount(2.5, L"USD"));
    line->setID(Identifier(L"L-NEW"));
    auto* reference = new OrderLineReference;
    line->addOrderLineReference(reference);
    reference->setLineID(Identifier(L"1"));
    QCOMPARE(invoice.getInvoiceLine(lines)->getID()->getValue(), std::wstring(L"L-NEW"));
    QCOMPARE(invoice.getInvoiceLine(lines)->getPrice()->getPriceAmount()->getValue(), 2.5);
    QCOMPARE(invoice.getInvoiceLine(lines)->getOrderLineReference(0), reference);
    // The line already has a parent, so adding it again is refused even to the same invoice.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, invoice.addInvoiceLine(line));

    // Read back, and written in schema order: ID, reference, price.
    const QString file = temp(QStringLiteral("in-place.xml"));
    invoice.Write(file.toStdString());
    Invoice back;
    back.Read(file.toStdString());
    InvoiceLine* read = back.getInvoiceLine(lines);
    QCOMPARE(read->getID()->getValue(), std::wstring(L"L-NEW"));
    QCOMPARE(read->getOrderLineReference(0)->getLineID()->getValue(), std::wstring(L"1"));
    QCOMPARE(read->getPrice()->getPriceAmount()->getCurrencyID(), std::wstring(L"USD"));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // The closing tag has no prefix because this document binds the basic components to the
    // default namespace.
    const qsizetype id = text.indexOf(">L-NEW</ID>");
    QVERIFY2(id > 0, text.constData());
    // Both searches start at the new line's ID, so elements of earlier lines cannot match. A
    // missing element gives -1 and fails the comparison.
    QVERIFY(text.indexOf("LineID", id) > id);
    QVERIFY(text.indexOf("<agg:Price>", id) > text.indexOf("LineID", id));
}

void ModelTest::missingPartsAreNamed()
{
    Invoice invoice;
    // Asking whether the part is set must not create it, since the getter below still has to
    // throw.
    QVERIFY(!invoice.isUUIDSet());
    try {
        invoice.getUUID();
        QFAIL("no exception");
    } catch (const MissingElement& e) {
        QVERIFY2(QByteArray(e.what()).contains("cbc:UUID"), e.what());
    }
    // An empty party element is present but holds no Party, so the error has to name the inner
    // part and not the supplier.
    invoice.setAccountingSupplierParty(SupplierParty());
    QVERIFY(!invoice.getAccountingSupplierParty()->isPartySet());
    try {
        invoice.getAccountingSupplierParty()->getParty();
        QFAIL("no exception");
    } catch (const std::exception& e) {
        QVERIFY2(QByteArray(e.what()).contains("cac:Party"), e.what());
    }
    // Lists report a bad index as out_of_range, not as a missing element; both one past the end
    // and a negative index count.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, invoice.getInvoiceLine(0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, invoice.getNote(-1));
    // Also on an object that holds no element yet.
    Party party;
    try {
        party.getPostalAddress();
        QFAIL("no exception");
    } catch (const MissingElement& e) {
        QVERIFY2(QByteArray(e.what()).contains("cac:Party has no cac:PostalAddress"), e.what());
    }
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, party.getPartyName(0));
}

void ModelTest::writeFailureIsReported()
{
    Invoice invoice;
    invoice.setID(Identifier(L"W-1"));
    // The folder is never created, so the file cannot be opened. The text expected below is the
    // usual system wording for a missing path.
    const QString file = temp(QStringLiteral("no-such-folder/out.xml"));
    try {
        invoice.Write(file.toStdString());
        QFAIL("no exception");
    } catch (const WriteError& e) {
        QVERIFY2(QByteArray(e.what()).contains("No such file or directory"), e.what());
    }
    // A file that exists is replaced whole.
    const QString existing = temp(QStringLiteral("existing.xml"));
    QFile old(existing);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Far longer than the invoice written next. If the old file were overwritten without being
    // cut, the remaining x characters would make the read fail.
    old.write(QByteArray(100000, 'x'));
    // Closing flushes the old content to disk before Write replaces it.
    old.close();
    invoice.Write(existing.toStdString());
    Invoice back;
    back.Read(existing.toStdString());
    QCOMPARE(back.getID()->getValue(), std::wstring(L"W-1"));
    // No file whose name starts with the target's name and a further dot may be left beside it
    // after writing.
    QCOMPARE(QDir(m_temp.path()).entryList({QStringLiteral("existing.xml.*")}, QDir::Files), QStringList());
}

void ModelTest::valuesAreChecked_data()
{
    // The rows carry just a number, because the bad objects throw as soon as they are constructed
    // and so have to be made inside the check.
    QTest::addColumn<int>("which");
    QTest::newRow("February 30") << 0;
    QTest::newRow("month 13") << 1;
    QTest::newRow("amount NaN") << 2;
    QTest::newRow("quantity infinite") << 3;
    QTest::newRow("control character") << 4;
    QTest::newRow("lone surrogate") << 5;
}

void ModelTest::valuesAreChecked()
{
    QFETCH(int, which);
    // Wrapped in a lambda so that the constructor runs within the macro that expects the
    // exception. The casts to void mark the unused objects as intended.
    const auto make = [which] {
        switch (which) {
        // Month and day are each in the usual range here; the date is refused only if the length
        // of the month is checked.
        case 0:
            static_cast<void>(Date(2023, 2, 30));
            break;
        case 1:
            static_cast<void>(Date(2023, 13, 1));
            break;
        case 2:
            static_cast<void>(Amount(std::nan(""), L"EUR"));
            break;
        // HUGE_VAL is positive infinity with IEEE doubles, which xsd:decimal cannot express.
        case 3:
            static_cast<void>(Quantity(HUGE_VAL));
            break;
        // XML 1.0 does not allow this character even as a reference, so escaping it would not
        // help.
        case 4:
            static_cast<void>(Text(std::wstring(L"bell \x07")));
            break;
        // One code unit from the surrogate range without its partner is no Unicode character and
        // has no valid UTF-8 form.
        case 5:
            static_cast<void>(Name(std::wstring(1, static_cast<wchar_t>(0xD800))));
            break;
        }
    };
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, make());
}

void ModelTest::amountsKeepTheirPrecision_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 108.0 << QStringLiteral("108");
    // The sum is not exactly 0.3, and the text has the 17 digits needed to tell it apart from 0.3.
    QTest::newRow("computed sum") << 0.1 + 0.2 << QStringLiteral("0.30000000000000004");
    // 200 * 7.5 = 1500, divided by 100 gives exactly 15, so no decimal point is expected.
    QTest::newRow("tax share") << 200 * 7.5 / 100 << QStringLiteral("15");
    QTest::newRow("negative") << -12.5 << QStringLiteral("-12.5");
    // Large enough that common number formatting switches to an exponent; the 1 must be followed
    // by 21 written zeros.
    QTest::newRow("large") << 1e21 << QStringLiteral("1000000000000000000000");
}

// Amounts are written as computed (never rounded, never in exponent form, which xsd:decimal
// does not allow) and read back as the same double.
void ModelTest::amountsKeepTheirPrecision()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    Invoice invoice;
    MonetaryTotal totals;
    totals.setPayableAmount(Amount(value, L"EUR"));
    invoice.setLegalMonetaryTotal(totals);
    // Each row writes the same file again, so the check also relies on Write replacing it.
    const QString file = temp(QStringLiteral("amount.xml"));
    invoice.Write(file.toStdString());
    // Takes the element's text with string(); number() would reformat the value and hide how it
    // was written.
    QCOMPARE(XmlTool::xpath(file, QStringLiteral("string(%1/%2/%3)")
                                      .arg(XmlTool::inv(), XmlTool::cac(QStringLiteral("LegalMonetaryTotal")),
                                           XmlTool::cbc(QStringLiteral("PayableAmount")))),
             text);
    Invoice back;
    back.Read(file.toStdString());
    QCOMPARE(back.getLegalMonetaryTotal()->getPayableAmount()->getValue(), value);
}

// The guiless main starts the test with a QCoreApplication, so no display is needed. The moc file
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(ModelTest)
#include "ModelTest.moc"
