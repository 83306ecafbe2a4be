#pragma once

#include <QPointer>

#include <functional>
#include <skyrig/UpdatePrompts.h>

class QDialog;
class QProgressDialog;

// The updater's prompts as dialogs: message boxes, the update question (UpdateDlg) and the
// download's progress dialog, each run modally.
class UpdateDialogs : public UpdatePrompts
{
public:
    // Called with each dialog and message box once it is up, so that tests can answer it.
    using DialogHook = std::function<void(QDialog*)>;

    UpdateDialogs();
    ~UpdateDialogs() override;
    UpdateDialogs(const UpdateDialogs&) = delete;
    UpdateDialogs& operator=(const UpdateDialogs&) = delete;

    void setDialogHook(DialogHook hook);

    void showError(const QString& title, const QString& text) override;
    void showInformation(const QString& title, const QString& text) override;
    bool askForUpdate(const QString& description) override;
    void showProgress(const QString& title, const QString& label, std::function<void()> cancel) override;
    void setProgress(qint64 bytesRead, qint64 totalBytes) override;
    void closeProgress() override;

private:
    int runDialog(QDialog& dialog);

    QPointer<QProgressDialog> m_progress;
    DialogHook m_dialogHook;
};
