// Saves its second argument as the content of the file its first names, through the atomic save;
// the save test runs it under libsyncwatch. Prints the reason and exits 1 when the save fails.
#include "atomicsave/AtomicSaveFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QString error;
    if (saveFileAtomically(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]), error))
        return 0;
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
}
