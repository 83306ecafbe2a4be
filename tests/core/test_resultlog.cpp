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
};

QTEST_GUILESS_MAIN(TestResultLog)
#include "test_resultlog.moc"
