// Skyrig: checks for, downloads and starts a newer installer of the application named in its
// settings file. It has no main window and always exits with code 0.
#include <QApplication>
#include <QFileInfo>

#include <skyrig/UpdateDialogs.h>
#include <skyrig/Updater.h>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The update dialog closes before the progress dialog opens; that must not end the program.
    app.setQuitOnLastWindowClosed(false);

    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString defaultSettings =
        program.absolutePath() + QLatin1Char('/') + program.baseName() + QStringLiteral(".ini");
    // Declared after the application so that they go first: the network manager and any dialog
    // still held must not outlive the application object. The updater goes before its dialogs.
    UpdateDialogs dialogs;
    Updater updater(dialogs);
    if (!updater.parseArguments(app.arguments().mid(1), defaultSettings))
        return 0;
    // exit(), not quit(): quit would first close the open dialogs, and closing the progress
    // dialog counts as cancelling it.
    QObject::connect(
        &updater, &Updater::finished, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    if (updater.checkForUpdate())
        app.exec();
    return 0;
}
