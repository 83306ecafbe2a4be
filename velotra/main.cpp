// Velotra: sends one message straight to a mail exchanger of the recipient's domain, or through
// the user's own mail server.
// Velotra [options] [--] from_name from_addr to_addr subject msgflag msgTxt_or_pathToMsgTxtFile
//         [attache_file]
// Options: --relay HOST, --relay-port N, --security starttls|tls|none, --user NAME,
// --password-stdin (the first line of standard input), --reply-to ADDR, --attachment-name NAME,
// --attach FILE[=NAME] (a further attachment, repeatable).

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <velotra/DnsResolver.h>
#include <velotra/LocaleCharset.h>
#include <velotra/Mailbox.h>
#include <velotra/Mailer.h>
#include <velotra/MimeMessage.h>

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

struct Options
{
    QByteArray relayHost;
    QByteArray relayPort;
    QByteArray security;
    QByteArray user;
    bool passwordFromInput = false;
    QByteArray replyTo;
    QByteArray attachmentName;
    // Further attachments after the positional one: FILE or FILE=NAME, split at the last "=".
    QList<QByteArray> attachments;
};

// Takes the options in front of the positional arguments and returns the index of the first
// of those. Only the names below are options, so a run without them reads as it always did.
int takeOptions(int argc, char* argv[], Options& options)
{
    const std::pair<const char*, QByteArray Options::*> valued[] = {
        {"--relay", &Options::relayHost},   {"--relay-port", &Options::relayPort},
        {"--security", &Options::security}, {"--user", &Options::user},
        {"--reply-to", &Options::replyTo},  {"--attachment-name", &Options::attachmentName},
    };
    int i = 1;
    while (i < argc) {
        if (std::strcmp(argv[i], "--") == 0)
            return i + 1;
        if (std::strcmp(argv[i], "--password-stdin") == 0) {
            options.passwordFromInput = true;
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--attach") == 0 && i + 1 < argc) {
            options.attachments.append(argv[i + 1]);
            i += 2;
            continue;
        }
        bool taken = false;
        for (const auto& [name, member] : valued) {
            if (std::strcmp(argv[i], name) == 0 && i + 1 < argc) {
                options.*member = argv[i + 1];
                i += 2;
                taken = true;
                break;
            }
        }
        if (!taken)
            return i;
    }
    return i;
}

// The relay as the options give it; false with a line on standard error when they do not fit.
bool relayFromOptions(const Options& options, Mailer::Relay& relay)
{
    using Security = Mailer::Relay::Security;
    if (options.relayHost.isEmpty()) {
        if (options.relayPort.isEmpty() && options.security.isEmpty() && options.user.isEmpty() &&
            !options.passwordFromInput)
            return true;
        std::fputs("The mail server options need --relay.\n", stderr);
        return false;
    }
    relay.host = options.relayHost;
    if (options.security.isEmpty() || options.security == "starttls")
        relay.security = Security::StartTls;
    else if (options.security == "tls")
        relay.security = Security::Tls;
    else if (options.security == "none")
        relay.security = Security::None;
    else {
        std::fputs("Invalid --security: starttls, tls or none.\n", stderr);
        return false;
    }
    constexpr quint16 submissionPort = 587;
    constexpr quint16 submissionsPort = 465;
    constexpr quint16 smtpPort = 25;
    relay.port = relay.security == Security::StartTls ? submissionPort
                 : relay.security == Security::Tls    ? submissionsPort
                                                      : smtpPort;
    if (!options.relayPort.isEmpty()) {
        bool ok = false;
        relay.port = options.relayPort.toUShort(&ok);
        if (!ok || relay.port == 0) {
            std::fputs("Invalid --relay-port.\n", stderr);
            return false;
        }
    }
    relay.user = options.user;
    if (options.passwordFromInput) {
        // Standard input, not the command line or the environment, which other programs can read.
        QFile input;
        if (input.open(stdin, QIODevice::ReadOnly))
            relay.password = input.readLine();
        if (relay.password.endsWith('\n'))
            relay.password.chop(1);
        if (relay.password.endsWith('\r'))
            relay.password.chop(1);
    }
    if (!relay.user.isEmpty() && relay.password.isEmpty()) {
        std::fputs("No password was given for the mail server's login.\n", stderr);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    const int first = takeOptions(argc, argv, options);
    const int positional = argc - first;
    if (positional != 6 && positional != 7)
        return fail(stdout,
                    "\nVelotra from_name from_addr to_addr subject msgflag msgTxt_or_pathToMsgTxtFile "
                    "attache_file\n");
    argv += first - 1;
    argc = positional + 1;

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
    QList<std::pair<QByteArray, QByteArray>> attachments;
    if (argc == 8)
        attachments.append({argv[7], options.attachmentName});
    for (const QByteArray& given : options.attachments) {
        const qsizetype equals = given.lastIndexOf('=');
        attachments.append(equals < 0 ? std::pair{given, QByteArray()}
                                      : std::pair{given.left(equals), given.mid(equals + 1)});
    }
    // The limit holds for the message as a whole: servers refuse the message, not a part of it.
    qint64 attachedBytes = 0;
    for (const auto& [path, name] : attachments) {
        if (!MimeMessage::isAttachable(path))
            return fail(stderr, "Error opening attachment file.\n");
        attachedBytes += QFileInfo(QFile::decodeName(path)).size();
        if (attachedBytes > MimeMessage::maxAttachmentBytes)
            return fail(stderr, "Error opening attachment file.\n");
        message.addAttachment(path, name);
    }
    message.setMessageId(MimeMessage::makeMessageId(argv[2]));

    // The addresses go into SMTP commands and address fields as they are: anything but one
    // mailbox each would add to them what the user never wrote.
    if (!Mailbox::isValid(argv[2]) || !Mailbox::isValid(argv[3]) ||
        (!options.replyTo.isEmpty() && !Mailbox::isValid(options.replyTo)))
        return fail(stdout, "\nError: Mail could not be sent.\n");
    message.setReplyTo(options.replyTo);
    Mailer::Relay relay;
    if (!relayFromOptions(options, relay))
        return 1;

    DnsResolver resolver;
    constexpr quint16 smtpPort = 25;
    quint16 port = smtpPort;
    int deadlineMs = Mailer::deadlineMs;
    if (!configureFromEnvironment(resolver, port, deadlineMs))
        return 1;
    Mailer mailer(resolver, port, Mailer::Clock::now() + std::chrono::milliseconds(deadlineMs));
    if (!relay.host.isEmpty()) {
        QByteArray error;
        if (!mailer.connectToRelay(relay, Mailer::connectTimeoutMs, error))
            return fail(stdout, error.append('\n').constData());
    } else if (!mailer.connectToDomain(Mailer::domainOf(argv[3]), Mailer::connectTimeoutMs)) {
        return fail(stdout, "Can't connect to domain.\n");
    }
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
