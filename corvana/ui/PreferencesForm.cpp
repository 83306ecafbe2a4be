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
#include <QTextStream>

#include <algorithm>

using Halvek::Invoicer::CorvanaSettings;

namespace {

// The entries of comRelaySecurity, in their order, as the settings spell them.
const QStringList securityNames{QStringLiteral("starttls"), QStringLiteral("tls"), QStringLiteral("none")};

} // namespace

PreferencesForm::PreferencesForm(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PreferencesFormClass>())
{
    initCorvanaResources();
    m_ui->setupUi(this);
    m_ui->stackedWidget->setCurrentIndex(4);
    // Said outright, so that the list, taking the focus once shown, does not make its first row
    // current and switch to that page.
    m_ui->listWidget->setCurrentIndex(QModelIndex());

    m_ui->cbAllowImportVendor->setChecked(CorvanaSettings::allowCreateVendor());
    m_ui->cbAllowImportItem->setChecked(CorvanaSettings::allowCreateItem());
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
    const int stored = m_ui->comUBLCurrency->findText(CorvanaSettings::ublCurrencyCode(),
                                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (stored >= 0)
        m_ui->comUBLCurrency->setCurrentIndex(stored);

    // The items stand in the order of eInvoiceFormats(); an unknown stored value shows the default.
    m_ui->comEInvoiceFormat->setCurrentIndex(
        std::max(0, int(CorvanaSettings::eInvoiceFormats().indexOf(CorvanaSettings::eInvoiceFormat()))));

    m_ui->optUseOutlookAuto->hide();

    m_ui->txtRelayHost->setText(CorvanaSettings::relayHost());
    m_ui->txtRelayPort->setValidator(new QIntValidator(1, 65535, m_ui->txtRelayPort));
    if (CorvanaSettings::relayPort() > 0)
        m_ui->txtRelayPort->setText(QString::number(CorvanaSettings::relayPort()));
    m_ui->comRelaySecurity->setCurrentIndex(int(securityNames.indexOf(CorvanaSettings::relaySecurity())));
    m_ui->txtRelayUser->setText(CorvanaSettings::relayUser());
    // The password is never shown: typing one replaces what the secret store keeps.
    m_ui->lblNoMailProgram->setVisible(!Halvek::Invoicer::mailProgramRegistered());
}

PreferencesForm::~PreferencesForm() = default;

QStringList PreferencesForm::currencyCodes()
{
    QFile file(Utils::applicationDir() + QStringLiteral("/Currencies.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Codes stand on one line, separated by single blanks; a line break is no separator.
    return QTextStream(&file).readAll().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void PreferencesForm::on_btnApply_clicked()
{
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
    if (m_ui->comUBLCurrency->currentIndex() >= 0)
        CorvanaSettings::setUblCurrencyCode(m_ui->comUBLCurrency->currentText());
    CorvanaSettings::setEInvoiceFormat(
        CorvanaSettings::eInvoiceFormats().value(m_ui->comEInvoiceFormat->currentIndex()));

    CorvanaSettings::setRelayHost(m_ui->txtRelayHost->text());
    CorvanaSettings::setRelayPort(m_ui->txtRelayPort->text().toInt());
    CorvanaSettings::setRelaySecurity(securityNames.value(m_ui->comRelaySecurity->currentIndex()));
    CorvanaSettings::setRelayUser(m_ui->txtRelayUser->text().trimmed());
    const QString password = m_ui->txtRelayPassword->text();
    if (!password.isEmpty()) {
        QString error;
        if (SecretStore::save(CorvanaSettings::relayHost(), CorvanaSettings::relayUser(), password, error)) {
            m_ui->txtRelayPassword->clear();
        } else {
            ResultForm* results = ResultForm::instance();
            results->clear();
            results->addError(tr("The password could not be kept in the desktop's secret store: %1")
                                  .arg(error.toHtmlEscaped()));
            results->showResults(false);
        }
    }
}

void PreferencesForm::on_btnCheckUpdate_clicked()
{
    Corvana::checkForUpdates(false);
}

void PreferencesForm::on_btnBrowseUBLTemplate_clicked()
{
    const QString path = Interaction::current().openFileName(nullptr, tr("Select template"),
                                                             tr("XML file (*.xml);;All files (*.*)"));
    if (!path.isEmpty())
        m_ui->txtUBLTemplate->setText(path);
}

void PreferencesForm::on_btnBrowsePDFStylesheet_clicked()
{
    const QString path = Interaction::current().openFileName(nullptr, tr("Select template"),
                                                             tr("XSL file (*.xsl);;All files (*.*)"));
    if (!path.isEmpty())
        m_ui->txtPDFCustomStylesheet->setText(path);
}

void PreferencesForm::on_comPDFUNLang_currentIndexChanged(int)
{
    m_ui->optUnitedNations->setChecked(true);
}

void PreferencesForm::on_txtPDFCustomStylesheet_textChanged(const QString&)
{
    m_ui->optCustomStylesheet->setChecked(true);
}
