#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe nobody writes to, for code that must refuse it without opening it: opening it to
// read would block for ever. So that such a fault fails the test instead of hanging it, the pipe
// is watched: from `grace` on it is opened for writing whenever a reader waits in open(), which
// lets that reader go on to an empty read, and readerWasStuck() tells that this was needed.
class WatchedFifo
{
public:
    explicit WatchedFifo(const QString& path, std::chrono::milliseconds grace = std::chrono::seconds(5))
        : m_path(path), m_valid(mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
    {
        if (m_valid)
            m_watch = std::thread([this, grace] { watch(grace); });
    }
    ~WatchedFifo()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_watch.joinable())
            m_watch.join();
        QFile::remove(m_path);
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }
    bool readerWasStuck() const { return m_freed > 0; }

private:
    void watch(std::chrono::milliseconds grace)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, grace, [this] { return m_stop; }))
            return;
        const QByteArray name = QFile::encodeName(m_path);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; })) {
            // Without a reader this fails at once (ENXIO) and is tried again.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ++m_freed;
                ::close(fd);
            }
        }
    }

    QString m_path;
    bool m_valid;
    std::atomic<int> m_freed{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_watch;
};
