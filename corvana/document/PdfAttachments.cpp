/*
 * Reads the files embedded in a PDF into memory under fixed limits, and writes copies of a PDF
 * with a given file embedded. read loads the PDF whole, notes the metadata marks, then decodes the
 * attachments one by one through readStream, whose sink stops a stream at its limit. The library
 * reports trouble by throwing, so read and attach both turn exceptions into false with a reason.
 */
#include "document/PdfAttachments.h"

#include <QFile>
#include <QFileInfo>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <stdexcept>

namespace Halvek::Invoicer {

namespace {

// Collects decoded stream bytes up to a limit; a stream that decodes to more (a compression bomb)
// is stopped as soon as it passes it.
class BoundedSink : public Pipeline
{
public:
    BoundedSink(QByteArray& target, qint64 limit)
        : Pipeline("bounded sink", nullptr), m_target(target), m_limit(limit)
    {}

    void write(unsigned char const* data, size_t length) override
    {
        // The limit covers what the target already holds, so it has to start out empty; a chunk
        // that fits exactly is accepted. The flag is set before the throw so that the cause is
        // still known if the exception is caught on the way and comes back as a plain failure.
        if (m_exceeded || static_cast<qint64>(length) > m_limit - m_target.size()) {
            m_exceeded = true;
            throw std::length_error("stream too large");
        }
        m_target.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    }
    // This sink is the last in its chain, so there is nothing to pass the end of data on to.
    void finish() override {}
    bool exceeded() const { return m_exceeded; }

private:
    QByteArray& m_target;
    qint64 m_limit;
    bool m_exceeded = false;
};

enum class StreamRead
{
    Read,
    TooLarge,
    Failed
};

// The sink is asked before ok, since passing the limit also shows up as a failed decode. Unless
// the result is Read, bytes may hold just the beginning of the stream and is not to be used.
StreamRead readStream(QPDFObjectHandle stream, qint64 limit, QByteArray& bytes)
{
    if (!stream.isStream())
        return StreamRead::Failed;
    BoundedSink sink(bytes, limit);
    bool filtered = false;
    bool ok = false;
    try {
        ok = stream.pipeStreamData(&sink, &filtered, 0, qpdf_dl_specialized, true);
    } catch (const std::exception&) {
        ok = false;
    }
    if (sink.exceeded())
        return StreamRead::TooLarge;
    return ok ? StreamRead::Read : StreamRead::Failed;
}

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

void readMarks(QPDF& pdf, PdfContent& content)
{
    // A missing key yields an object that is no stream, so absent, undecodable or oversized
    // metadata leaves both marks false without failing the read.
    QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
    QByteArray xmp;
    if (readStream(metadata, 4 * 1024 * 1024, xmp) != StreamRead::Read)
        return;
    // The marks are plain XMP properties, written as elements or as attributes.
    content.pdfaMark = xmp.contains("pdfaid:part") || xmp.contains("http://www.aiim.org/pdfa/ns/id/");
    content.hybridMark = xmp.contains("ConformanceLevel") && xmp.contains("DocumentFileName");
}

} // namespace

bool PdfAttachments::read(const QString& path, PdfContent& content, QString& error)
{
    content = PdfContent();
    const QFileInfo info(path);
    if (!info.isFile()) {
        error = QStringLiteral("the file is not a regular file");
        return false;
    }
    if (info.size() > maxPdfBytes) {
        error = QStringLiteral("the PDF is larger than %1 MB").arg(megabytes(maxPdfBytes));
        return false;
    }
    // Read whole, since the library's file access costs a seek for every token it reads.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("the file cannot be read: %1").arg(file.errorString());
        return false;
    }
    // One byte more than allowed is requested, so a file that grew after the size check is still
    // noticed, while one of exactly maxPdfBytes passes.
    const QByteArray bytes = file.read(maxPdfBytes + 1);
    if (bytes.size() > maxPdfBytes) {
        error = QStringLiteral("the PDF is larger than %1 MB").arg(megabytes(maxPdfBytes));
        return false;
    }
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // The library works on this buffer without copying it; bytes is declared before pdf and so
        // outlives it.
        pdf.processMemoryFile("received PDF", bytes.constData(), size_t(bytes.size()));
        readMarks(pdf, content);
        QPDFEmbeddedFileDocumentHelper embedded(pdf);
        qint64 total = 0;
        // The map is sorted by key, so the attachments come in the order of their keys in the PDF,
        // and choose's "first" follows that order.
        for (const auto& [key, spec] : embedded.getEmbeddedFiles()) {
            if (content.attachments.size() >= maxAttachments) {
                error = QStringLiteral("the PDF has more than %1 attachments").arg(maxAttachments);
                return false;
            }
            PdfAttachment attachment;
            const std::string name = spec->getFilename();
            attachment.name = QString::fromStdString(name.empty() ? key : name);
            // total cannot pass maxTotalBytes, so the limit never turns negative: after 40 MB of
            // attachments the next one may decode to 24 MB, not 32.
            const qint64 limit = qMin(maxAttachmentBytes, maxTotalBytes - total);
            switch (readStream(spec->getEmbeddedFileStream(), limit, attachment.bytes)) {
            case StreamRead::Read:
                break;
            case StreamRead::TooLarge:
                error = QStringLiteral("the attachment %1 is larger than %2 MB")
                            .arg(attachment.name, megabytes(qMin(maxAttachmentBytes, maxTotalBytes)));
                return false;
            case StreamRead::Failed:
                error = QStringLiteral("the attachment %1 cannot be read").arg(attachment.name);
                return false;
            }
            total += attachment.bytes.size();
            content.attachments.append(attachment);
        }
    } catch (const std::exception&) {
        // Marks and attachments gathered before the failure are dropped, so a damaged PDF is not
        // taken for one with fewer attachments.
        content = PdfContent();
        error = QStringLiteral("the PDF is damaged");
        return false;
    }
    return true;
}

bool PdfAttachments::attach(const QString& path, const QString& name, const QByteArray& bytes,
                            const QString& output, QString& error)
{
    // The writer keeps the name it is given until it has written: both names outlive the objects.
    const QByteArray input = QFile::encodeName(path);
    const QByteArray target = QFile::encodeName(output);
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // Objects are fetched from the input as the writer needs them, so output has to be a
        // different file from path.
        pdf.processFile(input.constData());
        auto stream = QPDFEFStreamObjectHelper::createEFStream(pdf, bytes.toStdString());
        stream.setSubtype("text/xml");
        const std::string fileName = name.toStdString();
        auto spec = QPDFFileSpecObjectHelper::createFileSpec(pdf, fileName, stream);
        // The file name is also the key: an attachment already stored under it is replaced, not
        // doubled.
        QPDFEmbeddedFileDocumentHelper(pdf).replaceEmbeddedFile(fileName, spec);
        QPDFWriter writer(pdf, target.constData());
        writer.write();
    } catch (const std::exception& failure) {
        // The writer is destroyed before this handler runs, so its file is closed and a
        // half-written output can be removed.
        QFile::remove(output);
        error = QString::fromLocal8Bit(failure.what());
        return false;
    }
    return true;
}

} // namespace Halvek::Invoicer
