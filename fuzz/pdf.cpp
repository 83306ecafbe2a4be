// A received PDF: extractUBL unpacks its attachments with the application directory's pdftk and
// reads each with Ostrel. pdftk is a Java child process, so this target makes a few runs a
// second and sees coverage of our side only; the in-process reading of the attachments is what
// fuzz_ubl covers at full speed. It mostly replays the seed PDFs and mutates them a little.
#include "FuzzFile.h"
#include "document/PDFManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // The unpacked attachments are ours to remove.
    if (!ubl.isEmpty())
        QDir(QFileInfo(ubl).path()).removeRecursively();
    return 0;
}
