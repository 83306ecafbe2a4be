#include "ui/Interaction.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

namespace {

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
