#pragma once

#include <initializer_list>
#include <utility>

namespace Halvek::Invoicer::Testing {

// Fills in, before main, the variables a test reads (its build's data, shared and application
// folders, the programs it starts) wherever the environment does not set them, so that a test
// started by hand from the build folder runs exactly as under CTest. Set variables win.
class EnvironmentDefaults
{
public:
    EnvironmentDefaults(std::initializer_list<std::pair<const char*, const char*>> defaults);
};

} // namespace Halvek::Invoicer::Testing
