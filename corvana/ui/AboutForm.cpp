/*
 * Registers the program's resources, then builds the About dialog from its generated layout.
 */
#include "ui/AboutForm.h"

#include "ui/Resources.h"
#include "ui_AboutForm.h"

AboutForm::AboutForm(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::AboutFormClass>())
{
    initCorvanaResources();
    m_ui->setupUi(this);
}

AboutForm::~AboutForm() = default;
