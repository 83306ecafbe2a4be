#include "cli/OutboxSend.h"

#include "core/ResultLog.h"
#include "core/Utils.h"
#include "delivery/Sender.h"
#include "document/Document.h"
#include "engine/Engine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <memory>
#include <vector>

namespace Halvek::Invoicer {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("corvana-cli", text);
}

// Each render is a Java renderer and pdftk, a JVM of its own; this many at once keep a batch's
// memory within reason on a desktop.
constexpr int maxRendersAtOnce = 8;
// A render child ends within the renderer's and pdftk's 30-second limits and its own start-up.
constexpr int renderChildLimitMs = 75000;

// Rendering is most of a send, one invoice after the other. The batch's PDFs are made ahead,
// several at once, each by "corvana-cli render" of the very UBL file that the send would render.
// A document whose render fails here keeps no PDF: its send renders again and reports why, as it
// always does.
void renderAhead(const QList<Document*>& documents)
{
    QList<Document*> pending;
    for (Document* document : documents) {
        if (document->heldPDFFile().isEmpty() && !document->ublFile().isEmpty())
            pending << document;
    }
    struct Child
    {
        Document* document;
        std::unique_ptr<QProcess> process;
        QDeadlineTimer deadline;
    };
    const int parallel = qBound(1, QThread::idealThreadCount(), maxRendersAtOnce);
    const QString program = Utils::applicationDir() + QStringLiteral("/corvana-cli");
    std::vector<Child> running;
    QEventLoop loop;
    QTimer tick; // wakes the loop to end children past their limit
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start(1000);
    while (!pending.isEmpty() || !running.empty()) {
        while (int(running.size()) < parallel && !pending.isEmpty()) {
            Child child{pending.takeFirst(), std::make_unique<QProcess>(),
                        QDeadlineTimer(renderChildLimitMs)};
            child.process->setStandardErrorFile(QProcess::nullDevice());
            QObject::connect(child.process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
            QObject::connect(child.process.get(), &QProcess::errorOccurred, &loop, &QEventLoop::quit);
            child.process->start(program, {QStringLiteral("render"), child.document->ublFile()});
            running.push_back(std::move(child));
        }
        loop.exec();
        for (auto it = running.begin(); it != running.end();) {
            QProcess& process = *it->process;
            if (process.state() != QProcess::NotRunning && !it->deadline.hasExpired()) {
                ++it;
                continue;
            }
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished(5000);
            } else if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
                const QString pdf = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
                if (QFileInfo(pdf).isFile())
                    it->document->adoptPDFFile(pdf);
            }
            it = running.erase(it);
        }
    }
}

} // namespace

bool sendOutbox(Engine& engine, const QStringList& ids, bool all)
{
    const QList<Document*> outbox = engine.outboxDocuments();
    bool complete = true;
    QList<Document*> chosen;
    if (all)
        chosen = outbox;
    for (const QString& id : ids) {
        Document* match = nullptr;
        for (Document* document : outbox) {
            if (document->hasId(id)) {
                match = document;
                break;
            }
        }
        if (!match) {
            ResultLog::instance().addError(
                tr("There is no document %1 in the Outbox.").arg(id.toHtmlEscaped()));
            complete = false;
        } else if (!chosen.contains(match)) {
            chosen << match;
        }
    }

    renderAhead(chosen);
    engine.beginTransaction();
    // Nobody is there to review a message: the sender sends what is complete and refuses the rest.
    engine.beginBatch();
    for (Document* document : chosen) {
        if (engine.sendDocument(document) == Sender::ResultSent)
            ResultLog::instance().addMessage(
                tr("Sent invoice %1 (document %2).")
                    .arg(document->identifier().toHtmlEscaped(), document->id().toHtmlEscaped()));
        else
            complete = false;
    }
    engine.endBatch();
    if (!engine.commit()) {
        ResultLog::instance().addError(tr("The document database could not be written."));
        complete = false;
    }
    qDeleteAll(outbox);
    return complete;
}

} // namespace Halvek::Invoicer
