// Version comparison of the updater: which offered version counts as newer than the installed one.
#include <QTest>

#include <skyrig/Updater.h>

// Qt Test calls the `_data` slot first to build the table, then runs the comparison once per row,
// so a failure is reported under its row name.
class TestSkyrigVersions : public QObject
{
    Q_OBJECT

private slots:
    void compareVersions_data();
    void compareVersions();
};

void TestSkyrigVersions::compareVersions_data()
{
    // Names and types here must match the QFETCH lines in compareVersions().
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    // The exact difference is expected, not just its sign: 5 - 12 = -7. As text, "5" would sort
    // after "12".
    QTest::newRow("numeric, not textual") << "2.1.0.5"
                                          << "2.1.0.12" << -7;
    QTest::newRow("equal") << "2.1.0.5"
                           << "2.1.0.5" << 0;
    QTest::newRow("newer major") << "3.0.0.0"
                                 << "2.9.9.9" << 1;
    // 0 - 1 = -1 settles it; the part counts alone would give 4 - 2 = 2.
    QTest::newRow("second part decides before the count") << "1.0.0.0"
                                                          << "1.1" << -1;
    QTest::newRow("more parts against fewer") << "1.0.0.0"
                                              << "1.0" << 2;
    QTest::newRow("fewer parts against more") << "1.0"
                                              << "1.0.0.0" << -2;
    QTest::newRow("not a number counts as 0") << "1.x.0.0"
                                              << "1.0.0.0" << 0;
    QTest::newRow("number against not a number") << "1.2.0.0"
                                                 << "1.beta.0.0" << 2;
    // If the empty part were kept as 0, the second parts would give 0 - 2 = -2.
    QTest::newRow("empty parts dropped") << "1..2.3.4"
                                         << "1.2.3.4" << 0;
    QTest::newRow("a fifth part is not looked at") << "1.2.3.4.9"
                                                   << "1.2.3.4.1" << 0;
    // No parts to compare, so the counts decide: 0 - 4.
    QTest::newRow("empty against a version") << ""
                                             << "0.0.0.1" << -4;
    QTest::newRow("no version resource") << "0.0.0.0"
                                         << "0.0.0.1" << -1;
}

void TestSkyrigVersions::compareVersions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(Updater::compareVersions(a, b), expected);
}

// No GUI application is created, so the test needs no display.
QTEST_GUILESS_MAIN(TestSkyrigVersions)
#include "test_skyrig_versions.moc"
