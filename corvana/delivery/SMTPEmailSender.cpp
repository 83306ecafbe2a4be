/*
 * Sends one document by running the external mailer and turning its outcome into a result code.
 * send() fills a draft, has it reviewed where needed and obtains the attachments; runMailer() then
 * builds the command line and waits for the process, with relayOptions() adding the user's own
 * mail server. The draft passes through all these steps by reference, so what the user edits in
 * the review is what is sent.
 */
#include "delivery/SMTPEmailSender.h"

#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "delivery/EmailReview.h"
#include "delivery/RelayPassword.h"
#include "document/Document.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTimer>

namespace Halvek::Invoicer {

namespace {

constexpr int mailerTimeoutMs = 30000;

} // namespace

SMTPEmailSender::SMTPEmailSender(EmailReview* review, QObject* parent) : Sender(parent), m_review(review) {}

int SMTPEmailSender::send(const QString& from, const QString& to, Document* document)
{
    EmailDraft draft{from, to, filledIn(CorvanaSettings::mailSubject(), document),
                     filledIn(CorvanaSettings::mailText(), document)};

    // Collected before the review to decide whether a batch message needs one, and to give the
    // reasons when there is nobody to ask.
    QStringList missing;
    if (draft.from.isEmpty())
        missing << tr("the company has no e-mail address");
    if (draft.to.isEmpty())
        missing << tr("the invoice has no recipient address");
    if (draft.subject.isEmpty())
        missing << tr("the subject is empty");
    if (draft.body.isEmpty())
        missing << tr("the message text is empty");
    // A single message is always reviewed, a batch message only when something is missing; a
    // complete one in a batch goes out unasked.
    if (!isBatch() || !missing.isEmpty()) {
        if (!m_review) {
            if (missing.isEmpty())
                missing << tr("a single message is always reviewed in the send dialog");
            return refuse(document, missing.join(QStringLiteral(", ")));
        }
        // review() returns a plain int, so the default branch takes Cancelled and any unknown
        // value as not sending. Only CancelAll tells the caller to stop the batch as well.
        switch (m_review->review(draft, isBatch())) {
        case EmailReview::Send:
            break;
        case EmailReview::CancelAll:
            return ResultCancelAll;
        default:
            return ResultCancelled;
        }
    }

    // A line break would end the mailer's SMTP command early and start one of the sender's choosing.
    if (holdsLineBreak(draft.from) || holdsLineBreak(draft.to))
        return refuse(document, tr("an e-mail address holds a line break"));
    // Tested again because the dialog may have been confirmed with the recipient still empty or
    // newly cleared.
    if (draft.to.isEmpty())
        return refuse(document, tr("the invoice has no recipient address"));
    const QString pdf = attachment(document);
    if (pdf.isEmpty())
        return ResultFailed;
    const QString xml = attachesXml() ? xmlAttachment(document) : QString();
    if (attachesXml() && xml.isEmpty())
        return ResultFailed;
    return runMailer(draft, document, pdf, xml);
}

// Adds nothing and returns true when no host is set. On false the document has already been
// refused with a reason, so the caller only returns its failure. Without a user name the server is
// used without a login, and input stays empty.
bool SMTPEmailSender::relayOptions(const Document* document, QStringList& options, QByteArray& input)
{
    const QString host = CorvanaSettings::relayHost();
    if (host.isEmpty())
        return true;
    options << QStringLiteral("--relay") << host << QStringLiteral("--security")
            << CorvanaSettings::relaySecurity();
    // Port 0 is left out, so the mailer is given no port at all and chooses one itself.
    if (CorvanaSettings::relayPort() > 0)
        options << QStringLiteral("--relay-port") << QString::number(CorvanaSettings::relayPort());
    const QString user = CorvanaSettings::relayUser();
    if (user.isEmpty())
        return true;
    // The environment variable goes first, and the secret store is asked only when it is empty.
    // With neither of them the password stays empty and the message is refused below.
    QString password = qEnvironmentVariable("CORVANA_SMTP_PASSWORD");
    QString error;
    if (password.isEmpty() && m_passwords && !m_passwords->password(host, user, password, error)) {
        refuse(document,
               tr("the password of the mail server could not be read: %1").arg(error.toHtmlEscaped()));
        return false;
    }
    if (password.isEmpty()) {
        refuse(document, tr("no password is kept for the mail server %1; enter it in the preferences")
                             .arg(host.toHtmlEscaped()));
        return false;
    }
    // The mailer's first line of input, never its command line, which every user can read.
    if (holdsLineBreak(password)) {
        refuse(document, tr("the password of the mail server holds a line break"));
        return false;
    }
    options << QStringLiteral("--user") << user << QStringLiteral("--password-stdin");
    input = password.toUtf8() + '\n';
    return true;
}

int SMTPEmailSender::runMailer(const EmailDraft& draft, const Document* document, const QString& pdf,
                               const QString& xml)
{
    const QString mailer = Utils::mailerPath();
    if (!QFileInfo::exists(mailer)) {
        ResultLog::instance().addError(tr("SMTP tool does not exists."));
        return ResultFailed;
    }
    QStringList arguments;
    QByteArray input;
    if (!relayOptions(document, arguments, input))
        return ResultFailed;
    // Replies go to the company's address, and the reader sees the company's name as the sender.
    const QString company = document->senderName().trimmed();
    arguments << QStringLiteral("--reply-to") << draft.from << QStringLiteral("--attachment-name")
              << attachmentName(document);
    // The mailer splits FILE=NAME at the last "="; the name never holds one.
    if (!xml.isEmpty())
        arguments << QStringLiteral("--attach") << xml + QLatin1Char('=') + xmlAttachmentName(document);
    arguments << QStringLiteral("--");
    arguments << (company.isEmpty() ? draft.from : company) << draft.from << draft.to << draft.subject
              << QStringLiteral("-t") << draft.body << pdf;
    QProcess process;
    // The event loop runs while the mailer does, so that the window stays live during a batch.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // An error can also be reported while the mailer still runs, for example a failed write.
    // Leaving the loop then would make the code below take a working process for one that ran out
    // of time.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError) {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    process.start(mailer, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(mailerTimeoutMs)) {
        ResultLog::instance().addError(
            tr("The SMTP tool could not be started: %1").arg(process.errorString().toHtmlEscaped()));
        return ResultFailed;
    }
    process.write(input);
    // Closes the mailer's input after the password line, or at once without one, so that a read to
    // the end does not wait for more.
    process.closeWriteChannel();
    input.fill('\0');
    limit.start(mailerTimeoutMs);
    // A quick mailer may have finished already, during waitForStarted. Its signal would then have
    // reached the loop before exec(), where quit() has no effect, and the loop would run until the
    // time limit.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Still running here means that the timer ended the loop. The wait after kill() lets the
    // process end before the QProcess object is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(mailerTimeoutMs);
        ResultLog::instance().addError(
            tr("The SMTP tool did not finish within 30 seconds and was stopped; the e-mail to %1 may not "
               "have been delivered.")
                .arg(draft.to.toHtmlEscaped()));
        return ResultFailed;
    }
    // Tested before the exit code, which has no meaning after a crash.
    if (process.exitStatus() == QProcess::CrashExit) {
        ResultLog::instance().addError(
            tr("The SMTP tool crashed while sending the e-mail to %1.").arg(draft.to.toHtmlEscaped()));
        return ResultFailed;
    }
    if (process.exitCode() == 0)
        return ResultSent;
    // The mailer prints its failures to standard output; only its file errors go to standard
    // error, which is shown when nothing else was said.
    QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (output.trimmed().isEmpty())
        output = QString::fromLocal8Bit(process.readAllStandardError());
    if (output.trimmed().isEmpty())
        output = tr("The SMTP tool ended with exit code %1.").arg(process.exitCode());
    // Escaped because the log takes rich text: a "<" in the mailer's output would otherwise be
    // read as the start of a tag.
    ResultLog::instance().addError(output.toHtmlEscaped());
    return ResultFailed;
}

} // namespace Halvek::Invoicer
