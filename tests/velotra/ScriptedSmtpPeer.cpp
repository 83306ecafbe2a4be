/*
 * Plays the server side of an SMTP dialogue from a map of replies, driven by socket signals in the
 * caller's event loop. accept() sends the greeting, and serve() then cuts the incoming bytes into
 * command lines or message data and has reply() answer each. The read buffer and the data flag are
 * shared by all connections and reset by a new one, so clients are expected one after another.
 * Recorded commands and data keep growing across connections.
 */
#include "ScriptedSmtpPeer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

ScriptedSmtpPeer::ScriptedSmtpPeer(const Script& script, QObject* parent)
    : QObject(parent), m_script({{"GREETING", "220 peer.test ready"},
                                 {"HELO", "250 peer.test"},
                                 {"MAIL", "250 sender ok"},
                                 {"RCPT", "250 recipient ok"},
                                 {"DATA", "354 go ahead"},
                                 {"END", "250 queued"},
                                 {"RSET", "250 reset"}})
{
    // Entries given by the caller replace the defaults, and keys without a default, such as "DROP"
    // or "END_DELAY", simply join the same map.
    for (auto it = script.cbegin(); it != script.cend(); ++it)
        m_script.insert(it.key(), it.value());
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedSmtpPeer::accept);
}

bool ScriptedSmtpPeer::listen(const QHostAddress& address, quint16 port)
{
    return m_server.listen(address, port);
}

QList<QByteArray> ScriptedSmtpPeer::verbs() const
{
    QList<QByteArray> verbs;
    for (const QByteArray& command : m_commands)
        verbs << command.left(4).toUpper();
    return verbs;
}

void ScriptedSmtpPeer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        m_buffer.clear();
        m_inData = false;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            ++m_closedByClient;
            socket->deleteLater();
        });
        reply(socket, "GREETING");
    }
}

void ScriptedSmtpPeer::serve(QTcpSocket* socket)
{
    m_buffer += socket->readAll();
    for (;;) {
        if (m_inData) {
            // The final dot may come in pieces, so the data stays in the buffer until the whole
            // five-byte mark is there.
            const qsizetype end = m_buffer.indexOf("\r\n.\r\n");
            const QByteArray drop = m_script.value("DROP");
            if (!drop.isEmpty() && m_data.size() + (end < 0 ? m_buffer.size() : end) >= drop.toLongLong()) {
                m_data += m_buffer;
                m_buffer.clear();
                // abort() emits disconnected, so a drop by the peer is counted in m_closedByClient
                // too.
                socket->abort();
                return;
            }
            if (end < 0)
                return;
            // The line end before the dot belongs to the message: for "Hi\r\n.\r\n" end is 2, four
            // bytes are kept and seven removed.
            m_data += m_buffer.left(end + 2);
            m_buffer.remove(0, end + 5);
            m_inData = false;
            m_commands << QByteArray(".");
            reply(socket, "END");
            continue;
        }
        const qsizetype end = m_buffer.indexOf("\r\n");
        if (end < 0)
            return;
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        m_commands << line;
        const QByteArray verb = line.left(4).toUpper();
        reply(socket, verb);
        // After a refusal such as 554 the client sends commands, not data, so the next line must
        // still be read as one.
        if (verb == "DATA" && m_script.value(verb).startsWith("354"))
            m_inData = true;
    }
}

void ScriptedSmtpPeer::reply(QTcpSocket* socket, const QByteArray& key)
{
    // A key missing from the script gets the 500, while a key with an empty value gets silence.
    const QByteArray text = m_script.value(key, "500 unknown command");
    if (text.isEmpty())
        return;
    const QByteArray wire = QByteArray(text).replace("\n", "\r\n") + "\r\n";
    const int delayMs = m_script.value(key + "_DELAY").toInt();
    if (delayMs <= 0) {
        socket->write(wire);
        return;
    }
    // The client may have given up and closed meanwhile.
    QTimer::singleShot(delayMs, this, [socket = QPointer<QTcpSocket>(socket), wire] {
        if (socket)
            socket->write(wire);
    });
}
