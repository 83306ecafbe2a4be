#pragma once

#include "core/ResultLog.h"

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class ResultFormClass;
}

// The window that shows the result log: counts of errors, warnings and messages, and the
// entries of the kinds whose filter button is down. One per process.
class ResultForm : public QDialog
{
    Q_OBJECT

public:
    // Made on the first call with this parent; later calls ignore the argument.
    static ResultForm* instance(QWidget* parent = nullptr);

    void clear();
    void addError(const QString& text);
    // Comes up only when errors or warnings were recorded, or when forced.
    void showResults(bool force);
    void refresh();

public slots:
    void on_errorsButton_clicked();
    void on_warningsButton_clicked();
    void on_messagesButton_clicked();

private:
    explicit ResultForm(QWidget* parent);
    ~ResultForm() override;

    void recount();

    std::unique_ptr<Ui::ResultFormClass> m_ui;
    QList<Halvek::Invoicer::ResultEntry> m_entries;
    int m_errors = 0;
    int m_warnings = 0;
    int m_messages = 0;
};
