// Velotra: sends one message straight to a mail exchanger of the recipient's domain.
// Velotra from_name from_addr to_addr subject msgflag msgTxt_or_pathToMsgTxtFile [attache_file]

#include "DnsResolver.h"
#include "LocaleCharset.h"
#include "Mailer.h"
#include "MimeMessage.h"

#include <QFile>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint16 SmtpPort = 25;

int fail(std::FILE* stream, const char* text)
{
    std::fputs(text, stream);
    return 1;
}

bool holdsLineBreak(const char* text)
{
    // A CR or LF would end the SMTP command early and start one of the sender's choosing; a NUL
    // cannot reach the program inside an argument.
    return std::strpbrk(text, "\r\n") != nullptr;
}

bool readFile(const char* path, QByteArray& content)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    content = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool isFile(const char* path)
{
    struct stat info
    {
    };
    return ::stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

// Tests point the resolver at their own name server and the connection at their own port.
bool configureFromEnvironment(DnsResolver& resolver, quint16& port)
{
    const QByteArray nameServer = qgetenv("VELOTRA_NAME_SERVER");
    if (!nameServer.isEmpty() && !resolver.setNameServer(nameServer)) {
        std::fputs("Invalid VELOTRA_NAME_SERVER.\n", stderr);
        return false;
    }
    const QByteArray portText = qgetenv("VELOTRA_SMTP_PORT");
    if (!portText.isEmpty()) {
        bool ok = false;
        port = portText.toUShort(&ok);
        if (!ok || port == 0) {
            std::fputs("Invalid VELOTRA_SMTP_PORT.\n", stderr);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 7 && argc != 8)
        return fail(stdout,
                    "\nVelotra from_name from_addr to_addr subject msgflag msgTxt_or_pathToMsgTxtFile "
                    "attache_file\n");

    // The texts arrive in the locale's encoding, and the message is labelled with it.
    std::setlocale(LC_CTYPE, "");

    MimeMessage message(LocaleCharset::mimeName());
    message.setSender(argv[1], argv[2]);
    message.setRecipient(argv[3]);
    message.setSubject(argv[4]);
    if (std::strcmp(argv[5], "-t") == 0) {
        message.setText(argv[6]);
    } else if (std::strcmp(argv[5], "-f") == 0) {
        QByteArray text;
        if (!readFile(argv[6], text))
            return fail(stderr, "Error opening the message file.\n");
        message.setText(text);
    }
    if (argc == 8) {
        if (!isFile(argv[7]))
            return fail(stderr, "Error opening attachment file.\n");
        message.setAttachment(argv[7]);
    }

    if (holdsLineBreak(argv[2]) || holdsLineBreak(argv[3]))
        return fail(stdout, "\nError: Mail could not be sent.\n");

    DnsResolver resolver;
    quint16 port = SmtpPort;
    if (!configureFromEnvironment(resolver, port))
        return 1;
    Mailer mailer(resolver, port);
    if (!mailer.connectToDomain(Mailer::domainOf(argv[3]), Mailer::ConnectTimeoutMs))
        return fail(stdout, "Can't connect to domain.\n");
    if (!mailer.deliver(message))
        return fail(stdout, "\nError: Mail could not be sent.\n");
    std::fputs("\nMail sent successfully.\n", stdout);
    return 0;
}
