// qbxml-request COMPANY_FILE REQUEST.xml: answers a qbXML request file from a company file,
// through the same processor the program uses, and prints the qbXML response.
// Exit code 0 when no response has the severity Error and no status is below 0, 1 otherwise,
// 2 when the request cannot be sent at all (usage, unreadable files, SDK errors).
#include <qbsdk/RegularFile.h>
#include <qbsdk/SessionManager.h>

#include <QCoreApplication>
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
    // The processor refuses larger requests; a FIFO or a device is not waited on.
    constexpr qint64 maxRequestFileSize = 64 * 1024 * 1024;
    QByteArray bytes;
    QString request;
    QString why;
    if (!QbSdk::readRegularFile(args.at(2), maxRequestFileSize, bytes, why) ||
        !QbSdk::decodeDocument(bytes, request, why)) {
        err << "qbxml-request: cannot read " << args.at(2) << ": " << why << "\n";
        return 2;
    }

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
            // qbXML error codes are positive: the severity tells an error.
            if (rs.statusCode() < 0 || rs.statusSeverity() == QLatin1String("Error"))
                return 1;
        }
        return 0;
    } catch (const QbSdk::SdkError& error) {
        err << "qbxml-request: " << error.description() << "\n";
        return 2;
    }
}
