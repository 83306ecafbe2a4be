#pragma once

#include <QLibrary>

namespace Halvek::Invoicer {

// Loads the Simple MAPI layer library "mapi32": the copy in the application directory first,
// then the one the system's library path finds. The settings probe and the MAPI sender share it.
bool loadMapiLibrary(QLibrary& library);
// True when the desktop names a program for mailto links (xdg-mime), the one the Simple MAPI
// layer hands messages to; without one that path cannot send anything.
bool mailProgramRegistered();

} // namespace Halvek::Invoicer
