#pragma once

#include <QString>

namespace Halvek::Invoicer {

// One outgoing e-mail as the user reviews it before the own mailer sends it.
struct EmailDraft
{
    QString from;
    QString to;
    QString subject;
    QString body;
};

// Lets the user check and edit a draft before it is sent. The SMTP sender asks through this
// so that the delivery layer needs no widgets; the user interface answers with the send dialog,
// tests answer as they like.
class EmailReview
{
public:
    enum Outcome
    {
        Cancelled = 0, // this message is not sent
        Send = 1,      // send it as the draft now stands
        CancelAll = 2  // neither this message nor the rest of the batch is sent
    };

    virtual ~EmailReview() = default;
    // Shows the draft (offering "Cancel All" only in a batch) and returns an Outcome.
    virtual int review(EmailDraft& draft, bool batch) = 0;
};

} // namespace Halvek::Invoicer
