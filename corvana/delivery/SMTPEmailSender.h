#pragma once

#include "delivery/Sender.h"

namespace Halvek::Invoicer {

class EmailReview;
struct EmailDraft;

// Lets the user review the message and delivers it with the program's own mailer, which takes it
// straight to the recipient domain's mail exchanger.
class SMTPEmailSender : public Sender
{
    Q_OBJECT

public:
    // `review` shows a message to the user when it must be checked (always outside a batch, and
    // whenever an address, the subject or the text is empty). It is not owned and must outlive
    // the sender. Without one, such a message is not sent and the log says why.
    explicit SMTPEmailSender(EmailReview* review, QObject* parent = nullptr);

    int send(const QString& from, const QString& to, Document* document) override;

private:
    int runMailer(const EmailDraft& draft, const QString& pdf);

    EmailReview* m_review;
};

} // namespace Halvek::Invoicer
