#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace Halvek::Invoicer {

// One file embedded in a PDF: the name it carries there and its bytes.
struct PdfAttachment
{
    QString name;
    QByteArray bytes;
};

// What a received PDF holds for the import: its embedded files and whether its metadata carries
// the marks of an archivable hybrid invoice.
struct PdfContent
{
    QList<PdfAttachment> attachments;
    bool pdfaMark = false;   // XMP declares a PDF/A part
    bool hybridMark = false; // XMP carries the hybrid invoice schema (document file name, level)
};

// In-process access to a PDF's embedded files. PDFs come from outside: the file, each
// attachment and their sum are bounded, and a file that cannot be read is an error, never a crash.
class PdfAttachments
{
public:
    static constexpr qint64 maxPdfBytes = 128 * 1024 * 1024;
    static constexpr qint64 maxAttachmentBytes = 32 * 1024 * 1024;
    static constexpr qint64 maxTotalBytes = 64 * 1024 * 1024;
    static constexpr int maxAttachments = 256;

    // Reads every embedded file of the PDF; false with a reason when the PDF cannot be read.
    static bool read(const QString& pdf, PdfContent& content, QString& error);
    // Writes a copy of the PDF that carries the bytes as an attachment of that name.
    static bool attach(const QString& pdf, const QString& name, const QByteArray& bytes,
                       const QString& output, QString& error);
};

} // namespace Halvek::Invoicer
