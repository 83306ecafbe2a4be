#include "UpdateDlg.h"

UpdateDlg::UpdateDlg(QWidget* parent) : QDialog(parent)
{
    // The icon lives in this static library's resources, which a program must pull in explicitly.
    Q_INIT_RESOURCE(Skyrig);
    m_ui.setupUi(this);
}
