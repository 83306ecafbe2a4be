#pragma once

#include "EnvironmentGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Gives a test its own empty HOME, XDG, runtime and temporary folders for as long as it lives, as
// cmake/run-isolated.sh does under CTest, so that a test started by hand never reads, writes or
// deletes the real user's settings and data, and never sees what other processes leave in the
// shared temporary folder. The variables are put back when it goes.
// Declare it as the first member of the test object: nothing may look at those folders before.
class TestHome
{
public:
    TestHome()
    {
        const QString root = m_dir.path();
        setFolder("HOME", root);
        setFolder("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
        setFolder("XDG_DATA_HOME", root + QStringLiteral("/data"));
        setFolder("XDG_CACHE_HOME", root + QStringLiteral("/cache"));
        // Qt refuses a runtime folder that others may enter.
        setFolder("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setFolder("TMPDIR", root);
    }

    bool isValid() const { return m_dir.isValid(); }

private:
    static void setFolder(const char* variable, const QString& path)
    {
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }

    // Declared first, so that they put the variables back only after the folders are gone.
    EnvironmentGuard m_home{"HOME"};
    EnvironmentGuard m_config{"XDG_CONFIG_HOME"};
    EnvironmentGuard m_data{"XDG_DATA_HOME"};
    EnvironmentGuard m_cache{"XDG_CACHE_HOME"};
    EnvironmentGuard m_runtime{"XDG_RUNTIME_DIR"};
    EnvironmentGuard m_temp{"TMPDIR"};
    // A short name: the runtime folder must leave room for a socket's path (about 100 bytes).
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/home-XXXXXX")};
};
