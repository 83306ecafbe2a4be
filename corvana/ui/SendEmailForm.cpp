/*
 * Carries a draft into the dialog's fields and back out, and reports the user's choice as the
 * dialog's result code.
 */
#include "ui/SendEmailForm.h"

#include "ui_SendEmailForm.h"

#include <QGuiApplication>

SendEmailForm::SendEmailForm(QWidget* parent, bool batch)
    : QDialog(parent), m_ui(std::make_unique<Ui::SendEmailFormClass>())
{
    m_ui->setupUi(this);
    m_ui->cancelAll->setVisible(batch);
    // Pushed on Qt's stack of override cursors; the destructor pops it, which brings the caller's
    // cursor back. The two calls must stay paired.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

SendEmailForm::~SendEmailForm()
{
    QGuiApplication::restoreOverrideCursor();
}

void SendEmailForm::setDraft(const Halvek::Invoicer::EmailDraft& draft)
{
    m_ui->txtFrom->setText(draft.from);
    m_ui->txtTo->setText(draft.to);
    m_ui->txtSubject->setText(draft.subject);
    m_ui->txtBody->setPlainText(draft.body);
}

Halvek::Invoicer::EmailDraft SendEmailForm::draft() const
{
    return {m_ui->txtFrom->text(), m_ui->txtTo->text(), m_ui->txtSubject->text(),
            m_ui->txtBody->toPlainText()};
}

void SendEmailForm::on_cancelAll_clicked()
{
    // Closes the dialog, and exec() returns this code.
    done(ResultCancelAll);
}
