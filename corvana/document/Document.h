#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

namespace Halvek::Ostrel {
class Invoice;
}

namespace Halvek::Invoicer {

// One e-document: a UBL invoice, its files and the summary fields the lists show and the store
// keeps. Paths are held with "/" separators and handed out in native form.
class Document : public QObject
{
    Q_OBJECT

public:
    enum Status
    {
        StatusPending = 1,
        StatusProcessed = 2
    };
    enum Folder
    {
        FolderInbox = 100,
        FolderReceived = 101,
        FolderOutbox = 102,
        FolderSent = 103
    };

    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    static Document* fromFile(const QString& path);
    // The same, with the reason when there is no Document, and for a hybrid PDF that lacks the
    // marks of one a warning (it is taken all the same).
    static Document* fromFile(const QString& path, QString& refusal, QString& warning);
    // A copy of every value, the invoice copied deeply; the files are the same files.
    std::unique_ptr<Document> clone() const;
    // Takes the invoice on success; on failure it stays with the caller. A credit note's amount
    // is negative: it reduces what is owed.
    static Document* fromInvoice(Halvek::Ostrel::Invoice* invoice);

    QString id() const { return m_id; }
    void setId(const QString& id) { m_id = id; }
    QDateTime inDate() const { return m_inDate; }
    void setInDate(const QDateTime& inDate) { m_inDate = inDate; }
    QDate date() const { return m_date; }
    void setDate(const QDate& date) { m_date = date; }
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    QString senderName() const { return m_senderName; }
    void setSenderName(const QString& name) { m_senderName = name; }
    QString receiverName() const { return m_receiverName; }
    void setReceiverName(const QString& name) { m_receiverName = name; }
    double amount() const { return m_amount; }
    void setAmount(double amount) { m_amount = amount; }
    int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    bool isReceived() const { return m_isReceived; }
    void setIsReceived(bool received) { m_isReceived = received; }
    QString sendError() const { return m_sendError; }
    void setSendError(const QString& error) { m_sendError = error; }

    // The UBL file's path; without one, the invoice is written to a temporary file first.
    QString ensureUbl();
    void setUBLFile(const QString& path);
    // The PDF's path; without one, the PDF is rendered first from the UBL file, or from the model
    // when the file is in another syntax (the renderer reads UBL).
    QString ensurePdf();
    void setPDFFile(const QString& path);
    // The paths as held ("/" separators), without writing or rendering anything.
    QString heldUBLFile() const { return m_ublFile; }
    QString heldPDFFile() const { return m_pdfFile; }
    // Made (version 4, lower case, no braces) on first request when empty.
    QString uuid();
    void setUuid(const QString& uuid) { m_uuid = uuid; }

    // The invoice's DocumentCurrencyCode; without an invoice object, looked up in the UBL file on
    // first request (a list shows it for thousands of stored documents that are never loaded).
    QString currency();

    // Loaded from the UBL file on first request; may be none.
    Halvek::Ostrel::Invoice* invoice();
    // SHA-256 (hex) of the file the Document was made from; empty for one that was not.
    QString sourceSha256() const { return m_sourceSha256; }

    bool operator==(const Document& other) const;
    bool operator!=(const Document& other) const { return differs(other); }
    virtual bool differs(const Document& other) const;
    // Ids match ignoring letter case, as the store matches records.
    bool hasId(const QString& id) const { return m_id.compare(id, Qt::CaseInsensitive) == 0; }

private:
    static Document* fromXmlFile(const QString& ublPath, const QString& pdfPath, QString& refusal);

    QString m_id;
    QDateTime m_inDate;
    QDate m_date;
    QString m_identifier;
    QString m_senderName;
    QString m_receiverName;
    double m_amount = 0;
    int m_status = StatusPending;
    bool m_isReceived = false;
    QString m_sendError;
    QString m_ublFile;
    QString m_pdfFile;
    QString m_uuid;
    QString m_sourceSha256;
    // False when the invoice file is CII: the renderer then gets the model written as UBL.
    bool m_fileIsUbl = true;
    QString m_currency;
    bool m_currencyKnown = false;
    std::unique_ptr<Halvek::Ostrel::Invoice> m_invoice;
    // The temporary files written for this Document, shared with its clones, which name the same
    // files. They stay while one of them lives, also once the store holds copies, since senders
    // and viewers were handed their paths.
    struct TemporaryFiles;
    void ownTemporaryFile(const QString& path);
    std::shared_ptr<TemporaryFiles> m_temporaryFiles;
};

// A new invoice read from an XML invoice file of any syntax, or none (reason says why).
Halvek::Ostrel::Invoice* loadInvoice(const QString& path);
Halvek::Ostrel::Invoice* loadInvoice(const QString& path, QString& reason, bool* isUbl = nullptr);

} // namespace Halvek::Invoicer
