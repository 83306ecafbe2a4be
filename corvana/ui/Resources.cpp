/*
 * Registers the pictures from a local static's initialiser, which runs once.
 */
#include "ui/Resources.h"

#include <QtGlobal>

void initCorvanaResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(Corvana);
        return true;
    }();
    Q_UNUSED(registered);
}
