/*
 * Sets each listed variable that the environment lacks; one that is set but empty counts as set
 * and stays.
 */
#include "TestEnvironment.h"

#include <QByteArray>
#include <QtGlobal>

namespace Halvek::Invoicer::Testing {

EnvironmentDefaults::EnvironmentDefaults(std::initializer_list<std::pair<const char*, const char*>> defaults)
{
    for (const auto& [name, value] : defaults) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, QByteArray(value));
    }
}

} // namespace Halvek::Invoicer::Testing
