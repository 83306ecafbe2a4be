#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class PreferencesFormClass;
}

// Edits every preference: shows the stored values on opening and writes all of them on Apply
// and OK. A malformed seller detail of the EN 16931 formats writes nothing and keeps the dialog
// open.
class PreferencesForm : public QDialog
{
    Q_OBJECT

public:
    explicit PreferencesForm(QWidget* parent = nullptr);
    ~PreferencesForm() override;

    // The codes of "Currencies.txt" in the application directory, in file order; empty when the
    // file cannot be read.
    static QStringList currencyCodes();

public slots:
    void on_btnOK_clicked();
    void on_btnApply_clicked();
    void on_btnCheckUpdate_clicked();
    void on_btnBrowseUBLTemplate_clicked();
    void on_btnBrowsePDFStylesheet_clicked();
    void on_comPDFUNLang_currentIndexChanged(int index);
    void on_txtPDFCustomStylesheet_textChanged(const QString& text);
    void on_comEInvoiceFormat_currentIndexChanged(int index);

private:
    // Writes every setting; false, with nothing written, when a seller detail is malformed.
    bool apply();
    // Names the first malformed seller detail to the user and puts the cursor in its field.
    bool sellerDetailsWellFormed();

    std::unique_ptr<Ui::PreferencesFormClass> m_ui;
};
