// The file version read from the note our builds stamp into every program, and what counts as
// having none.
#include "TestHome.h"
#include "versionnote/FileVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstring>

class TestPlatformFileVersion : public QObject
{
    Q_OBJECT

    // The stamped copies are written under fixed names into the temporary folder.
    TestHome m_home;

private slots:
    void fileVersion_data();
    void fileVersion();
};

void TestPlatformFileVersion::fileVersion_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString app = qEnvironmentVariable("VERSION_NOTE_TEST_APP");
    QTest::newRow("stamped by the test build") << app << "2.1.0.5";
    QTest::newRow("a program of the application directory")
        << qEnvironmentVariable("CORVANA_APP_DIR") + QStringLiteral("/Skyrig") << "1.1.5.0";
    QTest::newRow("not stamped") << QCoreApplication::applicationFilePath() << "0.0.0.0";
    QTest::newRow("missing file") << QDir::tempPath() + QStringLiteral("/no-such-program") << "0.0.0.0";
    QTest::newRow("folder") << QDir::tempPath() << "0.0.0.0";
    // An installer script the updater's tests serve.
    QTest::newRow("not an ELF file") << qEnvironmentVariable("CORVANA_TEST_DATA") +
                                            QStringLiteral("/skyrig/install-writes-marker.sh")
                                     << "0.0.0.0";

    // Damaged copies of the stamped program: cut off before its headers end, cut off inside its
    // section table, and with a section table pointing past the end.
    QFile source(app);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    const auto writeCopy = [](const QString& name, const QByteArray& bytes) {
        const QString path = QDir::tempPath() + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    };
    QTest::newRow("cut in the ELF header")
        << writeCopy(QStringLiteral("cut-header"), whole.left(40)) << "0.0.0.0";
    quint64 sectionTable = 0;
    std::memcpy(&sectionTable, whole.constData() + 0x28, sizeof(sectionTable));
    QVERIFY(sectionTable > 0 && sectionTable < quint64(whole.size()));
    QTest::newRow("cut in the section table")
        << writeCopy(QStringLiteral("cut-sections"), whole.left(qsizetype(sectionTable) + 10)) << "0.0.0.0";
    QByteArray wildOffsets = whole;
    // e_shoff and e_phoff of a 64-bit file, both far beyond the file.
    for (int offset : {0x20, 0x28})
        for (int i = 0; i < 8; ++i)
            wildOffsets[offset + i] = char(0x7f);
    QTest::newRow("headers beyond the end")
        << writeCopy(QStringLiteral("wild-offsets"), wildOffsets) << "0.0.0.0";
}

void TestPlatformFileVersion::fileVersion()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(::fileVersion(path), expected);
}

QTEST_GUILESS_MAIN(TestPlatformFileVersion)
#include "test_platform_fileversion.moc"
