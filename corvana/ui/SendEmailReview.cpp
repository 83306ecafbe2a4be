/*
 * Runs the dialog for one draft and translates its result; the caller's draft changes only on
 * Send.
 */
#include "ui/SendEmailReview.h"

#include "ui/SendEmailForm.h"

int SendEmailReview::review(Halvek::Invoicer::EmailDraft& draft, bool batch)
{
    SendEmailForm form(m_window.data(), batch);
    form.setDraft(draft);
    switch (form.exec()) {
    case SendEmailForm::ResultSend:
        draft = form.draft();
        return Send;
    case SendEmailForm::ResultCancelAll:
        return CancelAll;
    // Closing the dialog with Escape also ends here.
    default:
        return Cancelled;
    }
}
