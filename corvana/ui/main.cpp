// Corvana: the e-invoicing program's window.
#include "ui/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return runCorvana(QCoreApplication::arguments().mid(1));
}
