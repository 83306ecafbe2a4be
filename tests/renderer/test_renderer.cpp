#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The renderer as the program starts it: java with the jar, Saxon as the transformer factory,
// the main class d.m and -xml, -xsl, -pdf.
namespace {

QString appDir()
{
    return qEnvironmentVariable("CORVANA_APP_DIR");
}

QString stylesheet(const QString& language)
{
    return appDir() + QStringLiteral("/ubl2un/CraneUBL2UN380Invoice-%1.xsl").arg(language);
}

QString fixture(const QString& part, const QString& name)
{
    return qEnvironmentVariable("CORVANA_TEST_DATA") + QLatin1Char('/') + part + QLatin1Char('/') + name;
}

struct Run
{
    int exitCode = -1;
    QString standardError;
};

Run runProgram(const QString& program, const QStringList& arguments, QString* standardOutput = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    if (standardOutput)
        *standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

Run render(const QStringList& options)
{
    return runProgram(QStringLiteral("java"),
                      QStringList{QStringLiteral("-classpath"),
                                  appDir() + QStringLiteral("/ubl2un/ubl2pdf.jar"),
                                  QStringLiteral("-Djavax.xml.transform.TransformerFactory="
                                                 "com.icl.saxon.TransformerFactoryImpl"),
                                  QStringLiteral("d.m")} +
                          options);
}

// The text of a PDF with every run of white space (line breaks of wrapped cells, the
// non-breaking spaces of number groups) as one blank.
QString pdfText(const QString& pdf)
{
    QString text;
    runProgram(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}, &text);
    return text.simplified();
}

} // namespace

class TestRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFileInfo::exists(appDir() + QStringLiteral("/ubl2un/ubl2pdf.jar")), qPrintable(appDir()));
    }

    // Each language's labels and number format, with the letters that fonts often lack.
    void everyLanguageRendersItsLetters_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("Bosnian") << QStringLiteral("BiH")
                                 << QStringList{QStringLiteral("Prodavač"), QStringLiteral("Datum dospijeća"),
                                                QStringLiteral("Međuzbir stavki"),
                                                QStringLiteral("Broj narudžbe"),
                                                QStringLiteral("1.537,50 EUR")};
        QTest::newRow("Czech") << QStringLiteral("CZ")
                               << QStringList{QStringLiteral("Odběratel"),
                                              QStringLiteral("Datum zdanitelného plnění"),
                                              QStringLiteral("Součet řádků"), QStringLiteral("K úhradě"),
                                              QStringLiteral("1 537,50 EUR")};
        QTest::newRow("Danish") << QStringLiteral("DA")
                                << QStringList{QStringLiteral("Sælger"), QStringLiteral("Køber"),
                                               QStringLiteral("Betalingsvilkår"),
                                               QStringLiteral("1.537,50 EUR")};
        QTest::newRow("German") << QStringLiteral("DE")
                                << QStringList{QStringLiteral("Verkäufer"),
                                               QStringLiteral("Fälligkeitsdatum"),
                                               QStringLiteral("Aufschlüsselung der Umsatzsteuer"),
                                               QStringLiteral("Hafenstraße"), QStringLiteral("1.537,50 EUR")};
        QTest::newRow("English") << QStringLiteral("EN")
                                 << QStringList{QStringLiteral("Amount payable"),
                                                QStringLiteral("Tax point date"),
                                                QStringLiteral("1,537.50 EUR")};
        QTest::newRow("Spanish") << QStringLiteral("ES")
                                 << QStringList{QStringLiteral("Número de factura"),
                                                QStringLiteral("Identificación de la compañía"),
                                                QStringLiteral("Teléfono"), QStringLiteral("1.537,50 EUR")};
        QTest::newRow("Finnish") << QStringLiteral("FI")
                                 << QStringList{QStringLiteral("Myyjä"), QStringLiteral("Laskun päivämäärä"),
                                                QStringLiteral("Sähköposti"), QStringLiteral("Yksikkö"),
                                                QStringLiteral("1 537,50 EUR")};
        QTest::newRow("French") << QStringLiteral("FR")
                                << QStringList{QStringLiteral("Date d'échéance"),
                                               QStringLiteral("Référence de commande"),
                                               QStringLiteral("Net à payer"), QStringLiteral("1 537,50 EUR")};
        QTest::newRow("Icelandic") << QStringLiteral("IS")
                                   << QStringList{QStringLiteral("Greiðsluskilmálar"),
                                                  QStringLiteral("Vara/þjónusta"),
                                                  QStringLiteral("Pöntunarnúmer"),
                                                  QStringLiteral("1.537,50 EUR")};
        QTest::newRow("Italian") << QStringLiteral("IT")
                                 << QStringList{QStringLiteral("Quantità"), QStringLiteral("Unità di misura"),
                                                QStringLiteral("Data di esigibilità dell'IVA"),
                                                QStringLiteral("1.537,50 EUR")};
        QTest::newRow("Dutch") << QStringLiteral("NL")
                               << QStringList{QStringLiteral("Factuurnummer"),
                                              QStringLiteral("Betalingsvoorwaarden"),
                                              QStringLiteral("Te betalen"), QStringLiteral("1.537,50 EUR")};
        QTest::newRow("Norwegian") << QStringLiteral("NO")
                                   << QStringList{QStringLiteral("Kjøper"), QStringLiteral("Beløp"),
                                                  QStringLiteral("Å betale"),
                                                  QStringLiteral("Betalingsvilkår"),
                                                  QStringLiteral("1 537,50 EUR")};
        QTest::newRow("Portuguese") << QStringLiteral("PT")
                                    << QStringList{QStringLiteral("Data de emissão"),
                                                   QStringLiteral("Condições de pagamento"),
                                                   QStringLiteral("Preço unitário"),
                                                   QStringLiteral("1.537,50 EUR")};
        QTest::newRow("Slovak") << QStringLiteral("SK")
                                << QStringList{QStringLiteral("Dodávateľ"), QStringLiteral("Splatnosť"),
                                               QStringLiteral("Súčet položiek"),
                                               QStringLiteral("1 537,50 EUR")};
    }

    void everyLanguageRendersItsLetters()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, shown);
        const QString pdf = m_dir.filePath(language + QStringLiteral(".pdf"));
        const Run run = render({QStringLiteral("-xml"),
                                fixture(QStringLiteral("delivery"), QStringLiteral("invoice.xml")),
                                QStringLiteral("-xsl"), stylesheet(language), QStringLiteral("-pdf"), pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
        // A letter the font lacks would be set as "#" and reported on standard error.
        QVERIFY2(!run.standardError.contains(QStringLiteral("not available")), qPrintable(run.standardError));

        const QString text = pdfText(pdf);
        QVERIFY2(!text.contains(QLatin1Char('#')), qPrintable(text));
        for (const QString& expected : shown)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
        for (const char* data : {"INV-2041", "Brightwater Joinery Ltd", "Kestrel Outfitters GmbH",
                                 "IE6388047V", "Oak display shelf, 180 cm", "2026-12-30", "30 days net"})
            QVERIFY2(text.contains(QLatin1String(data)), data);
    }

    // Third-party invoices of both UBL versions lay out without errors.
    void thirdPartyInvoicesRender_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("number");
        QTest::newRow("UBL 2.0") << QStringLiteral("oasis-ubl/os-UBL-2.0-update__UBL-Invoice-2.0-Example.xml")
                                 << QStringLiteral("A00095678");
        QTest::newRow("UBL 2.1") << QStringLiteral("oasis-ubl/os-UBL-2.1__UBL-Invoice-2.1-Example.xml")
                                 << QStringLiteral("TOSL108");
        QTest::newRow("Greek national example")
            << QStringLiteral("peppol-bis-billing-3/national-examples__GR__GR-base-example-correct.xml")
            << QString();
    }

    void thirdPartyInvoicesRender()
    {
        QFETCH(QString, file);
        QFETCH(QString, number);
        const QString shared = qEnvironmentVariable("CORVANA_SHARED_DIR");
        const QString xml = shared + QStringLiteral("/corpus/ubl/") + file;
        if (shared.isEmpty() || !QFileInfo::exists(xml))
            QSKIP("the third-party corpus (CORVANA_SHARED_DIR) is not available");
        const QString pdf = m_dir.filePath(QStringLiteral("third-party.pdf"));
        const Run run = render({QStringLiteral("-xml"), xml, QStringLiteral("-xsl"),
                                stylesheet(QStringLiteral("EN")), QStringLiteral("-pdf"), pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
        QVERIFY2(!run.standardError.contains(QStringLiteral("not available")), qPrintable(run.standardError));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("Amount payable")));
        QVERIFY(!text.contains(QLatin1Char('#')));
        if (!number.isEmpty())
            QVERIFY2(text.contains(number), qPrintable(text));
    }

    // Failures end with a non-zero code and a diagnostic, and never leave a PDF behind.
    void failuresExitNonZero_data()
    {
        const QString invoice = fixture(QStringLiteral("delivery"), QStringLiteral("invoice.xml"));
        const QString pdf = m_dir.filePath(QStringLiteral("failed.pdf"));
        const QString en = stylesheet(QStringLiteral("EN"));
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("diagnostic");
        QTest::newRow("no options") << QStringList() << 2 << QStringLiteral("required");
        QTest::newRow("value missing")
            << QStringList{QStringLiteral("-xml")} << 2 << QStringLiteral("needs a value");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("-fo"), pdf} << 2 << QStringLiteral("unknown option -fo");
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
        QTest::newRow("not an invoice")
            << QStringList{QStringLiteral("-xml"),
                           fixture(QStringLiteral("renderer"), QStringLiteral("not-an-invoice.xml")),
                           QStringLiteral("-xsl"),
                           en,
                           QStringLiteral("-pdf"),
                           pdf}
            << 4 << QStringLiteral("not a UBL Invoice");
        QTest::newRow("external entity")
            << QStringList{QStringLiteral("-xml"),
                           fixture(QStringLiteral("renderer"),
                                   QStringLiteral("invoice-with-external-entity.xml")),
                           QStringLiteral("-xsl"),
                           en,
                           QStringLiteral("-pdf"),
                           pdf}
            << 4 << QStringLiteral("DOCTYPE");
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
        const Run run = render(options);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.standardError.contains(diagnostic), qPrintable(run.standardError));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("failed.pdf"))));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestRenderer)
#include "test_renderer.moc"
