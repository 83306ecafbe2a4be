#pragma once

#include <QString>

namespace Halvek::Invoicer {

// What the window hands to the desktop: help pages and PDFs open in the programs the desktop
// chose for them.
class Desktop
{
public:
    // Opens a help page (the index when the page is empty).
    static void showHelp(const QString& page = QString());
    // False when the file cannot be read or the desktop has no program for it.
    static bool openFile(const QString& path);
};

} // namespace Halvek::Invoicer
