#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// An SMTP peer in the test's own event loop that answers from a script, for the faults a real
// server does not make on demand. The script maps "GREETING", a command verb ("HELO", "MAIL",
// "RCPT", "DATA", "RSET") or "END" (the dot that ends the data) to the reply, lines separated
// by "\n"; an empty reply is never sent, the peer just stalls. "<key>_DELAY" holds the
// milliseconds the peer waits before that reply. "DROP" gives a number of data bytes after which
// the peer drops the connection.
class ScriptedSmtpPeer : public QObject
{
    Q_OBJECT

public:
    using Script = QMap<QByteArray, QByteArray>;

    explicit ScriptedSmtpPeer(const Script& script = {}, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return m_server.serverPort(); }

    int connections() const { return m_connections; }
    int closedByClient() const { return m_closedByClient; }
    // Every command line received, without its line end; the dot ending the data as ".".
    QList<QByteArray> commands() const { return m_commands; }
    QList<QByteArray> verbs() const;
    // The message data, as received between DATA and the final dot.
    QByteArray data() const { return m_data; }

private:
    void accept();
    void serve(QTcpSocket* socket);
    void reply(QTcpSocket* socket, const QByteArray& key);

    QTcpServer m_server;
    Script m_script;
    int m_connections = 0;
    int m_closedByClient = 0;
    QList<QByteArray> m_commands;
    QByteArray m_data;
    bool m_inData = false;
    QByteArray m_buffer;
};
