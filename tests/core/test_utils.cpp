/*
 * Checks the Utils helpers that the rest of the program uses to find its files and convert its
 * dates. Expected paths are built from environment variables rather than fixed text, so
 * CORVANA_APP_DIR must be set and a TestHome must supply the user folders. The stylesheet and date
 * checks are table driven: each _data() slot fills the rows, and Qt Test runs the slot of the same
 * name once per row.
 */
#include "TestHome.h"
#include "core/Utils.h"

#include <ostrel/Invoice.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

using Halvek::Ostrel::Common::Date;

class TestUtils : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void initTestCase()
    {
        // dataLocation() is built from both names, so they are set before any test asks for it.
        QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
        QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
        QVERIFY(!qEnvironmentVariable("CORVANA_APP_DIR").isEmpty());
    }

    void toolPathsLiveInTheApplicationDirectory()
    {
        const QString app = Utils::applicationDir();
        // The directory comes back in clean form, so a trailing slash in the variable does not end
        // up doubled in the paths below.
        QCOMPARE(app, QDir::cleanPath(qEnvironmentVariable("CORVANA_APP_DIR")));
        QCOMPARE(Utils::mailerPath(), app + QStringLiteral("/Velotra"));
        QCOMPARE(Utils::rendererPath(), app + QStringLiteral("/ubl2un/ubl2pdf.jar"));
        QCOMPARE(Utils::invoiceTemplatePath(), app + QStringLiteral("/InvoiceTemplate.xml"));
        // Unlike the paths above, the updater and its argument are bare names without the
        // application directory.
        QCOMPARE(Utils::updaterExecutable(), QStringLiteral("Skyrig"));
        QCOMPARE(Utils::updaterArguments(), QStringList{QStringLiteral("Skyrig.ini")});
    }

    void dataLocationFollowsTheApplicationNames()
    {
        const QString expected =
            qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Halvek Software/Corvana");
        QCOMPARE(Utils::dataLocation(), expected);
    }

    // A test run by hand must not share the temporary and runtime folders with other processes,
    // as none does under CTest: a TestHome gives it folders of its own and puts the environment
    // back when it goes.
    void temporaryFilesOfATestStayInItsHome()
    {
        // The member m_home has already set these, so the inner home must bring back exactly these
        // values and not those the process started with.
        const QByteArray outerHome = qgetenv("HOME");
        const QByteArray outerTemp = qgetenv("TMPDIR");
        const QByteArray outerRuntime = qgetenv("XDG_RUNTIME_DIR");
        {
            const TestHome home;
            QVERIFY(home.isValid());
            // The closing slash keeps a sibling folder from passing: without it, "/tmp/ab" would
            // count as lying inside "/tmp/a".
            const QString root = qEnvironmentVariable("HOME") + QLatin1Char('/');
            QVERIFY2(Utils::tempFileName(QStringLiteral(".xml")).startsWith(root),
                     qPrintable(Utils::tempFileName()));
            const QFileInfo runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
            QVERIFY2(runtime.isDir() && runtime.absoluteFilePath().startsWith(root),
                     qPrintable(runtime.absoluteFilePath()));
            // Qt takes no runtime folder that others may enter.
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
            // Masking leaves only the group and other bits, and none of them may be set; the
            // owner's rights are not checked.
            QCOMPARE(runtime.permissions() & others, QFile::Permissions());
        }
        QCOMPARE(qgetenv("HOME"), outerHome);
        QCOMPARE(qgetenv("TMPDIR"), outerTemp);
        QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), outerRuntime);
    }

    void temporaryNamesAreFreshAndUnused()
    {
        const QString first = Utils::tempFileName();
        const QString second = Utils::tempFileName();
        const QString withSuffix = Utils::tempFileName(QStringLiteral(".pdf"));
        QVERIFY(!first.isEmpty());
        QVERIFY(first != second);
        QVERIFY(withSuffix.endsWith(QLatin1String(".pdf")));
        for (const QString& name : {first, second, withSuffix}) {
            // The function hands out a name only and creates no file, so the caller has to make
            // it.
            QVERIFY2(!QFileInfo::exists(name), qPrintable(name));
            QCOMPARE(QFileInfo(name).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        }
    }

    void stylesheetTable_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        // Valid numbers run from 0 to 13. The rows for -1 and 14 sit just outside, and a null
        // string marks that no path is expected.
        QTest::newRow("below") << -1 << QString();
        QTest::newRow("Bosnian") << 0 << "CraneUBL2UN380Invoice-BiH.xsl";
        QTest::newRow("German") << 3 << "CraneUBL2UN380Invoice-DE.xsl";
        QTest::newRow("English") << 4 << "CraneUBL2UN380Invoice-EN.xsl";
        QTest::newRow("Icelandic") << 8 << "CraneUBL2UN380Invoice-IS.xsl";
        QTest::newRow("Norwegian") << 11 << "CraneUBL2UN380Invoice-NO.xsl";
        QTest::newRow("Slovak") << 13 << "CraneUBL2UN380Invoice-SK.xsl";
        QTest::newRow("above") << 14 << QString();
    }

    void stylesheetTable()
    {
        QFETCH(int, language);
        QFETCH(QString, file);
        const QString path = Utils::unStylesheetPath(language);
        if (file.isNull()) {
            // The result must be null and not merely some path that does not exist, so callers can
            // tell that there is no such stylesheet.
            QVERIFY(path.isNull());
            return;
        }
        QCOMPARE(path, Utils::applicationDir() + QStringLiteral("/ubl2un/") + file);
    }

    void oleDates_data()
    {
        QTest::addColumn<double>("ole");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        // Day 0 is 30 December 1899, and the whole part counts days from there: 2.75 is two days
        // on, 1 January 1900, with the fraction as time of day.
        QTest::newRow("epoch") << 0.0 << 1899 << 12 << 30;
        QTest::newRow("noon of the epoch") << 0.5 << 1899 << 12 << 30;
        QTest::newRow("day after") << 1.0 << 1899 << 12 << 31;
        QTest::newRow("new year 1900 evening") << 2.75 << 1900 << 1 << 1;
        QTest::newRow("day before") << -1.0 << 1899 << 12 << 29;
        // The fraction is a time of day even below zero, so it never moves the date back: -1.25 is
        // day -1, 29 December. Rounding down would give -2 and the 28th.
        QTest::newRow("negative fraction keeps its day") << -1.25 << 1899 << 12 << 29;
        // Both -0.5 and 0.5 fall on day 0.
        QTest::newRow("negative half is still the epoch") << -0.5 << 1899 << 12 << 30;
        QTest::newRow("far past") << -36522.0 << 1800 << 1 << 1;
        QTest::newRow("2025-01-01") << 45658.0 << 2025 << 1 << 1;
        QTest::newRow("leap day") << 45351.0 << 2024 << 2 << 29;
    }

    void oleDates()
    {
        QFETCH(double, ole);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        const Date date = Utils::dateFromVariant(ole);
        QCOMPARE(date.getYear(), year);
        QCOMPARE(date.getMonth(), month);
        QCOMPARE(date.getDay(), day);
        // A Date holds no time, so the way back gives only the whole part: 2.75 returns as 2 and
        // -1.25 as -1. std::trunc() cuts towards zero, which matches this on both sides of the
        // epoch.
        QCOMPARE(Utils::dateToVariant(Date(year, month, day)), std::trunc(ole));
    }
};

QTEST_MAIN(TestUtils)
#include "test_utils.moc"
