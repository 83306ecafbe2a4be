// The verifier on invoices of our own: a complete one passes, each fault gives its rule at its
// place in either syntax, a broken document still gets every check, and what is no invoice or is
// unsafe to read gives the one finding "syntax".
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <verifier/Verifier.h>

using namespace Halvek::Verifier;

// Most tests here take the complete invoice, change a piece of its text and validate the result.
// That works because completeInvoicePasses() shows the unchanged file to have no findings, so
// whatever appears comes from the change.
class VerifierTest : public QObject
{
    Q_OBJECT

private slots:
    void completeInvoicePasses_data();
    void completeInvoicePasses();
    void faultGivesItsRule_data();
    void faultGivesItsRule();
    void elementAndProfileRules_data();
    void elementAndProfileRules();
    void lineNoteAppearsOnce();
    void brokenInvoiceIsCheckedWhole();
    void refusedInputGivesOneSyntaxFinding_data();
    void refusedInputGivesOneSyntaxFinding();
    void ruleSetFollowsTheCustomizationIdentifier_data();
    void ruleSetFollowsTheCustomizationIdentifier();
    void receivedDocumentIsHeldToWhatItDeclares();
    void ruleSetNames();
};

namespace {

// Copies exactly the bytes of the array, without a terminating null; an empty array gives an empty
// vector, which the row "empty" relies on.
std::vector<char> bytesOf(const QByteArray& data)
{
    return std::vector<char>(data.begin(), data.end());
}

QByteArray fixture(const char* name)
{
    return readAll(testData(QStringLiteral("verifier/") + QLatin1String(name)));
}

// Returns the first finding with this rule, or null if there is none. The pointer leads into the
// report, so it may be used only while that report lives; a call on a temporary report may only be
// tested for null within the same statement.
const Finding* findingOf(const Report& report, const QString& rule)
{
    for (const Finding& f : report.findings)
        if (QString::fromStdString(f.rule) == rule)
            return &f;
    return nullptr;
}

// Lists rule and location of each finding, one per line, as the message of a failed check, so the
// log shows what was found in place of the expected rule.
QString describe(const Report& report)
{
    QStringList lines;
    for (const Finding& f : report.findings)
        lines << QString::fromStdString(f.rule + " " + f.location);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void VerifierTest::completeInvoicePasses_data()
{
    QTest::addColumn<QString>("file");
    // Enum values travel through the tables of this class as int and are cast back where they are
    // used.
    QTest::addColumn<int>("syntax");
    QTest::newRow("UBL") << QStringLiteral("complete-invoice.xml") << static_cast<int>(Syntax::Ubl);
    QTest::newRow("CII") << QStringLiteral("complete-invoice-cii.xml") << static_cast<int>(Syntax::Cii);
}

void VerifierTest::completeInvoicePasses()
{
    QFETCH(QString, file);
    QFETCH(int, syntax);
    // Goes through validateFile(), while the tests further down pass bytes, so this is where
    // reading from a path is covered.
    const Report report =
        validateFile(QFile::encodeName(testData(QStringLiteral("verifier/") + file)).toStdString());
    QCOMPARE(static_cast<int>(report.syntax), syntax);
    // No rule set is passed, so this one was chosen from what the invoice declares.
    QCOMPARE(report.ruleSet, RuleSet::En16931);
    // Stricter than hasFatal(): not even a warning is allowed, since a stray one would blur the
    // other tests that start from these files.
    QVERIFY2(report.findings.empty(), qPrintable(describe(report)));
    QVERIFY(!report.hasFatal());
}

// Each row replaces "from" with "to" in a fixture and names the finding this must give. An empty
// "to" removes the element altogether.
void VerifierTest::faultGivesItsRule_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("fatal");
    QTest::addColumn<QString>("location");

    const QString ubl = QStringLiteral("complete-invoice.xml");
    const QString cii = QStringLiteral("complete-invoice-cii.xml");
    const QString ublLine = QStringLiteral("/Invoice/cac:InvoiceLine[1]");
    const QString ciiLine = QStringLiteral(
        "/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction/ram:IncludedSupplyChainTradeLineItem[1]");

    // The missing element has no place of its own, so a fault of the whole document is reported at
    // "/".
    QTest::newRow("UBL no invoice number")
        << ubl << QStringLiteral("<cbc:ID>INV-2027-0042</cbc:ID>") << QString() << QStringLiteral("BR-02")
        << true << QStringLiteral("/");
    QTest::newRow("CII no invoice number")
        << cii << QStringLiteral("<ram:ID>INV-2027-0042</ram:ID>") << QString() << QStringLiteral("BR-02")
        << true << QStringLiteral("/");
    // The identifier is taken from the seller, but the finding is due at the first invoice line,
    // the one whose standard rate requires it.
    QTest::newRow("UBL standard rate without seller VAT identifier")
        << ubl << QStringLiteral("<cbc:CompanyID>NL123456789B01</cbc:CompanyID>") << QString()
        << QStringLiteral("BR-S-02") << true << ublLine;
    QTest::newRow("CII standard rate without seller VAT identifier")
        << cii << QStringLiteral("<ram:ID schemeID=\"VA\">NL123456789B01</ram:ID>") << QString()
        << QStringLiteral("BR-S-02") << true << ciiLine;
    // The pattern matches the text of elements whose name ends in "Code". The currencyID
    // attributes keep EUR, because there the value stands between quotes.
    QTest::newRow("UBL unknown currency") << ubl << QStringLiteral("Code>EUR<") << QStringLiteral("Code>EUX<")
                                          << QStringLiteral("BR-CL-04") << true << QStringLiteral("/");
    QTest::newRow("CII unknown currency") << cii << QStringLiteral("Code>EUR<") << QStringLiteral("Code>EUX<")
                                          << QStringLiteral("BR-CL-04") << true << QStringLiteral("/");
    // The pattern runs on into the next line up to cac:TaxCategory, so it fits the amount inside
    // the VAT breakdown and leaves a total of 30.00 elsewhere alone. The line break and blanks
    // must match the fixture exactly.
    QTest::newRow("UBL VAT amount off by two")
        << ubl
        << QStringLiteral("<cbc:TaxAmount currencyID=\"EUR\">30.00</cbc:TaxAmount>\n      <cac:TaxCategory>")
        << QStringLiteral("<cbc:TaxAmount currencyID=\"EUR\">32.00</cbc:TaxAmount>\n      <cac:TaxCategory>")
        << QStringLiteral("BR-CO-17") << true << QStringLiteral("/Invoice/cac:TaxTotal/cac:TaxSubtotal");
    QTest::newRow("CII VAT amount off by two")
        << cii << QStringLiteral("<ram:CalculatedAmount>30.00")
        << QStringLiteral("<ram:CalculatedAmount>32.00") << QStringLiteral("BR-CO-17") << true
        << QStringLiteral("/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction/"
                          "ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax");
    // This change and the one in the next row are the same, 150.00 to 150.01. One wrong cent must
    // give two findings at the same place: the fatal BR-CO-16 and the warning CORVANA-TOTALS.
    QTest::newRow("UBL amount due off by a cent")
        << ubl << QStringLiteral("<cbc:PayableAmount currencyID=\"EUR\">150.00")
        << QStringLiteral("<cbc:PayableAmount currencyID=\"EUR\">150.01") << QStringLiteral("BR-CO-16")
        << true << QStringLiteral("/Invoice/cac:LegalMonetaryTotal");
    QTest::newRow("UBL totals do not add up")
        << ubl << QStringLiteral("<cbc:PayableAmount currencyID=\"EUR\">150.00")
        << QStringLiteral("<cbc:PayableAmount currencyID=\"EUR\">150.01") << QStringLiteral("CORVANA-TOTALS")
        << false << QStringLiteral("/Invoice/cac:LegalMonetaryTotal");
    // A cent less on the price makes quantity times price miss the line amount. The finding is a
    // warning, not a fatal one.
    QTest::newRow("UBL line is not quantity times price")
        << ubl << QStringLiteral("<cbc:PriceAmount currencyID=\"EUR\">50.00")
        << QStringLiteral("<cbc:PriceAmount currencyID=\"EUR\">49.99") << QStringLiteral("CORVANA-LINE")
        << false << ublLine;
    // Halving the base quantity from 10 to 5 doubles the amount that quantity and price give. The
    // fault lies in the second line, so the location is built by cutting the three characters
    // "[1]" off ciiLine and adding "[2]".
    QTest::newRow("CII line is not quantity times price per base quantity")
        << cii << QStringLiteral("<ram:BasisQuantity unitCode=\"H87\">10<")
        << QStringLiteral("<ram:BasisQuantity unitCode=\"H87\">5<") << QStringLiteral("CORVANA-LINE") << false
        << ciiLine.left(ciiLine.size() - 3) + QStringLiteral("[2]");
    QTest::newRow("UBL invoicing period backwards")
        << ubl << QStringLiteral("<cbc:EndDate>2026-12-31") << QStringLiteral("<cbc:EndDate>2026-11-30")
        << QStringLiteral("BR-29") << true << QStringLiteral("/Invoice/cac:InvoicePeriod");
    // CII writes dates without hyphens, so the pattern is the bare digits, and every place in the
    // file that holds them changes.
    QTest::newRow("CII invoicing period backwards")
        << cii << QStringLiteral("20261231") << QStringLiteral("20261130") << QStringLiteral("BR-29") << true
        << QStringLiteral("/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction/"
                          "ram:ApplicableHeaderTradeSettlement/ram:BillingSpecifiedPeriod");
}

void VerifierTest::faultGivesItsRule()
{
    QFETCH(QString, file);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, rule);
    QFETCH(bool, fatal);
    QFETCH(QString, location);
    QByteArray data = fixture(qPrintable(file));
    // Guards against a fixture edited later: if the text were gone, the replacement would do
    // nothing and the missing finding would look like a fault of the verifier.
    QVERIFY(data.contains(from.toUtf8()));
    data.replace(from.toUtf8(), to.toUtf8());
    const Report report = validateBytes(bytesOf(data));
    // Other findings are allowed beside the expected one, as a single change may break several
    // rules.
    const Finding* finding = findingOf(report, rule);
    QVERIFY2(finding, qPrintable(describe(report)));
    QCOMPARE(finding->severity, fatal ? Severity::Fatal : Severity::Warning);
    QCOMPARE(QString::fromStdString(finding->location), location);
    QVERIFY(!finding->text.empty());
}

// Rules on how often an element may appear, on empty elements and on the cash discount text,
// each under the rule set that holds it.
void VerifierTest::elementAndProfileRules_data()
{
    // The text in "insert" goes into the UBL invoice right after the buyer reference. In rows
    // where "fires" is false, "fatal" and "location" are not looked at.
    QTest::addColumn<QString>("insert");
    QTest::addColumn<int>("rules");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("fires");
    QTest::addColumn<bool>("fatal");
    QTest::addColumn<QString>("location");

    const int en16931 = static_cast<int>(RuleSet::En16931);
    const int peppol = static_cast<int>(RuleSet::Peppol);
    const int xrechnung = static_cast<int>(RuleSet::XRechnung);
    const QString twoNotes = QStringLiteral("<cbc:Note>Thank you</cbc:Note><cbc:Note>See you</cbc:Note>");
    // Both references carry the type code 130, and the rules in the two rows that use this text
    // count the references with that code.
    const QString twoObjects = QStringLiteral(
        "<cac:AdditionalDocumentReference><cbc:ID>M-1</cbc:ID><cbc:DocumentTypeCode>130</"
        "cbc:DocumentTypeCode>"
        "</cac:AdditionalDocumentReference><cac:AdditionalDocumentReference><cbc:ID>M-2</cbc:ID>"
        "<cbc:DocumentTypeCode>130</cbc:DocumentTypeCode></cac:AdditionalDocumentReference>");
    // The note is put into the XML as it is, without escaping, so it must not contain markup
    // characters. The explicit return type turns the concatenation into a QString before its
    // temporaries end, even where + builds only a lazy expression.
    const auto terms = [](const char* note) -> QString {
        return QStringLiteral("<cac:PaymentTerms><cbc:Note>") + QLatin1String(note) +
               QStringLiteral("</cbc:Note></cac:PaymentTerms>");
    };

    QTest::newRow("Peppol empty element")
        << QStringLiteral("<cbc:AccountingCost/>") << peppol << QStringLiteral("PEPPOL-EN16931-R008") << true
        << true << QStringLiteral("/Invoice/cbc:AccountingCost");
    // Blanks and line breaks count as empty, so this gives the same finding as the element with no
    // content at all.
    QTest::newRow("Peppol element of blanks only")
        << QStringLiteral("<cbc:AccountingCost> \n </cbc:AccountingCost>") << peppol
        << QStringLiteral("PEPPOL-EN16931-R008") << true << true
        << QStringLiteral("/Invoice/cbc:AccountingCost");
    // The same text as in the first row under another rule set: the rule belongs to Peppol and
    // must stay silent here.
    QTest::newRow("empty element outside Peppol")
        << QStringLiteral("<cbc:AccountingCost/>") << en16931 << QStringLiteral("PEPPOL-EN16931-R008")
        << false << true << QString();
    QTest::newRow("Peppol two notes")
        << twoNotes << peppol << QStringLiteral("PEPPOL-EN16931-R002") << true << true << QStringLiteral("/");
    // The counterpart of the row above: one note is allowed, so the rule must count and not merely
    // react to a note.
    QTest::newRow("Peppol one note") << QStringLiteral("<cbc:Note>Thank you</cbc:Note>") << peppol
                                     << QStringLiteral("PEPPOL-EN16931-R002") << false << true << QString();
    QTest::newRow("Peppol two invoiced objects")
        << twoObjects << peppol << QStringLiteral("PEPPOL-EN16931-R006") << true << true
        << QStringLiteral("/");
    // The same two references as in the row before, but the rule set for plain EN 16931 reports
    // them under its own rule.
    QTest::newRow("UBL two invoiced objects")
        << twoObjects << en16931 << QStringLiteral("UBL-SR-04") << true << true << QStringLiteral("/");
    // The location names the second occurrence, the one too many, and goes down to the note inside
    // it.
    QTest::newRow("UBL two payment terms")
        << terms("Net 30") + terms("Net 60") << en16931 << QStringLiteral("UBL-SR-05") << true << true
        << QStringLiteral("/Invoice/cac:PaymentTerms[2]/cbc:Note");
    // Only one period is inserted, because the fixture has one already. The inserted one stands
    // first, so the finding at "[2]" points to the period of the fixture.
    QTest::newRow("UBL two invoicing periods")
        << QStringLiteral("<cac:InvoicePeriod><cbc:StartDate>2026-12-01</cbc:StartDate></cac:InvoicePeriod>")
        << en16931 << QStringLiteral("UBL-SR-08") << true << true
        << QStringLiteral("/Invoice/cac:InvoicePeriod[2]");
    QTest::newRow("UBL two contract references")
        << QStringLiteral(
               "<cac:ContractDocumentReference><cbc:ID>C-1</cbc:ID></cac:ContractDocumentReference>"
               "<cac:ContractDocumentReference><cbc:ID>C-2</cbc:ID></cac:ContractDocumentReference>")
        << en16931 << QStringLiteral("UBL-SR-01") << true << true
        << QStringLiteral("/Invoice/cac:ContractDocumentReference[2]/cbc:ID");
    // An element that is merely unused gives a warning, unlike the repeated elements above, which
    // are fatal.
    QTest::newRow("UBL element EN 16931 does not use")
        << QStringLiteral("<cbc:UUID>0c2f3a52-8d0e-4f55-9a59-5d3d7b1c2a10</cbc:UUID>") << en16931
        << QStringLiteral("UBL-CR-005") << true << false << QStringLiteral("/Invoice/cbc:UUID");
    // The inserted period comes before the one in the fixture, hence "[1]".
    QTest::newRow("UBL invoicing period with a time")
        << QStringLiteral("<cac:InvoicePeriod><cbc:StartTime>08:00:00</cbc:StartTime></cac:InvoicePeriod>")
        << en16931 << QStringLiteral("UBL-CR-012") << true << false
        << QStringLiteral("/Invoice/cac:InvoicePeriod[1]/cbc:StartTime");
    // The percentage is written as 2, without decimals; the accepted row below writes 2.00. The
    // finding is a warning.
    QTest::newRow("XRechnung malformed cash discount")
        << terms("Net 30\n#SKONTO#TAGE=14#PROZENT=2#\n") << xrechnung << QStringLiteral("BR-DE-18") << true
        << false << QStringLiteral("/");
    // Two discount lines, one with a base amount and one without: both forms must be accepted,
    // each ended by a line feed.
    QTest::newRow("XRechnung cash discount with base amount")
        << terms("#SKONTO#TAGE=14#PROZENT=2.00#BASISBETRAG=100.00#\n#SKONTO#TAGE=30#PROZENT=1.00#\n")
        << xrechnung << QStringLiteral("BR-DE-18") << false << false << QString();
}

void VerifierTest::elementAndProfileRules()
{
    QFETCH(QString, insert);
    QFETCH(int, rules);
    QFETCH(QString, rule);
    QFETCH(bool, fires);
    QFETCH(bool, fatal);
    QFETCH(QString, location);
    QByteArray data = fixture("complete-invoice.xml");
    // The insertion point for all rows. It is put back in front of the new text, so the buyer
    // reference itself stays in the invoice.
    const QByteArray anchor = "<cbc:BuyerReference>PO-7781</cbc:BuyerReference>";
    QVERIFY(data.contains(anchor));
    data.replace(anchor, QByteArray(anchor + insert.toUtf8()));
    // The rule set is forced, because the fixture declares plain EN 16931 and would otherwise
    // never be checked against Peppol or XRechnung.
    const Report report = validateBytes(bytesOf(data), static_cast<RuleSet>(rules));
    const Finding* finding = findingOf(report, rule);
    // A row for a silent rule ends here, as there is no finding whose severity or place could be
    // compared.
    if (!fires) {
        QVERIFY2(!finding, qPrintable(describe(report)));
        return;
    }
    QVERIFY2(finding, qPrintable(describe(report)));
    QCOMPARE(finding->severity, fatal ? Severity::Fatal : Severity::Warning);
    QCOMPARE(QString::fromStdString(finding->location), location);
}

void VerifierTest::lineNoteAppearsOnce()
{
    QByteArray data = fixture("complete-invoice.xml");
    // The line number alone could match another ID of 1, so the pattern includes the start of the
    // quantity element that follows it in an invoice line. That tag is left open, and its
    // attributes follow from the fixture.
    const QByteArray anchor = "<cbc:ID>1</cbc:ID>\n    <cbc:InvoicedQuantity";
    QVERIFY(data.contains(anchor));
    data.replace(anchor,
                 "<cbc:ID>1</cbc:ID><cbc:Note>a</cbc:Note><cbc:Note>b</cbc:Note><cbc:InvoicedQuantity");
    const Report report = validateBytes(bytesOf(data), RuleSet::En16931);
    const Finding* finding = findingOf(report, QStringLiteral("UBL-SR-34"));
    QVERIFY2(finding, qPrintable(describe(report)));
    // The first note is fine; the finding belongs to the second one within its line.
    QCOMPARE(QString::fromStdString(finding->location),
             QStringLiteral("/Invoice/cac:InvoiceLine[1]/cbc:Note[2]"));
}

// A document that holds nothing but its root: every missing term is a finding of its own.
void VerifierTest::brokenInvoiceIsCheckedWhole()
{
    const Report report = validateBytes(bytesOf(fixture("empty-invoice.xml")));
    // The syntax is recognised from the root element alone, so a document without any content is
    // still checked as UBL.
    QCOMPARE(report.syntax, Syntax::Ubl);
    // If checking stopped at the first fault, only one of these rules would be there. The name of
    // the missing rule is the failure message.
    for (const char* rule : {"BR-01", "BR-02", "BR-03", "BR-04", "BR-05", "BR-06", "BR-07", "BR-08", "BR-09",
                             "BR-10", "BR-11", "BR-12", "BR-13", "BR-14", "BR-15", "BR-16", "BR-CO-18"})
        QVERIFY2(findingOf(report, QLatin1String(rule)), rule);
    QVERIFY(report.hasFatal());
}

// "reason" is a part of the message that must occur in the finding's text, so the rest of the
// wording may change freely.
void VerifierTest::refusedInputGivesOneSyntaxFinding_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    QTest::newRow("another document")
        << fixture("not-an-invoice.xml") << QStringLiteral("root element is Order");
    QTest::newRow("DTD with entities") << fixture("entity-expansion.xml") << QStringLiteral("DTD");
    QTest::newRow("not well-formed") << fixture("not-well-formed.xml") << QStringLiteral("not well-formed");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("empty");
    // Bytes that are no XML at all are not a case of their own; they get the same reason as broken
    // XML.
    QTest::newRow("no XML") << QByteArray("%PDF-1.4 no invoice") << QStringLiteral("not well-formed");
    // 300 elements inside the root, all closed again, so the document is well-formed and the depth
    // is the only ground for refusing it.
    QByteArray deep = "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\">";
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    for (int i = 0; i < 300; ++i)
        deep += "</a>";
    QTest::newRow("nested too deep") << deep + "</Invoice>" << QStringLiteral("nested deeper");
    // The names run from a0 to a299 and are all different, because a repeated attribute would make
    // the document not well-formed and give another reason.
    QByteArray attributes = "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"";
    for (int i = 0; i < 300; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"1\"";
    QTest::newRow("too many attributes") << attributes + "/>" << QStringLiteral("attributes");
}

void VerifierTest::refusedInputGivesOneSyntaxFinding()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    const Report report = validateBytes(bytesOf(data));
    // Exactly one finding: refused input must not also be run through the invoice rules, which
    // would add a finding for every missing term. It also makes front() valid below.
    QCOMPARE(report.findings.size(), std::size_t(1));
    const Finding& finding = report.findings.front();
    QCOMPARE(finding.rule, std::string("syntax"));
    QCOMPARE(finding.severity, Severity::Fatal);
    QCOMPARE(finding.location, std::string("/"));
    QVERIFY2(QString::fromStdString(finding.text).contains(reason), finding.text.c_str());
    // Holds also for the two generated documents, although their root is a UBL Invoice: refused
    // input never reports a syntax.
    QCOMPARE(report.syntax, Syntax::Unknown);
}

// "forced" is the rule set passed to the verifier, "applied" the one the report must name. The
// rows with Automatic follow the identifier; the other two show that a forced set wins over it in
// both directions.
void VerifierTest::ruleSetFollowsTheCustomizationIdentifier_data()
{
    QTest::addColumn<QString>("customization");
    QTest::addColumn<int>("forced");
    QTest::addColumn<int>("applied");
    QTest::addColumn<bool>("nationalRuleFires");
    const QString peppol =
        QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0");
    const QString xrechnung =
        QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0");
    const int automatic = static_cast<int>(RuleSet::Automatic);
    QTest::newRow("Peppol") << peppol << automatic << static_cast<int>(RuleSet::Peppol) << true;
    QTest::newRow("Peppol forced to EN 16931")
        << peppol << static_cast<int>(RuleSet::En16931) << static_cast<int>(RuleSet::En16931) << false;
    // The Dutch rule is part of the Peppol set only, so the same payment means passes it under
    // XRechnung.
    QTest::newRow("XRechnung") << xrechnung << automatic << static_cast<int>(RuleSet::XRechnung) << false;
    QTest::newRow("EN 16931 forced to Peppol")
        << QStringLiteral("urn:cen.eu:en16931:2017") << static_cast<int>(RuleSet::Peppol)
        << static_cast<int>(RuleSet::Peppol) << true;
}

// The Dutch seller's invoice with a payment means the Dutch rules of Peppol do not allow.
void VerifierTest::ruleSetFollowsTheCustomizationIdentifier()
{
    QFETCH(QString, customization);
    QFETCH(int, forced);
    QFETCH(int, applied);
    QFETCH(bool, nationalRuleFires);
    QByteArray data = fixture("complete-invoice.xml");
    data.replace("<cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID>",
                 QByteArray("<cbc:CustomizationID>" + customization.toUtf8() + "</cbc:CustomizationID>"));
    // Changes the payment means in every row, so whether NL-R-008 appears depends on the rule set
    // alone.
    data.replace("<cbc:PaymentMeansCode>58<", "<cbc:PaymentMeansCode>31<");
    const Report report = validateBytes(bytesOf(data), static_cast<RuleSet>(forced));
    QCOMPARE(static_cast<int>(report.ruleSet), applied);
    // Compares presence with the expected value, so a row with false fails if the rule fires where
    // it should not.
    QCOMPARE(findingOf(report, QStringLiteral("NL-R-008")) != nullptr, nationalRuleFires);
    // A fault of EN 16931 itself is found under every rule set.
    data.replace("<cbc:IssueDate>2027-01-04</cbc:IssueDate>", "");
    // The invoice keeps the changes made above and now loses its issue date too. The report is a
    // temporary, so the returned pointer is only tested for null.
    QVERIFY(findingOf(validateBytes(bytesOf(data), static_cast<RuleSet>(forced)), QStringLiteral("BR-03")));
}

// A document that names no EN 16931 customization (plain UBL 2.0) gets our arithmetic checks
// only when it is held to what it declares; checked as EN 16931 it lacks BT-24.
void VerifierTest::receivedDocumentIsHeldToWhatItDeclares()
{
    QByteArray data = fixture("complete-invoice.xml");
    data.replace("<cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID>", "");
    // Gives the arithmetic checks something to find: 49.99 no longer yields the line amount.
    data.replace("<cbc:PriceAmount currencyID=\"EUR\">50.00", "<cbc:PriceAmount currencyID=\"EUR\">49.99");
    const Report declared = validateBytes(bytesOf(data), RuleSet::AsDeclared);
    QCOMPARE(declared.ruleSet, RuleSet::Arithmetic);
    // Exactly one finding, so none of the EN 16931 rules ran, although the missing customization
    // identifier breaks one of them.
    QCOMPARE(declared.findings.size(), std::size_t(1));
    QCOMPARE(declared.findings.front().rule, std::string("CORVANA-LINE"));
    const Report automatic = validateBytes(bytesOf(data));
    QCOMPARE(automatic.ruleSet, RuleSet::En16931);
    // BR-01 is the rule for the missing identifier: the default choice falls back to EN 16931 and
    // so reports its absence.
    QVERIFY(findingOf(automatic, QStringLiteral("BR-01")));
    // The unchanged invoice does declare EN 16931, and then AsDeclared applies the full rules and
    // not just the arithmetic.
    QCOMPARE(validateBytes(bytesOf(fixture("complete-invoice.xml")), RuleSet::AsDeclared).ruleSet,
             RuleSet::En16931);
}

void VerifierTest::ruleSetNames()
{
    // Name and value must convert both ways, so a name written out by ruleSetName() can be read
    // back.
    for (RuleSet rules : {RuleSet::En16931, RuleSet::Peppol, RuleSet::XRechnung})
        QCOMPARE(ruleSetFromName(ruleSetName(rules)), std::optional<RuleSet>(rules));
    // Automatic is a way of choosing and not a rule set with a name, so the text gives no value.
    // Names are also matched by case, which is why "PEPPOL" below is unknown.
    QCOMPARE(ruleSetFromName("automatic"), std::optional<RuleSet>());
    QCOMPARE(ruleSetFromName("PEPPOL"), std::optional<RuleSet>());
}

QTEST_GUILESS_MAIN(VerifierTest)
#include "VerifierTest.moc"
