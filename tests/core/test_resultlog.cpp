/*
 * Checks the result log both as a list of entries that keep their kind and order until cleared,
 * and as a converter between plain text and the log's markup. The first test works on the one
 * shared instance and clears it before use. The others only call the conversion functions: the
 * data rows go through both directions, and two further tests cover input that cannot make the
 * round trip.
 */
#include "core/ResultLog.h"

#include <QTest>

using Halvek::Invoicer::ResultLog;

class TestResultLog : public QObject
{
    Q_OBJECT

private slots:
    void keepsKindsAndOrderUntilCleared()
    {
        ResultLog& log = ResultLog::instance();
        QCOMPARE(&log, &ResultLog::instance());
        log.clear();
        log.addWarning(QStringLiteral("w"));
        log.addError(QStringLiteral("line<br>break"));
        log.addMessage(QStringLiteral("m"));
        const auto entries = log.entries();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].kind, 2);
        QCOMPARE(entries[1].kind, 3);
        QCOMPARE(entries[1].text, QStringLiteral("line<br>break"));
        QCOMPARE(entries[2].kind, 1);

        log.clear();
        QVERIFY(log.entries().isEmpty());
        QCOMPARE(entries.size(), 3); // what a caller copied stays as it was
    }

    void richTextAndBack_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("rich");
        QTest::newRow("markup characters")
            << "<b>Smith & Sons</b> \"quoted\" 'single'"
            << "&lt;b&gt;Smith &amp; Sons&lt;/b&gt; &quot;quoted&quot; 'single'";
        // Text that already looks like an entity must come back unchanged and not turn into a
        // less-than sign.
        QTest::newRow("an entity as text") << "&lt; is less"
                                           << "&amp;lt; is less";
        QTest::newRow("line breaks of every kind") << "a\nb"
                                                   << "a<br>b";
        QTest::newRow("plain") << "/home/clerk/invoice 7.xml"
                               << "/home/clerk/invoice 7.xml";
    }

    void richTextAndBack()
    {
        QFETCH(QString, plain);
        QFETCH(QString, rich);
        QCOMPARE(ResultLog::richText(plain), rich);
        QCOMPARE(ResultLog::plainText(rich), plain);
    }

    void richTextBreaksEveryLine()
    {
        // A carriage return with its newline makes one break, not two.
        QCOMPARE(ResultLog::richText(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a<br>b<br>c<br>d"));
    }

    void plainTextDropsTheLogsMarkup()
    {
        QCOMPARE(ResultLog::plainText(QStringLiteral("<b>Done</b><br/>next<BR >last&nbsp;one&#39;s")),
                 QStringLiteral("Done\nnext\nlast one's"));
    }
};

QTEST_GUILESS_MAIN(TestResultLog)
#include "test_resultlog.moc"
