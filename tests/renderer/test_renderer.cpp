/*
 * Renders invoices and credit notes to PDF with the Java renderer and checks what can be read back
 * from the pages. initTestCase() gathers the pairs of document and language, renders them in
 * parallel into one temporary folder and indexes them; later tests look results up through
 * rendered(). A new row therefore needs its pair in fixtureRenders(), corpusRenders() or the
 * corpus loop, or it gets an empty result with exit code -1. The failure cases start renders of
 * their own. For corpus documents the expected number and totals are read from the XML itself.
 */
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <vector>

// The renderer as the program starts it: java with the jar, Saxon as the transformer factory,
// the main class d.m and -xml, -xsl, -pdf. What a reader of the PDF must find is read back with
// pdftotext; where words sit on the page with pdftotext -bbox-layout.
namespace {

// The codes are part of the stylesheet file names, so their spelling counts. The order counts too:
// corpus document i is rendered in language i % 14, so document 14 is in BiH again, and a change
// to this list gives corpus documents other languages.
const QStringList languages{QStringLiteral("BiH"), QStringLiteral("CZ"), QStringLiteral("DA"),
                            QStringLiteral("DE"),  QStringLiteral("EN"), QStringLiteral("ES"),
                            QStringLiteral("FI"),  QStringLiteral("FR"), QStringLiteral("IS"),
                            QStringLiteral("IT"),  QStringLiteral("NL"), QStringLiteral("NO"),
                            QStringLiteral("PT"),  QStringLiteral("SK")};

QString appDir()
{
    return qEnvironmentVariable("CORVANA_APP_DIR");
}

QString stylesheet(const QString& language)
{
    return appDir() + QStringLiteral("/ubl2un/CraneUBL2UN380Invoice-%1.xsl").arg(language);
}

// An unset variable gives an empty string, which the callers take to mean that there is no corpus.
// Without the test the path would be "/corpus/ubl", at the root of the file system.
QString corpusDir()
{
    const QString shared = qEnvironmentVariable("CORVANA_SHARED_DIR");
    return shared.isEmpty() ? QString() : shared + QStringLiteral("/corpus/ubl");
}

// The invoices and credit notes of the corpus (the deliberately malformed files and those that
// break the rules on purpose aside), sorted so that each keeps its language from run to run.
QStringList corpusDocuments()
{
    QStringList files;
    const QString corpus = corpusDir();
    if (corpus.isEmpty() || !QFileInfo(corpus).isDir())
        return files;
    // Searches the subfolders as well, since the corpus is divided into one folder per source.
    QDirIterator it(corpus, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("/malformed/")) && !path.endsWith(QLatin1String("_error.xml")))
            files.append(path);
    }
    // QDirIterator promises no order, and the position in this list picks the language.
    // initTestCase() and corpusInvoiceReadsWhole_data() each call this function and must see the
    // same order to agree on the pairs.
    files.sort();
    return files;
}

// The same start-up options and class-data archive as the program's own children: a render
// then takes half the time.
QProcessEnvironment javaEnvironment()
{
    // Starts from the system environment so that java is still found through PATH. The java
    // launcher reads JDK_JAVA_OPTIONS by itself and says so on standard error; for that reason the
    // tests look for phrases there and do not ask for it to be empty.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("JDK_JAVA_OPTIONS"),
                       QStringLiteral(CORVANA_JVM_OPTIONS " -XX:SharedArchiveFile=") + appDir() +
                           QStringLiteral("/ubl2un/ubl2pdf.jsa"));
    return environment;
}

// Order matters to java: what stands before the main class goes to the virtual machine, what
// follows it goes to the renderer. The options must therefore stay at the end.
QStringList rendererArguments(const QStringList& options)
{
    return QStringList{QStringLiteral("-classpath"), appDir() + QStringLiteral("/ubl2un/ubl2pdf.jar"),
                       QStringLiteral("-Djavax.xml.transform.TransformerFactory="
                                      "com.icl.saxon.TransformerFactoryImpl"),
                       QStringLiteral("d.m")} +
           options;
}

struct Run
{
    // Stays -1 for a render that did not start, crashed, ran too long or was not done at all, so
    // the tests' check of the exit code fails for each of these.
    int exitCode = -1;
    QString standardError;
};

// Waits for a started process and collects its result. The 120 seconds count from this call, not
// from the start of the process. It should be called once per process, because waitForFinished()
// also returns false for a QProcess already known to have finished.
Run finish(QProcess& process)
{
    Run run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        // Reached on a timeout, a failed start or a crash. The second wait lets a killed process
        // end before its QProcess is destroyed; the Run goes back with -1 and no text.
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// One render with freely chosen options, awaited at once. It serves the failure cases, whose
// options renderAll() could not express.
Run render(const QStringList& options)
{
    QProcess process;
    process.setProcessEnvironment(javaEnvironment());
    process.start(QStringLiteral("java"), rendererArguments(options));
    return finish(process);
}

// One planned render: addRender() fills in the paths and the language, renderAll() later adds the
// result in run.
struct Render
{
    QString xml;
    QString language;
    QString pdf;
    Run run;
};

// Every render is a JVM of its own and mostly waits for its start-up: as many run at once as the
// machine has cores.
void renderAll(std::vector<Render>& renders)
{
    // idealThreadCount() can return 1, or less when the number of cores is unknown; at least two
    // renders run side by side even then.
    const size_t parallel = static_cast<size_t>(std::max(2, QThread::idealThreadCount()));
    // One slot per render, so processes[i] belongs to renders[i]. They are pointers because a
    // QProcess cannot be moved.
    std::vector<std::unique_ptr<QProcess>> processes(renders.size());
    // Index of the first render not yet started; those below it are running or done.
    size_t next = 0;
    const auto start = [&](size_t i) {
        processes[i] = std::make_unique<QProcess>();
        processes[i]->setProcessEnvironment(javaEnvironment());
        processes[i]->start(
            QStringLiteral("java"),
            rendererArguments({QStringLiteral("-xml"), renders[i].xml, QStringLiteral("-xsl"),
                               stylesheet(renders[i].language), QStringLiteral("-pdf"), renders[i].pdf}));
    };
    for (; next < renders.size() && next < parallel; ++next)
        start(next);
    // Awaits the renders in their own order, whichever ends first, and starts one more after each.
    // With 4 at once and 10 renders, 0 to 3 start first, 4 starts when 0 is done, and 8 is next
    // when the loop reaches 4. So processes[i] has been started by the time it is awaited.
    for (size_t i = 0; i < renders.size(); ++i) {
        renders[i].run = finish(*processes[i]);
        // Frees the process and its pipes before the next one is started, so the number of open
        // processes stays within the limit.
        processes[i].reset();
        if (next < renders.size())
            start(next++);
    }
}

// A tool that cannot be started gives an empty string. The callers notice: pdfText() then contains
// none of the expected texts, and overlaps() reports an XML error.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF in reading order row by row (the cells of a table row side by side), with
// every run of white space (the gaps between columns, the non-breaking spaces of number groups)
// as one blank, and without the direction marks that pdftotext puts around right-to-left text.
QString pdfText(const QString& pdf)
{
    QString text =
        toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                 QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // The marks have to go before the search for texts, since one inside or between words would
    // keep contains() from matching. The zero-width space U+200B is listed as well because
    // simplified() does not count it as white space. The non-breaking space does count, so it
    // needs no entry here.
    text.remove(QRegularExpression(QStringLiteral("[\\x{200B}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
    return text.simplified();
}

struct Word
{
    // Counted from 1 in the order of the page elements, to name the place in a message.
    int page;
    QString text;
    QRectF box;
};

// Two words whose letters share space on a page. pdftotext gives each word the box of its font
// from the lowest descender to the highest ascender, which touches the lines above and below;
// the middle of that box, where the letters are, must never meet another word's.
QStringList overlaps(const QString& pdf)
{
    // Collects the words with their boxes first, then compares each pair of words on the same page
    // once.
    QXmlStreamReader xml(
        toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}));
    std::vector<Word> words;
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            // The attributes are copied before readElementText() moves the reader on to the end of
            // the word.
            const QXmlStreamAttributes a = xml.attributes();
            const double top = a.value(QLatin1String("yMin")).toDouble();
            const double height = a.value(QLatin1String("yMax")).toDouble() - top;
            const double left = a.value(QLatin1String("xMin")).toDouble();
            // Keeps the middle 40 percent of the height and the full width. A box from 100 to 110
            // becomes 103 to 107, so it cannot meet a line that begins at 109, while two words
            // printed over each other still do.
            const QRectF letters(left, top + 0.3 * height, a.value(QLatin1String("xMax")).toDouble() - left,
                                 0.4 * height);
            words.push_back({page, xml.readElementText(), letters});
        }
    }
    QStringList found;
    for (size_t i = 0; i < words.size(); ++i) {
        // Words are stored page by page, so the inner loop can stop at the first word of another
        // page. Starting at i + 1 avoids comparing a word with itself or reporting a pair twice.
        for (size_t j = i + 1; j < words.size() && words[j].page == words[i].page; ++j) {
            const QRectF shared = words[i].box.intersected(words[j].box);
            // Half a point of touching is kerning, not overlap.
            if (shared.width() > 0.5 && shared.height() > 0)
                found.append(QStringLiteral("page %1: \"%2\" and \"%3\"")
                                 .arg(words[i].page)
                                 .arg(words[i].text, words[j].text));
        }
    }
    // Without this, empty or broken output from pdftotext would give no words, hence no overlaps,
    // and the test would pass.
    if (xml.hasError())
        found.append(QStringLiteral("pdftotext -bbox-layout: ") + xml.errorString());
    return found;
}

struct NumberForm
{
    QString grouping; // as pdfText shows it: a non-breaking space reads as a blank
    QString decimal;
};

// Three forms cover the fourteen languages. 1489.01 reads 1,489.01 in EN, 1 489,01 in the five
// languages of the loop and 1.489,01 in the remaining eight. A language added to the list gets the
// last form unless it is named here.
NumberForm numberForm(const QString& language)
{
    if (language == QLatin1String("EN"))
        return {QStringLiteral(","), QStringLiteral(".")};
    for (const char* spaced : {"CZ", "FI", "FR", "NO", "SK"})
        if (language == QLatin1String(spaced))
            return {QStringLiteral(" "), QStringLiteral(",")};
    return {QStringLiteral("."), QStringLiteral(",")};
}

// An amount as a reader of that language expects it: grouped thousands, at least two decimals
// and every decimal the invoice wrote. A value that is not a plain number stays as written.
QString printedAmount(const QString& value, const QString& language)
{
    // The three groups are the sign, the whole digits and the decimals without their point.
    // Something like "+5" or ".5" does not match and is returned as written.
    static const QRegularExpression plain(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d+))?$"));
    const QString written = value.trimmed();
    const QRegularExpressionMatch match = plain.match(written);
    if (!match.hasMatch())
        return written;
    const NumberForm form = numberForm(language);
    QString digits = match.captured(2);
    // Strips leading zeros but keeps the last digit, as a digit must follow what is removed: "007"
    // becomes "7" and "000" becomes "0".
    digits.remove(QRegularExpression(QStringLiteral("^0+(?=\\d)")));
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in front of a digit when the digits from there to the end divide into
        // threes. "1234567" gets one at positions 1 and 4, giving 1,234,567 in EN. The test i > 0
        // keeps one from leading "123".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += form.grouping;
        grouped += digits.at(i);
    }
    QString fraction = match.captured(3);
    // The decimals are filled up but not rounded: "5" becomes "50" and "4125" stays. "1234.5" thus
    // ends as 1,234.50 in EN and 1.234,50 in DE.
    while (fraction.size() < 2)
        fraction += QLatin1Char('0');
    return match.captured(1) + grouped + form.decimal + fraction;
}

// The totals a reader reconciles: every amount of LegalMonetaryTotal and the TaxAmount of every
// TaxTotal of the document.
QStringList documentTotals(const QString& path)
{
    // Elements are matched by namespace address, not by prefix, so a document may use whatever
    // prefix it likes for its basic components.
    static const QString cbc =
        QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList totals;
    // The local names of the elements now open, the innermost last. It gives the parent and
    // grandparent that decide whether an amount is a total.
    QStringList open;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Taken before the element itself is pushed; afterwards the last entry would be the
        // element and not its parent.
        const QString parent = open.isEmpty() ? QString() : open.last();
        const QString grandparent = open.size() > 1 ? open.at(open.size() - 2) : QString();
        open.append(xml.name().toString());
        // Comes after the push, because an element of another namespace must be on the stack too
        // for its end tag to take it off again.
        if (xml.namespaceUri() != cbc)
            continue;
        const bool monetary =
            parent == QLatin1String("LegalMonetaryTotal") && xml.name().endsWith(QLatin1String("Amount"));
        // Asking for the grandparent leaves out the TaxTotal of an invoice line. The TaxAmount
        // inside a TaxSubtotal is left out by its parent.
        const bool tax =
            parent == QLatin1String("TaxTotal") &&
            (grandparent == QLatin1String("Invoice") || grandparent == QLatin1String("CreditNote")) &&
            xml.name() == QLatin1String("TaxAmount");
        if (monetary || tax) {
            totals.append(xml.readElementText());
            // readElementText() has already read past the end tag, so the loop will not see it.
            // Without this step the name would stay on the stack and give the elements that follow
            // a wrong parent.
            open.removeLast();
        }
    }
    return totals;
}

// The invoice's number, the ID directly under the root.
QString invoiceId(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    // The root is at depth 1 and its children at 2, so the ID of a line or a party, which lies
    // deeper, is passed over. The count is raised for each start tag, before the name is looked
    // at.
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // White space is reduced as in pdfText(), or a number with a line break around it in the
        // XML would not be found in the page text.
        if (++depth == 2 && xml.name() == QLatin1String("ID"))
            return xml.readElementText().simplified();
    }
    return {};
}

// A missing glyph does not change the exit code, so standard error is where it shows.
// missingLetterIsReported() checks that the phrase does appear when a letter is missing; without
// that, a renamed message would let the other tests pass.
bool glyphMissing(const Run& run)
{
    return run.standardError.contains(QLatin1String("not available"));
}

} // namespace

class TestRenderer : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the first test and fills m_renders for the tests that follow. A missing jar is
    // reported before any JVM is started.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFileInfo::exists(appDir() + QStringLiteral("/ubl2un/ubl2pdf.jar")), qPrintable(appDir()));

        // Everything the tests read is rendered here at once, in parallel.
        for (const auto& [fixture, language] : fixtureRenders())
            addRender(testData(QStringLiteral("renderer/") + fixture), language);
        // Files that do not exist are dropped in addRender(), so this also works with a partial
        // corpus.
        for (const auto& [file, language] : corpusRenders())
            addRender(corpusDir() + QLatin1Char('/') + file, language);
        const QStringList corpus = corpusDocuments();
        // The language formula must match the one in corpusInvoiceReadsWhole_data(), or the rows
        // there would ask for pairs that were not rendered. A document already planned in the same
        // language is not rendered twice.
        for (qsizetype i = 0; i < corpus.size(); ++i)
            addRender(corpus.at(i), languages.at(i % languages.size()));
        // Comes last, after the list is complete: renders added later would not be run.
        renderAll(m_renders);
    }

    // What a reader needs to check and pay an invoice, each fixture showing one thing the layout
    // once lost or misstated, and real invoices that carry the same.
    void readerSeesWhatItNeeds_data()
    {
        // The expected texts are written as pdfText() returns them, with one blank between the
        // cells of a row, so one string can check a whole table line. The unwanted texts are
        // matched anywhere in the document.
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        // The stated return type makes the concatenation a finished QString. Without it the lambda
        // could return a string builder expression, which refers to temporaries that are gone by
        // then.
        const auto fixture = [](const char* name) -> QString {
            return testData(QStringLiteral("renderer/") + QLatin1String(name));
        };
        const auto corpus = [](const char* name) -> QString {
            return corpusDir() + QLatin1Char('/') + QLatin1String(name);
        };
        const QString en = QStringLiteral("EN");

        // 30 times 158.125 is 4,743.75, and 100,000 times 0.0003 is 30.00; prices rounded to two
        // decimals would not explain these amounts. "158.12 " is searched with its trailing blank,
        // since "158.12" is also the start of the right price.
        QTest::newRow("unit prices keep every decimal")
            << fixture("unit-prices-with-many-decimals.xml") << en
            << QStringList{QStringLiteral("30 HUR 158.125 4,743.75"),
                           QStringLiteral("100,000 C62 0.0003 30.00"),
                           QStringLiteral("Amount payable 5,871.71 EUR")}
            << QStringList{QStringLiteral("158.12 "), QStringLiteral(" 0.00 ")};
        // The quantity line must add up as well: 4 times 42.50 is 170.00. "Invoice number" may not
        // appear, while "Preceding invoice" is expected for the invoice being credited.
        QTest::newRow("credit note under its own title")
            << fixture("credit-note.xml") << en
            << QStringList{QStringLiteral("Credit note"),
                           QStringLiteral("Credit note number 2026-C001"),
                           QStringLiteral("Buyer reference 2026-C001"),
                           QStringLiteral("Preceding invoice 2026-0101"),
                           QStringLiteral("Returned: bluestone pavers"),
                           QStringLiteral("4 H87 42.50 170.00 21")}
            << QStringList{QStringLiteral("Invoice number")};
        // The same document as in the row above. Finding "Credit note" here would mean that a
        // label was left in English.
        QTest::newRow("credit note in German")
            << fixture("credit-note.xml") << QStringLiteral("DE")
            << QStringList{QStringLiteral("Gutschrift"), QStringLiteral("Gutschriftsnummer 2026-C001"),
                           QStringLiteral("Käuferreferenz 2026-C001"),
                           QStringLiteral("Bezug auf Rechnung 2026-0101")}
            << QStringList{QStringLiteral("Rechnungsnummer"), QStringLiteral("Credit note")};
        QTest::newRow("buyer named by its registration")
            << fixture("buyer-with-registration-name-only.xml") << en
            << QStringList{QStringLiteral("Nordlys Kontorforsyning ApS")}
            << QStringList{QStringLiteral("5790000435968")};
        // The figures can be followed down the page. On the line, 4 times 50.00 less 180.00 is
        // 20.00. In the totals, 1,000 less 50 plus 20 is 970.00; with 223.10 tax it is 1,193.10;
        // less 100.00 paid in advance and plus 0.01 rounding it is 1,093.11.
        QTest::newRow("allowances, charges, prepaid, rounding")
            << fixture("allowances-and-charges.xml") << en
            << QStringList{QStringLiteral("4 EA 50.00 20.00 23 Allowance: Damaged packaging −180.00"),
                           QStringLiteral("Charge: Assembly 20.00"),
                           QStringLiteral("Allowance: Loyalty discount S · VAT 23 % −50.00 EUR"),
                           QStringLiteral("Charge: Freight S · VAT 23 % 20.00 EUR"),
                           QStringLiteral("Total of lines 1,000.00 EUR Total allowances 50.00 EUR "
                                          "Total charges 20.00 EUR Total excluding VAT 970.00 EUR "
                                          "Tax amount 223.10 EUR Total including VAT 1,193.10 EUR "
                                          "Paid in advance 100.00 EUR Rounding 0.01 EUR "
                                          "Amount payable 1,093.11 EUR")}
            << QStringList{};
        // Each payment means is one string, so its account, name and reference must stand together
        // and in this order. The tax amount is expected in both currencies, EUR and DKK.
        QTest::newRow("whom to pay and how")
            << fixture("payment-by-bank-transfer.xml") << en
            << QStringList{QStringLiteral(
                               "Payment means: SEPA credit transfer (58) "
                               "Payment reference: RF18539007547034 IBAN: IE29AIBK93115212345678 "
                               "Account name: Brightwater Joinery Ltd client account BIC: AIBKIE2D"),
                           QStringLiteral(
                               "Payment means: Payment to bank account (42) Account number: 81-2047-339"),
                           QStringLiteral(
                               "Payment means: SEPA direct debit (59) Mandate reference: MANDATE-2026-117"),
                           QStringLiteral("Tax amount 23.00 EUR Tax amount 171.58 DKK")}
            << QStringList{};
        // 12.5 times 60.04 is 750.50, and with 54.4125 tax the amount payable is 804.9125: the
        // four decimals of the document are kept. The tax is worded as sales tax throughout, so
        // "VAT" may not occur.
        QTest::newRow("US sales tax as the accounting link writes it")
            << fixture("us-sales-tax-invoice.xml") << en
            << QStringList{QStringLiteral("Greenleaf Landscaping Greenleaf Landscaping LLC 220 Maple Avenue "
                                          "Columbus, OH 43215"),
                           QStringLiteral("Dayton, OH 45402"),
                           QStringLiteral("Due date 3 January 2027"),
                           QStringLiteral("12.5 hr 60.04 750.50 7.25"),
                           QStringLiteral("Sales tax Category Tax % Taxable amount Tax amount "
                                          "Franklin County Tax 7.25 54.4125 USD"),
                           QStringLiteral("Amount payable 804.9125 USD"),
                           QStringLiteral("Net 30")}
            << QStringList{QStringLiteral("VAT")};
        // The wording as sales tax must not depend on the seller's country being given.
        QTest::newRow("sales tax of a seller without country")
            << fixture("sales-tax-without-country.xml") << en
            << QStringList{QStringLiteral("Columbus, OH 43215"),
                           QStringLiteral("Sales tax Category Tax % Taxable amount Tax amount")}
            << QStringList{QStringLiteral("VAT")};
        QTest::newRow("names in many scripts") << fixture("names-in-many-scripts.xml") << en
                                               << QStringList{QStringLiteral("東京精密機器株式会社"),
                                                              QStringLiteral("東京都千代田区"),
                                                              QStringLiteral("شركة الرياض للتجارة"),
                                                              QStringLiteral("Ελαιόλαδο"),
                                                              QStringLiteral("Подшипник"),
                                                              QStringLiteral("서울"),
                                                              QStringLiteral("חברה")}
                                               << QStringList{QStringLiteral("#")};

        // Right-to-left text that a byte scan of UTF-8 does not see is still ordered and joined.
        QTest::newRow("Arabic as character references")
            << fixture("arabic-as-character-references.xml") << en
            << QStringList{QStringLiteral("شركة الرياض للتجارة")} << QStringList{};
        // Quantities and amounts of a credit note are printed as positive numbers, so the minus
        // sign is unwanted here. 2 times 88.40 is 176.80; with 50.00 exempt and 13.5 percent tax
        // on the first line (23.87) the total is 250.67.
        QTest::newRow("credit note: credited quantities, exempt category with its reason")
            << fixture("credit-note-for-returned-goods.xml") << en
            << QStringList{QStringLiteral("Credit note"),
                           QStringLiteral("Credit note number CN-2027-004"),
                           QStringLiteral("Preceding invoice INV-2041"),
                           QStringLiteral("Buyer reference DEPT-FAC-118"),
                           QStringLiteral("1 Fitting 2 HUR 88.40 176.80 13.5"),
                           QStringLiteral("2 Sample board 1 EA 50.00 50.00 0"),
                           QStringLiteral(
                               "E · VAT 0 50.00 0.00 EUR Dental care, exempt under Article 132(1)(e)"),
                           QStringLiteral("Total including VAT 250.67 EUR Amount payable 250.67 EUR"),
                           QStringLiteral("Credit note CN-2027-004 · Page 1")}
            << QStringList{QStringLiteral("Invoice"), QStringLiteral("−")};
        // With no reason in words, the code itself must be printed, or the reader would see a rate
        // of 0 without an explanation.
        QTest::newRow("exemption given only as its code")
            << fixture("exemption-by-code-only.xml") << en
            << QStringList{QStringLiteral("Invoice number INV-2077"),
                           QStringLiteral("AE · VAT 0 400.00 0.00 EUR VATEX-EU-AE")}
            << QStringList{QStringLiteral("Credit note")};
        QTest::newRow("Arabic in UTF-16")
            << fixture("arabic-in-utf-16.xml") << en << QStringList{QStringLiteral("شركة الرياض للتجارة")}
            << QStringList{};

        // Without a corpus the rows below are left out instead of pointing to files at the root;
        // the rows on our own fixtures still run.
        if (corpusDir().isEmpty())
            return;
        // Again 30 times 158,125 is 4.743,75, now in the German form. Totals of 0,00 that the
        // document states are printed as well, and both of its accounts are listed.
        QTest::newRow("corpus: XRechnung, price of three decimals, two accounts")
            << corpus("xrechnung-testsuite/technical-cases__cius__01.02_comprehensive_test_ubl.xml")
            << QStringLiteral("DE")
            << QStringList{QStringLiteral("30 XPP 158,125 4.743,75 19"),
                           QStringLiteral("12345 [Seller city], Bayern"),
                           QStringLiteral("Fälligkeitsdatum 13.04.2018"),
                           QStringLiteral(
                               "Verwendungszweck: Deb. 12345 / Fact. 9876543 IBAN: DE79000000001234567890 "
                               "Kontoinhaber: [Payment account name] BIC: [BIC]"),
                           QStringLiteral("IBAN: DE16000000002345678901"),
                           QStringLiteral("Summe der Nachlässe 0,00 EUR"),
                           QStringLiteral("Bereits gezahlt 0,00 EUR")}
            << QStringList{QStringLiteral("158,12 ")};
        QTest::newRow("corpus: EN 16931, parties by registration name")
            << corpus("en16931-cen-tc434/ubl__examples__ubl-tc434-example1.xml") << QStringLiteral("NL")
            << QStringList{QStringLiteral("De Koksmaat"), QStringLiteral("ODIN 59"),
                           QStringLiteral(
                               "Betaalwijze: Overboeking (30) Betalingskenmerk: Deb. 10202 / Fact. 12115118 "
                               "IBAN: NL57 RABO 0107307510"),
                           QStringLiteral("IBAN: NL03 INGB 0004489902"), QStringLiteral("09-01-2015")}
            << QStringList{};
        // The discount of 0.275 keeps its third decimal, and amounts taken off carry a minus sign
        // while charges do not.
        QTest::newRow("corpus: allowances on lines and document, prepaid and rounding")
            << corpus("simplerinvoicing-testset/SI-UBL-1.2__SI-UBL-INV-1.2-error-SI-INV-R029.xml") << en
            << QStringList{QStringLiteral(
                               "Allowance: Damage −12.00 Charge: Testing 10.00 Allowance: Contract −225.00"),
                           QStringLiteral("Allowance: Contract −0.275"),
                           QStringLiteral("Charge: Packing cost S · VAT 21 % 100.00 EUR"),
                           QStringLiteral("Allowance: Promotion discount S · VAT 21 % −100.00 EUR"),
                           QStringLiteral("Total allowances 100.00 EUR Total charges 100.00 EUR"),
                           QStringLiteral(
                               "Paid in advance 1,000.00 EUR Rounding 0.30 EUR Amount payable 729.00 EUR"),
                           QStringLiteral("54321 Big city, RegionA")}
            << QStringList{};
        // The base quantity has to be shown, since a price that holds for 2 units would otherwise
        // be read as the price of one.
        QTest::newRow("corpus: Peppol, price discount and base quantity")
            << corpus("peppol-bis-billing-3/examples__Allowance-example.xml") << QStringLiteral("IT")
            << QStringList{QStringLiteral("Maggiorazione: CG 1,00"), QStringLiteral("Sconto: 95 −101,00"),
                           QStringLiteral("per 2 C62"), QStringLiteral("Sconto: 95 S · VAT 25 % −200,00 EUR")}
            << QStringList{};
        // 25 percent of 5.000,00 is 1.250,00. The heading must use the word for VAT, so the more
        // general tax heading is listed as unwanted.
        QTest::newRow("corpus: OIOUBL, Danish VAT under scheme 63")
            << corpus("oioubl-samples/oioubl-2.0.2__ADVORD_01_01_00_Invoice_v2p2.xml") << QStringLiteral("DA")
            << QStringList{QStringLiteral("Momsspecifikation"),
                           QStringLiteral("StandardRated · Moms 25 5.000,00 1.250,00 DKK"),
                           QStringLiteral("Forfaldsdato 25.04.2006"),
                           QStringLiteral(
                               "Betalingsmåde: Betaling til bankkonto (42) Kontonummer: 0005704966")}
            << QStringList{QStringLiteral("Skattespecifikation")};
        QTest::newRow("corpus: EN 16931 credit note crediting an invoice")
            << corpus("en16931-cen-tc434/creditnote/"
                      "test__testfiles__BIS_Billing_30-Kreditering_med_kreditnota.xml")
            << en
            << QStringList{QStringLiteral("Credit note"), QStringLiteral("Credit note number 2018140"),
                           QStringLiteral("Preceding invoice 2018133"),
                           QStringLiteral("Amount payable 10,000.00 SEK")}
            << QStringList{QStringLiteral("Invoice number")};
    }

    void readerSeesWhatItNeeds()
    {
        QFETCH(QString, xml);
        QFETCH(QString, language);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        // Asked before the lookup: for a file that is not there rendered() returns an empty
        // result, and its exit code of -1 would turn a skip into a failure.
        if (!QFileInfo::exists(xml))
            QSKIP("the third-party corpus (CORVANA_SHARED_DIR) is not available");
        const Render& render = rendered(xml, language);
        // The exit code and the glyphs are checked before the text, so a failed render is reported
        // with its own diagnostic and not as a missing label.
        QVERIFY2(render.run.exitCode == 0, qPrintable(render.run.standardError));
        QVERIFY2(!glyphMissing(render.run), qPrintable(render.run.standardError));
        const QString text = pdfText(render.pdf);
        for (const QString& expected : shown)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n  not in: ") + text));
        for (const QString& unexpected : notShown)
            QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + QStringLiteral("\n  in: ") + text));
    }

    // One invoice in every language: its labels (with the letters that fonts often lack), its
    // numbers, quantities, rates and dates in the language's own form.
    void everyLanguageHasItsLabelsAndForms_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("shown");
        const auto row = [](const char* name, const char* language,
                            std::initializer_list<const char*> texts) {
            QStringList shown;
            // The labels are UTF-8 literals; reading them as Latin-1 would split each accented
            // letter into two characters and the text would not be found.
            for (const char* text : texts)
                shown.append(QString::fromUtf8(text));
            QTest::newRow(name) << QString::fromLatin1(language) << shown;
        };
        row("Bosnian", "BiH",
            {"Prodavač", "Datum dospijeća 04.01.2027.", "Datum izdavanja 30.11.2026.",
             "Broj narudžbe PO-7731", "2,5 HUR 88,40 200,00 13,5", "Popust: Damaged packaging −21,00",
             "Dodatni trošak: Freight", "Avansno plaćeno 100,00 EUR", "Zaokruživanje 0,01 EUR",
             "Način plaćanja: SEPA transfer (58)", "Poziv na broj: INV-2041", "1.489,01 EUR"});
        // In Czech the parts of a date are separated by blanks as well as dots, without leading
        // zeros, and thousands are grouped by a blank.
        row("Czech", "CZ",
            {"Odběratel", "Datum zdanitelného 28. 11. 2026", "Datum splatnosti 4. 1. 2027",
             "2,5 HUR 88,40 200,00 13,5", "Sleva: Loyalty discount", "Příplatek: Assembly 20,00",
             "Zaplaceno zálohou 100,00 EUR", "Zaokrouhlení 0,01 EUR", "Způsob platby: SEPA převod (58)",
             "Součet řádků 1 420,00 EUR", "K úhradě 1 489,01 EUR"});
        row("Danish", "DA",
            {"Sælger", "Køber", "Forfaldsdato 04.01.2027", "2,5 HUR 88,40 200,00 13,5",
             "Rabat: Loyalty discount", "Gebyr: Freight", "Forudbetalt 100,00 EUR", "Afrunding 0,01 EUR",
             "Betalingsmåde: SEPA-overførsel (58)", "1.489,01 EUR"});
        row("German", "DE",
            {"Verkäufer", "Fälligkeitsdatum 04.01.2027", "Rechnungsdatum 30.11.2026",
             "Leistungsdatum 28.11.2026", "Aufschlüsselung der Umsatzsteuer", "Bemessungsgrundlage",
             "2,5 HUR 88,40 200,00 13,5", "Nachlass: Damaged packaging −21,00", "Zuschlag: Assembly 20,00",
             "Summe der Nachlässe 50,00 EUR", "Bereits gezahlt 100,00 EUR", "Rundungsbetrag 0,01 EUR",
             "Zahlungsart: SEPA-Überweisung (58)", "Verwendungszweck: INV-2041", "Zahlbetrag 1.489,01 EUR"});
        // English is the one language here that writes the month as a word and uses a decimal
        // point.
        row("English", "EN",
            {"Issue date 30 November 2026", "Tax point date 28 November 2026", "Due date 4 January 2027",
             "2.5 HUR 88.40 200.00 13.5", "1 EA 1,200.00 1,220.00 13.5", "Allowance: Loyalty discount",
             "Charge: Freight", "Paid in advance 100.00 EUR", "Rounding 0.01 EUR",
             "Payment means: SEPA credit transfer (58)", "IBAN: IE29AIBK93115212345678", "BIC: AIBKIE2D",
             "Amount payable 1,489.01 EUR"});
        row("Spanish", "ES",
            {"Número de factura INV-2041", "Fecha de vencimiento 04/01/2027", "2,5 HUR 88,40 200,00 13,5",
             "Descuento: Loyalty discount", "Cargo: Freight", "Importe anticipado 100,00 EUR",
             "Redondeo 0,01 EUR", "Forma de pago: Transferencia SEPA (58)", "1.489,01 EUR"});
        // Finnish dates drop the leading zeros, 4.1.2027, while the Danish and German rows keep
        // them, 04.01.2027.
        row("Finnish", "FI",
            {"Myyjä", "Laskun päivämäärä 30.11.2026", "Eräpäivä 4.1.2027", "Yksikkö", "Yksikköhinta",
             "2,5 HUR 88,40 200,00 13,5", "Alennus: Loyalty discount", "Lisämaksu: Freight",
             "Maksettu ennakkoon 100,00 EUR", "Pyöristys 0,01 EUR", "Maksutapa: SEPA-tilisiirto (58)",
             "Viitenumero: INV-2041", "1 489,01 EUR"});
        row("French", "FR",
            {"Date d'échéance 04/01/2027", "Référence de commande PO-7731", "2,5 HUR 88,40 200,00 13,5",
             "Remise: Loyalty discount", "Frais: Freight", "Montant déjà payé 100,00 EUR", "Arrondi 0,01 EUR",
             "Moyen de paiement: Virement SEPA (58)", "Net à payer 1 489,01 EUR"});
        row("Icelandic", "IS",
            {"Vara/þjónusta", "Pöntunarnúmer PO-7731", "4.1.2027", "30.11.2026", "2,5 HUR 88,40 200,00 13,5",
             "Afsláttur: Loyalty discount", "Gjald: Freight", "Fyrirframgreitt 100,00 EUR",
             "Sléttun 0,01 EUR", "Greiðslumáti: SEPA-millifærsla (58)", "1.489,01 EUR"});
        // "Unità" and "misura" are separate entries because pdfText() reads row by row: the parts
        // of a heading broken over two lines do not stand next to each other in the text. "Preço"
        // and "unitário" are split in the Portuguese row too.
        row("Italian", "IT",
            {"Quantità", "Unità", "Data di esigibilità dell'IVA 28/11/2026", "misura",
             "2,5 HUR 88,40 200,00 13,5", "Sconto: Loyalty discount", "Maggiorazione: Freight",
             "Acconto versato 100,00 EUR", "Arrotondamento 0,01 EUR",
             "Modalità di pagamento: Bonifico SEPA (58)", "1.489,01 EUR"});
        // Dutch writes dates with hyphens and the year last, which the check against the UBL form
        // 2026-11-30 does not mistake for it.
        row("Dutch", "NL",
            {"Factuurnummer INV-2041", "Vervaldatum 04-01-2027", "2,5 HUR 88,40 200,00 13,5",
             "Korting: Loyalty discount", "Toeslag: Freight", "Reeds betaald 100,00 EUR",
             "Afronding 0,01 EUR", "Betaalwijze: SEPA-overboeking (58)", "Betalingskenmerk: INV-2041",
             "Te betalen 1.489,01 EUR"});
        row("Norwegian", "NO",
            {"Kjøper", "Forfallsdato 04.01.2027", "2,5 HUR 88,40 200,00 13,5", "Rabatt: Loyalty discount",
             "Gebyr: Freight", "Forskuddsbetalt 100,00 EUR", "Øreavrunding 0,01 EUR",
             "Betalingsmåte: SEPA-overføring (58)", "Å betale 1 489,01 EUR"});
        row("Portuguese", "PT",
            {"Data de emissão 30/11/2026", "Preço", "unitário", "2,5 HUR 88,40 200,00 13,5",
             "Desconto: Loyalty discount", "Encargo: Freight", "Valor pago antecipadamente 100,00 EUR",
             "Arredondamento 0,01 EUR", "Meio de pagamento: Transferência SEPA (58)", "1.489,01 EUR"});
        row("Slovak", "SK",
            {"Dodávateľ", "Splatnosť 4. 1. 2027", "Súčet položiek 1 420,00 EUR", "2,5 HUR 88,40 200,00 13,5",
             "Zľava: Loyalty discount", "Príplatok: Freight", "Uhradené zálohou 100,00 EUR",
             "Zaokrúhlenie 0,01 EUR", "Spôsob úhrady: SEPA prevod (58)", "1 489,01 EUR"});
    }

    void everyLanguageHasItsLabelsAndForms()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, shown);
        const Render& render =
            rendered(testData(QStringLiteral("renderer/invoice-in-every-language.xml")), language);
        QVERIFY2(render.run.exitCode == 0, qPrintable(render.run.standardError));
        // A letter the fonts lack would be set as "#" and reported on standard error.
        QVERIFY2(!glyphMissing(render.run), qPrintable(render.run.standardError));
        // Text is looked up in the render that initTestCase() made; no JVM is started in this
        // test.
        const QString text = pdfText(render.pdf);
        QVERIFY2(!text.contains(QLatin1Char('#')), qPrintable(text));
        for (const QString& expected : shown)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n  not in: ") + text));
        // Dates never stay in the form the UBL writes them.
        QVERIFY2(!text.contains(QLatin1String("2026-11-30")), qPrintable(text));
    }

    // Our fixtures in every language: long words wrap inside their columns, labels of every
    // length keep to theirs.
    void noTextOverlaps_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("language");
        // Uses the list from which initTestCase() planned its renders, so each row finds its PDF,
        // and a fixture added to that list is checked for overlaps without further work.
        for (const auto& [fixture, language] : fixtureRenders())
            QTest::addRow("%s %s", qPrintable(fixture), qPrintable(language)) << fixture << language;
    }

    void noTextOverlaps()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, language);
        const Render& render = rendered(testData(QStringLiteral("renderer/") + fixture), language);
        QVERIFY2(render.run.exitCode == 0, qPrintable(render.run.standardError));
        // The overlapping pairs are gathered and reported together, so one run shows the whole
        // extent of a layout change.
        const QStringList found = overlaps(render.pdf);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Every invoice of the corpus, in the languages in turn: it renders without a missing
    // letter, its number and every total are printed (the totals in that language's form), and
    // no two words share space.
    void corpusInvoiceReadsWhole_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("language");
        const QStringList corpus = corpusDocuments();
        // The empty row gives the test something to fetch, so that it can skip itself. With no row
        // at all QFETCH would have no data to read.
        if (corpus.isEmpty())
            QTest::newRow("no corpus") << QString() << QString();
        // The index and the remainder must be formed as in initTestCase(): each document is known
        // under the one language it was given there.
        for (qsizetype i = 0; i < corpus.size(); ++i)
            QTest::addRow("%s", qPrintable(QFileInfo(corpus.at(i)).completeBaseName()))
                << corpus.at(i) << languages.at(i % languages.size());
    }

    void corpusInvoiceReadsWhole()
    {
        QFETCH(QString, xml);
        QFETCH(QString, language);
        if (xml.isEmpty())
            QSKIP("the third-party corpus (CORVANA_SHARED_DIR) is not available");
        const Render& render = rendered(xml, language);
        QVERIFY2(render.run.exitCode == 0, qPrintable(render.run.standardError));
        QVERIFY2(!glyphMissing(render.run), qPrintable(render.run.standardError));
        const QString text = pdfText(render.pdf);
        // The number is read from the XML, so the check needs no expected values of its own and
        // works for any document put into the corpus.
        const QString id = invoiceId(xml);
        QVERIFY2(text.contains(id), qPrintable(id + QStringLiteral(" not in: ") + text));
        for (const QString& total : documentTotals(xml)) {
            // Each total is brought into the form of the document's language before the search:
            // 4743.75 is looked for as 4,743.75 in EN and as 4.743,75 in DE. The message shows
            // both the printed and the written form.
            const QString printed = printedAmount(total, language);
            QVERIFY2(text.contains(printed), qPrintable(printed + QStringLiteral(" (") + total +
                                                        QStringLiteral(") not in: ") + text));
        }
        const QStringList found = overlaps(render.pdf);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A credit note in every language: its title at the top and in the footer, its number's
    // label and the invoice it credits in that language's words.
    void creditNoteInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("shown");
        // Takes the language, the title, the label of the credit note's number and the label of
        // the credited invoice. From these it makes three texts; the first, title and number
        // followed by a middle dot, is the start of the footer line.
        const auto row = [](const char* language, const char* title, const char* number,
                            const char* credited) {
            const QString name = QString::fromUtf8(title);
            QTest::newRow(language) << QString::fromLatin1(language) << name
                                    << QStringList{name + QStringLiteral(" CN-2027-004 ·"),
                                                   QString::fromUtf8(number) + QStringLiteral(" CN-2027-004"),
                                                   QString::fromUtf8(credited) + QStringLiteral(" INV-2041")};
        };
        // The literals are UTF-8, so the title and labels go through fromUtf8(); the language code
        // is plain ASCII.
        row("BiH", "Knjižno odobrenje", "Broj knjižnog odobrenja", "Odnosi se na račun");
        row("CZ", "Dobropis", "Číslo dobropisu", "K faktuře");
        row("DA", "Kreditnota", "Kreditnotanummer", "Vedrører faktura");
        row("DE", "Gutschrift", "Gutschriftsnummer", "Bezug auf Rechnung");
        row("EN", "Credit note", "Credit note number", "Preceding invoice");
        row("ES", "Nota de crédito", "N.º nota de crédito", "Factura de referencia");
        row("FI", "Hyvityslasku", "Hyvityslaskun numero", "Hyvitettävä lasku");
        row("FR", "Avoir", "Numéro d'avoir", "Facture concernée");
        row("IS", "Kreditreikningur", "Númer kreditreiknings", "Varðar reikning");
        row("IT", "Nota di credito", "Numero nota di credito", "Fattura di riferimento");
        row("NL", "Creditnota", "Creditnotanummer", "Betreft factuur");
        row("NO", "Kreditnota", "Kreditnotanummer", "Gjelder faktura");
        row("PT", "Nota de crédito", "N.º da nota de crédito", "Fatura de referência");
        row("SK", "Dobropis", "Číslo dobropisu", "K faktúre");
    }

    void creditNoteInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QStringList, shown);
        // The same fixture for each language; fixtureRenders() has to list it under all of them
        // for this lookup to succeed.
        const Render& render =
            rendered(testData(QStringLiteral("renderer/credit-note-for-returned-goods.xml")), language);
        QVERIFY2(render.run.exitCode == 0, qPrintable(render.run.standardError));
        QVERIFY2(!glyphMissing(render.run), qPrintable(render.run.standardError));
        const QString text = pdfText(render.pdf);
        // In the heading, on one line, and in the footer.
        QVERIFY2(text.count(title) >= 2, qPrintable(text));
        for (const QString& expected : shown)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n  not in: ") + text));
    }

    // A letter no font of the layout has still renders, set as "#", and is named on standard
    // error, where the program picks it up as a warning.
    void missingLetterIsReported()
    {
        const Render& render =
            rendered(testData(QStringLiteral("renderer/letter-no-font-has.xml")), QStringLiteral("EN"));
        // A letter that cannot be set is a warning and not a failure, so the document is still
        // delivered with exit code 0.
        QCOMPARE(render.run.exitCode, 0);
        QVERIFY2(render.run.standardError.contains(QLatin1String("ubl2pdf: Glyph")),
                 qPrintable(render.run.standardError));
        // Shows that the phrase used by the other tests is the one the renderer really writes.
        QVERIFY2(glyphMissing(render.run), qPrintable(render.run.standardError));
        // The page shows "#" in its place; the text read back keeps the letter, so only the rest
        // of the line can be checked here.
        QVERIFY(pdfText(render.pdf).contains(QLatin1String("Desk lamp")));
    }

    // Failures end with a non-zero code and a diagnostic, and never leave a PDF behind.
    void failuresExitNonZero_data()
    {
        const QString invoice = testData(QStringLiteral("renderer/invoice-in-every-language.xml"));
        // The rows that name a writable PDF share this path, which works because none of them may
        // create it. The planned renders have numbers for names and cannot collide with it.
        const QString pdf = m_dir.filePath(QStringLiteral("failed.pdf"));
        const QString en = stylesheet(QStringLiteral("EN"));
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("diagnostic");
        // The exit codes fall into three groups: 2 for options that are wrong or incomplete, 3 for
        // an input file that is not there, 4 for a failure while reading the document or making
        // the PDF.
        QTest::newRow("no options") << QStringList() << 2 << QStringLiteral("required");
        QTest::newRow("value missing")
            << QStringList{QStringLiteral("-xml")} << 2 << QStringLiteral("needs a value");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("-fo"), pdf} << 2 << QStringLiteral("unknown option -fo");
        // The empty value is passed on as an argument of its own, so the option counts as given
        // but empty, which is a different message from a missing value.
        QTest::newRow("empty stylesheet")
            << QStringList{QStringLiteral("-xml"), invoice, QStringLiteral("-xsl"), QString(),
                           QStringLiteral("-pdf"), pdf}
            << 2 << QStringLiteral("empty -xsl");
        QTest::newRow("stylesheet missing")
            << QStringList{QStringLiteral("-xml"), invoice,
                           QStringLiteral("-xsl"), m_dir.filePath(QStringLiteral("x.xsl")),
                           QStringLiteral("-pdf"), pdf}
            << 3 << QStringLiteral("stylesheet not found");
        QTest::newRow("invoice missing")
            << QStringList{QStringLiteral("-xml"), m_dir.filePath(QStringLiteral("x.xml")),
                           QStringLiteral("-xsl"), en,
                           QStringLiteral("-pdf"), pdf}
            << 3 << QStringLiteral("UBL file not found");
        // The findings are optional, as the other renders leave them out, but a file that is named
        // must exist.
        QTest::newRow("findings missing")
            << QStringList{QStringLiteral("-xml"),      invoice,
                           QStringLiteral("-xsl"),      en,
                           QStringLiteral("-pdf"),      pdf,
                           QStringLiteral("-findings"), m_dir.filePath(QStringLiteral("findings.xml"))}
            << 3 << QStringLiteral("findings not found");
        QTest::newRow("not an invoice")
            << QStringList{QStringLiteral("-xml"), testData(QStringLiteral("renderer/not-an-invoice.xml")),
                           QStringLiteral("-xsl"), en,
                           QStringLiteral("-pdf"), pdf}
            << 4 << QStringLiteral("not a UBL Invoice or CreditNote");
        QTest::newRow("external entity")
            << QStringList{QStringLiteral("-xml"),
                           testData(QStringLiteral("renderer/invoice-with-external-entity.xml")),
                           QStringLiteral("-xsl"),
                           en,
                           QStringLiteral("-pdf"),
                           pdf}
            << 4 << QStringLiteral("DOCTYPE");
        // Stylesheet and invoice are in order here, so the failure comes only when the PDF is to
        // be written, hence 4 and not 3.
        QTest::newRow("output folder missing")
            << QStringList{QStringLiteral("-xml"), invoice,
                           QStringLiteral("-xsl"), en,
                           QStringLiteral("-pdf"), m_dir.filePath(QStringLiteral("no/such/folder/out.pdf"))}
            << 4 << QStringLiteral("rendering failed");
    }

    void failuresExitNonZero()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, diagnostic);
        // Runs on the spot with render(), because these options are meant to fail and have no
        // place among the planned renders.
        const Run run = render(options);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.standardError.contains(diagnostic), qPrintable(run.standardError));
        // A PDF left behind by a failed run could be taken for a finished invoice, so its absence
        // is checked after each row.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("failed.pdf"))));
    }

private:
    using Pair = std::pair<QString, QString>;

    // Our fixtures: the one made for it in every language, the one made to crowd the columns in
    // every language, the others in English.
    static std::vector<Pair> fixtureRenders()
    {
        // Gives 55 pairs: three fixtures in 14 languages, twelve in English and one more in
        // German. Both initTestCase() and noTextOverlaps_data() use the list.
        std::vector<Pair> renders;
        for (const QString& language : languages) {
            renders.emplace_back(QStringLiteral("invoice-in-every-language.xml"), language);
            renders.emplace_back(QStringLiteral("long-words.xml"), language);
            // This one is needed in each language by creditNoteInEveryLanguage(), and in English
            // by a row of the reader test.
            renders.emplace_back(QStringLiteral("credit-note-for-returned-goods.xml"), language);
        }
        for (const char* fixture :
             {"unit-prices-with-many-decimals.xml", "buyer-with-registration-name-only.xml",
              "allowances-and-charges.xml", "payment-by-bank-transfer.xml", "us-sales-tax-invoice.xml",
              "sales-tax-without-country.xml", "names-in-many-scripts.xml",
              "arabic-as-character-references.xml", "arabic-in-utf-16.xml", "letter-no-font-has.xml",
              "credit-note.xml", "exemption-by-code-only.xml"})
            renders.emplace_back(QString::fromLatin1(fixture), QStringLiteral("EN"));
        // For the reader test's row on the German title and labels.
        renders.emplace_back(QStringLiteral("credit-note.xml"), QStringLiteral("DE"));
        return renders;
    }

    // Corpus invoices the reader test looks at in a language of their own.
    static std::vector<Pair> corpusRenders()
    {
        if (corpusDir().isEmpty())
            return {};
        // Each language must be the one given in the matching row of readerSeesWhatItNeeds_data().
        // The language a document gets by turn can be another one, in which case it is rendered
        // twice, under two keys.
        return {
            {QStringLiteral("xrechnung-testsuite/technical-cases__cius__01.02_comprehensive_test_ubl.xml"),
             QStringLiteral("DE")},
            {QStringLiteral("en16931-cen-tc434/ubl__examples__ubl-tc434-example1.xml"), QStringLiteral("NL")},
            {QStringLiteral("simplerinvoicing-testset/SI-UBL-1.2__SI-UBL-INV-1.2-error-SI-INV-R029.xml"),
             QStringLiteral("EN")},
            {QStringLiteral("peppol-bis-billing-3/examples__Allowance-example.xml"), QStringLiteral("IT")},
            {QStringLiteral("oioubl-samples/oioubl-2.0.2__ADVORD_01_01_00_Invoice_v2p2.xml"),
             QStringLiteral("DA")},
            {QStringLiteral("en16931-cen-tc434/creditnote/"
                            "test__testfiles__BIS_Billing_30-Kreditering_med_kreditnota.xml"),
             QStringLiteral("EN")}};
    }

    // The absolute path lets a relative and an absolute name of one file meet in the same entry.
    // The language is part of the key because a document may be rendered in several.
    static QString key(const QString& xml, const QString& language)
    {
        return QFileInfo(xml).absoluteFilePath() + QLatin1Char('|') + language;
    }

    // Plans a render without starting it. A missing file is passed over, which leaves it to the
    // tests to skip or fail, and a pair already planned is not added again.
    void addRender(const QString& xml, const QString& language)
    {
        if (!QFileInfo::exists(xml) || m_index.contains(key(xml, language)))
            return;
        // Must come before push_back(): at this point the size is the position the new entry will
        // get.
        m_index.insert(key(xml, language), m_renders.size());
        // The PDF is named after the same position, as 0.pdf, 1.pdf and so on, so documents with
        // equal names in different folders, or one document in two languages, do not overwrite
        // each other.
        m_renders.push_back(
            {xml,
             language,
             m_dir.filePath(QStringLiteral("%1.pdf").arg(static_cast<qulonglong>(m_renders.size()))),
             {}});
    }

    const Render& rendered(const QString& xml, const QString& language) const
    {
        // Static, so that the reference returned for an unknown pair stays valid. Its exit code is
        // -1, which makes the caller's first check fail.
        static const Render none;
        const auto found = m_index.constFind(key(xml, language));
        return found == m_index.constEnd() ? none : m_renders[*found];
    }

    // Holds the PDFs and is removed together with them when the test object is destroyed, so
    // nothing is left behind.
    QTemporaryDir m_dir;
    // Not to be extended after initTestCase(): growing would move the entries and break the
    // references that rendered() has handed out.
    std::vector<Render> m_renders;
    // Maps a key to a position in m_renders. A position stays right while the vector grows; a
    // pointer would not.
    QHash<QString, size_t> m_index;
};

// A core application is enough, because the pages are inspected through the output of pdftotext
// and nothing is drawn here.
QTEST_GUILESS_MAIN(TestRenderer)
#include "test_renderer.moc"
