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
    QTemporaryDir m_appDir;
    RecordingInteraction m_interaction;

    template <typename T> static T* child(QWidget& parent, const char* name)
    {
        T* found = parent.findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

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
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        qputenv("CORVANA_APP_DIR", QFile::encodeName(m_appDir.path()));
        Interaction::install(&m_interaction);
    }

    void init()
    {
        QSettings().clear();
        QFile::remove(m_appDir.filePath(QStringLiteral("Currencies.txt")));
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
        QVERIFY(!dialog->windowIcon().pixmap(16).isNull());
    }

    void resultWindowTabOrder()
    {
        ResultForm* form = ResultForm::instance();
        QStringList order;
        QWidget* widget = child<QWidget>(*form, "errorsButton");
        for (int i = 0; i < 5; ++i, widget = widget->nextInFocusChain()) {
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
        form->clear();
        ResultLog::instance().addError(QStringLiteral("first<br>second"));
        ResultLog::instance().addWarning(QStringLiteral("careful"));
        ResultLog::instance().addMessage(QStringLiteral("fine"));
        form->showResults(false);
        QVERIFY(form->isVisible());
        QCOMPARE(child<QPushButton>(*form, "errorsButton")->text(), QStringLiteral("Errors (1)"));
        QCOMPARE(child<QPushButton>(*form, "warningsButton")->text(), QStringLiteral("Warnings (1)"));
        QCOMPARE(child<QPushButton>(*form, "messagesButton")->text(), QStringLiteral("Messages (1)"));
        auto* text = child<QTextEdit>(*form, "tekstoLaukas");
        QCOMPARE(text->toPlainText(),
                 QStringLiteral("Error: first\nsecond\nWarning: careful\nMessage: fine\n"));
        const QString html = text->toHtml().toLower();
        QVERIFY(html.contains(QLatin1String("#cc0000")));
        QVERIFY(html.contains(QLatin1String("#011bd4")));
        QVERIFY(html.contains(QLatin1String("#09a402")));

        // A filter hides its kind at once; the counts stay.
        child<QPushButton>(*form, "errorsButton")->click();
        QCOMPARE(text->toPlainText(), QStringLiteral("Warning: careful\nMessage: fine\n"));
        QCOMPARE(child<QPushButton>(*form, "errorsButton")->text(), QStringLiteral("Errors (1)"));
        child<QPushButton>(*form, "errorsButton")->click();
        form->hide();
    }

    void resultWindowComesUpOnlyForErrorsAndWarnings_data()
    {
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
        form->hide();
        form->clear();
        if (kind == KindMessage)
            ResultLog::instance().addMessage(QStringLiteral("x"));
        else if (kind == KindWarning)
            ResultLog::instance().addWarning(QStringLiteral("x"));
        else
            ResultLog::instance().addError(QStringLiteral("x"));
        form->showResults(force);
        QCOMPARE(form->isVisible(), shown);
        form->hide();
    }

    void clearedResultsShowZeroCounts()
    {
        ResultForm* form = ResultForm::instance();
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
        CorvanaSettings::setAllowCreateVendor(false);
        CorvanaSettings::setAllowUpdate(false);
        CorvanaSettings::setSender(CorvanaSettings::SenderSmtp);
        CorvanaSettings::setMailSubject(QStringLiteral("Your bill"));
        CorvanaSettings::setPdfTemplateUN(3);
        PreferencesForm form;
        QCOMPARE(child<QStackedWidget>(form, "stackedWidget")->currentIndex(), 4);
        QVERIFY(!child<QCheckBox>(form, "cbAllowImportVendor")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cbAllowImportItem")->isChecked());
        QVERIFY(child<QCheckBox>(form, "cbDontAllowCheckUpdate")->isChecked());
        QVERIFY(child<QRadioButton>(form, "optUseCustom")->isChecked());
        QCOMPARE(child<QLineEdit>(form, "mailSubject")->text(), QStringLiteral("Your bill"));
        QCOMPARE(child<QPlainTextEdit>(form, "mailText")->toPlainText(), CorvanaSettings::mailText());
        QCOMPARE(child<QComboBox>(form, "comPDFUNLang")->currentText(), QStringLiteral("German"));
        QCOMPARE(child<QComboBox>(form, "comPDFUNLang")->count(), 14);
    }

    // Once shown, the page list takes the focus; that must not make its first row current and
    // so switch to the first page.
    void preferencesOpenOnDocumentCreationWithNoRowCurrent()
    {
        PreferencesForm form;
        int page = -1;
        int row = -2;
        int pageAfterChoice = -1;
        onNextModal([&](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowActive(modal));
            auto* pages = child<QListWidget>(form, "listWidget");
            QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
            QCoreApplication::processEvents();
            page = child<QStackedWidget>(form, "stackedWidget")->currentIndex();
            row = pages->currentRow();
            pages->setCurrentRow(2);
            pageAfterChoice = child<QStackedWidget>(form, "stackedWidget")->currentIndex();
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
        CorvanaSettings::setPdfTemplateUN(7);
        CorvanaSettings::setPdfTemplate(QStringLiteral("/tmp/own.xsl"));
        PreferencesForm form;
        QCOMPARE(child<QRadioButton>(form, "optUnitedNations")->isChecked(), un);
        QCOMPARE(child<QRadioButton>(form, "optCustomStylesheet")->isChecked(), !un);
        // Afterwards the user's edits pick the layout.
        child<QComboBox>(form, "comPDFUNLang")->setCurrentIndex(2);
        QVERIFY(child<QRadioButton>(form, "optUnitedNations")->isChecked());
        child<QLineEdit>(form, "txtPDFCustomStylesheet")->setText(QStringLiteral("/tmp/other.xsl"));
        QVERIFY(child<QRadioButton>(form, "optCustomStylesheet")->isChecked());
    }

    void automaticSenderShowsNoChoiceAndIsKept()
    {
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
        writeCurrencies("EUR USD GBP");
        PreferencesForm form;
        child<QCheckBox>(form, "cbAllowImportItem")->setChecked(false);
        child<QRadioButton>(form, "optUseMapi")->setChecked(true);
        child<QLineEdit>(form, "mailSubject")->setText(QStringLiteral("Bill"));
        child<QComboBox>(form, "comUBLCurrency")->setCurrentIndex(2);
        child<QPushButton>(form, "btnApply")->click();
        QCOMPARE(CorvanaSettings::allowCreateItem(), false);
        QCOMPARE(CorvanaSettings::sender(), 2);
        QCOMPARE(CorvanaSettings::mailSubject(), QStringLiteral("Bill"));
        QCOMPARE(CorvanaSettings::ublCurrencyCode(), QStringLiteral("GBP"));
        // Nothing was changed on the update page, yet its value is written: the key exists now.
        QVERIFY(QSettings().contains(QStringLiteral("Preferences/AllowUpdate")));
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
            PreferencesForm form;
            child<QLineEdit>(form, "txtRelayHost")->setText(QStringLiteral(" smtp.acme.test"));
            child<QLineEdit>(form, "txtRelayPort")->setText(QStringLiteral("2587"));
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
        for (const QString& key : QSettings().allKeys())
            QVERIFY2(!key.contains(QStringLiteral("assword"), Qt::CaseInsensitive), qPrintable(key));
        QSettings().remove(QStringLiteral("Preferences/Relay"));
    }

    // Without a program for mailto links the page says that the own mailer sends.
    void sendingPageSaysWhenNoMailProgramIsThere()
    {
        {
            PreferencesForm form;
            form.show();
            QVERIFY(!child<QLabel>(form, "lblNoMailProgram")->isHidden());
            QCOMPARE(child<QRadioButton>(form, "optUseMapi")->text(),
                     QStringLiteral("Use your mail program"));
        }
        QVERIFY(registerMailProgram());
        PreferencesForm form;
        form.show();
        QVERIFY(child<QLabel>(form, "lblNoMailProgram")->isHidden());
    }

    void okAppliesAndAccepts()
    {
        PreferencesForm form;
        child<QLineEdit>(form, "mailSubject")->setText(QStringLiteral("By OK"));
        child<QPushButton>(form, "btnOK")->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(CorvanaSettings::mailSubject(), QStringLiteral("By OK"));
    }

    // The e-invoice format on the Document creation page: the stored value shown, an unknown one
    // shown as the default, the choice stored as its key.
    void eInvoiceFormat_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("default to XRechnung") << "" << 0 << 2 << "xrechnung-ubl";
        QTest::newRow("Peppol kept") << "peppol-bis3" << 1 << 1 << "peppol-bis3";
        QTest::newRow("unknown to UBL 2.0") << "ubl21" << 0 << 0 << "ubl20";
    }

    void eInvoiceFormat()
    {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        QFETCH(int, chosen);
        QFETCH(QString, written);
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
        QVERIFY(child<QPushButton>(form, "btnOK")->isDefault());
        child<QLineEdit>(form, "mailSubject")->setText(QStringLiteral("By Return"));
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
        QTest::newRow("stored code not listed")
            << QByteArray("EUR GBP") << true << QStringLiteral("USD")
            << QStringList{QStringLiteral("EUR"), QStringLiteral("GBP")} << QStringLiteral("EUR");
        QTest::newRow("one per line")
            << QByteArray("EUR\nUSD\nGBP") << true << QStringLiteral("USD")
            << QStringList{QStringLiteral("EUR\nUSD\nGBP")} << QStringLiteral("EUR\nUSD\nGBP");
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
        m_interaction.fileToOpen = chosen;
        PreferencesForm form;
        auto* edit = form.findChild<QLineEdit*>(field);
        const QString before = edit->text();
        form.findChild<QAbstractButton*>(button)->click();
        QCOMPARE(m_interaction.fileDialogs, QStringList{QStringLiteral("Select template|") + filter});
        QCOMPARE(edit->text(), chosen.isEmpty() ? before : chosen);
    }

    void checkForUpdatesButtonStartsTheUpdater()
    {
        PreferencesForm form;
        child<QPushButton>(form, "btnCheckUpdate")->click();
        QCOMPARE(m_interaction.starts.size(), 1);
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
            answered = true;
            if (answerCloses)
                static_cast<QDialog*>(modal)->accept();
        });
        // Stands in for the time limit; it only fires when the helper leaves the dialog open.
        bool timedOut = false;
        QTimer::singleShot(5000, &dialog, [&] {
            timedOut = true;
            dialog.accept();
        });
        const int ended = dialog.exec();
        QVERIFY(answered);
        QVERIFY2(!timedOut, "the dialog stayed open after its answer");
        QCOMPARE(ended, result);
    }

    void cleanupTestCase() { Interaction::install(nullptr); }
};

QTEST_MAIN(TestUiDialogs)
#include "test_ui_dialogs.moc"
