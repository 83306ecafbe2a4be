#pragma once

#include "DnsServer.h"
#include "EnvironmentGuard.h"
#include "SmtpSink.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QStringList>

#include <optional>

// Velotra's loopback peers for whatever sends through the own mailer: dnsmasq answering the
// records given and aiosmtpd on a free port of 127.0.0.1. Once started, and for as long as it
// lives, the mailer is pointed at them (VELOTRA_NAME_SERVER, VELOTRA_SMTP_PORT); the variables are
// put back when it goes.
class LoopbackMail
{
public:
    explicit LoopbackMail(const QStringList& dnsRecords) : m_dns(dnsRecords) {}

    // Empty on success, else what went wrong.
    QString start();
    quint16 port() const { return m_port; }
    // The stored messages (<n>.eml) in arrival order.
    QStringList messages() const { return m_sink.messages(); }

private:
    DnsServer m_dns;
    SmtpSink m_sink;
    quint16 m_port = 0;
    std::optional<EnvironmentGuard> m_nameServer;
    std::optional<EnvironmentGuard> m_smtpPort;
};

// A stored message as Python's email package reads it (inspect_message.py), or {"error": why}.
QJsonObject inspectMessage(const QString& eml);
// The SMTP envelope the sink stored beside a message (mail_from, rcpt_tos).
QJsonObject envelopeOf(const QString& eml);
// The decoded content of one entry of inspectMessage's "parts".
QByteArray partPayload(const QJsonValue& part);
// The files attached to a PDF, by name, as poppler's pdfdetach saves them; empty when it cannot.
QMap<QString, QByteArray> pdfAttachments(const QByteArray& pdf);
