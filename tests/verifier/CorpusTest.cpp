// The published example invoices that claim EN 16931 give no fatal finding, except the few that
// break a rule indeed; those are listed with the rules they break and why.
#include "TestFiles.h"

#include <QDirIterator>
#include <QHash>
#include <QtTest>

#include <set>
#include <verifier/Verifier.h>

using namespace Halvek::Verifier;

class CorpusTest : public QObject
{
    Q_OBJECT

private slots:
    void examplesPass_data();
    void examplesPass();
};

namespace {

// Files whose content breaks EN 16931 rules: the published rules report the same.
const QHash<QString, QStringList>& knownBreaks()
{
    static const QHash<QString, QStringList> breaks = {
        // Factur-X EXTENDED: sub-lines that only group others carry no quantity, unit, price or VAT
        // category, and the VAT breakdown gives reason texts also for category S.
        {QStringLiteral("cii/mustangproject/UC10_F202600004_EXTENDED_FX_CII_Commentee.xml"),
         {QStringLiteral("BR-22"), QStringLiteral("BR-23"), QStringLiteral("BR-26"),
          QStringLiteral("BR-CO-04"), QStringLiteral("BR-CO-10"), QStringLiteral("BR-S-10")}},
        {QStringLiteral("cii/mustangproject/X03_01_Abschlagsrechnung_SubInvoiceLine_u_LV_Nr.xml"),
         {QStringLiteral("BR-22"), QStringLiteral("BR-23"), QStringLiteral("BR-26"),
          QStringLiteral("BR-CO-04"), QStringLiteral("BR-CO-10")}},
        // A reader's test file: a line amount with four decimals, and no due date or terms.
        {QStringLiteral("cii/mustangproject/line-total-4-decimals.xml"),
         {QStringLiteral("BR-CO-25"), QStringLiteral("BR-DEC-23")}},
        // A reader's test file for category O: no due date or terms, no seller identifier.
        {QStringLiteral("cii/mustangproject/valid_with_VAT_O.xml"),
         {QStringLiteral("BR-CO-25"), QStringLiteral("BR-CO-26")}},
        // Identifier schemes XR01 and XR03 are not ISO 6523 codes.
        {QStringLiteral("twins/04.05a-INVOICE_uncefact.xml"),
         {QStringLiteral("BR-CL-10"), QStringLiteral("BR-CL-21")}},
        // The amount due 366.86 is not the total with VAT 336.90.
        {QStringLiteral("twins/05.01a-INVOICE_ubl.xml"), {QStringLiteral("BR-CO-16")}},
    };
    return breaks;
}

} // namespace

void CorpusTest::examplesPass_data()
{
    QTest::addColumn<QString>("path");
    const QString corpus = sharedData(QStringLiteral("corpus"));
    int rows = 0;
    for (const QString& folder : {QStringLiteral("ubl"), QStringLiteral("cii"), QStringLiteral("twins")}) {
        QDirIterator it(corpus + QLatin1Char('/') + folder, {QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(corpus.size() + 1);
            // Files named as failing cases break rules on purpose.
            static const QRegularExpression failing(QStringLiteral("error|invalid|malformed|broken|fail"),
                                                    QRegularExpression::CaseInsensitiveOption);
            if (relative.contains(failing) || !readAll(path).contains("urn:cen.eu:en16931:2017"))
                continue;
            QTest::newRow(qPrintable(relative)) << path;
            ++rows;
        }
    }
    if (rows == 0)
        QTest::newRow("none") << QString();
}

void CorpusTest::examplesPass()
{
    SKIP_WITHOUT_SHARED(QStringLiteral("corpus/ubl"));
    QFETCH(QString, path);
    const QString relative = path.mid(sharedData(QStringLiteral("corpus")).size() + 1);
    const Report report = validateFile(QFile::encodeName(path).toStdString());
    QVERIFY(report.syntax != Syntax::Unknown);
    std::set<QString> fatal;
    QStringList lines;
    for (const Finding& f : report.findings) {
        if (f.severity != Severity::Fatal)
            continue;
        fatal.insert(QString::fromStdString(f.rule));
        lines << QString::fromStdString(f.rule + " " + f.location + " " + f.text);
    }
    const QStringList expected = knownBreaks().value(relative);
    QVERIFY2(QStringList(fatal.begin(), fatal.end()) == expected,
             qPrintable(QStringLiteral("expected fatal: ") + expected.join(QLatin1Char(' ')) +
                        QStringLiteral("\nfound:\n") + lines.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(CorpusTest)
#include "CorpusTest.moc"
