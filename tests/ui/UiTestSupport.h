#pragma once

#include "FakeConnection.h"
#include "delivery/Sender.h"
#include "document/Document.h"
#include "store/XMLDBManager.h"
#include "ui/Interaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace UiTest {

// Answers the window's questions and records what it asked, instead of the desktop.
class RecordingInteraction : public Interaction
{
public:
    bool answerYes = true;
    QStringList filesToOpen;
    QString fileToOpen;
    bool startResult = true;
    QStringList questions;
    QStringList informed;    // "title|text"
    QList<int> toTick;       // the entries ticked in a list, by index
    QStringList ticks;       // "title|text|entries joined by ';'"
    QStringList fileDialogs; // "caption|filter"
    QStringList starts;      // "program|arguments joined by blanks|working directory"

    bool askYesNo(QWidget*, const QString& title, const QString& text) override
    {
        questions << title + QLatin1Char('|') + text;
        return answerYes;
    }
    void inform(QWidget*, const QString& title, const QString& text) override
    {
        informed << title + QLatin1Char('|') + text;
    }
    QList<int> tick(QWidget*, const QString& title, const QString& text, const QStringList& entries) override
    {
        ticks << title + QLatin1Char('|') + text + QLatin1Char('|') + entries.join(QLatin1Char(';'));
        return toTick;
    }
    QStringList openFileNames(QWidget*, const QString& caption, const QString& filter) override
    {
        fileDialogs << caption + QLatin1Char('|') + filter;
        return filesToOpen;
    }
    QString openFileName(QWidget*, const QString& caption, const QString& filter) override
    {
        fileDialogs << caption + QLatin1Char('|') + filter;
        return fileToOpen;
    }
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override
    {
        starts << program + QLatin1Char('|') + arguments.join(QLatin1Char(' ')) + QLatin1Char('|') +
                      workingDirectory;
        return startResult;
    }
};

// Takes the file addresses the program hands the desktop (PDF viewer, help pages).
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// The store the program uses, counting its commits.
class CountingStore : public Halvek::Invoicer::XMLDBManager
{
public:
    using XMLDBManager::XMLDBManager;
    int commits = 0;
    using XMLDBManager::commit;
    bool commit(QString& error) override
    {
        ++commits;
        return XMLDBManager::commit(error);
    }
};

// The fake accounting system, counting fetches and sessions.
class CountingConnection : public Halvek::Invoicer::Testing::FakeConnection
{
public:
    int fetches = 0;
    int sessions = 0;
    int sessionEnds = 0;
    double amount = 0;
    QStringList receivers; // the customer of each invoice in turn, when given
    // Gives the fetched invoice of this index the values a case needs.
    std::function<void(int, Halvek::Invoicer::Document*)> shape;
    QList<Halvek::Invoicer::Document*> fetchInvoices(const QDate& from) override
    {
        ++fetches;
        QList<Halvek::Invoicer::Document*> list = FakeConnection::fetchInvoices(from);
        for (qsizetype i = 0; i < list.size(); ++i) {
            list.at(i)->setIdentifier(list.at(i)->id());
            list.at(i)->setAmount(amount);
            list.at(i)->setReceiverName(receivers.value(i));
            if (shape)
                shape(int(i), list.at(i));
        }
        return list;
    }
    bool beginSession() override
    {
        ++sessions;
        return FakeConnection::beginSession();
    }
    void endSession() override
    {
        ++sessionEnds;
        FakeConnection::endSession();
    }
};

// A sender that answers each call with the next scripted result (then "sent").
class ScriptedSender : public Halvek::Invoicer::Sender
{
public:
    using Sender::Sender;
    QList<int> results;
    QStringList sent; // document ids offered, in order
    bool batchSeen = false;
    std::function<void()> whileSending; // run inside each send, as the user acts meanwhile
    int send(const QString&, const QString&, Halvek::Invoicer::Document* document) override
    {
        sent << document->id();
        batchSeen = batchSeen || isBatch();
        if (whileSending)
            whileSending();
        return results.isEmpty() ? ResultSent : results.takeFirst();
    }
};

// Runs `action` on the next modal dialog as soon as it is up. A dialog the action left open (a
// failed check returns from it early) is closed afterwards, with any dialog above it, so the
// failure shows at once instead of the test waiting for its time limit.
inline void onNextModal(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // A batch's progress dialog is modal too, but it asks nothing: the dialog over it is meant.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !modal->inherits("QProgressDialog")) {
            timer->stop();
            timer->deleteLater();
            const QPointer<QWidget> answered = modal;
            action(modal);
            while (answered && answered->isVisible()) {
                QWidget* top = QApplication::activeModalWidget();
                if (!top)
                    top = answered;
                if (auto* dialog = qobject_cast<QDialog*>(top))
                    dialog->reject();
                else
                    top->close();
                if (top == answered || top->isVisible())
                    break;
            }
        }
    });
    timer->start();
}

} // namespace UiTest
