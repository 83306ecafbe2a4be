// Velotra's run as a whole ends before the main program stops waiting for it (30 seconds), and a
// server that is slow to confirm the message is waited for within that time, against scripted
// peers and dnsmasq on loopback.

#include "DnsServer.h"
#include "ScriptedSmtpPeer.h"
#include "VelotraRun.h"

#include <QTest>
#include <QUdpSocket>

using Script = ScriptedSmtpPeer::Script;
using namespace VelotraRun;

namespace {

// The main program waits this long for Velotra and then counts the run as failed.
constexpr qint64 callerWaitMs = 30000;

const QStringList invoiceMail{QStringLiteral("sales@acme.test"),
                              QStringLiteral("sales@acme.test"),
                              QStringLiteral("bob@slow.test"),
                              QStringLiteral("Invoice 117"),
                              QStringLiteral("-t"),
                              QStringLiteral("Dear customer")};

// The run's deadline shortened to ms, or the program's own for 0.
QProcessEnvironment deadline(int ms)
{
    QProcessEnvironment environment;
    if (ms > 0)
        environment.insert(QStringLiteral("VELOTRA_DEADLINE_MS"), QString::number(ms));
    return environment;
}

} // namespace

class TestVelotraDeadline : public QObject
{
    Q_OBJECT

private slots:
    void silentExchangersEndWithinTheCallersWait_data();
    void silentExchangersEndWithinTheCallersWait();
    void replyToTheMessage_data();
    void replyToTheMessage();
    void silentNameServerEndsAtTheDeadline();
};

void TestVelotraDeadline::silentExchangersEndWithinTheCallersWait_data()
{
    QTest::addColumn<int>("deadlineMs");
    QTest::addColumn<qint64>("limitMs");

    QTest::newRow("the program's own deadline") << 0 << callerWaitMs;
    QTest::newRow("a deadline of 2 seconds") << 2000 << qint64(2000 + 3000);
}

// 40 exchangers that take the connection and never greet: 10 seconds each would be 400.
void TestVelotraDeadline::silentExchangersEndWithinTheCallersWait()
{
    QFETCH(int, deadlineMs);
    QFETCH(qint64, limitMs);

    ScriptedSmtpPeer silent(Script{{"GREETING", ""}});
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    QList<QPair<QString, QString>> hosts;
    for (int i = 1; i <= 40; ++i)
        hosts.append({QStringLiteral("mx%1.slow.test").arg(i), QStringLiteral("127.0.0.1")});
    DnsServer dns(exchangers(QStringLiteral("slow.test"), hosts));
    const QString failure = dns.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const Run result = run(invoiceMail, dns.address(), silent.port(), deadline(deadlineMs));
    QVERIFY(result.finished);
    QCOMPARE(result.out, noDomain);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.elapsedMs < limitMs, qPrintable(QString::number(result.elapsedMs)));
    QVERIFY(silent.connections() >= 1);
    QCOMPARE(silent.commands(), QList<QByteArray>());
}

void TestVelotraDeadline::replyToTheMessage_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<int>("deadlineMs");
    QTest::addColumn<QByteArray>("out");

    // Later than any single reply is waited for, well within the run.
    QTest::newRow("accepted after 11 seconds") << Script{{"END_DELAY", "11000"}} << 0 << success;
    QTest::newRow("refused after 11 seconds")
        << Script{{"END", "554 rejected"}, {"END_DELAY", "11000"}} << 0 << notSent;
    // No word after the dot: the server may have the message, so it is not reported as unsent.
    QTest::newRow("no answer until the deadline") << Script{{"END", ""}} << 3000 << unconfirmed;
    QTest::newRow("answer that contradicts itself")
        << Script{{"END", "250-queued\n550 rejected"}} << 0 << unconfirmed;
}

void TestVelotraDeadline::replyToTheMessage()
{
    QFETCH(Script, script);
    QFETCH(int, deadlineMs);
    QFETCH(QByteArray, out);

    ScriptedSmtpPeer peer(script);
    QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
    DnsServer dns(exchangers(QStringLiteral("slow.test"),
                             {{QStringLiteral("mx.slow.test"), QStringLiteral("127.0.0.1")}}));
    const QString failure = dns.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const Run result = run(invoiceMail, dns.address(), peer.port(), deadline(deadlineMs));
    QVERIFY(result.finished);
    QCOMPARE(result.out, out);
    QCOMPARE(result.exitCode, out == success ? 0 : 1);
    QVERIFY2(result.elapsedMs < callerWaitMs, qPrintable(QString::number(result.elapsedMs)));
    QCOMPARE(peer.verbs(), (QByteArrayList{"HELO", "MAIL", "RCPT", "DATA", "."}));
    QVERIFY(peer.data().endsWith("Dear customer\r\n"));
}

// A name server that takes the queries and never answers: the resolver's own retries would take
// about six seconds, the deadline ends them.
void TestVelotraDeadline::silentNameServerEndsAtTheDeadline()
{
    QUdpSocket nameServer;
    QVERIFY(nameServer.bind(QHostAddress::LocalHost, 0));
    ScriptedSmtpPeer peer;
    QVERIFY(peer.listen(QHostAddress::LocalHost, 0));

    const Run result = run(invoiceMail, "127.0.0.1:" + QByteArray::number(nameServer.localPort()),
                           peer.port(), deadline(1500));
    QVERIFY(result.finished);
    QCOMPARE(result.out, noDomain);
    QVERIFY2(result.elapsedMs < 1500 + 3000, qPrintable(QString::number(result.elapsedMs)));
    QVERIFY(nameServer.hasPendingDatagrams());
    QCOMPARE(peer.connections(), 0);
}

QTEST_GUILESS_MAIN(TestVelotraDeadline)
#include "test_velotra_deadline.moc"
