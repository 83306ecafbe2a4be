// Which addresses Velotra puts into MAIL FROM, RCPT TO and the address fields (single RFC 5321
// mailboxes only), and the domain whose exchangers it asks for.

#include <QTest>

#include <velotra/Mailbox.h>
#include <velotra/Mailer.h>

// Runs two table-driven checks: syntax() hands each address to Mailbox::isValid and compares the
// verdict, and domain() compares what Mailer::domainOf cuts out of an address. QTest calls the
// _data slot of the same name first and then the slot once for each row, so the column names and
// types there must match the QFETCH lines. The two functions are tested apart: domainOf also gets
// a text that isValid refuses, the one without an at sign.
class TestVelotraMailbox : public QObject
{
    Q_OBJECT

private slots:
    void syntax_data();
    void syntax();
    void domain_data();
    void domain();
};

void TestVelotraMailbox::syntax_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("valid");

    QTest::newRow("plain") << QByteArray("bob@customer.test") << true;
    QTest::newRow("dots, digits and hyphens") << QByteArray("bob.smith-2@mail-1.customer.test") << true;
    QTest::newRow("every atext special") << QByteArray("!#$%&'*+-/=?^_`{|}~@customer.test") << true;
    // Within the quotes a blank, a comma, angle brackets and an at sign are ordinary characters;
    // unquoted, they make an address invalid in the rows further down.
    QTest::newRow("quoted local part with blank and specials")
        << QByteArray("\"bob <smith>, @home\"@customer.test") << true;
    QTest::newRow("quoted pair in a quoted local part") << QByteArray("\"bob\\\"s\"@customer.test") << true;
    QTest::newRow("IPv4 literal") << QByteArray("bob@[192.0.2.7]") << true;
    QTest::newRow("IPv6 literal") << QByteArray("bob@[IPv6:2001:db8::7]") << true;
    QTest::newRow("single-label domain") << QByteArray("postmaster@localhost") << true;

    QTest::newRow("SMTP parameters after the address")
        << QByteArray("a@b.example> SIZE=1 AUTH=<x@b.example") << false;
    QTest::newRow("closing bracket") << QByteArray("bob@customer.test>") << false;
    QTest::newRow("opening bracket") << QByteArray("<bob@customer.test") << false;
    QTest::newRow("blank in the local part") << QByteArray("bob smith@customer.test") << false;
    QTest::newRow("blank at the end") << QByteArray("bob@customer.test ") << false;
    QTest::newRow("two addresses") << QByteArray("bob@customer.test,eve@elsewhere.test") << false;
    QTest::newRow("display name form") << QByteArray("Bob <bob@customer.test>") << false;
    QTest::newRow("line break") << QByteArray("bob@customer.test\r\nRCPT TO:<eve@elsewhere.test>") << false;
    QTest::newRow("no at sign") << QByteArray("customer.test") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("empty local part") << QByteArray("@customer.test") << false;
    QTest::newRow("empty domain") << QByteArray("bob@") << false;
    QTest::newRow("leading dot") << QByteArray(".bob@customer.test") << false;
    QTest::newRow("doubled dot") << QByteArray("bob..smith@customer.test") << false;
    QTest::newRow("trailing dot in the local part") << QByteArray("bob.@customer.test") << false;
    QTest::newRow("trailing dot in the domain") << QByteArray("bob@customer.test.") << false;
    QTest::newRow("hyphen starting a label") << QByteArray("bob@-customer.test") << false;
    QTest::newRow("underscore in the domain") << QByteArray("bob@cus_tomer.test") << false;
    QTest::newRow("two at signs") << QByteArray("bob@home@customer.test") << false;
    QTest::newRow("8-bit local part") << QByteArray("j\xc3\xb6rg@customer.test") << false;
    QTest::newRow("unclosed quote") << QByteArray("\"bob@customer.test") << false;
    // The backslash makes the second quote part of the local part, so the quoted string never
    // closes and no separating at sign is left.
    QTest::newRow("quote escaping the closing quote") << QByteArray("\"bob\\\"@customer.test") << false;
    QTest::newRow("line feed in a quoted local part") << QByteArray("\"bob\nx\"@customer.test") << false;
    QTest::newRow("not an IPv4 literal") << QByteArray("bob@[192.0.2.777]") << false;
    QTest::newRow("literal with a bracket inside") << QByteArray("bob@[1.2.3.4>]") << false;
}

void TestVelotraMailbox::syntax()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, valid);
    QCOMPARE(Mailbox::isValid(address), valid);
}

void TestVelotraMailbox::domain_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("domain");

    QTest::newRow("plain") << QByteArray("bob@customer.test") << QByteArray("customer.test");
    // A cut at the first at sign would yield home"@customer.test.
    QTest::newRow("at sign in a quoted local part")
        << QByteArray("\"bob@home\"@customer.test") << QByteArray("customer.test");
    QTest::newRow("no at sign: the whole text") << QByteArray("customer.test") << QByteArray("customer.test");
    // 120 characters go in and 100 come out: the excess is dropped without an error.
    QTest::newRow("cut to 100 characters") << "bob@" + QByteArray(120, 'd') << QByteArray(100, 'd');
}

void TestVelotraMailbox::domain()
{
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, domain);
    QCOMPARE(Mailer::domainOf(address), domain);
}

// Runs with a QCoreApplication, so no display is needed. The .moc include has to stay below the
// class, since Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(TestVelotraMailbox)
#include "test_velotra_mailbox.moc"
