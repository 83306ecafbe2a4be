// Opening and committing a store of 100,000 records, against xmllint reading the same file
// plus writing its bytes once, measured in the same run.
#include "document/Document.h"
#include "store/XMLDBManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

using Halvek::Invoicer::Document;
using Halvek::Invoicer::XMLDBManager;

namespace {

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("Halvek Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;

    {
        XMLDBManager store;
        store.open(QStringLiteral("bench"));
        for (int i = 0; i < records; ++i) {
            Document document;
            document.setUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')));
            document.setId(QStringLiteral("INV-%1").arg(i));
            document.setIdentifier(document.id());
            document.setSenderName(QStringLiteral("Supplier %1 Ltd.").arg(i % 500));
            document.setReceiverName(QStringLiteral("Fenwick Joinery"));
            // Names a copy of the store's own, so that adding copies nothing.
            document.setUBLFile(XMLDBManager::filesDirectory() + QStringLiteral("/%1.xml").arg(document.uuid()));
            document.setInDate(QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(i % 24, i % 60)));
            document.setDate(QDate(2026, 1, 1).addDays(i % 300));
            document.setAmount(100.25 + i);
            document.setIsReceived(i % 3 != 0);
            document.setStatus(1 + i % 2);
            store.addDocument(&document);
        }
        if (!store.commit())
            return 1;
    }
    const QString path = XMLDBManager::dataDirectory() + QStringLiteral("/bench");
    const qint64 size = QFileInfo(path).size();

    double best = 0;
    double bestBaseline = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        {
            XMLDBManager store;
            store.open(QStringLiteral("bench"));
            if (!store.commit())
                return 1;
        }
        const double ours = seconds(timer);

        timer.restart();
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--huge"), path});
        if (!xmllint.waitForFinished(600000) || xmllint.exitCode() != 0)
            return 1;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = in.readAll();
        QSaveFile out(home.filePath(QStringLiteral("copy")));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            return 1;
        const double baseline = seconds(timer);
        std::printf("run %d: open+commit %.3f s, xmllint --noout + write %.3f s, ratio %.2f\n", run + 1, ours,
                    baseline, ours / baseline);
        if (run == 0 || ours < best)
            best = ours;
        if (run == 0 || baseline < bestBaseline)
            bestBaseline = baseline;
    }
    std::printf("store of %d records, %.1f MB: best open+commit %.3f s, best baseline %.3f s, ratio %.2f "
                "(target <= 1.5)\n",
                records, double(size) / 1e6, best, bestBaseline, best / bestBaseline);
    return 0;
}
