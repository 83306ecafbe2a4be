#pragma once

// The program's start: one instance per user, the splash picture, the names that place the
// settings, the main window, the silent update check, and the event loop. Needs the application
// object; returns the exit code.
int runCorvana();
