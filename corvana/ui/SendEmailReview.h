#pragma once

#include "delivery/EmailReview.h"

class QWidget;

// The SMTP sender's review as the user sees it: the send e-mail dialog, modal over the window
// that owns the sender.
class SendEmailReview : public Halvek::Invoicer::EmailReview
{
public:
    explicit SendEmailReview(QWidget* parent) : m_parent(parent) {}

    int review(Halvek::Invoicer::EmailDraft& draft, bool batch) override;

private:
    QWidget* m_parent;
};
