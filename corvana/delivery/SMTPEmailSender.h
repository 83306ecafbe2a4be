#pragma once

#include "delivery/Sender.h"

namespace Halvek::Invoicer {

class Document;
class EmailReview;
class RelayPassword;
struct EmailDraft;

// Lets the user review the message and delivers it with the program's own mailer, which takes it
// straight to the recipient domain's mail exchanger, or to the user's own mail server when the
// preferences name one.
class SMTPEmailSender : public Sender
{
    Q_OBJECT

public:
    // `review` shows a message to the user when it must be checked (always outside a batch, and
    // whenever an address, the subject or the text is empty). It is not owned and must outlive
    // the sender. Without one, such a message is not sent and the log says why.
    explicit SMTPEmailSender(EmailReview* review, QObject* parent = nullptr);

    // Where the password of a mail server with a login comes from when CORVANA_SMTP_PASSWORD
    // does not give it. Not owned; without one, only the variable can.
    void setRelayPassword(RelayPassword* passwords) { m_passwords = passwords; }

    int send(const QString& from, const QString& to, Document* document) override;

private:
    // The mailer's options for the user's mail server, and the password it reads from its
    // standard input; false, the document refused, when the password cannot be had.
    bool relayOptions(const Document* document, QStringList& options, QByteArray& input);
    int runMailer(const EmailDraft& draft, const Document* document, const QString& pdf, const QString& xml);

    EmailReview* m_review;
    RelayPassword* m_passwords = nullptr;
};

} // namespace Halvek::Invoicer
