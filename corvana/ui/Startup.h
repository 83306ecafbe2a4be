#pragma once

#include <QStringList>

// The program's start: one instance per user, the splash picture, the names that place the
// settings, the main window, the silent update check, and the event loop. Needs the application
// object; returns the exit code. The files (the desktop opening invoices with the program) are
// imported into the Inbox, by the running instance when there is one.
int runCorvana(const QStringList& files = {});
