#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class PreferencesFormClass;
}

// Edits every preference: shows the stored values on opening and writes all of them on Apply
// and OK.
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
    void on_btnApply_clicked();
    void on_btnCheckUpdate_clicked();
    void on_btnBrowseUBLTemplate_clicked();
    void on_btnBrowsePDFStylesheet_clicked();
    void on_comPDFUNLang_currentIndexChanged(int index);
    void on_txtPDFCustomStylesheet_textChanged(const QString& text);

private:
    std::unique_ptr<Ui::PreferencesFormClass> m_ui;
};
