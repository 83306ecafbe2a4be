// Velotra: sends one message straight to a mail exchanger of the recipient's domain.
// Velotra from_name from_addr to_addr subject msgflag msgTxt_or_pathToMsgTxtFile [attache_file]

#include "DnsResolver.h"
#include "LocaleCharset.h"
#include "Mailbox.h"
#include "Mailer.h"
#include "MimeMessage.h"

#include <QFile>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

int fail(std::FILE* stream, const char* text)
{
    std::fputs(text, stream);
    return 1;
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

// Tests point the resolver at their own name server and the connection at their own port, and
// shorten the run's deadline.
bool configureFromEnvironment(DnsResolver& resolver, quint16& port, int& deadlineMs)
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
    const QByteArray deadlineText = qgetenv("VELOTRA_DEADLINE_MS");
    if (!deadlineText.isEmpty()) {
        bool ok = false;
        deadlineMs = deadlineText.toInt(&ok);
        if (!ok || deadlineMs <= 0) {
            std::fputs("Invalid VELOTRA_DEADLINE_MS.\n", stderr);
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

    // Texts that are not UTF-8 are taken to be in the locale's encoding.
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
        if (!MimeMessage::isAttachable(argv[7]))
            return fail(stderr, "Error opening attachment file.\n");
        message.setAttachment(argv[7]);
    }

    // The addresses go into SMTP commands and address fields as they are: anything but one
    // mailbox each would add to them what the user never wrote.
    if (!Mailbox::isValid(argv[2]) || !Mailbox::isValid(argv[3]))
        return fail(stdout, "\nError: Mail could not be sent.\n");

    DnsResolver resolver;
    constexpr quint16 smtpPort = 25;
    quint16 port = smtpPort;
    int deadlineMs = Mailer::deadlineMs;
    if (!configureFromEnvironment(resolver, port, deadlineMs))
        return 1;
    Mailer mailer(resolver, port, Mailer::Clock::now() + std::chrono::milliseconds(deadlineMs));
    if (!mailer.connectToDomain(Mailer::domainOf(argv[3]), Mailer::connectTimeoutMs))
        return fail(stdout, "Can't connect to domain.\n");
    switch (mailer.deliver(message)) {
    case Mailer::Outcome::Sent:
        std::fputs("\nMail sent successfully.\n", stdout);
        return 0;
    case Mailer::Outcome::Refused:
        return fail(stdout, "\nError: Mail could not be sent.\n");
    case Mailer::Outcome::Unknown:
        break;
    }
    // Sending it again could give the customer the mail twice: the user has to find out first.
    return fail(stdout, "\nError: The mail server did not confirm the mail in time; it may have been "
                        "delivered.\n");
}
