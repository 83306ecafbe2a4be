#pragma once

#include <QDir>
#include <QTemporaryDir>

// Gives a test its own empty HOME and XDG folders for as long as it lives, so that a test started
// by hand, outside CTest, never reads, writes or deletes the real user's settings and data.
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
    }

    bool isValid() const { return m_dir.isValid(); }

private:
    static void setFolder(const char* variable, const QString& path)
    {
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }

    QTemporaryDir m_dir;
};
