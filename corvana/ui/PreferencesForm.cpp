/*
 * Fills the dialog's fields from the stored settings on construction and writes them back through
 * apply(), which both OK and Apply call. apply() first has the seller's details checked and gives
 * up before writing anything when one of them is malformed. Otherwise the fields go to
 * CorvanaSettings, except a typed relay password, which goes to SecretStore under the host and
 * user just stored. The small functions at the top judge only the form of a text, and for an IBAN
 * its check digits.
 */
#include "ui/PreferencesForm.h"

#include "core/CorvanaSettings.h"
#include "core/MapiLibrary.h"
#include "core/Utils.h"
#include "secretstore/SecretStore.h"
#include "ui/Corvana.h"
#include "ui/Interaction.h"
#include "ui/Resources.h"
#include "ui/ResultForm.h"
#include "ui_PreferencesForm.h"

#include <QFile>
#include <QIntValidator>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

using Halvek::Invoicer::CorvanaSettings;

namespace {

// The entries of comRelaySecurity, in their order, as the settings spell them.
const QStringList securityNames{QStringLiteral("starttls"), QStringLiteral("tls"), QStringLiteral("none")};

// As the conversion reads them: case and the blanks, dots and dashes people group numbers with
// do not count.
QString compact(const QString& text, const QString& dropped)
{
    // `dropped` is a regular expression, not a list of characters. With the pattern for VAT
    // identifiers, "be 0477.472.701" becomes "BE0477472701".
    return text.toUpper().remove(QRegularExpression(dropped));
}

bool isVatIdentifier(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9A-Z+*]{2,13}$"));
    return form.match(compact(text, QStringLiteral("[\\s.\\-]"))).hasMatch();
}

bool isEndpoint(const QString& text)
{
    // Only the blanks around the text are forgiven: one inside the identifier fails the match,
    // because everything after the colon must be non-blank.
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}:\\S+$"));
    return form.match(text.trimmed()).hasMatch();
}

// Country, check digits and account number, whose check digits make the whole, read as a number
// with the first four characters moved to the end and letters as 10 to 35, leave 1 modulo 97.
bool isIban(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    const QString iban = compact(text, QStringLiteral("\\s"));
    // The loop below relies on this match: with nothing but A to Z and 0 to 9 left, every
    // character that is not a digit gives a value from 10 to 35.
    if (!form.match(iban).hasMatch())
        return false;
    int remainder = 0;
    // "BE71 0961 2345 6769" is read as "096123456769BE71".
    const QString rearranged = iban.mid(4) + iban.left(4);
    for (const QChar c : rearranged) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        // The remainder is carried along because the whole number would overflow an int. A letter
        // stands for two decimal digits and so shifts by 100. In the example above, the account
        // number leaves 82; B (11) makes 8211, which leaves 63; E (14) makes 6314, which leaves 9;
        // 7 makes 97, which leaves 0; and 1 leaves 1, so the IBAN passes.
        remainder = (remainder * (value < 10 ? 10 : 100) + value) % 97;
    }
    return remainder == 1;
}

// Bank, country, location and, in the long form, branch.
bool isBic(const QString& text)
{
    // The branch is optional only as a whole, so 8 or 11 characters pass, while 9 or 10 do not.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    return form.match(compact(text, QStringLiteral("\\s"))).hasMatch();
}

} // namespace

PreferencesForm::PreferencesForm(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PreferencesFormClass>())
{
    initCorvanaResources();
    // Also connects the on_..._ slots to the widgets by object name, so they already run while the
    // fields are filled below. Renaming a widget without its slot, or the reverse, cuts the
    // connection with no compile error.
    m_ui->setupUi(this);
    m_ui->stackedWidget->setCurrentIndex(4);
    // Said outright, so that the list, taking the focus once shown, does not make its first row
    // current and switch to that page.
    m_ui->listWidget->setCurrentIndex(QModelIndex());

    m_ui->cbAllowImportVendor->setChecked(CorvanaSettings::allowCreateVendor());
    m_ui->cbAllowImportItem->setChecked(CorvanaSettings::allowCreateItem());
    // The box says the opposite of the setting; apply() turns it round again.
    m_ui->cbDontAllowCheckUpdate->setChecked(!CorvanaSettings::allowUpdate());
    switch (CorvanaSettings::sender()) {
    case CorvanaSettings::SenderSmtp:
        m_ui->optUseCustom->setChecked(true);
        break;
    case CorvanaSettings::SenderMapi:
        m_ui->optUseMapi->setChecked(true);
        break;
    default:
        m_ui->optUseOutlookAuto->setChecked(true);
    }
    m_ui->mailSubject->setText(CorvanaSettings::mailSubject());
    m_ui->mailText->setPlainText(CorvanaSettings::mailText());
    m_ui->txtUBLTemplate->setText(CorvanaSettings::ublTemplate());
    // Both fire the slots that pick a layout; the stored choice below settles it.
    m_ui->comPDFUNLang->setCurrentIndex(CorvanaSettings::pdfTemplateUN());
    m_ui->txtPDFCustomStylesheet->setText(CorvanaSettings::pdfTemplate());
    if (CorvanaSettings::isPDFTemplateUN())
        m_ui->optUnitedNations->setChecked(true);
    else
        m_ui->optCustomStylesheet->setChecked(true);

    m_ui->comUBLCurrency->insertItems(0, currencyCodes());
    // A stored code that is not in the list gives -1, and the box is then left as it stands.
    const int stored = m_ui->comUBLCurrency->findText(CorvanaSettings::ublCurrencyCode(),
                                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (stored >= 0)
        m_ui->comUBLCurrency->setCurrentIndex(stored);

    // The items stand in the order of eInvoiceFormats(); an unknown stored value shows the default.
    m_ui->comEInvoiceFormat->setCurrentIndex(
        std::max(0, int(CorvanaSettings::eInvoiceFormats().indexOf(CorvanaSettings::eInvoiceFormat()))));
    m_ui->txtSellerVATID->setText(CorvanaSettings::eInvoiceSellerVATID());
    m_ui->txtSellerEndpoint->setText(CorvanaSettings::eInvoiceSellerEndpoint());
    m_ui->txtSellerIBAN->setText(CorvanaSettings::eInvoiceSellerIBAN());
    m_ui->txtSellerBIC->setText(CorvanaSettings::eInvoiceSellerBIC());
    // Showing the first entry signals no change, so the fields are set for it here.
    on_comEInvoiceFormat_currentIndexChanged(m_ui->comEInvoiceFormat->currentIndex());

    // Hidden but still in use: when the automatic sender is stored, this option stays checked
    // unseen, and apply() writes the same choice back until the user picks another.
    m_ui->optUseOutlookAuto->hide();

    m_ui->txtRelayHost->setText(CorvanaSettings::relayHost());
    m_ui->txtRelayPort->setValidator(new QIntValidator(1, 65535, m_ui->txtRelayPort));
    // A port of 0 means none is set and shows as an empty field. An empty field reads as 0 in
    // apply(), so the two match both ways.
    if (CorvanaSettings::relayPort() > 0)
        m_ui->txtRelayPort->setText(QString::number(CorvanaSettings::relayPort()));
    // A stored value outside securityNames gives -1, which leaves no entry chosen.
    m_ui->comRelaySecurity->setCurrentIndex(int(securityNames.indexOf(CorvanaSettings::relaySecurity())));
    m_ui->txtRelayUser->setText(CorvanaSettings::relayUser());
    // The password is never shown: typing one replaces what the secret store keeps.
    m_ui->lblNoMailProgram->setVisible(!Halvek::Invoicer::mailProgramRegistered());
}

PreferencesForm::~PreferencesForm() = default;

// Reads the list from a file in the program's directory. When it cannot be opened the result is
// empty, and the currency box gets no entries from here.
QStringList PreferencesForm::currencyCodes()
{
    QFile file(Utils::applicationDir() + QStringLiteral("/Currencies.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Codes stand on one line, separated by single blanks; a line break is no separator.
    return QTextStream(&file).readAll().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Stays open when the seller's details were refused, so that the user can correct them. A password
// that could not be kept does not hold the dialog open, since apply() still returns true.
void PreferencesForm::on_btnOK_clicked()
{
    if (apply())
        accept();
}

void PreferencesForm::on_btnApply_clicked()
{
    apply();
}

bool PreferencesForm::apply()
{
    // Has to come before the first setter: a refusal then leaves all stored settings as they were,
    // not half of them changed.
    if (!sellerDetailsWellFormed())
        return false;
    CorvanaSettings::setAllowCreateVendor(m_ui->cbAllowImportVendor->isChecked());
    CorvanaSettings::setAllowCreateItem(m_ui->cbAllowImportItem->isChecked());
    CorvanaSettings::setAllowUpdate(!m_ui->cbDontAllowCheckUpdate->isChecked());
    if (m_ui->optUseOutlookAuto->isChecked())
        CorvanaSettings::setSender(CorvanaSettings::SenderAutomatic);
    else if (m_ui->optUseMapi->isChecked())
        CorvanaSettings::setSender(CorvanaSettings::SenderMapi);
    else if (m_ui->optUseCustom->isChecked())
        CorvanaSettings::setSender(CorvanaSettings::SenderSmtp);
    CorvanaSettings::setMailSubject(m_ui->mailSubject->text());
    CorvanaSettings::setMailText(m_ui->mailText->toPlainText());
    CorvanaSettings::setUblTemplate(m_ui->txtUBLTemplate->text());
    CorvanaSettings::setIsPDFTemplateUN(m_ui->optUnitedNations->isChecked());
    CorvanaSettings::setPdfTemplateUN(m_ui->comPDFUNLang->currentIndex());
    CorvanaSettings::setPdfTemplate(m_ui->txtPDFCustomStylesheet->text());
    // With no current entry the stored currency is kept, rather than overwritten with an empty
    // text.
    if (m_ui->comUBLCurrency->currentIndex() >= 0)
        CorvanaSettings::setUblCurrencyCode(m_ui->comUBLCurrency->currentText());
    CorvanaSettings::setEInvoiceFormat(
        CorvanaSettings::eInvoiceFormats().value(m_ui->comEInvoiceFormat->currentIndex()));
    // The details are stored as typed apart from outer blanks. The check drops grouping characters
    // from its own copy only, so "BE71 0961 2345 6769" keeps its inner blanks in the settings.
    CorvanaSettings::setEInvoiceSellerVATID(m_ui->txtSellerVATID->text().trimmed());
    CorvanaSettings::setEInvoiceSellerEndpoint(m_ui->txtSellerEndpoint->text().trimmed());
    CorvanaSettings::setEInvoiceSellerIBAN(m_ui->txtSellerIBAN->text().trimmed());
    CorvanaSettings::setEInvoiceSellerBIC(m_ui->txtSellerBIC->text().trimmed());

    CorvanaSettings::setRelayHost(m_ui->txtRelayHost->text());
    CorvanaSettings::setRelayPort(m_ui->txtRelayPort->text().toInt());
    CorvanaSettings::setRelaySecurity(securityNames.value(m_ui->comRelaySecurity->currentIndex()));
    CorvanaSettings::setRelayUser(m_ui->txtRelayUser->text().trimmed());
    const QString password = m_ui->txtRelayPassword->text();
    // Since the stored password is not shown, an empty field means "unchanged" and must not
    // overwrite it.
    if (!password.isEmpty()) {
        QString error;
        // Host and user are read back from the settings, so the setters above must have run first;
        // otherwise the password would be filed under the previous account.
        if (SecretStore::save(CorvanaSettings::relayHost(), CorvanaSettings::relayUser(), password, error)) {
            // Emptied so that a second Apply does not save the same password again.
            m_ui->txtRelayPassword->clear();
        } else {
            ResultForm* results = ResultForm::instance();
            results->clear();
            // The error text is escaped so that a "<" or "&" in it is not taken for markup.
            results->addError(tr("The password could not be kept in the desktop's secret store: %1")
                                  .arg(error.toHtmlEscaped()));
            results->showResults(false);
        }
    }
    // True even when the secret store failed, because the settings themselves have been written by
    // then.
    return true;
}

// Checks the four details in order and stops at the first malformed one, so the user sees one
// message at a time.
bool PreferencesForm::sellerDetailsWellFormed()
{
    // UBL 2.0 uses none of them, so what the fields hold then is kept as it stands.
    if (!m_ui->sellerGroup->isEnabled())
        return true;
    struct Detail
    {
        QLineEdit* field;
        bool (*wellFormed)(const QString&);
        // Carries a %1 that is replaced by the refused value just before the message is shown.
        QString message;
    };
    const Detail details[] = {
        {m_ui->txtSellerVATID, isVatIdentifier,
         tr("The VAT identifier \"%1\" is malformed: it is a two-letter country prefix followed by 2 to "
            "13 letters or digits, for example BE0477472701.")},
        {m_ui->txtSellerEndpoint, isEndpoint,
         tr("The electronic address \"%1\" is malformed: it is a four-digit EAS scheme code, a colon "
            "and the identifier, for example 0208:0477472701 or 9930:DE136695976.")},
        {m_ui->txtSellerIBAN, isIban,
         tr("The IBAN \"%1\" is malformed: it is a country code, two check digits and the account "
            "number, and the check digits must fit the rest, for example BE71 0961 2345 6769.")},
        {m_ui->txtSellerBIC, isBic,
         tr("The BIC \"%1\" is malformed: it has 8 or 11 letters and digits, for example GKCCBEBB.")},
    };
    for (const Detail& detail : details) {
        const QString value = detail.field->text().trimmed();
        // Each detail may be left empty; only a text that was entered has to fit its form.
        if (value.isEmpty() || detail.wellFormed(value))
            continue;
        // The page is brought up first, because the field may be on one that is not showing. With
        // its text selected, the user can type over it as soon as the message is closed.
        m_ui->stackedWidget->setCurrentWidget(m_ui->pgEInvoicing);
        detail.field->setFocus();
        detail.field->selectAll();
        Interaction::current().inform(this, tr("Preferences"), detail.message.arg(value));
        return false;
    }
    return true;
}

void PreferencesForm::on_btnCheckUpdate_clicked()
{
    // Not silent, because the user asked for it: a failed start is reported in the result window.
    Corvana::checkForUpdates(false);
}

void PreferencesForm::on_btnBrowseUBLTemplate_clicked()
{
    const QString path = Interaction::current().openFileName(nullptr, tr("Select template"),
                                                             tr("XML file (*.xml);;All files (*.*)"));
    // Cancelling gives an empty path and leaves the field as it was.
    if (!path.isEmpty())
        m_ui->txtUBLTemplate->setText(path);
}

void PreferencesForm::on_btnBrowsePDFStylesheet_clicked()
{
    const QString path = Interaction::current().openFileName(nullptr, tr("Select template"),
                                                             tr("XSL file (*.xsl);;All files (*.*)"));
    // Setting a different path also switches the layout to the custom stylesheet, through the
    // textChanged slot below.
    if (!path.isEmpty())
        m_ui->txtPDFCustomStylesheet->setText(path);
}

// Choosing a language implies the United Nations layout. The signal also fires when code changes
// the index, which is why the constructor sets the stored layout only after filling this box.
void PreferencesForm::on_comPDFUNLang_currentIndexChanged(int)
{
    m_ui->optUnitedNations->setChecked(true);
}

// Any change of the text counts as choosing the custom layout, including one that empties the
// field.
void PreferencesForm::on_txtPDFCustomStylesheet_textChanged(const QString&)
{
    m_ui->optCustomStylesheet->setChecked(true);
}

// Besides greying the fields, the group's enabled state decides whether sellerDetailsWellFormed()
// checks them, so this has to run whenever the format shown changes.
void PreferencesForm::on_comEInvoiceFormat_currentIndexChanged(int index)
{
    // The seller's details are EN 16931 business terms; UBL 2.0 (the first entry) has no place
    // for them.
    m_ui->sellerGroup->setEnabled(index > 0);
}
