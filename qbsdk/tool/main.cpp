// qbxml-request COMPANY_FILE REQUEST.xml: answers a qbXML request file from a company file,
// through the same processor the program uses, and prints the qbXML response.
// Exit code 0 when every response status is not below 0, 1 otherwise, 2 when the request
// cannot be sent at all (usage, unreadable files, SDK errors).
#include "SessionManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        err << "usage: qbxml-request COMPANY_FILE REQUEST.xml\n"
               "Answers the qbXML request (UTF-8) from the company file and prints the response.\n";
        return 2;
    }
    QFile requestFile(args.at(2));
    if (!requestFile.open(QIODevice::ReadOnly)) {
        err << "qbxml-request: cannot read " << args.at(2) << ": " << requestFile.errorString() << "\n";
        return 2;
    }
    const QString request = QString::fromUtf8(requestFile.readAll());

    try {
        QbSdk::SessionManager session;
        session.openConnection(QString(), QStringLiteral("qbxml-request"));
        session.beginSession(args.at(1), QbSdk::SessionManager::DoNotCare);
        const QString response = session.doRequestsFromXMLString(request);
        session.endSession();
        session.closeConnection();
        QTextStream(stdout) << response;
        const QbSdk::MsgSetResponse decoded = QbSdk::MsgSetResponse::fromXMLString(response);
        for (const QbSdk::Response& rs : decoded.responseList()) {
            if (rs.statusCode() < 0)
                return 1;
        }
        return 0;
    } catch (const QbSdk::SdkError& error) {
        err << "qbxml-request: " << error.description() << "\n";
        return 2;
    }
}
