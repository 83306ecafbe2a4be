#pragma once

#include <QStringList>

namespace Halvek::Invoicer {

class Engine;

// Sends Outbox documents through the engine's sender in batch mode, in one transaction and one
// commit: those whose id is in `ids` (each once), or the whole Outbox when `all` is set. Every
// outcome goes to the result log. True when every document named was sent and the store written.
bool sendOutbox(Engine& engine, const QStringList& ids, bool all);

} // namespace Halvek::Invoicer
