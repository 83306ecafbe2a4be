// Opens a store read-only and prints, one line per Inbox document, its ID, issue date and entry
// date (ISO forms, "null" for none). The store test runs it under valgrind, which sees what
// the results alone cannot: a date read from memory that nothing wrote.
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
    if (argc != 2)
        return 2;
    XMLDBManager store;
    store.setReadOnly(true);
    QString error;
    if (!store.open(QString::fromLocal8Bit(argv[1]), error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const auto shown = [](bool valid, const QString& text) { return valid ? text : QStringLiteral("null"); };
    for (const Document* document : store.documents(true, Document::StatusPending)) {
        const QString line = document->id() + QLatin1Char(' ') +
                             shown(document->date().isValid(), document->date().toString(Qt::ISODate)) +
                             QLatin1Char(' ') +
                             shown(document->inDate().isValid(), document->inDate().toString(Qt::ISODate));
        std::printf("%s\n", line.toLocal8Bit().constData());
    }
    return 0;
}
