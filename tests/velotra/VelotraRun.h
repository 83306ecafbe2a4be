#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QStringList>

// Running Velotra as the main program runs it, against the test's own servers on loopback.
namespace VelotraRun {

inline const QByteArray success = QByteArrayLiteral("\nMail sent successfully.\n");
inline const QByteArray notSent = QByteArrayLiteral("\nError: Mail could not be sent.\n");
inline const QByteArray noDomain = QByteArrayLiteral("Can't connect to domain.\n");
inline const QByteArray unconfirmed = QByteArrayLiteral(
    "\nError: The mail server did not confirm the mail in time; it may have been delivered.\n");

struct Run
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;
};

// Runs Velotra with the name server and SMTP port given, while the event loop keeps serving the
// scripted peers; extra adds to or overrides its environment, input is its standard input. A run
// is ended after 45 seconds.
Run run(const QStringList& arguments, const QByteArray& nameServer, quint16 smtpPort,
        const QProcessEnvironment& extra = {}, const QByteArray& input = {});

// A port on which both loopback addresses are free, so that two exchangers can share the one
// SMTP port the program is given.
quint16 sharedFreePort();

// DNS records for a domain whose exchangers are named in the order of the DNS answer (dnsmasq
// answers with its MX records in the reverse order of their options).
QStringList exchangers(const QString& domain, const QList<QPair<QString, QString>>& hostsAndAddresses);

} // namespace VelotraRun
