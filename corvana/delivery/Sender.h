#pragma once

#include <QObject>
#include <QString>

namespace Halvek::Invoicer {

class Document;

// Delivers one Document by e-mail. The batch flag tells it that several documents are sent in
// one action, so it should not ask the user about each one.
class Sender : public QObject
{
    Q_OBJECT

public:
    enum Result
    {
        ResultSent = 0,
        ResultCancelled = 1,
        ResultCancelAll = 2,
        ResultFailed = 3,
        // Handed to the user's mail program, which cannot tell whether it went out: sent only
        // once the user confirms it.
        ResultHandedOver = 4
    };

    explicit Sender(QObject* parent = nullptr) : QObject(parent) {}

    virtual void setBatch() { m_batch = true; }
    virtual void clearBatch() { m_batch = false; }
    virtual bool isBatch() const { return m_batch; }
    // One of Result; on ResultFailed an error has been added to the result log.
    virtual int send(const QString& from, const QString& to, Document* document) = 0;

protected:
    // A line break in an address would start a header or command line of the sender's choosing.
    static bool holdsLineBreak(const QString& text);
    // Logs why the document's invoice was not handed on; returns ResultFailed.
    static int refuse(const Document* document, const QString& reason);
    // The PDF to attach, made if need be; empty, and the document refused, when it cannot be made.
    static QString attachment(Document* document);
    // The text with %1 as the invoice number and %2 as the company's name, in one pass, so that
    // a number or a name holding "%2" is left as it is.
    static QString filledIn(const QString& text, const Document* document);
    // "Invoice-<number>.pdf", the number kept to characters that are safe in any file name.
    static QString attachmentName(const Document* document);
    // In the EN 16931 formats the receiver books the invoice from its XML, which then travels as
    // an attachment of its own beside the PDF.
    static bool attachesXml();
    // The invoice's UBL file; empty, and the document refused, when it cannot be written.
    static QString xmlAttachment(Document* document);
    // "Invoice-<number>.xml", named as the PDF is.
    static QString xmlAttachmentName(const Document* document);

private:
    bool m_batch = false;
};

} // namespace Halvek::Invoicer
