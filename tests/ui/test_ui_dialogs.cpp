/*
 * Drives the result window, the preferences dialog and the about box through their real widgets,
 * found by object name, and compares what they show with what ends up in CorvanaSettings. A
 * recording Interaction takes the place of message boxes, file dialogs and program starts, so a
 * test reads afterwards what was asked for. The settings store, the currency file and the recorder
 * are reset by init() before each function and data row. ResultLog and the single ResultForm are
 * not, so the tests that use them clear and hide them on their own. Where a dialog runs in exec(),
 * its answer is queued with onNextModal() first, since exec() returns only once the dialog has
 * ended.
 */
#include "MailProgram.h"
#include "TestHome.h"
#include "UiTestSupport.h"
#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "ui/AboutForm.h"
#include "ui/PreferencesForm.h"
#include "ui/ResultForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using namespace Halvek::Invoicer;
using namespace UiTest;

class TestUiDialogs : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Serves as the application directory through CORVANA_APP_DIR. It holds nothing but the
    // Currencies.txt that a test may write.
    QTemporaryDir m_appDir;
    // Installed by address for the whole run, so the object has to stay in place: init() assigns a
    // fresh value to it instead of making a new one.
    RecordingInteraction m_interaction;

    // Callers use the result without a check, so a missing or differently typed child ends the run
    // through qFatal() with its name. QVERIFY cannot be used here because it expands to a plain
    // return, which a function with a return value does not allow. T may be a base class:
    // child<QWidget> finds a widget of any kind by that name.
    template <typename T> static T* child(QWidget& parent, const char* name)
    {
        T* found = parent.findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // The bytes go out as given, so the caller decides on the separators. QFile closes the file
    // when it leaves scope, which puts the content on disk before the caller builds its form. A
    // failed QVERIFY marks the test as failed but returns only from this helper.
    void writeCurrencies(const QByteArray& content)
    {
        QFile file(m_appDir.filePath(QStringLiteral("Currencies.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // A default-constructed QSettings finds its store by these two names, so they are set
        // before init() clears that store for the first time.
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        // The environment takes bytes, hence the path in the file system's encoding.
        qputenv("CORVANA_APP_DIR", QFile::encodeName(m_appDir.path()));
        Interaction::install(&m_interaction);
    }

    void init()
    {
        // Runs before each data row as well. A value the test does not set itself therefore reads
        // as its default.
        QSettings().clear();
        // The result is ignored, because the file is there only if the preceding test wrote one.
        QFile::remove(m_appDir.filePath(QStringLiteral("Currencies.txt")));
        // Empties the recorded lists, so a check such as informed.size() being 1 counts this row
        // alone.
        m_interaction = RecordingInteraction();
    }

    void formsCarryTheirNamesSizesTitlesAndIcons_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("title");
        QTest::newRow("result window") << "result"
                                       << "ResultFormClass" << QSize(354, 298) << "Results";
        QTest::newRow("preferences") << "preferences"
                                     << "PreferencesFormClass" << QSize(531, 377) << "Preferences";
        QTest::newRow("about box") << "about"
                                   << "AboutFormClass" << QSize(310, 230) << "About";
    }

    void formsCarryTheirNamesSizesTitlesAndIcons()
    {
        QFETCH(QString, form);
        QFETCH(QString, objectName);
        QFETCH(QSize, size);
        QFETCH(QString, title);
        // Owns the dialogs made for this row and deletes them on return. The result window is left
        // out of it on purpose: instance() hands out the shared one, which later tests go on
        // using.
        std::unique_ptr<QDialog> owned;
        QDialog* dialog = nullptr;
        if (form == QLatin1String("result"))
            dialog = ResultForm::instance();
        else if (form == QLatin1String("preferences"))
            dialog = (owned = std::make_unique<PreferencesForm>()).get();
        else
            dialog = (owned = std::make_unique<AboutForm>()).get();
        QCOMPARE(dialog->objectName(), objectName);
        QCOMPARE(dialog->size(), size);
        QCOMPARE(dialog->windowTitle(), title);
        // Asking for a pixmap shows that the icon can really be drawn, not merely that one was
        // set.
        QVERIFY(!dialog->windowIcon().pixmap(16).isNull());
    }

    void resultWindowTabOrder()
    {
        ResultForm* form = ResultForm::instance();
        QStringList order;
        // The walk starts at the button that should come first and follows the focus chain from
        // there.
        QWidget* widget = child<QWidget>(*form, "errorsButton");
        for (int i = 0; i < 5; ++i, widget = widget->nextInFocusChain()) {
            // The chain also links widgets that Tab does not stop at, such as labels. They are
            // skipped, so the five recorded names are the stops a user would meet.
            while (widget->focusPolicy() == Qt::NoFocus)
                widget = widget->nextInFocusChain();
            order << widget->objectName();
        }
        QCOMPARE(order, (QStringList{QStringLiteral("errorsButton"), QStringLiteral("warningsButton"),
                                     QStringLiteral("messagesButton"), QStringLiteral("tekstoLaukas"),
                                     QStringLiteral("pushButton")}));
    }

    // Result window

    void resultCountsColoursAndLineBreaks()
    {
        ResultForm* form = ResultForm::instance();
        // Window and log are shared with the other tests; entries left there would raise the
        // counts below.
        form->clear();
        ResultLog::instance().addError(QStringLiteral("first<br>second"));
        ResultLog::instance().addWarning(QStringLiteral("careful"));
        ResultLog::instance().addMessage(QStringLiteral("fine"));
        // Not forced: the error and the warning are reason enough for the window to come up.
        form->showResults(false);
        QVERIFY(form->isVisible());
        QCOMPARE(child<QPushButton>(*form, "errorsButton")->text(), QStringLiteral("Errors (1)"));
        QCOMPARE(child<QPushButton>(*form, "warningsButton")->text(), QStringLiteral("Warnings (1)"));
        QCOMPARE(child<QPushButton>(*form, "messagesButton")->text(), QStringLiteral("Messages (1)"));
        auto* text = child<QTextEdit>(*form, "tekstoLaukas");
        // The br tag in the first message arrives as a line break within its entry, and each entry
        // ends with a line break of its own.
        QCOMPARE(text->toPlainText(),
                 QStringLiteral("Error: first\nsecond\nWarning: careful\nMessage: fine\n"));
        // Colours are lost in the plain text, so the HTML is searched for them, in lower case so
        // that the spelling of the hex digits does not matter.
        const QString html = text->toHtml().toLower();
        QVERIFY(html.contains(QLatin1String("#cc0000")));
        QVERIFY(html.contains(QLatin1String("#011bd4")));
        QVERIFY(html.contains(QLatin1String("#09a402")));

        // A filter hides its kind at once; the counts stay.
        child<QPushButton>(*form, "errorsButton")->click();
        QCOMPARE(text->toPlainText(), QStringLiteral("Warning: careful\nMessage: fine\n"));
        QCOMPARE(child<QPushButton>(*form, "errorsButton")->text(), QStringLiteral("Errors (1)"));
        // A second click switches the filter off again. The form outlives this test, and with the
        // filter left on, later tests would miss their errors.
        child<QPushButton>(*form, "errorsButton")->click();
        form->hide();
    }

    void resultWindowComesUpOnlyForErrorsAndWarnings_data()
    {
        // The kind travels as an int, which QTest can store in a column without a registered type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("shown");
        QTest::newRow("messages alone") << int(KindMessage) << false << false;
        QTest::newRow("a warning") << int(KindWarning) << false << true;
        QTest::newRow("an error") << int(KindError) << false << true;
        QTest::newRow("forced, messages alone") << int(KindMessage) << true << true;
    }

    void resultWindowComesUpOnlyForErrorsAndWarnings()
    {
        QFETCH(int, kind);
        QFETCH(bool, force);
        QFETCH(bool, shown);
        ResultForm* form = ResultForm::instance();
        // A window still open from an earlier test would make the "messages alone" row fail, so it
        // is hidden before anything is logged.
        form->hide();
        form->clear();
        if (kind == KindMessage)
            ResultLog::instance().addMessage(QStringLiteral("x"));
        else if (kind == KindWarning)
            ResultLog::instance().addWarning(QStringLiteral("x"));
        else
            ResultLog::instance().addError(QStringLiteral("x"));
        form->showResults(force);
        // Example: one message with force false leaves the window hidden, while the same message
        // with force true brings it up.
        QCOMPARE(form->isVisible(), shown);
        form->hide();
    }

    void clearedResultsShowZeroCounts()
    {
        ResultForm* form = ResultForm::instance();
        // An error is shown first, so that the zero count and the empty text come from clear() and
        // not from a window that never held anything. Entries left by earlier tests do no harm,
        // since clear() removes them too.
        ResultLog::instance().addError(QStringLiteral("x"));
        form->showResults(true);
        form->clear();
        form->showResults(true);
        QCOMPARE(child<QPushButton>(*form, "errorsButton")->text(), QStringLiteral("Errors (0)"));
        QCOMPARE(child<QTextEdit>(*form, "tekstoLaukas")->toPlainText(), QString());
        form->hide();
    }

    // Preferences

    void preferencesShowTheStoredValues()
    {
        // Only some values are stored. The item check box and the mail text are left at their
        // defaults, which the form has to show as well.
        CorvanaSettings::setAllowCreateVendor(false);
        CorvanaSettings::setAllowUpdate(false);
        CorvanaSettings::setSender(CorvanaSettings::SenderSmtp);
        CorvanaSettings::setMailSubject(QStringLiteral("Your bill"));
        CorvanaSettings::setPdfTemplateUN(3);
        PreferencesForm form;
        // The dialog starts on page 4 of the stack, Document creation, not on the first page.
        QCOMPARE(child<QStackedWidget>(form, "stackedWidget")->currentIndex(), 4);
        QVERIFY(!child<QCheckBox>(form, "cbAllowImportVendor")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cbAllowImportItem")->isChecked());
        // This check box is worded the other way round from the setting: AllowUpdate false means
        // it is checked.
        QVERIFY(child<QCheckBox>(form, "cbDontAllowCheckUpdate")->isChecked());
        QVERIFY(child<QRadioButton>(form, "optUseCustom")->isChecked());
        QCOMPARE(child<QLineEdit>(form, "mailSubject")->text(), QStringLiteral("Your bill"));
        QCOMPARE(child<QPlainTextEdit>(form, "mailText")->toPlainText(), CorvanaSettings::mailText());
        // The stored number 3 selects German in a list of 14 languages.
        QCOMPARE(child<QComboBox>(form, "comPDFUNLang")->currentText(), QStringLiteral("German"));
        QCOMPARE(child<QComboBox>(form, "comPDFUNLang")->count(), 14);
    }

    // Once shown, the page list takes the focus; that must not make its first row current and
    // so switch to the first page.
    void preferencesOpenOnDocumentCreationWithNoRowCurrent()
    {
        PreferencesForm form;
        int page = -1;
        // The starting values are ones the checks below refuse. -1 is the expected row, so this
        // one starts at -2; if the callback never ran or left early, the comparisons would fail
        // instead of passing by accident.
        int row = -2;
        int pageAfterChoice = -1;
        // Queued before exec(), which blocks until the dialog ends. A failed QVERIFY inside leaves
        // only the lambda, so the comparisons are made after exec() on the collected values.
        onNextModal([&](QWidget* modal) {
            // Keyboard focus is handed out when the window becomes active. Reading the row earlier
            // would miss the very moment this test is about.
            QVERIFY(QTest::qWaitForWindowActive(modal));
            auto* pages = child<QListWidget>(form, "listWidget");
            QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
            // Lets events that follow from the focus change run before page and row are read.
            QCoreApplication::processEvents();
            page = child<QStackedWidget>(form, "stackedWidget")->currentIndex();
            row = pages->currentRow();
            // Row and page share their index, so row 2 has to bring up page 2.
            pages->setCurrentRow(2);
            pageAfterChoice = child<QStackedWidget>(form, "stackedWidget")->currentIndex();
            // Ends exec(); without it the dialog would wait for a user.
            child<QPushButton>(form, "btnCancel")->click();
        });
        form.exec();
        QCOMPARE(page, 4);
        QCOMPARE(row, -1);
        QCOMPARE(pageAfterChoice, 2);
    }

    void storedLayoutChoiceWins_data()
    {
        QTest::addColumn<bool>("un");
        QTest::newRow("United Nations") << true;
        QTest::newRow("custom stylesheet") << false;
    }

    void storedLayoutChoiceWins()
    {
        QFETCH(bool, un);
        CorvanaSettings::setIsPDFTemplateUN(un);
        // Both layouts get a stored value, so that only the flag decides which radio button starts
        // out checked.
        CorvanaSettings::setPdfTemplateUN(7);
        CorvanaSettings::setPdfTemplate(QStringLiteral("/tmp/own.xsl"));
        PreferencesForm form;
        QCOMPARE(child<QRadioButton>(form, "optUnitedNations")->isChecked(), un);
        QCOMPARE(child<QRadioButton>(form, "optCustomStylesheet")->isChecked(), !un);
        // Afterwards the user's edits pick the layout.
        child<QComboBox>(form, "comPDFUNLang")->setCurrentIndex(2);
        QVERIFY(child<QRadioButton>(form, "optUnitedNations")->isChecked());
        // setText() emits textChanged but not textEdited, so the form has to react to the former
        // for this switch to happen.
        child<QLineEdit>(form, "txtPDFCustomStylesheet")->setText(QStringLiteral("/tmp/other.xsl"));
        QVERIFY(child<QRadioButton>(form, "optCustomStylesheet")->isChecked());
    }

    void automaticSenderShowsNoChoiceAndIsKept()
    {
        // None of the choices on offer stands for the automatic sender, so neither radio button is
        // checked. Apply must then keep the stored 0 and not read the missing choice as a new one.
        CorvanaSettings::setSender(CorvanaSettings::SenderAutomatic);
        PreferencesForm form;
        form.show();
        QVERIFY(!child<QRadioButton>(form, "optUseOutlookAuto")->isVisible());
        QVERIFY(!child<QRadioButton>(form, "optUseMapi")->isChecked());
        QVERIFY(!child<QRadioButton>(form, "optUseCustom")->isChecked());
        child<QPushButton>(form, "btnApply")->click();
        QCOMPARE(CorvanaSettings::sender(), 0);
    }

    void applyWritesEverythingAndCancelNothingMore()
    {
        // Has to come before the form is built, as init() removed the file and the currency list
        // would be empty.
        writeCurrencies("EUR USD GBP");
        PreferencesForm form;
        child<QCheckBox>(form, "cbAllowImportItem")->setChecked(false);
        child<QRadioButton>(form, "optUseMapi")->setChecked(true);
        child<QLineEdit>(form, "mailSubject")->setText(QStringLiteral("Bill"));
        // Index 2 of "EUR USD GBP" is GBP, the code expected in the settings after Apply.
        child<QComboBox>(form, "comUBLCurrency")->setCurrentIndex(2);
        child<QPushButton>(form, "btnApply")->click();
        QCOMPARE(CorvanaSettings::allowCreateItem(), false);
        // The mail program choice is stored as 2.
        QCOMPARE(CorvanaSettings::sender(), 2);
        QCOMPARE(CorvanaSettings::mailSubject(), QStringLiteral("Bill"));
        QCOMPARE(CorvanaSettings::ublCurrencyCode(), QStringLiteral("GBP"));
        // Nothing was changed on the update page, yet its value is written: the key exists now.
        QVERIFY(QSettings().contains(QStringLiteral("Preferences/AllowUpdate")));
        // Cancel drops this later edit but does not undo what Apply has already written, so the
        // subject stays "Bill".
        child<QLineEdit>(form, "mailSubject")->setText(QStringLiteral("Changed after apply"));
        child<QPushButton>(form, "btnCancel")->click();
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(CorvanaSettings::mailSubject(), QStringLiteral("Bill"));
    }

    // The Sending page keeps the mail server's settings; the password field starts empty and an
    // empty one is not written anywhere.
    void mailServerOnTheSendingPage()
    {
        {
            // The first form is gone before the second is built, so what the second one shows can
            // only have come through the settings.
            PreferencesForm form;
            // The blank before the host and the one after the user name are there to be trimmed:
            // the settings must hold "smtp.acme.test" and "anna".
            child<QLineEdit>(form, "txtRelayHost")->setText(QStringLiteral(" smtp.acme.test"));
            child<QLineEdit>(form, "txtRelayPort")->setText(QStringLiteral("2587"));
            // The second entry of the security list is stored under the key "tls", and reading
            // that key back must select index 1 again.
            child<QComboBox>(form, "comRelaySecurity")->setCurrentIndex(1);
            child<QLineEdit>(form, "txtRelayUser")->setText(QStringLiteral("anna "));
            QCOMPARE(child<QLineEdit>(form, "txtRelayPassword")->echoMode(), QLineEdit::Password);
            child<QPushButton>(form, "btnApply")->click();
        }
        QCOMPARE(CorvanaSettings::relayHost(), QStringLiteral("smtp.acme.test"));
        QCOMPARE(CorvanaSettings::relayPort(), 2587);
        QCOMPARE(CorvanaSettings::relaySecurity(), QStringLiteral("tls"));
        QCOMPARE(CorvanaSettings::relayUser(), QStringLiteral("anna"));
        PreferencesForm again;
        QCOMPARE(child<QLineEdit>(again, "txtRelayHost")->text(), QStringLiteral("smtp.acme.test"));
        QCOMPARE(child<QLineEdit>(again, "txtRelayPort")->text(), QStringLiteral("2587"));
        QCOMPARE(child<QComboBox>(again, "comRelaySecurity")->currentIndex(), 1);
        QCOMPARE(child<QLineEdit>(again, "txtRelayPassword")->text(), QString());
        // Goes through every key in the store, so a password saved under any group would be
        // noticed by its key, in upper or lower case.
        for (const QString& key : QSettings().allKeys())
            QVERIFY2(!key.contains(QStringLiteral("assword"), Qt::CaseInsensitive), qPrintable(key));
        // Removing a group's name takes the keys below it along.
        QSettings().remove(QStringLiteral("Preferences/Relay"));
    }

    // Without a program for mailto links the page says that the own mailer sends.
    void sendingPageSaysWhenNoMailProgramIsThere()
    {
        {
            PreferencesForm form;
            form.show();
            // isHidden() reports the label's own flag, whichever page of the stack is on show.
            // isVisible() would also be false just because another page is open.
            QVERIFY(!child<QLabel>(form, "lblNoMailProgram")->isHidden());
            QCOMPARE(child<QRadioButton>(form, "optUseMapi")->text(),
                     QStringLiteral("Use your mail program"));
        }
        // Registered between the two forms, so the same label goes from shown to hidden for this
        // reason alone.
        QVERIFY(registerMailProgram());
        PreferencesForm form;
        form.show();
        QVERIFY(child<QLabel>(form, "lblNoMailProgram")->isHidden());
    }

    void okAppliesAndAccepts()
    {
        PreferencesForm form;
        child<QLineEdit>(form, "mailSubject")->setText(QStringLiteral("By OK"));
        // Apply is not pressed first: OK has to write the settings by itself before it accepts.
        child<QPushButton>(form, "btnOK")->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(CorvanaSettings::mailSubject(), QStringLiteral("By OK"));
    }

    // The e-invoice format on the Document creation page: the stored value shown, an unknown one
    // shown as the default, the choice stored as its key.
    void eInvoiceFormat_data()
    {
        // The rows together give the order of the list: 0 is ubl20, 1 is peppol-bis3 and 2 is
        // xrechnung-ubl.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("default to XRechnung") << "" << 0 << 2 << "xrechnung-ubl";
        QTest::newRow("Peppol kept") << "peppol-bis3" << 1 << 1 << "peppol-bis3";
        // An unknown key shows as entry 0. Choosing 0 again changes nothing in the list, yet Apply
        // replaces "ubl21" with "ubl20".
        QTest::newRow("unknown to UBL 2.0") << "ubl21" << 0 << 0 << "ubl20";
    }

    void eInvoiceFormat()
    {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        QFETCH(int, chosen);
        QFETCH(QString, written);
        // An empty value stands for a key that is not there at all, which is how a first start
        // finds the store.
        if (stored.isEmpty())
            QSettings().remove(QStringLiteral("EInvoice/Format"));
        else
            CorvanaSettings::setEInvoiceFormat(stored);
        PreferencesForm form;
        auto* combo = child<QComboBox>(form, "comEInvoiceFormat");
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentIndex(), shown);
        combo->setCurrentIndex(chosen);
        child<QPushButton>(form, "btnApply")->click();
        QCOMPARE(CorvanaSettings::eInvoiceFormat(), written);
    }

    // The seller's details on the E-invoicing page: shown from the settings and written back,
    // trimmed; usable only while an EN 16931 format is chosen.
    void sellerDetailsRoundTrip()
    {
        // An EN 16931 format comes first; with UBL 2.0 the four fields would be disabled.
        CorvanaSettings::setEInvoiceFormat(QStringLiteral("peppol-bis3"));
        CorvanaSettings::setEInvoiceSellerVATID(QStringLiteral("BE0477472701"));
        CorvanaSettings::setEInvoiceSellerEndpoint(QStringLiteral("0208:0477472701"));
        CorvanaSettings::setEInvoiceSellerIBAN(QStringLiteral("BE71 0961 2345 6769"));
        CorvanaSettings::setEInvoiceSellerBIC(QStringLiteral("GKCCBEBB"));
        {
            PreferencesForm form;
            // List row and stack page are tied by their index alone, so both are checked at 5.
            // Inserting a page in only one of them would open the wrong page.
            QCOMPARE(child<QListWidget>(form, "listWidget")->item(5)->text(), QStringLiteral("E-invoicing"));
            QCOMPARE(child<QStackedWidget>(form, "stackedWidget")->widget(5)->objectName(),
                     QStringLiteral("pgEInvoicing"));
            QCOMPARE(child<QLineEdit>(form, "txtSellerVATID")->text(), QStringLiteral("BE0477472701"));
            QCOMPARE(child<QLineEdit>(form, "txtSellerEndpoint")->text(), QStringLiteral("0208:0477472701"));
            // The blanks inside the number are part of the stored text and come back unchanged.
            QCOMPARE(child<QLineEdit>(form, "txtSellerIBAN")->text(), QStringLiteral("BE71 0961 2345 6769"));
            QCOMPARE(child<QLineEdit>(form, "txtSellerBIC")->text(), QStringLiteral("GKCCBEBB"));
            for (const char* name :
                 {"txtSellerVATID", "txtSellerEndpoint", "txtSellerIBAN", "txtSellerBIC"}) {
                QVERIFY2(child<QLineEdit>(form, name)->isEnabled(), name);
                QVERIFY2(!child<QLineEdit>(form, name)->toolTip().isEmpty(), name);
            }
            // Blanks on both sides, which must be gone in the stored value. The other three fields
            // change too, so the old values cannot pass for new ones.
            child<QLineEdit>(form, "txtSellerVATID")->setText(QStringLiteral(" DE136695976 "));
            child<QLineEdit>(form, "txtSellerEndpoint")->setText(QStringLiteral("9930:DE136695976"));
            child<QLineEdit>(form, "txtSellerIBAN")->setText(QStringLiteral("DE89370400440532013000"));
            child<QLineEdit>(form, "txtSellerBIC")->setText(QStringLiteral("COBADEFFXXX"));
            child<QPushButton>(form, "btnOK")->click();
            QCOMPARE(form.result(), int(QDialog::Accepted));
            // Nothing was reported, so all four new values passed the check that OK makes.
            QVERIFY(m_interaction.informed.isEmpty());
        }
        QCOMPARE(CorvanaSettings::eInvoiceSellerVATID(), QStringLiteral("DE136695976"));
        QCOMPARE(CorvanaSettings::eInvoiceSellerEndpoint(), QStringLiteral("9930:DE136695976"));
        QCOMPARE(CorvanaSettings::eInvoiceSellerIBAN(), QStringLiteral("DE89370400440532013000"));
        QCOMPARE(CorvanaSettings::eInvoiceSellerBIC(), QStringLiteral("COBADEFFXXX"));
        // The labels name their fields, so Alt and the letter reach them.
        PreferencesForm again;
        // Alt and a letter work only through the label's buddy. The cast also fails for a null
        // buddy, so a label tied to nothing is caught.
        for (const char* name : {"lblSellerVATID", "lblSellerEndpoint", "lblSellerIBAN", "lblSellerBIC"})
            QVERIFY2(qobject_cast<QLineEdit*>(child<QLabel>(again, name)->buddy()), name);
        // Saving the seller's details left the format alone: peppol-bis3 is still entry 1.
        QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("comEInvoiceFormat"))->currentIndex(), 1);
    }

    void sellerDetailsOnlyForEn16931Formats()
    {
        CorvanaSettings::setEInvoiceFormat(QStringLiteral("ubl20"));
        // Not UBL 2.0's business: a malformed value it cannot edit does not hold the dialog.
        CorvanaSettings::setEInvoiceSellerIBAN(QStringLiteral("BE00 0000"));
        PreferencesForm form;
        auto* combo = child<QComboBox>(form, "comEInvoiceFormat");
        auto* iban = child<QLineEdit>(form, "txtSellerIBAN");
        QVERIFY(!iban->isEnabled());
        QVERIFY(!child<QLineEdit>(form, "txtSellerVATID")->isEnabled());
        // The fields follow the list at once, without Apply: off at entry 0, on at entry 2, off
        // again at 0.
        combo->setCurrentIndex(2);
        QVERIFY(iban->isEnabled());
        combo->setCurrentIndex(0);
        QVERIFY(!child<QLineEdit>(form, "txtSellerBIC")->isEnabled());
        // UBL 2.0 is chosen again at this point, so the malformed IBAN is not checked. The dialog
        // closes without a message and the stored value stays as it was.
        child<QPushButton>(form, "btnOK")->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(m_interaction.informed.isEmpty());
        QCOMPARE(CorvanaSettings::eInvoiceSellerIBAN(), QStringLiteral("BE00 0000"));
    }

    // A malformed detail names itself and keeps the dialog open with nothing written; empty
    // ones are no error (the conversion then falls back or leaves the term out).
    void malformedSellerDetailKeepsTheDialogOpen_data()
    {
        // "named" is the beginning of the message expected for the bad value, and "mended" is what
        // the second OK must accept. Some rows mend with an empty text, which shows that clearing
        // a field is enough.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("mended");
        // Only the check digits differ from the valid number. Under the IBAN's modulo 97 rule BE71
        // leaves 1, as it must, and BE72 leaves 2.
        QTest::newRow("IBAN with a wrong check digit") << "txtSellerIBAN"
                                                       << "BE72 0961 2345 6769"
                                                       << "The IBAN \"BE72 0961 2345 6769\" is malformed"
                                                       << "BE71 0961 2345 6769";
        // Eight characters where a Belgian IBAN has sixteen.
        QTest::newRow("IBAN too short") << "txtSellerIBAN"
                                        << "BE71 0961"
                                        << "The IBAN \"BE71 0961\" is malformed"
                                        << "DE89370400440532013000";
        QTest::newRow("IBAN without country") << "txtSellerIBAN"
                                              << "7109 6123 4567 6900"
                                              << "The IBAN \"7109 6123 4567 6900\" is malformed"
                                              << "";
        // The mended value has a blank and dots. They do not make it malformed, and it is stored
        // just as typed.
        QTest::newRow("VAT id without country prefix") << "txtSellerVATID"
                                                       << "0477472701"
                                                       << "The VAT identifier \"0477472701\" is malformed"
                                                       << "BE 0477.472.701";
        // Fourteen digits follow the country prefix, more than the twelve characters that the
        // longest EU numbers have.
        QTest::newRow("VAT id too long") << "txtSellerVATID"
                                         << "BE12345678901234"
                                         << "The VAT identifier \"BE12345678901234\" is malformed"
                                         << "DE136695976";
        QTest::newRow("endpoint without scheme") << "txtSellerEndpoint"
                                                 << "0477472701"
                                                 << "The electronic address \"0477472701\" is malformed"
                                                 << "0208:0477472701";
        // Three digits stand before the colon instead of the four in "0208".
        QTest::newRow("endpoint with a short scheme")
            << "txtSellerEndpoint"
            << "208:0477472701"
            << "The electronic address \"208:0477472701\" is malformed"
            << "9930:DE136695976";
        QTest::newRow("endpoint without id") << "txtSellerEndpoint"
                                             << "0208:"
                                             << "The electronic address \"0208:\" is malformed"
                                             << "";
        // A BIC has 8 or 11 characters; the mended one has 11.
        QTest::newRow("BIC of 9 characters") << "txtSellerBIC"
                                             << "GKCCBEBB1"
                                             << "The BIC \"GKCCBEBB1\" is malformed"
                                             << "COBADEFFXXX";
        // The length of 8 is right here, but a digit stands among the first four characters.
        QTest::newRow("BIC with digits in the bank code") << "txtSellerBIC"
                                                          << "GK1CBEBB"
                                                          << "The BIC \"GK1CBEBB\" is malformed"
                                                          << "GKCCBEBB";
    }

    void malformedSellerDetailKeepsTheDialogOpen()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, named);
        QFETCH(QString, mended);
        CorvanaSettings::setEInvoiceFormat(QStringLiteral("xrechnung-ubl"));
        // Serves as a witness: if the refused OK wrote anything, this subject would be replaced by
        // the one typed in the callback.
        CorvanaSettings::setMailSubject(QStringLiteral("Stored before"));
        PreferencesForm form;
        // These start out with values that the checks after exec() reject, in case the callback
        // leaves early.
        bool openAfterOk = false;
        QWidget* focused = nullptr;
        int page = -1;
        QString subjectAfterRefusal;
        onNextModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            child<QLineEdit>(form, "mailSubject")->setText(QStringLiteral("Written once mended"));
            // The field is filled while another page is open, so the refusal has to turn to page 5
            // and put the focus into the field by itself.
            form.findChild<QLineEdit*>(field)->setText(value);
            child<QPushButton>(form, "btnOK")->click();
            // All of this is read between the two presses of OK, because the second one closes the
            // dialog and writes the settings.
            openAfterOk = form.isVisible();
            focused = QApplication::focusWidget();
            page = child<QStackedWidget>(form, "stackedWidget")->currentIndex();
            subjectAfterRefusal = CorvanaSettings::mailSubject();
            // With the value mended, the second OK goes through and ends exec().
            form.findChild<QLineEdit*>(field)->setText(mended);
            child<QPushButton>(form, "btnOK")->click();
        });
        form.exec();
        QVERIFY(openAfterOk);
        QCOMPARE(focused, form.findChild<QWidget*>(field));
        QCOMPARE(page, 5);
        QCOMPARE(subjectAfterRefusal, QStringLiteral("Stored before"));
        // Exactly one message: the first OK reported the bad value and the second had nothing to
        // report.
        QCOMPARE(m_interaction.informed.size(), 1);
        // The record joins title and text with a bar. Only the beginning is compared, which leaves
        // the rest of the wording free.
        QVERIFY2(m_interaction.informed.constFirst().startsWith(QStringLiteral("Preferences|") + named),
                 qPrintable(m_interaction.informed.constFirst()));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(CorvanaSettings::mailSubject(), QStringLiteral("Written once mended"));
        // Picks the getter that belongs to the row's field; whatever is not IBAN, BIC or VAT id is
        // the endpoint.
        const QString stored = field == QLatin1String("txtSellerIBAN") ? CorvanaSettings::eInvoiceSellerIBAN()
                               : field == QLatin1String("txtSellerBIC") ? CorvanaSettings::eInvoiceSellerBIC()
                               : field == QLatin1String("txtSellerVATID")
                                   ? CorvanaSettings::eInvoiceSellerVATID()
                                   : CorvanaSettings::eInvoiceSellerEndpoint();
        QCOMPARE(stored, mended);
    }

    // Apply refuses alike and writes nothing; a valid IBAN in lower case with blanks is taken.
    void applyChecksTheIban()
    {
        CorvanaSettings::setEInvoiceFormat(QStringLiteral("peppol-bis3"));
        PreferencesForm form;
        auto* iban = child<QLineEdit>(form, "txtSellerIBAN");
        // One digit off: the valid number ends in 00, so 01 breaks the check.
        iban->setText(QStringLiteral("NL91ABNA0417164301"));
        child<QPushButton>(form, "btnApply")->click();
        QCOMPARE(m_interaction.informed.size(), 1);
        QCOMPARE(CorvanaSettings::eInvoiceSellerIBAN(), QString());
        // The outer blanks are trimmed, while the lower case and the inner blanks are stored as
        // typed. They are disregarded only for the check.
        iban->setText(QStringLiteral(" nl91 abna 0417 1643 00 "));
        child<QPushButton>(form, "btnApply")->click();
        // Still the one message from the first Apply, so the second one was accepted silently.
        QCOMPARE(m_interaction.informed.size(), 1);
        QCOMPARE(CorvanaSettings::eInvoiceSellerIBAN(), QStringLiteral("nl91 abna 0417 1643 00"));
    }

    // Return presses OK wherever it is typed, whichever page is open, also the one that holds
    // the update button.
    void returnPressesOk_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("focus");
        QTest::newRow("subject field") << "pgSendForm"
                                       << "mailSubject";
        QTest::newRow("page list on the update page") << "pgUpdate"
                                                      << "listWidget";
    }

    void returnPressesOk()
    {
        QFETCH(QString, page);
        QFETCH(QString, focus);
        PreferencesForm form;
        auto* pages = child<QStackedWidget>(form, "stackedWidget");
        pages->setCurrentWidget(form.findChild<QWidget*>(page));
        // Where the keyboard focus starts when the dialog opens on a desktop.
        child<QWidget>(form, "listWidget")->setFocus();
        form.show();
        // In a QDialog, Return clicks the default button, and an auto-default button can take that
        // role over. This makes sure OK still has it once the dialog is shown.
        QVERIFY(child<QPushButton>(form, "btnOK")->isDefault());
        child<QLineEdit>(form, "mailSubject")->setText(QStringLiteral("By Return"));
        // The key goes to the focused widget first and reaches the dialog only if that widget lets
        // it pass. The subject text then shows that OK was clicked and not just the dialog closed.
        QTest::keyClick(form.findChild<QWidget*>(focus), Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(CorvanaSettings::mailSubject(), QStringLiteral("By Return"));
    }

    void currencyFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("shown");
        QTest::newRow("blank-separated")
            << QByteArray("EUR USD GBP") << true << QStringLiteral("USD")
            << QStringList{QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP")}
            << QStringLiteral("USD");
        // With USD not in the list the first entry is shown, and Apply then stores EUR in place of
        // USD.
        QTest::newRow("stored code not listed")
            << QByteArray("EUR GBP") << true << QStringLiteral("USD")
            << QStringList{QStringLiteral("EUR"), QStringLiteral("GBP")} << QStringLiteral("EUR");
        // Only blanks separate the codes. Line breaks do not, so the whole file becomes a single
        // entry, which is shown and stored although USD was set.
        QTest::newRow("one per line")
            << QByteArray("EUR\nUSD\nGBP") << true << QStringLiteral("USD")
            << QStringList{QStringLiteral("EUR\nUSD\nGBP")} << QStringLiteral("EUR\nUSD\nGBP");
        // Without a file the list is empty. Apply must then keep USD rather than store the empty
        // text on show.
        QTest::newRow("missing") << QByteArray() << false << "USD" << QStringList() << "";
    }

    void currencyFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        QFETCH(QString, stored);
        QFETCH(QStringList, entries);
        QFETCH(QString, shown);
        if (present)
            writeCurrencies(content);
        CorvanaSettings::setUblCurrencyCode(stored);
        PreferencesForm form;
        auto* combo = child<QComboBox>(form, "comUBLCurrency");
        QStringList listed;
        for (int i = 0; i < combo->count(); ++i)
            listed << combo->itemText(i);
        QCOMPARE(listed, entries);
        QCOMPARE(combo->currentText(), shown);
        child<QPushButton>(form, "btnApply")->click();
        // Without a list the stored code is left alone; otherwise the shown entry is stored.
        QCOMPARE(CorvanaSettings::ublCurrencyCode(), present ? shown : stored);
    }

    void browsingForTemplates_data()
    {
        // An empty "chosen" plays the cancelled file dialog.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("UBL, chosen") << "btnBrowseUBLTemplate"
                                     << "txtUBLTemplate"
                                     << "XML file (*.xml);;All files (*.*)"
                                     << "/data/own-template.xml";
        QTest::newRow("UBL, cancelled") << "btnBrowseUBLTemplate"
                                        << "txtUBLTemplate"
                                        << "XML file (*.xml);;All files (*.*)"
                                        << "";
        QTest::newRow("stylesheet, chosen") << "btnBrowsePDFStylesheet"
                                            << "txtPDFCustomStylesheet"
                                            << "XSL file (*.xsl);;All files (*.*)"
                                            << "/data/own.xsl";
    }

    void browsingForTemplates()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, filter);
        QFETCH(QString, chosen);
        // The path that the recorder returns in place of a real file dialog.
        m_interaction.fileToOpen = chosen;
        PreferencesForm form;
        auto* edit = form.findChild<QLineEdit*>(field);
        const QString before = edit->text();
        // Looked up by the common base class, so it does not matter which kind of button the form
        // uses.
        form.findChild<QAbstractButton*>(button)->click();
        // Comparing the whole list also proves that the click opened exactly one file dialog.
        QCOMPARE(m_interaction.fileDialogs, QStringList{QStringLiteral("Select template|") + filter});
        // Cancelling must not blank the field: the text from before the click stays.
        QCOMPARE(edit->text(), chosen.isEmpty() ? before : chosen);
    }

    void checkForUpdatesButtonStartsTheUpdater()
    {
        PreferencesForm form;
        child<QPushButton>(form, "btnCheckUpdate")->click();
        QCOMPARE(m_interaction.starts.size(), 1);
        // The start is recorded and no updater runs. Only the program and its first argument are
        // compared; what follows the last bar is left open.
        QVERIFY(m_interaction.starts.at(0).startsWith(QLatin1String("Skyrig|Skyrig.ini|")));
    }

    // About box

    void aboutBoxHasAFixedSize()
    {
        AboutForm about;
        about.show();
        QCOMPARE(about.size(), QSize(310, 230));
        QCOMPARE(about.minimumSize(), QSize(310, 230));
        QCOMPARE(about.maximumSize(), QSize(310, 230));
        // Minimum and maximum are equal, so Qt clamps the 500 by 400 back to 310 by 230.
        about.resize(500, 400);
        QCOMPARE(about.size(), QSize(310, 230));
        child<QPushButton>(about, "bntOK")->click();
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    // The helper every dialog test answers through: an answer that returns before it closed its
    // dialog, as a failed check does, must end the dialog at once instead of leaving the test
    // waiting for CTest's time limit.
    void answeredDialogNeverStaysOpen_data()
    {
        QTest::addColumn<bool>("answerCloses");
        QTest::addColumn<int>("result");
        QTest::newRow("answer accepts") << true << int(QDialog::Accepted);
        QTest::newRow("answer returns early") << false << int(QDialog::Rejected);
    }

    void answeredDialogNeverStaysOpen()
    {
        QFETCH(bool, answerCloses);
        QFETCH(int, result);
        QDialog dialog;
        bool answered = false;
        onNextModal([&](QWidget* modal) {
            // Noted before anything else, so a dialog that ended without its answer being called
            // can be told apart.
            answered = true;
            // In the second row the answer returns with the dialog still open. The helper then has
            // to end it, and the expected result is Rejected.
            if (answerCloses)
                static_cast<QDialog*>(modal)->accept();
        });
        // Stands in for the time limit; it only fires when the helper leaves the dialog open.
        bool timedOut = false;
        // Bound to the dialog: once that is destroyed at the end of the function the timer is
        // dropped, so the lambda cannot touch local variables that no longer exist.
        QTimer::singleShot(5000, &dialog, [&] {
            timedOut = true;
            // Ends exec() so that the test can fail with its own message instead of hanging.
            dialog.accept();
        });
        const int ended = dialog.exec();
        QVERIFY(answered);
        QVERIFY2(!timedOut, "the dialog stayed open after its answer");
        QCOMPARE(ended, result);
    }

    // Taken out before the test object and its recorder are destroyed; the installed pointer would
    // dangle otherwise.
    void cleanupTestCase() { Interaction::install(nullptr); }
};

QTEST_MAIN(TestUiDialogs)
#include "test_ui_dialogs.moc"
