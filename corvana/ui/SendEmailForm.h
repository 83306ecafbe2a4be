#pragma once

#include "delivery/EmailReview.h"

#include <QDialog>

#include <memory>

namespace Ui {
class SendEmailFormClass;
}

// The modal dialog in which the user checks and edits one outgoing e-mail before the own mailer
// sends it. It sends nothing and reads no settings: the sender fills it in and reads it out.
// While it exists the arrow cursor shows over the sending command's wait cursor.
class SendEmailForm : public QDialog
{
    Q_OBJECT

public:
    enum Result
    {
        ResultCancel = 0,   // this message is not sent
        ResultSend = 1,     // send it as the fields now stand
        ResultCancelAll = 2 // neither this message nor the rest of the batch
    };

    // "Cancel All" is offered only in a batch.
    SendEmailForm(QWidget* parent, bool batch);
    ~SendEmailForm() override;

    void setDraft(const Halvek::Invoicer::EmailDraft& draft);
    // The four fields as the user left them; the body as plain text.
    Halvek::Invoicer::EmailDraft draft() const;

private slots:
    void on_cancelAll_clicked();

private:
    std::unique_ptr<Ui::SendEmailFormClass> m_ui;
};
