// libmapi32: Simple MAPI's MAPISendMail on a Linux desktop. The message goes to the desktop's mail
// client through xdg-email, which opens the client's compose window filled in with the recipient,
// subject, text and attachment. The user sends it from there; xdg-email cannot tell whether they
// did, and it has no way to send without the window, so the dialog flag changes nothing here and
// success means that the mail client has taken the message.
#include "mapi32/SimpleMapi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// xdg-email returns at once when it hands the message to a running mail client, but a client it
// has to start may keep it waiting until the client quits. Its failures (no mail client, a file it
// cannot read) come within a fraction of a second, so one still running after this has started
// the client, whose compose window is then open.
constexpr int handOverMs = 5000;
constexpr int pollMs = 20;

// Attachments are offered under the name the message gives them, through a private link (or copy)
// of the file. Mail clients read an attachment when the user sends, which may be long after
// MAPISendMail returned, so the links stay until the library is unloaded with the program.
class PrivateFiles
{
public:
    ~PrivateFiles()
    {
        for (auto it = m_files.rbegin(); it != m_files.rend(); ++it)
            ::unlink(it->c_str());
        for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it)
            ::rmdir(it->c_str());
        reapChildren();
    }

    // A new file `name` with the content of `source` in a folder of its own; empty on failure.
    std::string offer(const std::string& source, const std::string& name)
    {
        if (m_root.empty() && !makeRoot())
            return std::string();
        const std::string folder = m_root + '/' + std::to_string(++m_count);
        if (::mkdir(folder.c_str(), 0700) != 0)
            return std::string();
        m_folders.push_back(folder);
        const std::string target = folder + '/' + name;
        if (::link(source.c_str(), target.c_str()) != 0 && !copy(source, target)) {
            // Withdrawing the files offered before this one pairs each with its own folder.
            ::rmdir(folder.c_str());
            m_folders.pop_back();
            return std::string();
        }
        m_files.push_back(target);
        return target;
    }

    // Forgets the last offered file again when nobody took it.
    void withdraw(const std::string& file)
    {
        if (m_files.empty() || m_files.back() != file)
            return;
        ::unlink(file.c_str());
        m_files.pop_back();
        ::rmdir(m_folders.back().c_str());
        m_folders.pop_back();
    }

    // A mail client that xdg-email started keeps it running; it is reaped once it ends.
    void keepChild(pid_t child)
    {
        reapChildren();
        m_children.push_back(child);
    }

private:
    bool makeRoot()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/corvana-mail-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return false;
        m_root = pattern;
        m_folders.push_back(m_root);
        return true;
    }

    static bool copy(const std::string& source, const std::string& target)
    {
        const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            return false;
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        bool copied = out >= 0;
        char buffer[65536];
        while (copied) {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            if (got == 0)
                break;
            if (got < 0 && errno == EINTR)
                continue;
            copied = got > 0 && ::write(out, buffer, size_t(got)) == got;
        }
        ::close(in);
        if (out >= 0 && (::close(out) != 0 || !copied))
            ::unlink(target.c_str());
        return copied;
    }

    void reapChildren()
    {
        std::vector<pid_t> running;
        for (pid_t child : m_children) {
            if (::waitpid(child, nullptr, WNOHANG) == 0)
                running.push_back(child);
        }
        m_children.swap(running);
    }

    std::string m_root;
    unsigned m_count = 0;
    std::vector<std::string> m_folders;
    std::vector<std::string> m_files;
    std::vector<pid_t> m_children;
};

PrivateFiles& privateFiles()
{
    static PrivateFiles files;
    return files;
}

std::string text(const char* value)
{
    return value ? std::string(value) : std::string();
}

bool hasControlCharacter(const std::string& value)
{
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

// Characters no bare address carries, and that some mail clients' paths behind xdg-email read as
// their own syntax after decoding our escaping: quotes end a value, a comma or semicolon starts
// another field or recipient.
bool isQuotingCharacter(char c)
{
    return std::strchr("'\",;<>\\ \t", c) != nullptr && c != '\0';
}

bool holdsQuotingCharacter(const std::string& value)
{
    for (char c : value) {
        if (isQuotingCharacter(c))
            return true;
    }
    return false;
}

// Percent-encoding for a mailto URI (RFC 6068): every byte but the unreserved ones, and every line
// break as CR LF. The strings are UTF-8, the 8-bit text of a Linux desktop.
std::string uriEncoded(const std::string& value)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~' || c == '@') {
            encoded += char(c);
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            encoded += "%0D%0A";
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0xf];
        }
    }
    return encoded;
}

// The recipient's bare address: "SMTP:" and any address type before a colon are the MAPI form.
std::string bareAddress(const MapiRecipDesc& recipient)
{
    std::string address = text(recipient.lpszAddress ? recipient.lpszAddress : recipient.lpszName);
    if (address.size() >= 5 && ::strncasecmp(address.c_str(), "SMTP:", 5) == 0)
        address.erase(0, 5);
    return address;
}

// A name the recipient sees and that stays one file name inside the private folder.
std::string offeredName(const MapiFileDesc& file, const std::string& path)
{
    std::string name = text(file.lpszFileName);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        hasControlCharacter(name))
        name = path.substr(path.find_last_of('/') + 1);
    return name;
}

// Runs xdg-email; success when it handed the message over (or still runs the client it started).
SimpleMapi::ULong runXdgEmail(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Nothing is typed into the tools behind xdg-email; a prompt must not wait for the program's input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        std::fprintf(stderr, "mapi32: cannot start xdg-email: %s\n", std::strerror(started));
        return SimpleMapi::failure;
    }

    for (int waited = 0; waited < handOverMs; waited += pollMs) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? SimpleMapi::success : SimpleMapi::failure;
        if (done < 0 && errno != EINTR)
            return SimpleMapi::failure;
        const timespec pause{0, pollMs * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
    privateFiles().keepChild(child);
    return SimpleMapi::success;
}

} // namespace

extern "C" __attribute__((visibility("default"))) SimpleMapi::ULong
MAPISendMail(SimpleMapi::Handle, std::uintptr_t, MapiMessage* message, SimpleMapi::ULong, SimpleMapi::ULong)
{
    if (!message || (message->nRecipCount > 0 && !message->lpRecips) ||
        (message->nFileCount > 0 && !message->lpFiles))
        return SimpleMapi::invalidMessage;
    std::string recipients;
    for (SimpleMapi::ULong i = 0; i < message->nRecipCount; ++i) {
        const MapiRecipDesc& recipient = message->lpRecips[i];
        if (recipient.ulRecipClass != SimpleMapi::recipientTo)
            return SimpleMapi::badRecipientType;
        const std::string address = bareAddress(recipient);
        // A line break would start a header line of its own in the client's message.
        if (hasControlCharacter(address) || holdsQuotingCharacter(address))
            return SimpleMapi::invalidRecipients;
        if (address.empty())
            continue; // the user fills it in in the compose window
        if (!recipients.empty())
            recipients += ',';
        recipients += uriEncoded(address);
    }

    // The whole message goes into one mailto URI we encode ourselves: xdg-email would otherwise
    // pass the texts through the shell's echo, which turns backslash sequences into other
    // characters, and would read an address beginning with "mailto:" or "-" as something else.
    std::string uri = "mailto:" + recipients;
    char separator = '?';
    for (const auto& [key, value] :
         {std::pair<const char*, std::string>{"subject", text(message->lpszSubject)},
          std::pair<const char*, std::string>{"body", text(message->lpszNoteText)}}) {
        if (value.empty())
            continue;
        uri += separator;
        uri += key;
        uri += '=';
        uri += uriEncoded(value);
        separator = '&';
    }

    // Each file is checked before any is offered, so that a refused message leaves no link.
    for (SimpleMapi::ULong i = 0; i < message->nFileCount; ++i) {
        const std::string path = text(message->lpFiles[i].lpszPathName);
        struct stat info;
        if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return SimpleMapi::attachmentNotFound;
    }
    std::vector<std::string> arguments{"xdg-email"};
    // One --attach option per file, each in a private folder of its own under its message name.
    std::vector<std::string> offered;
    SimpleMapi::ULong result = SimpleMapi::success;
    for (SimpleMapi::ULong i = 0; i < message->nFileCount && result == SimpleMapi::success; ++i) {
        const MapiFileDesc& file = message->lpFiles[i];
        const std::string path = text(file.lpszPathName);
        std::string name = offeredName(file, path);
        std::replace_if(name.begin(), name.end(), isQuotingCharacter, '_');
        const std::string link = privateFiles().offer(path, name);
        if (link.empty()) {
            result = SimpleMapi::failure;
            break;
        }
        offered.push_back(link);
        arguments.insert(arguments.end(), {"--attach", link});
    }
    arguments.push_back(uri);

    if (result == SimpleMapi::success)
        result = runXdgEmail(arguments);
    if (result != SimpleMapi::success) {
        for (auto it = offered.rbegin(); it != offered.rend(); ++it)
            privateFiles().withdraw(*it);
    }
    return result;
}
