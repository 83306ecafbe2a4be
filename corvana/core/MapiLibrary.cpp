/*
 * Loads mapi32 into the caller's QLibrary, which on success resolves symbols from whichever copy
 * was found.
 */
#include "core/MapiLibrary.h"

#include "core/Utils.h"

namespace Halvek::Invoicer {

bool loadMapiLibrary(QLibrary& library)
{
    library.setFileName(Utils::applicationDir() + QStringLiteral("/mapi32"));
    if (library.load())
        return true;
    library.setFileName(QStringLiteral("mapi32"));
    return library.load();
}

} // namespace Halvek::Invoicer
