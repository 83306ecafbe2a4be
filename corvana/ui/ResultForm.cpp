/*
 * The window works on a copy of the shared log. showResults() takes the copy and the counts
 * through recount(), labels the filter buttons and has refresh() build the text. The filter
 * buttons redraw from that same copy, so entries logged later appear only after the next
 * showResults().
 */
#include "ui/ResultForm.h"

#include "ui/Resources.h"
#include "ui_ResultForm.h"

#include <QPointer>

using Halvek::Invoicer::ResultEntry;
using Halvek::Invoicer::ResultLog;

namespace {

// Kept as a guarded pointer: the window goes with its parent, and a later call then makes anew.
QPointer<ResultForm> shared;

} // namespace

ResultForm* ResultForm::instance(QWidget* parent)
{
    if (!shared)
        shared = new ResultForm(parent);
    return shared;
}

ResultForm::ResultForm(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::ResultFormClass>())
{
    initCorvanaResources();
    m_ui->setupUi(this);
}

ResultForm::~ResultForm() = default;

// Empties the log and the copy together; the three counts keep their values until the next
// recount().
void ResultForm::clear()
{
    ResultLog::instance().clear();
    m_entries.clear();
}

// Goes to the log only; the window takes it up with the next recount().
void ResultForm::addError(const QString& text)
{
    ResultLog::instance().addError(text);
}

void ResultForm::recount()
{
    m_entries = ResultLog::instance().entries();
    m_errors = m_warnings = m_messages = 0;
    for (const ResultEntry& entry : std::as_const(m_entries)) {
        // An entry of some other kind is counted nowhere, and refresh() leaves it out as well.
        if (entry.kind == Halvek::Invoicer::KindError)
            ++m_errors;
        else if (entry.kind == Halvek::Invoicer::KindWarning)
            ++m_warnings;
        else if (entry.kind == Halvek::Invoicer::KindMessage)
            ++m_messages;
    }
}

void ResultForm::showResults(bool force)
{
    // Done before the early return, so the count getters are current even when the window stays
    // closed. Five messages without an error or warning, for example, set messageCount() to 5 but
    // open nothing unless forced.
    recount();
    if (m_errors + m_warnings == 0 && !force)
        return;
    m_ui->errorsButton->setText(tr("Errors (%1)").arg(m_errors));
    m_ui->warningsButton->setText(tr("Warnings (%1)").arg(m_warnings));
    m_ui->messagesButton->setText(tr("Messages (%1)").arg(m_messages));
    refresh();
    // Returns at once; the parent takes no input until the window is closed.
    setWindowModality(Qt::WindowModal);
    show();
    // show() does nothing for a window that is already visible, so it is also raised and
    // activated.
    raise();
    activateWindow();
}

void ResultForm::refresh()
{
    QString text;
    for (const ResultEntry& entry : std::as_const(m_entries)) {
        // Stays null when the entry's filter button is up, and the entry is then skipped.
        // Otherwise it opens the font tag that is closed after the text.
        const char* prefix = nullptr;
        if (entry.kind == Halvek::Invoicer::KindError && m_ui->errorsButton->isChecked())
            prefix = "<font color=\"#CC0000\">Error: ";
        else if (entry.kind == Halvek::Invoicer::KindWarning && m_ui->warningsButton->isChecked())
            prefix = "<font color=\"#011BD4\">Warning: ";
        else if (entry.kind == Halvek::Invoicer::KindMessage && m_ui->messagesButton->isChecked())
            prefix = "<font color=\"#09A402\">Message: ";
        if (prefix)
            text += QLatin1String(prefix) + entry.text + QLatin1String("</font><br/>");
    }
    m_ui->tekstoLaukas->setHtml(text);
}

void ResultForm::on_errorsButton_clicked()
{
    refresh();
}

void ResultForm::on_warningsButton_clicked()
{
    refresh();
}

void ResultForm::on_messagesButton_clicked()
{
    refresh();
}
