#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

class MessageSink;

// One message with at most one text part and any number of file attachments, written exactly as it goes
// into the SMTP data stream: CR LF line ends, dots doubled, every line ended.
class MimeMessage
{
public:
    // Common mail servers refuse messages over 10,240,000 bytes; an attachment this large still
    // fits once it is base64 (78 bytes on the wire for 57), with room for the text.
    static constexpr qint64 maxAttachmentBytes = 7 * 1024 * 1024;

    // localeCharset labels the texts that are not UTF-8 and the attachment.
    explicit MimeMessage(const QByteArray& localeCharset);

    void setSender(const QByteArray& displayName, const QByteArray& address);
    void setRecipient(const QByteArray& address);
    void setSubject(const QByteArray& subject);
    void setText(const QByteArray& text);
    // Attachments follow the text in the order they were added. The file is read only while the
    // message is written; it must then still be a regular file of at most maxAttachmentBytes. The
    // name is the one the reader sees instead of the file's own; empty, the file's own is shown.
    void addAttachment(const QByteArray& path, const QByteArray& name = QByteArray());
    void setReplyTo(const QByteArray& address);
    // The Message-ID field's value without its angle brackets; unset, the field is left out.
    void setMessageId(const QByteArray& id);
    // The time the Date field shows; unset, it is the time the message is written.
    void setDate(const QDateTime& date);

    QByteArray senderAddress() const { return m_senderAddress; }
    QByteArray recipient() const { return m_recipient; }
    QByteArray boundary() const { return m_boundary; }

    // False when the attachment cannot be read or the sink refuses data.
    bool writeTo(MessageSink& sink) const;

    // "Fri, 18 Dec 2026 13:05:09 +0100": English names, the zone offset of the given time.
    static QByteArray formatDate(const QDateTime& date);
    // The text's bytes as the data stream carries them: line ends made CR LF, lines over 998
    // characters broken, a dot that starts a line doubled, the last line ended.
    static QByteArray transparentText(const QByteArray& text, const QByteArray& charset);
    // The content type the shared MIME database gives the file name's extension; a name without
    // one is application/octet-stream.
    static QByteArray contentTypeFor(const QByteArray& fileName);
    // "utf-8" for bytes that are valid UTF-8, whatever the locale: Qt 6 programs, the main
    // program among them, hand their texts over in UTF-8. Other bytes are the locale's.
    static QByteArray charsetOf(const QByteArray& text, const QByteArray& localeCharset);
    // A regular file of at most maxAttachmentBytes: a device or a pipe would stream without end.
    static bool isAttachable(const QByteArray& path);
    // A fresh, unique "random@domain", the domain taken from the sender's address.
    static QByteArray makeMessageId(const QByteArray& senderAddress);

private:
    struct Attachment
    {
        QByteArray path;
        QByteArray name;
    };

    QByteArray textPartFields() const;
    QByteArray attachmentPartFields(const Attachment& attachment) const;
    static bool writeAttachment(const Attachment& attachment, MessageSink& sink);

    QByteArray m_localeCharset;
    QByteArray m_boundary;
    QByteArray m_displayName;
    QByteArray m_senderAddress;
    QByteArray m_recipient;
    QByteArray m_subject;
    QByteArray m_text;
    bool m_hasText = false;
    QList<Attachment> m_attachments;
    QByteArray m_replyTo;
    QByteArray m_messageId;
    QDateTime m_date;
};
