#include "ui/Startup.h"

#include "core/CorvanaSettings.h"
#include "singleinstance/SingleInstance.h"
#include "ui/Corvana.h"
#include "ui/Resources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QSplashScreen>

int runCorvana(const QStringList& arguments)
{
    // Paths are made absolute here, where the working directory they were given in is known: a
    // second start hands them to the first, which runs elsewhere.
    QStringList files;
    for (const QString& argument : arguments)
        files << QFileInfo(argument).absoluteFilePath();

    // The lock and the socket need the application object, so they come after it: a second
    // start only asks the first to come forward and ends with 0.
    SingleInstance instance(QStringLiteral("Corvana"));
    if (!instance.claim(files))
        return 0;
    if (!instance.errorString().isEmpty())
        qWarning("Corvana: %s", qPrintable(instance.errorString()));

    initCorvanaResources();
    QSplashScreen splash(QPixmap(QStringLiteral(":/Corvana/Resources/splash.gif")));
    splash.show();
    QCoreApplication::processEvents();

    // They place the settings store, which the window's construction already reads.
    QCoreApplication::setOrganizationName(QCoreApplication::translate("Startup", "Halvek Software"));
    QCoreApplication::setOrganizationDomain(QCoreApplication::translate("Startup", "halvek.example"));
    QCoreApplication::setApplicationName(QCoreApplication::translate("Startup", "Corvana"));

    Corvana window;
    if (window.startFailed())
        return 1;
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &Corvana::openFiles);
    window.show();
    if (Halvek::Invoicer::CorvanaSettings::allowUpdate())
        Corvana::checkForUpdates(true);
    splash.finish(&window);
    if (!files.isEmpty())
        window.openFiles(files);
    return QApplication::exec();
}
