// Commits the store "crash" in a loop, one record more each time, and prints "+" before and
// the number of records after every commit. The crash-safety test kills it at random moments.
// Exits 2 when the store cannot be opened.
#include "document/Document.h"
#include "store/XMLDBManager.h"

#include <QCoreApplication>

#include <cstdio>

using Halvek::Invoicer::Document;
using Halvek::Invoicer::XMLDBManager;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    XMLDBManager store;
    QString error;
    // A store held by another process is refused; the reason goes to standard error.
    if (!store.open(QStringLiteral("crash"), error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }
    const QList<Document*> existing = store.documents(true, Document::StatusPending);
    qsizetype count = existing.size();
    qDeleteAll(existing);
    for (;;) {
        Document document;
        document.setId(QStringLiteral("R%1").arg(count + 1));
        document.setSenderName(QStringLiteral("Crash Test Supplies"));
        document.setIsReceived(true);
        document.setInDate(QDateTime::currentDateTime());
        store.addDocument(&document);
        // Marks a commit in progress: a kill before the count shows it landed inside one.
        std::printf("+\n");
        std::fflush(stdout);
        if (!store.commit())
            return 1;
        ++count;
        std::printf("%lld\n", static_cast<long long>(count));
        std::fflush(stdout);
    }
}
