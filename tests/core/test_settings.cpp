/*
 * Checks the settings class against a real QSettings store: defaults, typed writing, values that
 * cannot be converted, and the choices derived from several settings. The tests run in the order
 * of their declaration and share one store that is not cleared in between. The test for defaults
 * therefore has to stay first, and each later one sets the values it relies on.
 */
#include "EnvironmentGuard.h"
#include "TestHome.h"
#include "core/CorvanaSettings.h"
#include "core/Utils.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Halvek::Invoicer::CorvanaSettings;

class TestSettings : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase()
    {
        // A default-constructed QSettings finds its file through these two names, so they must be
        // set before the first access.
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        QVERIFY2(QSettings().allKeys().isEmpty(), "the test starts from an empty settings store");
    }

    // Runs first: every getter gives its default, and asking writes nothing.
    void defaultsWithoutWriting()
    {
        QCOMPARE(CorvanaSettings::mailSubject(), QStringLiteral("Invoice"));
        QCOMPARE(
            CorvanaSettings::mailText(),
            QStringLiteral("Your invoice is attached.  Please remit payment at your earliest convenience."
                           "\n\nThank you for your business - we appreciate it very much.\n\nSincerely,"));
        QCOMPARE(CorvanaSettings::allowCreateVendor(), true);
        QCOMPARE(CorvanaSettings::allowCreateItem(), true);
        QCOMPARE(CorvanaSettings::allowUpdate(), true);
        QCOMPARE(CorvanaSettings::sender(), 2);
        QCOMPARE(CorvanaSettings::effectiveSender(), 2);
        QCOMPARE(CorvanaSettings::ublTemplate(),
                 Utils::applicationDir() + QStringLiteral("/InvoiceTemplate.xml"));
        QCOMPARE(CorvanaSettings::pdfTemplate(), QString());
        QCOMPARE(CorvanaSettings::isPDFTemplateUN(), true);
        QCOMPARE(CorvanaSettings::pdfTemplateUN(), 4);
        QCOMPARE(CorvanaSettings::pdfStylesheet(), Utils::unStylesheetPath(4));
        QCOMPARE(CorvanaSettings::ublCurrencyCode(), QStringLiteral("USD"));

        QSettings store;
        store.sync();
        QVERIFY(store.allKeys().isEmpty());
        // An empty key list alone would not reveal a file created without entries, so its absence
        // is checked too.
        QVERIFY(!QFileInfo::exists(store.fileName()));
    }

    void settersWriteTheirOwnType()
    {
        CorvanaSettings::setMailSubject(QStringLiteral("Rechnung"));
        CorvanaSettings::setAllowCreateItem(false);
        CorvanaSettings::setPdfTemplateUN(7);
        CorvanaSettings::setUblCurrencyCode(QStringLiteral("EUR"));
        QCOMPARE(CorvanaSettings::mailSubject(), QStringLiteral("Rechnung"));
        QCOMPARE(CorvanaSettings::allowCreateItem(), false);
        QCOMPARE(CorvanaSettings::pdfTemplateUN(), 7);
        QCOMPARE(CorvanaSettings::pdfStylesheet(), Utils::unStylesheetPath(7));
        QCOMPARE(CorvanaSettings::ublCurrencyCode(), QStringLiteral("EUR"));

        QSettings store;
        // Writes pending values to the file before a second object opens it by name.
        store.sync();
        QSettings reread(store.fileName(), QSettings::NativeFormat);
        QCOMPARE(reread.value(QStringLiteral("Preferences/PDFTemplateUN")).toInt(), 7);
        QCOMPARE(reread.value(QStringLiteral("Preferences/AllowCreateItem")).toString(),
                 QStringLiteral("false"));
    }

    // A stored empty subject is a value of its own and must not fall back to the default
    // "Invoice".
    void emptySubjectStaysEmpty()
    {
        CorvanaSettings::setMailSubject(QString());
        QCOMPARE(CorvanaSettings::mailSubject(), QString());
    }

    // Writes under the raw keys, since the typed setters could not store such text. The results
    // are 0, false and 0, not the defaults 2, true and 4. QVariant::toBool() would take "maybe"
    // for true, so the getter has to be stricter than that.
    void unconvertibleValuesGiveTheEmptyResult()
    {
        QSettings store;
        store.setValue(QStringLiteral("Preferences/Sender"), QStringLiteral("outlook"));
        store.setValue(QStringLiteral("Preferences/AllowUpdate"), QStringLiteral("maybe"));
        store.setValue(QStringLiteral("Preferences/PDFTemplateUN"), QStringLiteral("four"));
        QCOMPARE(CorvanaSettings::sender(), 0);
        QCOMPARE(CorvanaSettings::allowUpdate(), false);
        QCOMPARE(CorvanaSettings::pdfTemplateUN(), 0);
    }

    void stylesheetChoice()
    {
        CorvanaSettings::setIsPDFTemplateUN(true);
        CorvanaSettings::setPdfTemplateUN(20);
        // Number 20 has no stylesheet, and the answer is a null string rather than a path to a
        // missing file.
        QVERIFY(CorvanaSettings::pdfStylesheet().isNull());

        CorvanaSettings::setIsPDFTemplateUN(false);
        CorvanaSettings::setPdfTemplate(QStringLiteral("/home/me/my layout.xsl"));
        QCOMPARE(CorvanaSettings::pdfStylesheet(), QStringLiteral("/home/me/my layout.xsl"));
    }

    void automaticSenderProbesTheMapiLibrary()
    {
        CorvanaSettings::setSender(0);
        {
            QTemporaryDir empty;
            EnvironmentGuard app("CORVANA_APP_DIR", QFile::encodeName(empty.path()));
            QCOMPARE(CorvanaSettings::effectiveSender(), 1);
        }
        {
            EnvironmentGuard app("CORVANA_APP_DIR", QByteArrayLiteral(MAPI_STAND_IN_DIR));
            QCOMPARE(CorvanaSettings::effectiveSender(), 2);
        }
        CorvanaSettings::setSender(1);
        QCOMPARE(CorvanaSettings::effectiveSender(), 1);
        // Any setting other than 0 tried here is returned as it is, even 7; no probing or range
        // check replaces it.
        CorvanaSettings::setSender(7);
        QCOMPARE(CorvanaSettings::effectiveSender(), 7);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
