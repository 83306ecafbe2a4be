#pragma once

#include "delivery/EmailReview.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// The SMTP sender's review as the user sees it: the send e-mail dialog, modal over the window
// that owns the sender. A child object of the sender it serves, so that it goes with it.
class SendEmailReview : public QObject, public Halvek::Invoicer::EmailReview
{
    Q_OBJECT

public:
    explicit SendEmailReview(QWidget* window, QObject* parent = nullptr) : QObject(parent), m_window(window)
    {}

    int review(Halvek::Invoicer::EmailDraft& draft, bool batch) override;

private:
    QPointer<QWidget> m_window;
};
