#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// What the updater asks and tells its user. The program's prompts are dialogs (UpdateDialogs);
// the updater itself links no widgets.
class UpdatePrompts
{
public:
    virtual ~UpdatePrompts() = default;

    virtual void showError(const QString& title, const QString& text) = 0;
    virtual void showInformation(const QString& title, const QString& text) = 0;
    // True when the user takes the offered version, whose release description is given.
    virtual bool askForUpdate(const QString& description) = 0;
    // Shows the installer's download until closeProgress, running the event loop meanwhile;
    // cancel is called when the user stops it.
    virtual void showProgress(const QString& title, const QString& label, std::function<void()> cancel) = 0;
    virtual void setProgress(qint64 bytesRead, qint64 totalBytes) = 0;
    // Does nothing when no progress is shown.
    virtual void closeProgress() = 0;
};
