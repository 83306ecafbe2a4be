#pragma once

#include "ui_UpdateDlg.h"

#include <QDialog>

// The question whether to install the offered version; the form is all there is to it.
class UpdateDlg : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateDlg(QWidget* parent = nullptr);

    Ui::UpdateDlgClass m_ui;
};
