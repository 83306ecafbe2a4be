// libsyncwatch: preloaded into a test's child process, it writes down every flush to disk and
// every rename, and fails the one call a test chooses, so a test can see in which order a
// program makes its files durable and what it does when the disk fails it.
//
// SYNCWATCH_LOG   a file that gets one line per call, its fields apart by tabs: "fsync PATH",
//                 "fdatasync PATH", "rename FROM TO" (paths of descriptors as the kernel names them)
// SYNCWATCH_FAIL  "CALL:TEXT": CALL (write, fsync, fdatasync, pread) on a descriptor whose path
//                 holds TEXT fails with EIO (write: ENOSPC); "pread-eof:TEXT" reads nothing.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

std::string pathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t size = ::readlink(link, target, sizeof target - 1);
    return size > 0 ? std::string(target, std::size_t(size)) : std::string();
}

// Absolute, as the kernel would name the file: relative paths are taken from the working folder.
std::string absolute(const char* path)
{
    if (!path || path[0] == '/')
        return path ? path : "";
    char folder[4096];
    return ::getcwd(folder, sizeof folder) ? std::string(folder) + '/' + path : std::string(path);
}

void note(const std::string& line)
{
    const char* log = std::getenv("SYNCWATCH_LOG");
    if (!log || !*log)
        return;
    const int fd = int(::syscall(SYS_open, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (fd < 0)
        return;
    const std::string text = line + '\n';
    ::syscall(SYS_write, fd, text.data(), text.size());
    ::syscall(SYS_close, fd);
}

// Whether the test asked for this call on this file to fail.
bool chosen(const char* call, int fd)
{
    const char* rule = std::getenv("SYNCWATCH_FAIL");
    if (!rule)
        return false;
    const char* colon = std::strchr(rule, ':');
    if (!colon || std::string(rule, colon) != call)
        return false;
    return pathOf(fd).find(colon + 1) != std::string::npos;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int fsync(int fd)
{
    note("fsync\t" + pathOf(fd));
    if (chosen("fsync", fd)) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

__attribute__((visibility("default"))) int fdatasync(int fd)
{
    note("fdatasync\t" + pathOf(fd));
    if (chosen("fdatasync", fd)) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<int (*)(int)>("fdatasync");
    return real(fd);
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to)
{
    note("rename\t" + absolute(from) + '\t' + absolute(to));
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

__attribute__((visibility("default"))) int renameat2(int fromDir, const char* from, int toDir, const char* to,
                                                     unsigned int flags)
{
    note("rename\t" + absolute(from) + '\t' + absolute(to));
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return real(fromDir, from, toDir, to, flags);
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* data, size_t size)
{
    if (chosen("write", fd)) {
        errno = ENOSPC;
        return -1;
    }
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, data, size);
}

__attribute__((visibility("default"))) ssize_t pread(int fd, void* data, size_t size, off_t offset)
{
    if (chosen("pread", fd)) {
        errno = EIO;
        return -1;
    }
    if (chosen("pread-eof", fd))
        return 0;
    static const auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return real(fd, data, size, offset);
}

__attribute__((visibility("default"))) ssize_t pread64(int fd, void* data, size_t size, off_t offset)
{
    return pread(fd, data, size, offset);
}

} // extern "C"
