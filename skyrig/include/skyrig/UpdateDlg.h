#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class UpdateDlgClass;
}

// The question whether to install the offered version, with the release's description.
class UpdateDlg : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateDlg(QWidget* parent = nullptr);
    ~UpdateDlg() override;

    // Shown as rich text when it looks like some, as plain text otherwise.
    void setDescription(const QString& description);

private:
    std::unique_ptr<Ui::UpdateDlgClass> m_ui;
};
