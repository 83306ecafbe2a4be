/*
 * Composes a mail message from stored values and writes it with CR LF line ends into a
 * MessageSink. The setters only keep what they are given; attachments are not opened until
 * writeTo, which chooses between four layouts by the presence of text and the number of
 * attachments. Text is wrapped and dot-doubled in memory, while files are streamed in base64.
 * After a false return the sink may already hold part of the message, so it must not be ended as
 * if whole.
 */
#include <QMimeDatabase>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <velotra/HeaderText.h>
#include <velotra/LocaleCharset.h>
#include <velotra/MessageSink.h>
#include <velotra/MimeMessage.h>

namespace {

QByteArray makeBoundary()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ticks = static_cast<quint32>(static_cast<quint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
    char text[64];
    std::snprintf(text, sizeof text, "------=_Next_Part_%.10u.%.3u", ticks,
                  QRandomGenerator::global()->bounded(1000u));
    return QByteArray(text);
}

QByteArray fileNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

MimeMessage::MimeMessage(const QByteArray& localeCharset)
    : m_localeCharset(localeCharset), m_boundary(makeBoundary())
{}

void MimeMessage::setSender(const QByteArray& displayName, const QByteArray& address)
{
    m_displayName = displayName;
    m_senderAddress = address;
}

void MimeMessage::setRecipient(const QByteArray& address)
{
    m_recipient = address;
}

void MimeMessage::setSubject(const QByteArray& subject)
{
    m_subject = subject;
}

void MimeMessage::setText(const QByteArray& text)
{
    m_text = text;
    m_hasText = true;
}

void MimeMessage::addAttachment(const QByteArray& path, const QByteArray& name)
{
    m_attachments.append({path, name});
}

void MimeMessage::setReplyTo(const QByteArray& address)
{
    m_replyTo = address;
}

void MimeMessage::setMessageId(const QByteArray& id)
{
    m_messageId = id;
}

// The domain is what follows the last at sign, or localhost when nothing does. writeTo adds the
// angle brackets.
QByteArray MimeMessage::makeMessageId(const QByteArray& senderAddress)
{
    // 128 random bits: unique without knowing which identifiers were made before.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray unique = QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
    const qsizetype at = senderAddress.lastIndexOf('@');
    const QByteArray domain = at < 0 ? QByteArray() : senderAddress.mid(at + 1);
    return unique + '@' + (domain.isEmpty() ? QByteArrayLiteral("localhost") : domain);
}

void MimeMessage::setDate(const QDateTime& date)
{
    m_date = date;
}

// The Date field needs English names whatever the locale, hence the fixed tables. The date must be
// valid: dayOfWeek and month are 0 otherwise and would index before the tables, so writeTo
// substitutes the current time first.
QByteArray MimeMessage::formatDate(const QDateTime& date)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = date.date();
    const QTime time = date.time();
    const int offset = date.offsetFromUtc();
    // The sign is printed apart from the magnitude, or an offset of less than an hour would lose
    // it: -1800 seconds gives 30 minutes and "-0030", -12600 gives 210 and "-0330".
    const int offsetMinutes = std::abs(offset) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%3s, %d %3s %4d %02d:%02d:%02d %c%02d%02d", days[day.dayOfWeek() - 1],
                  day.day(), months[day.month() - 1], day.year(), time.hour(), time.minute(), time.second(),
                  offset < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
    return QByteArray(text);
}

// Prepares text for the SMTP data phase. The result is either empty or ends in CR LF, which
// sendMail relies on to put its closing dot on a line of its own.
QByteArray MimeMessage::transparentText(const QByteArray& text, const QByteArray& charset)
{
    constexpr qsizetype maxLineLength = 998;
    QByteArray out;
    out.reserve(text.size() + text.size() / 32 + 4);
    qsizetype lineLength = 0;
    std::mbstate_t state{};
    const char* data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const char c = data[i];
        // Every CR, LF or CR LF becomes one CR LF: a bare one would be read as a line end by some
        // servers and not by others, and a dot behind it could then end the data early.
        if (c == '\r' || c == '\n') {
            i += (c == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
            out += "\r\n";
            lineLength = 0;
            continue;
        }
        // The length is in bytes and keeps a multibyte character in one piece: with 997 bytes on
        // the line, a two-byte character moves to the next one. It must be at least 1, since the
        // loop advances by nothing else here.
        const int length = LocaleCharset::characterLength(data + i, size - i, charset, state);
        if (lineLength + length > maxLineLength) {
            out += "\r\n";
            lineLength = 0;
        }
        // A dot starting a line, also one behind an inserted break, is doubled for transparency.
        if (lineLength == 0 && c == '.')
            out += '.';
        out.append(data + i, length);
        // A doubled dot is not counted, as the receiver removes it and SMTP's line limit leaves it
        // out.
        lineLength += length;
        i += length;
    }
    if (lineLength > 0)
        out += "\r\n";
    return out;
}

QByteArray MimeMessage::contentTypeFor(const QByteArray& fileName)
{
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot < 0 || dot + 1 == fileName.size())
        return QByteArrayLiteral("application/octet-stream");
    // The type belongs to the extension alone: matched against the whole name, the database also
    // knows names such as "README" or "Makefile" and patterns such as "README*".
    const QString byExtension = QStringLiteral("file.") + QString::fromUtf8(fileName.mid(dot + 1));
    const QMimeDatabase database;
    return database.mimeTypeForFile(byExtension, QMimeDatabase::MatchExtension).name().toLatin1();
}

// Plain ASCII and empty text are valid UTF-8 too, so the locale's charset is named only for bytes
// that cannot be UTF-8.
QByteArray MimeMessage::charsetOf(const QByteArray& text, const QByteArray& localeCharset)
{
    return QByteArrayView(text).isValidUtf8() ? QByteArrayLiteral("utf-8") : localeCharset;
}

// Follows symbolic links and accepts a size equal to the limit. Read permission is not tested, so
// writeAttachment can still fail on a path accepted here.
bool MimeMessage::isAttachable(const QByteArray& path)
{
    struct stat info
    {
    };
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size <= maxAttachmentBytes;
}

QByteArray MimeMessage::textPartFields() const
{
    return "Content-Type: text/plain;\r\n\tcharset=" +
           HeaderText::quoted(charsetOf(m_text, m_localeCharset)) + "\r\nContent-Transfer-Encoding: 8bit\r\n";
}

// Either name is cut to its last component, so directories of the sending machine do not reach the
// recipient. The content type follows the shown name: "a.pdf" sent as "report" becomes
// application/octet-stream.
QByteArray MimeMessage::attachmentPartFields(const Attachment& attachment) const
{
    const QByteArray name = HeaderText::withoutLineBreaks(
        attachment.name.isEmpty() ? fileNameOf(attachment.path) : fileNameOf(attachment.name));
    const QByteArray quotedName = HeaderText::quoted(name);
    // Parameters are separated by semicolons, or readers keep only the first one.
    return "Content-Type: " + contentTypeFor(name) + ";\r\n\tcharset=" + HeaderText::quoted(m_localeCharset) +
           ";\r\n\tname=" + quotedName + "\r\nContent-Transfer-Encoding: base64\r\n" +
           "Content-Disposition: attachment;\r\n\tfilename=" + quotedName + "\r\n";
}

// An empty file succeeds without output. On false, earlier slices may already be in the sink;
// sendMail then withholds the final dot.
bool MimeMessage::writeAttachment(const Attachment& attachment, MessageSink& sink)
{
    // Checked again on the open file, which may not be the one checked before connecting; opening
    // without blocking keeps a pipe put there from holding the run.
    const int fd = ::open(attachment.path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // 57 bytes make exactly 76 base64 characters, the longest line MIME allows. A full slice is
    // 116736 bytes, a multiple of 3 giving 2048 lines, so padding can appear only at the end of
    // the file. Base64 has no dot, so these lines need no doubling.
    constexpr qsizetype base64LineBytes = 57;
    // Attachments are read and encoded in slices of whole base64 lines.
    constexpr qsizetype attachmentSlice = base64LineBytes * 2048;
    qint64 total = 0;
    QByteArray slice(attachmentSlice, Qt::Uninitialized);
    QByteArray lines;
    bool ok = true;
    for (;;) {
        // read may return less than asked, and a slice cut short in mid-file would put padding
        // inside the data, so it is filled until the end of the file or an error.
        qsizetype filled = 0;
        while (filled < slice.size()) {
            const ssize_t n = ::read(fd, slice.data() + filled, static_cast<size_t>(slice.size() - filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ok = false;
            if (n <= 0)
                break;
            filled += n;
        }
        total += filled;
        // A file that grew past the limit since it was checked is not sent cut off.
        if (total > maxAttachmentBytes)
            ok = false;
        if (!ok || filled == 0)
            break;
        const QByteArray encoded = QByteArray::fromRawData(slice.constData(), filled).toBase64();
        lines.resize(0);
        lines.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
        for (qsizetype at = 0; at < encoded.size(); at += 76) {
            lines.append(encoded.constData() + at, qMin<qsizetype>(76, encoded.size() - at));
            lines.append("\r\n", 2);
        }
        if (!sink.write(lines.constData(), lines.size())) {
            ok = false;
            break;
        }
        if (filled < slice.size())
            break;
    }
    ::close(fd);
    return ok;
}

bool MimeMessage::writeTo(MessageSink& sink) const
{
    QByteArray head;
    head += "Date: " + formatDate(m_date.isValid() ? m_date : QDateTime::currentDateTime()) + "\r\n";
    const QByteArray name = HeaderText::withoutLineBreaks(m_displayName);
    if (name.isEmpty())
        head += "From: <" + m_senderAddress + ">\r\n";
    else
        head += "From: " + HeaderText::phrase(name, charsetOf(name, m_localeCharset)) + " <" +
                m_senderAddress + ">\r\n";
    if (!m_replyTo.isEmpty())
        head += "Reply-To: <" + m_replyTo + ">\r\n";
    if (!m_subject.isEmpty()) {
        const QByteArray subject = HeaderText::withoutLineBreaks(m_subject);
        head += "Subject: " + HeaderText::unstructured(subject, charsetOf(subject, m_localeCharset)) + "\r\n";
    }
    head += "To: <" + m_recipient + ">\r\n";
    if (!m_messageId.isEmpty())
        head += "Message-ID: <" + m_messageId + ">\r\n";
    head += "X-Priority: 3\r\n";

    const QByteArray text =
        m_hasText ? transparentText(m_text, charsetOf(m_text, m_localeCharset)) : QByteArray();

    const qsizetype parts = (m_hasText ? 1 : 0) + m_attachments.size();
    if (parts > 1) {
        // The leading CR LF belongs to the delimiter, not to the part before it. Ahead of the
        // first part it also forms the blank line that ends the message header.
        const QByteArray delimiter = "\r\n--" + m_boundary + "\r\n";
        head += "MIME-Version: 1.0\r\nContent-Type: multipart/mixed;\r\n\tboundary=" +
                HeaderText::quoted(m_boundary) + "\r\n";
        if (m_hasText)
            head += delimiter + textPartFields() + "\r\n" + text;
        for (const Attachment& attachment : m_attachments) {
            head += delimiter + attachmentPartFields(attachment) + "\r\n";
            if (!sink.write(head.constData(), head.size()) || !writeAttachment(attachment, sink))
                return false;
            // The first round carries the message header and any text; without clearing, later
            // rounds would send them again.
            head.clear();
        }
        const QByteArray close = "\r\n--" + m_boundary + "--\r\n";
        return sink.write(close.constData(), close.size());
    }
    if (m_hasText) {
        head += "MIME-Version: 1.0\r\n" + textPartFields() + "\r\n" + text;
        return sink.write(head.constData(), head.size());
    }
    if (!m_attachments.isEmpty()) {
        head += "MIME-Version: 1.0\r\n" + attachmentPartFields(m_attachments.first()) + "\r\n";
        return sink.write(head.constData(), head.size()) && writeAttachment(m_attachments.first(), sink);
    }
    return sink.write(head.constData(), head.size());
}
