#include "ui/Desktop.h"

#include "core/Utils.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Halvek::Invoicer {

void Desktop::showHelp(const QString& page)
{
    QDesktopServices::openUrl(Utils::helpPageUrl(page));
}

bool Desktop::openFile(const QString& path)
{
    // The Windows shell refused a file the user may not read with "access denied" and was asked
    // again to open it elevated ("runas"). The desktop has no elevated open: such a file stays
    // refused, everything else goes to the desktop's handler for its type.
    const QFileInfo info(path);
    if (info.exists() && !info.isReadable())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace Halvek::Invoicer
