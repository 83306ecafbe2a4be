#pragma once

#include "delivery/Sender.h"

namespace Halvek::Invoicer {

// Hands the message to the user's mail client through the Simple MAPI library "mapi32": with its
// compose window for a single document, without it in a batch.
class MAPIEmailSender : public Sender
{
    Q_OBJECT

public:
    explicit MAPIEmailSender(QObject* parent = nullptr) : Sender(parent) {}

    int send(const QString& from, const QString& to, Document* document) override;
};

} // namespace Halvek::Invoicer
