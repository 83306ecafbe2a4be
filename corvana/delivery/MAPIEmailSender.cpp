/*
 * Passes one document to the user's mail client through the function MAPISendMail of the MAPI
 * library. send() loads the library, checks the recipient, obtains the attachments and then fills
 * the C structures the call expects. The sender address it is given is not used. Problems end in a
 * result code, so a batch can go on with the next document.
 */
#include "delivery/MAPIEmailSender.h"

#include "core/CorvanaSettings.h"
#include "core/MapiLibrary.h"
#include "core/ResultLog.h"
#include "mapi32/SimpleMapi.h"

#include <QFile>
#include <QLibrary>

namespace Halvek::Invoicer {

int MAPIEmailSender::send(const QString&, const QString& to, Document* document)
{
    // The library stays loaded once loaded: a QLibrary does not unload it when it goes.
    QLibrary library;
    const auto sendMail = loadMapiLibrary(library)
                              ? reinterpret_cast<MapiSendMailFunction>(library.resolve("MAPISendMail"))
                              : nullptr;
    // Null both when the library cannot be loaded and when it does not export the function; the
    // two cases give the same message.
    if (!sendMail) {
        ResultLog::instance().addError(tr("Can't load Mapi.dll"));
        return ResultFailed;
    }
    // A line break would start a header line of the sender's choosing in the mail client's message.
    if (holdsLineBreak(to))
        return refuse(document, tr("the recipient address holds a line break"));
    // Without the compose window nobody could fill in the missing recipient.
    if (isBatch() && to.isEmpty())
        return refuse(document, tr("the invoice has no recipient address"));
    const QString pdf = attachment(document);
    if (pdf.isEmpty())
        return ResultFailed;
    const QString xml = attachesXml() ? xmlAttachment(document) : QString();
    if (attachesXml() && xml.isEmpty())
        return ResultFailed;

    // The structures below hold bare pointers into these byte arrays, so the arrays must stay
    // alive and unchanged until sendMail returns. Passing a temporary's data() instead would leave
    // a dangling pointer.
    QByteArray subject = filledIn(CorvanaSettings::mailSubject(), document).toLocal8Bit();
    QByteArray body = filledIn(CorvanaSettings::mailText(), document).toLocal8Bit();
    QByteArray name = to.toLocal8Bit();
    QByteArray address = "SMTP:" + name;
    QByteArray paths[] = {QFile::encodeName(pdf), QFile::encodeName(xml)};
    QByteArray fileNames[] = {attachmentName(document).toLocal8Bit(),
                              xmlAttachmentName(document).toLocal8Bit()};
    MapiRecipDesc recipient{0, SimpleMapi::recipientTo, name.data(), address.data(), 0, nullptr};
    MapiFileDesc files[] = {
        {0, 0, SimpleMapi::positionNone, paths[0].data(), fileNames[0].data(), nullptr},
        {0, 0, SimpleMapi::positionNone, paths[1].data(), fileNames[1].data(), nullptr},
    };
    // The second file entry is always filled in, but without an XML path the count of 1 keeps it
    // out of the message.
    const SimpleMapi::ULong fileCount = xml.isEmpty() ? 1 : 2;
    MapiMessage message{0, subject.data(), body.data(), nullptr,    nullptr,   nullptr,
                        0, nullptr,        1,           &recipient, fileCount, files};
    const SimpleMapi::ULong result = sendMail(0, 0, &message, isBatch() ? 0 : SimpleMapi::dialog, 0);
    // Success means that the mail client took the message, not that it was delivered, hence a
    // result of its own.
    if (result == SimpleMapi::success)
        return ResultHandedOver;
    if (result == SimpleMapi::userAbort)
        return ResultCancelled;
    ResultLog::instance().addError(
        tr("Unable to send e-mail to %1. Please check whether your mail program is set up properly")
            .arg(to.toHtmlEscaped()));
    return ResultFailed;
}

} // namespace Halvek::Invoicer
