#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <limits>
#include <skyrig/UpdateDialogs.h>
#include <skyrig/UpdateDlg.h>

UpdateDialogs::UpdateDialogs() = default;

UpdateDialogs::~UpdateDialogs()
{
    delete m_progress;
}

void UpdateDialogs::setDialogHook(DialogHook hook)
{
    m_dialogHook = std::move(hook);
}

void UpdateDialogs::showError(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    runDialog(box);
}

void UpdateDialogs::showInformation(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    runDialog(box);
}

bool UpdateDialogs::askForUpdate(const QString& description)
{
    UpdateDlg dialog;
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
    dialog.setDescription(description);
    return runDialog(dialog) == QDialog::Accepted;
}

void UpdateDialogs::showProgress(const QString& title, const QString& label, std::function<void()> cancel)
{
    m_progress = new QProgressDialog;
    m_progress->setWindowTitle(title);
    m_progress->setLabelText(label);
    QObject::connect(m_progress, &QProgressDialog::canceled, m_progress, std::move(cancel));
    runDialog(*m_progress);
}

void UpdateDialogs::setProgress(qint64 bytesRead, qint64 totalBytes)
{
    if (!m_progress)
        return;
    // The dialog counts in int; the byte counts of a large installer are scaled to fit.
    int shift = 0;
    while ((totalBytes >> shift) > std::numeric_limits<int>::max() ||
           (bytesRead >> shift) > std::numeric_limits<int>::max())
        ++shift;
    m_progress->setMaximum(int(totalBytes >> shift));
    m_progress->setValue(int(bytesRead >> shift));
}

void UpdateDialogs::closeProgress()
{
    if (!m_progress)
        return;
    // Deleted later: the call may come from within the dialog's own loop. One still undeleted
    // when these dialogs go is deleted with them.
    m_progress->hide();
    m_progress->deleteLater();
}

int UpdateDialogs::runDialog(QDialog& dialog)
{
    if (m_dialogHook) {
        QDialog* shown = &dialog;
        QTimer::singleShot(0, shown, [this, shown] { m_dialogHook(shown); });
    }
    return dialog.exec();
}
