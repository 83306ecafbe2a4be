#pragma once

#include <QLibrary>

namespace Halvek::Invoicer {

// Loads the Simple MAPI layer library "mapi32": the copy in the application directory first,
// then the one the system's library path finds. The settings probe and the MAPI sender share it.
bool loadMapiLibrary(QLibrary& library);

} // namespace Halvek::Invoicer
