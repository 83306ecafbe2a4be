// The real third-party invoices: every one reads, ostrel-inspect agrees with an XPath over the
// same file, what is no invoice is refused with its reason, and a read-write cycle loses nothing.
#include "XmlTool.h"

#include <ostrel/Invoice.h>

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

// initTestCase runs ostrel-inspect once over all files and keeps its lines; the inspect and
// refusal tests only look up theirs. The exit code test starts the tool again, and the round trip
// calls the library directly.
class CorpusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inspectAgreesWithXPath_data();
    void inspectAgreesWithXPath();
    void refusesWhatIsNoInvoice_data();
    void refusesWhatIsNoInvoice();
    void exitCodeTellsWhetherAllRead();
    void roundTripKeepsEverything_data();
    void roundTripKeepsEverything();

private:
    void addRows(const QStringList& files);
    QString m_shared;
    QString m_inspect;
    // The sorted corpus files, followed by the fixtures.
    QStringList m_invoices;
    QStringList m_refused;
    // Fields of each output line, keyed by the first one, the file path as it was passed to the
    // tool.
    QHash<QString, QStringList> m_lines;
    QTemporaryDir m_temp;
};

namespace {

// The backslash has to go first. Done last, it would double the backslashes the other steps add,
// and a tab would end up as two backslashes and a t.
QString escaped(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

// The party name rule: the first PartyName's Name, else the first PartyIdentification's ID.
QString partyNameXPath(const QString& side)
{
    const QString party = QStringLiteral("/*") + QLatin1Char('/') + XmlTool::cac(side) + QLatin1Char('/') +
                          XmlTool::cac(QStringLiteral("Party"));
    const QString names = party + QLatin1Char('/') + XmlTool::cac(QStringLiteral("PartyName"));
    // XPath 1.0 has no conditional, so the start position of substring() makes the choice. Without
    // a PartyName, 1 div 1 is 1 and the whole ID is taken; with one, 1 div 0 is Infinity and
    // nothing is. A PartyName whose Name is empty therefore gives an empty result, not the ID.
    return QStringLiteral(
               "concat(string(%1[1]/%2), substring(string(%3[1]/%4), 1 div number(count(%1) = 0)))")
        .arg(names, XmlTool::cbc(QStringLiteral("Name")),
             party + QLatin1Char('/') + XmlTool::cac(QStringLiteral("PartyIdentification")),
             XmlTool::cbc(QStringLiteral("ID")));
}

} // namespace

void CorpusTest::initTestCase()
{
    m_shared = qEnvironmentVariable("CORVANA_SHARED_DIR");
    const QString corpus = m_shared + QStringLiteral("/corpus/ubl");
    // Skipping in initTestCase skips all tests of the class.
    if (m_shared.isEmpty() || !QDir(corpus).exists())
        QSKIP("CORVANA_SHARED_DIR does not hold corpus/ubl; the corpus tests need it");
    QVERIFY2(!XmlTool::xmllint().isEmpty(), "xmllint (libxml2-utils) is needed");
    QVERIFY(m_temp.isValid());
    m_inspect = qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/ostrel-inspect");
    QVERIFY2(QFileInfo(m_inspect).isExecutable(), qPrintable(m_inspect));

    QDirIterator it(corpus, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The direct parent folder alone decides whether a file is expected to be read or refused.
        const QString folder = QFileInfo(file).dir().dirName();
        if (folder == QLatin1String("malformed"))
            m_refused << file;
        else
            m_invoices << file;
    }
    // Sorted before the fixtures are appended, so m_invoices.last() is a fixture and first() a
    // corpus file.
    m_invoices.sort();
    m_refused.sort();
    // Our own fixtures for what the corpus may not show: the name falls back to the first
    // identification, or stays empty; unusual prefixes; a template with extensions.
    const QString data = qEnvironmentVariable("CORVANA_TEST_DATA") + QStringLiteral("/ostrel/");
    for (const char* name :
         {"supplier-without-name.xml", "unusual-prefixes.xml", "template-with-extensions.xml"})
        m_invoices << data + QLatin1String(name);
    QVERIFY(m_invoices.size() > 100);
    QVERIFY(!m_refused.isEmpty());

    const XmlTool::Result result = XmlTool::run(m_inspect, m_invoices + m_refused);
    // The refused files are in the same run, so 1 is the right exit code here.
    QCOMPARE(result.exitCode, 1);
    for (const QString& line : QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        m_lines.insert(fields.value(0), fields);
    }
    // A missing line or two lines for the same path would make the counts differ.
    QCOMPARE(m_lines.size(), m_invoices.size() + m_refused.size());
}

void CorpusTest::addRows(const QStringList& files)
{
    QTest::addColumn<QString>("file");
    for (const QString& file : files)
        QTest::newRow(
            qPrintable(QFileInfo(file).dir().dirName() + QLatin1Char('/') + QFileInfo(file).fileName()))
            << file;
}

void CorpusTest::inspectAgreesWithXPath_data()
{
    addRows(m_invoices);
}

void CorpusTest::inspectAgreesWithXPath()
{
    QFETCH(QString, file);
    // A file without a line gives an empty list, which fails the next check; operator[] is used
    // only once the size is known.
    const QStringList line = m_lines.value(file);
    QCOMPARE(line.value(1), QStringLiteral("ok"));
    // Path, ok, ID, issue date, supplier, customer, payable amount and currency.
    QCOMPARE(line.size(), 8);

    // Quoted as an XPath string. Names may contain tabs or line breaks, so the separator is a
    // sequence not expected in a value; if one held it, the size check below would fail.
    const QString sep = QStringLiteral("'|#|'");
    // One xmllint run fetches all six values. An absent element gives an empty string, so the
    // positions hold.
    const QString expression =
        QStringLiteral(
            "concat(string(%1/%2), %8, string(%1/%3), %8, %4, %8, %5, %8, string(%1/%6), %8, string(%1/%7))")
            .arg(QStringLiteral("/*"), XmlTool::cbc(QStringLiteral("ID")),
                 XmlTool::cbc(QStringLiteral("IssueDate")),
                 partyNameXPath(QStringLiteral("AccountingSupplierParty")),
                 partyNameXPath(QStringLiteral("AccountingCustomerParty")),
                 XmlTool::cac(QStringLiteral("LegalMonetaryTotal")) + QLatin1Char('/') +
                     XmlTool::cbc(QStringLiteral("PayableAmount")),
                 XmlTool::cbc(QStringLiteral("DocumentCurrencyCode")), sep);
    const QStringList expected = XmlTool::xpath(file, expression).split(QStringLiteral("|#|"));
    QCOMPARE(expected.size(), 6);

    QCOMPARE(line[2], escaped(expected[0]));
    // The first ten characters are the date itself; a time zone as in 2026-01-15Z is dropped.
    QCOMPARE(line[3], expected[1].trimmed().left(10));
    QCOMPARE(line[4], escaped(expected[2]));
    QCOMPARE(line[5], escaped(expected[3]));
    // An unstated amount has to be an empty field, not 0.
    if (expected[4].trimmed().isEmpty()) {
        QCOMPARE(line[6], QString());
    } else {
        bool ok = false;
        const double amount = expected[4].trimmed().toDouble(&ok);
        QVERIFY(ok);
        // Compared as numbers, since 100.50 and 100.5 are the same amount.
        QCOMPARE(line[6].toDouble(), amount);
    }
    QCOMPARE(line[7], escaped(expected[5]));
}

void CorpusTest::refusesWhatIsNoInvoice_data()
{
    addRows(m_refused);
}

void CorpusTest::refusesWhatIsNoInvoice()
{
    QFETCH(QString, file);
    const QStringList line = m_lines.value(file);
    QCOMPARE(line.value(1), QStringLiteral("error"));
    // The refusal has to be about the root element; another cause, such as a syntax error, fails
    // the test.
    QVERIFY2(line.value(2).contains(QLatin1String("root element is ")), qPrintable(line.value(2)));
}

void CorpusTest::exitCodeTellsWhetherAllRead()
{
    const XmlTool::Result good = XmlTool::run(m_inspect, {m_invoices.first(), m_invoices.last()});
    QCOMPARE(good.exitCode, 0);
    QCOMPARE(good.out.count('\n'), 2);
    const QString missing = m_temp.filePath(QStringLiteral("missing.xml"));
    // One unreadable file is enough for exit code 1, even next to a good one.
    const XmlTool::Result bad = XmlTool::run(m_inspect, {m_invoices.first(), missing});
    QCOMPARE(bad.exitCode, 1);
    QVERIFY(bad.out.contains(QByteArray(missing.toUtf8() + "\terror\t")));
}

void CorpusTest::roundTripKeepsEverything_data()
{
    addRows(m_invoices);
}

// Canonical XML of what Write gives equals that of the original: every element, attribute,
// comment and character survives, extensions and embedded documents included.
void CorpusTest::roundTripKeepsEverything()
{
    QFETCH(QString, file);
    // Every row writes to this same name, so Write has to replace the previous content completely.
    const QString out = m_temp.filePath(QStringLiteral("roundtrip.xml"));
    Halvek::Ostrel::Invoice invoice;
    invoice.Read(file.toStdString());
    invoice.Write(out.toStdString());
    // Shows that the library can read its own output; the content is compared below through the
    // canonical forms.
    Halvek::Ostrel::Invoice again;
    again.Read(out.toStdString());

    // Canonical form evens out attribute order, quote style and the notation of empty elements, so
    // only real differences remain.
    const XmlTool::Result original = XmlTool::run(XmlTool::xmllint(), {QStringLiteral("--c14n"), file});
    const XmlTool::Result written = XmlTool::run(XmlTool::xmllint(), {QStringLiteral("--c14n"), out});
    QCOMPARE(original.exitCode, 0);
    QCOMPARE(written.exitCode, 0);
    // Two empty outputs would compare as equal.
    QVERIFY(!original.out.isEmpty());
    QCOMPARE(written.out, original.out);
}

QTEST_GUILESS_MAIN(CorpusTest)
#include "CorpusTest.moc"
