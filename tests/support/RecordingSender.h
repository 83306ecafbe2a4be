#pragma once

#include "delivery/Sender.h"

#include <QStringList>

namespace Halvek::Invoicer::Testing {

// Records what it was asked to deliver and answers with the result the test sets.
class RecordingSender : public Sender
{
public:
    int result = ResultSent;
    QStringList calls; // "from|to|document id"

    int send(const QString& from, const QString& to, Document* document) override;
};

} // namespace Halvek::Invoicer::Testing
