/*
 * Exercises the static getters and setters of CorvanaSettings against a real QSettings file inside
 * a temporary home. Values go in through the setters or straight under their raw keys, and come
 * back through the getters or a second QSettings, which pins both behaviour and file format. The
 * tests share one store that is not reset between them, and Qt Test runs them in order of
 * declaration. The check of defaults must therefore stay first, and a later test has to set each
 * value it depends on. The last test also changes the environment and registers a mail program,
 * since the effective sender depends on both.
 */
#include "EnvironmentGuard.h"
#include "MailProgram.h"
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
        // QSettings derives its file from these two names, so they must be set before the first
        // QSettings object is made.
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        // Leftover keys would make the default checks meaningless, so the run stops here if there
        // are any.
        QVERIFY2(QSettings().allKeys().isEmpty(), "the test starts from an empty settings store");
    }

    // Runs first: every getter gives its default, and asking writes nothing.
    void defaultsWithoutWriting()
    {
        QCOMPARE(CorvanaSettings::mailSubject(), QStringLiteral("Invoice %1 from %2"));
        QCOMPARE(
            CorvanaSettings::mailText(),
            QStringLiteral("Your invoice is attached.  Please remit payment at your earliest convenience."
                           "\n\nThank you for your business - we appreciate it very much.\n\nSincerely,"));
        QCOMPARE(CorvanaSettings::allowCreateVendor(), true);
        QCOMPARE(CorvanaSettings::allowCreateItem(), true);
        QCOMPARE(CorvanaSettings::allowUpdate(), true);
        // This is the stored choice with its default of 2; effectiveSender() below is what that
        // choice leads to on this machine.
        QCOMPARE(CorvanaSettings::sender(), 2);
        // A fresh home names no mail program, so the own mailer sends.
        QCOMPARE(CorvanaSettings::effectiveSender(), 1);
        QCOMPARE(CorvanaSettings::relayHost(), QString());
        QCOMPARE(CorvanaSettings::relayPort(), 0);
        QCOMPARE(CorvanaSettings::relaySecurity(), QStringLiteral("starttls"));
        QCOMPARE(CorvanaSettings::relayUser(), QString());
        QCOMPARE(CorvanaSettings::ublTemplate(),
                 Utils::applicationDir() + QStringLiteral("/InvoiceTemplate.xml"));
        QCOMPARE(CorvanaSettings::pdfTemplate(), QString());
        QCOMPARE(CorvanaSettings::isPDFTemplateUN(), true);
        QCOMPARE(CorvanaSettings::pdfTemplateUN(), 4);
        // The default stylesheet has to follow from the default language number, 4.
        QCOMPARE(CorvanaSettings::pdfStylesheet(), Utils::unStylesheetPath(4));
        QCOMPARE(CorvanaSettings::ublCurrencyCode(), QStringLiteral("USD"));

        QSettings store;
        // sync() writes out anything pending, so a getter that stored its default would show up as
        // a key and as a file on disk.
        store.sync();
        QVERIFY(store.allKeys().isEmpty());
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
        // The stylesheet is worked out from the language number at each call, so it follows the
        // change from 4 to 7 without being set itself.
        QCOMPARE(CorvanaSettings::pdfStylesheet(), Utils::unStylesheetPath(7));
        QCOMPARE(CorvanaSettings::ublCurrencyCode(), QStringLiteral("EUR"));

        QSettings store;
        store.sync();
        // Opens the same file by its path, after sync() has written it, to check the key names and
        // value forms that other readers of the file depend on.
        QSettings reread(store.fileName(), QSettings::NativeFormat);
        QCOMPARE(reread.value(QStringLiteral("Preferences/PDFTemplateUN")).toInt(), 7);
        // Booleans are kept as the text "false", not as 0.
        QCOMPARE(reread.value(QStringLiteral("Preferences/AllowCreateItem")).toString(),
                 QStringLiteral("false"));
    }

    // The mail server's settings under their keys; a value the mailer cannot take reads as its default.
    void relaySettings()
    {
        // The blanks around the host are dropped on writing; the raw key read below already holds
        // the trimmed name.
        CorvanaSettings::setRelayHost(QStringLiteral(" smtp.acme.test "));
        CorvanaSettings::setRelayPort(465);
        CorvanaSettings::setRelaySecurity(QStringLiteral("tls"));
        CorvanaSettings::setRelayUser(QStringLiteral("anna@acme.test"));
        QSettings store;
        QCOMPARE(store.value(QStringLiteral("Preferences/Relay/Host")).toString(),
                 QStringLiteral("smtp.acme.test"));
        QCOMPARE(store.value(QStringLiteral("Preferences/Relay/Port")).toInt(), 465);
        QCOMPARE(store.value(QStringLiteral("Preferences/Relay/Security")).toString(), QStringLiteral("tls"));
        QCOMPARE(store.value(QStringLiteral("Preferences/Relay/User")).toString(),
                 QStringLiteral("anna@acme.test"));
        QCOMPARE(CorvanaSettings::relayHost(), QStringLiteral("smtp.acme.test"));
        QCOMPARE(CorvanaSettings::relayPort(), 465);
        QCOMPARE(CorvanaSettings::relaySecurity(), QStringLiteral("tls"));
        // Written past the setter, as a hand-edited file would have it. The getter trims and
        // lowers the case itself, so " NONE" reads as "none".
        store.setValue(QStringLiteral("Preferences/Relay/Security"), QStringLiteral(" NONE"));
        QCOMPARE(CorvanaSettings::relaySecurity(), QStringLiteral("none"));
        // "ssl" is not one of the accepted words, so the getter falls back to "starttls".
        store.setValue(QStringLiteral("Preferences/Relay/Security"), QStringLiteral("ssl"));
        QCOMPARE(CorvanaSettings::relaySecurity(), QStringLiteral("starttls"));
        // 70000 is above 65535, the highest TCP port, so it reads as 0, the same as no port set.
        store.setValue(QStringLiteral("Preferences/Relay/Port"), 70000);
        QCOMPARE(CorvanaSettings::relayPort(), 0);
        // No password key is ever written: it lives in the desktop's secret store.
        for (const QString& key : store.allKeys())
            QVERIFY2(!key.contains(QStringLiteral("assword"), Qt::CaseInsensitive), qPrintable(key));
        // Removes the whole group, so later tests see the relay defaults again.
        store.remove(QStringLiteral("Preferences/Relay"));
    }

    void emptySubjectStaysEmpty()
    {
        // A key that is present but empty counts as a choice. Only a missing key gives "Invoice %1
        // from %2".
        CorvanaSettings::setMailSubject(QString());
        QCOMPARE(CorvanaSettings::mailSubject(), QString());
    }

    void unconvertibleValuesGiveTheEmptyResult()
    {
        QSettings store;
        // A value that is present but cannot be converted gives 0 or false, not the default:
        // "outlook" reads as 0 instead of 2, and "four" as 0 instead of 4. QVariant::toBool()
        // would take "maybe" for true, so the expected false pins the getter's own reading of
        // booleans.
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
        // There is no stylesheet for number 20, so the path is a null string.
        CorvanaSettings::setPdfTemplateUN(20);
        QVERIFY(CorvanaSettings::pdfStylesheet().isNull());

        // With this switched off, the user's own path is returned unchanged, blank included, and
        // the number 20 still stored plays no part.
        CorvanaSettings::setIsPDFTemplateUN(false);
        CorvanaSettings::setPdfTemplate(QStringLiteral("/home/me/my layout.xsl"));
        QCOMPARE(CorvanaSettings::pdfStylesheet(), QStringLiteral("/home/me/my layout.xsl"));
    }

    void automaticSenderProbesTheMapiLibrary()
    {
        // The library is in place but no mail program is registered yet, so every choice ends at
        // the own mailer, 1, even the unknown 7. This loop must come before registerMailProgram().
        for (const int chosen : {0, 2, 7}) {
            CorvanaSettings::setSender(chosen);
            EnvironmentGuard app("CORVANA_APP_DIR", QByteArrayLiteral(MAPI_STAND_IN_DIR));
            QCOMPARE(CorvanaSettings::effectiveSender(), 1);
        }
        QVERIFY(registerMailProgram());
        CorvanaSettings::setSender(0);
        {
            // Now there is a mail program but no library in the application directory, so the
            // automatic choice 0 still gives 1.
            QTemporaryDir empty;
            EnvironmentGuard app("CORVANA_APP_DIR", QFile::encodeName(empty.path()));
            QCOMPARE(CorvanaSettings::effectiveSender(), 1);
        }
        {
            // Only with both the mail program and a loadable library does 0 become 2.
            EnvironmentGuard app("CORVANA_APP_DIR", QByteArrayLiteral(MAPI_STAND_IN_DIR));
            QCOMPARE(CorvanaSettings::effectiveSender(), 2);
        }
        // An explicit 1 holds even though a mail program is registered.
        CorvanaSettings::setSender(1);
        QCOMPARE(CorvanaSettings::effectiveSender(), 1);
        // With a mail program present an unknown number is passed through as it is, whereas the
        // loop above turned the same 7 into 1.
        CorvanaSettings::setSender(7);
        QCOMPARE(CorvanaSettings::effectiveSender(), 7);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
