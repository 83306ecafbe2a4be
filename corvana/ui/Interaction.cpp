/*
 * Puts up Qt's standard dialogs and starts programs, unless another object has been installed to
 * answer instead. Callers go through current(), which chooses between the installed object and the
 * built-in one at every call, so a reference kept across install() may be the wrong one.
 */
#include "ui/Interaction.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QVBoxLayout>

namespace {

// Null means that the built-in object answers. Whoever installs an object keeps it alive until it
// is replaced, as nothing here deletes it.
Interaction* installed = nullptr;

} // namespace

bool Interaction::askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void Interaction::inform(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text);
}

// An empty result means either Cancel or OK with nothing ticked; the caller cannot tell the two
// apart. The dialog lives on the stack and owns its widgets, so they go with it on return.
QList<int> Interaction::tick(QWidget* parent, const QString& title, const QString& text,
                             const QStringList& entries)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* list = new QListWidget(&dialog);
    for (const QString& entry : entries) {
        // Made with the list as parent, an item is appended to it, so its row equals the index of
        // its entry.
        auto* item = new QListWidgetItem(entry, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    QList<int> ticked;
    if (dialog.exec() != QDialog::Accepted)
        return ticked;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            ticked << row;
    }
    return ticked;
}

QStringList Interaction::openFileNames(QWidget* parent, const QString& caption, const QString& filter)
{
    QStringList files = QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
    for (QString& file : files)
        file = QDir::fromNativeSeparators(file);
    return files;
}

QString Interaction::openFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    return QDir::fromNativeSeparators(QFileDialog::getOpenFileName(parent, caption, QString(), filter));
}

bool Interaction::startDetached(const QString& program, const QStringList& arguments,
                                const QString& workingDirectory)
{
    // A bare program name is looked up in the working directory, as the shell did with the
    // program's own directory; the search path is never asked.
    const QString path =
        program.contains(QLatin1Char('/')) ? program : workingDirectory + QLatin1Char('/') + program;
    // With the working directory /opt/app, "updater" becomes /opt/app/updater, while "bin/updater"
    // is passed on unchanged. True says only that the program started, not how it ended.
    return QProcess::startDetached(path, arguments, workingDirectory);
}

Interaction& Interaction::current()
{
    static Interaction desktop;
    return installed ? *installed : desktop;
}

void Interaction::install(Interaction* interaction)
{
    installed = interaction;
}
