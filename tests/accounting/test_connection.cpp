// The connection flags and the inert link.
#include "accounting/TempConnection.h"
#include "document/Document.h"

#include <QTest>

using Halvek::Invoicer::Document;
using Halvek::Invoicer::TempConnection;

// Checks the flags, return values and side effects of TempConnection, a link that answers without
// any company file being given to it. The calls run in the order connect, beginSession, then
// endSession or disconnect, and the flags are read back between the steps. Each case builds its
// own connection, so no flag carries over.
class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    void inertLinkAcceptsAndHoldsNothing()
    {
        TempConnection connection;
        QVERIFY(!connection.isConnected());
        QVERIFY(!connection.isSessionOpen());
        QVERIFY(connection.connect());
        QVERIFY(connection.beginSession());
        QVERIFY(connection.isConnected() && connection.isSessionOpen());
        QVERIFY(connection.fetchInvoices(QDate::currentDate().addMonths(-2)).isEmpty());
        QVERIFY(connection.fetchInvoices(QDate()).isEmpty());
        QCOMPARE(connection.companyName(), QStringLiteral("ssseee"));
        QVERIFY(!connection.supplierParty().isPartySet());

        Document document;
        document.setId(QStringLiteral("INV-1"));
        document.setStatus(Document::StatusPending);
        // Success is reported without touching the document: status and id are compared with the
        // values set above.
        QVERIFY(connection.uploadBill(&document));
        QCOMPARE(document.status(), int(Document::StatusPending));
        QCOMPARE(document.id(), QStringLiteral("INV-1"));
    }

    void disconnectEndsTheSessionFirst()
    {
        TempConnection connection;
        connection.connect();
        connection.beginSession();
        connection.disconnect();
        QVERIFY(!connection.isSessionOpen());
        QVERIFY(!connection.isConnected());
        // Closing twice, or ending a session that is already gone, must leave both flags false.
        connection.disconnect();
        connection.endSession();
        QVERIFY(!connection.isConnected() && !connection.isSessionOpen());
    }

    void oneEndSessionEndsARepeatedBegin()
    {
        TempConnection connection;
        connection.connect();
        QVERIFY(connection.beginSession());
        // Begins are not counted: two begins and one end leave the session closed, while the
        // connection stays up.
        QVERIFY(connection.beginSession());
        connection.endSession();
        QVERIFY(!connection.isSessionOpen());
        QVERIFY(connection.isConnected());
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
