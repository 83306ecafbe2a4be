/*
 * Answers whether mail can go through the desktop's mail client, by loading the MAPI library and
 * by asking xdg-mime for a mailto program.
 */
#include "core/MapiLibrary.h"

#include "core/Utils.h"

#include <QProcess>

namespace Halvek::Invoicer {

bool loadMapiLibrary(QLibrary& library)
{
    library.setFileName(Utils::applicationDir() + QStringLiteral("/mapi32"));
    if (library.load())
        return true;
    // QLibrary adds the platform's prefix and suffix to the bare name and searches the system's
    // library path.
    library.setFileName(QStringLiteral("mapi32"));
    return library.load();
}

bool mailProgramRegistered()
{
    constexpr int queryTimeoutMs = 5000;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/mailto")});
    query.closeWriteChannel();
    // Also false at once when xdg-mime cannot be started. A hanging query is killed and waited for
    // again, so a call can block for up to ten seconds.
    if (!query.waitForFinished(queryTimeoutMs)) {
        query.kill();
        query.waitForFinished(queryTimeoutMs);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace Halvek::Invoicer
