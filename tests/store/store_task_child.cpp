// One change to the store "co" and its commit; the store tests run it under libsyncwatch.
//   store_task_child add UBLFILE PDFFILE   adds an Inbox document with these files
//   store_task_child change-first          changes the amount of the first Inbox document
// Prints the reason and exits 1 when the store cannot be opened or the commit fails.
#include "document/Document.h"
#include "store/XMLDBManager.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

using namespace Halvek::Invoicer;

int main(int argc, char** argv)
{
    const bool add = argc == 4 && std::strcmp(argv[1], "add") == 0;
    if (!add && !(argc == 2 && std::strcmp(argv[1], "change-first") == 0))
        return 2;
    // The names place the store, as in the program.
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    XMLDBManager store;
    QString error;
    bool done = store.open(QStringLiteral("co"), error);
    if (done && add) {
        Document document;
        document.setId(QStringLiteral("INV-1"));
        document.setSenderName(QStringLiteral("Old Mill Paper"));
        document.setIsReceived(true);
        document.setStatus(Document::StatusPending);
        document.setUBLFile(QString::fromLocal8Bit(argv[2]));
        document.setPDFFile(QString::fromLocal8Bit(argv[3]));
        done = store.addDocument(&document, error);
    } else if (done) {
        const QList<Document*> inbox = store.documents(true, Document::StatusPending);
        if (!inbox.isEmpty()) {
            inbox.first()->setAmount(inbox.first()->amount() + 1);
            done = store.updateDocument(inbox.first(), error);
        }
        qDeleteAll(inbox);
    }
    done = done && store.commit(error);
    if (done)
        return 0;
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
}
