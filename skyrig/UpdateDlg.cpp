#include "ui_UpdateDlg.h"

#include <QTextDocument>

#include <skyrig/UpdateDlg.h>

UpdateDlg::UpdateDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::UpdateDlgClass>())
{
    // The icon lives in this static library's resources, which a program must pull in explicitly.
    Q_INIT_RESOURCE(Skyrig);
    m_ui->setupUi(this);
}

UpdateDlg::~UpdateDlg() = default;

void UpdateDlg::setDescription(const QString& description)
{
    if (Qt::mightBeRichText(description))
        m_ui->txtUpdateInfo->setHtml(description);
    else
        m_ui->txtUpdateInfo->setPlainText(description);
}
