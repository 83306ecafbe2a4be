/*
 * Sends one invoice by running the external mailer with the message and the PDF as command-line
 * arguments. The draft starts from the settings, passes through the user's review where one is
 * due, is checked for what the mailer cannot take, and then goes to runMailer, which blocks until
 * the tool ends or its time is up. Failures are put in the result log before ResultFailed is
 * returned, while a cancelled review leaves no entry.
 */
#include "delivery/SMTPEmailSender.h"

#include "core/CorvanaSettings.h"
#include "core/ResultLog.h"
#include "core/Utils.h"
#include "delivery/EmailReview.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace Halvek::Invoicer {

namespace {

// Applies separately to starting, to finishing and to the wait after a kill. The timeout message
// names 30 seconds in its text and must change along with it.
constexpr int mailerTimeoutMs = 30000;

} // namespace

SMTPEmailSender::SMTPEmailSender(EmailReview* review, QObject* parent) : Sender(parent), m_review(review) {}

int SMTPEmailSender::send(const QString& from, const QString& to, Document* document)
{
    EmailDraft draft{from, to, CorvanaSettings::mailSubject(), CorvanaSettings::mailText()};

    // All gaps are gathered before deciding, so that a refusal names them together.
    QStringList missing;
    if (draft.from.isEmpty())
        missing << tr("the company has no e-mail address");
    if (draft.to.isEmpty())
        missing << tr("the invoice has no recipient address");
    if (draft.subject.isEmpty())
        missing << tr("the subject is empty");
    if (draft.body.isEmpty())
        missing << tr("the message text is empty");
    // In a batch a complete draft goes out unseen, but one with an empty subject, say, is still
    // shown.
    if (!isBatch() || !missing.isEmpty()) {
        if (!m_review) {
            if (missing.isEmpty())
                missing << tr("a single message is always reviewed in the send dialog");
            return refuse(document, missing.join(QStringLiteral(", ")));
        }
        // The review edits the draft in place, so everything below works on the user's version and
        // not on the from and to parameters.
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
    // Tested again because the user may choose Send with the recipient still empty.
    if (draft.to.isEmpty())
        return refuse(document, tr("the invoice has no recipient address"));
    // Fetched after the review, so a cancelled message costs no rendering.
    const QString pdf = attachment(document);
    if (pdf.isEmpty())
        return ResultFailed;
    return runMailer(draft, pdf);
}

int SMTPEmailSender::runMailer(const EmailDraft& draft, const QString& pdf)
{
    const QString mailer = Utils::mailerPath();
    if (!QFileInfo::exists(mailer)) {
        ResultLog::instance().addError(tr("SMTP tool does not exists."));
        return ResultFailed;
    }
    // The first two are the display name and the address of the sender.
    const QStringList arguments{draft.from,           draft.from, draft.to, draft.subject,
                                QStringLiteral("-t"), draft.body, pdf};
    QProcess process;
    process.start(mailer, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(mailerTimeoutMs)) {
        ResultLog::instance().addError(
            tr("The SMTP tool could not be started: %1").arg(process.errorString().toHtmlEscaped()));
        return ResultFailed;
    }
    // Nothing is fed to the mailer; closing the channel gives it end of input should it read any.
    process.closeWriteChannel();
    // waitForFinished also returns false when the process has already ended, so the state tells a
    // real timeout from a quick exit.
    if (!process.waitForFinished(mailerTimeoutMs) && process.state() != QProcess::NotRunning) {
        process.kill();
        // Lets the killed process end before the QProcess is destroyed.
        process.waitForFinished(mailerTimeoutMs);
        ResultLog::instance().addError(
            tr("The SMTP tool did not finish within 30 seconds and was stopped; the e-mail to %1 may not "
               "have been delivered.")
                .arg(draft.to.toHtmlEscaped()));
        return ResultFailed;
    }
    // Tested before the exit code, which means something only after a normal exit.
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
    // Tool output is plain text and the log holds rich text, hence the escaping.
    ResultLog::instance().addError(output.toHtmlEscaped());
    return ResultFailed;
}

} // namespace Halvek::Invoicer
