// A received PDF: extractUBL reads its attachments in process with libqpdf and picks the invoice
// among them by the root element of each. Whatever the bytes, it answers with a file or nothing,
// within its limits; the file it answers with is removed again.
#include "FuzzFile.h"
#include "document/PDFManager.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzzScratchPath(".pdf");
    writeFuzzFile(path, data, size);
    const QString ubl = Halvek::Invoicer::extractUBL(QString::fromStdString(path));
    if (!ubl.isEmpty())
        QFile::remove(ubl);
    return 0;
}
