#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// Registers a desktop entry as the program for mailto links in the test's own XDG folders (a
// TestHome), as a desktop's settings would: xdg-mime then names it.
inline bool registerMailProgram()
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (data.isEmpty() || config.isEmpty() || !QDir().mkpath(data + QStringLiteral("/applications")) ||
        !QDir().mkpath(config))
        return false;
    QFile entry(data + QStringLiteral("/applications/corvana-test-mail.desktop"));
    QFile list(config + QStringLiteral("/mimeapps.list"));
    return entry.open(QIODevice::WriteOnly) &&
           entry.write("[Desktop Entry]\nType=Application\nName=Test mail\nExec=true %u\n"
                       "MimeType=x-scheme-handler/mailto;\n") > 0 &&
           list.open(QIODevice::WriteOnly) &&
           list.write("[Default Applications]\nx-scheme-handler/mailto=corvana-test-mail.desktop\n") > 0;
}
