#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutFormClass;
}

// The fixed-size box with the program's logo, name, version and maker.
class AboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit AboutForm(QWidget* parent = nullptr);
    ~AboutForm() override;

private:
    std::unique_ptr<Ui::AboutFormClass> m_ui;
};
