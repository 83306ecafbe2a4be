#pragma once

#include <ostrel/OstrelExport.h>

#include <string>
#include <string_view>

namespace Halvek::Ostrel {

// Text of the DOM (UTF-16, as Xerces holds it) as UTF-8; readers of other syntaxes over the same
// documents use it too.
OSTREL_EXPORT std::string toUtf8(std::u16string_view text);

} // namespace Halvek::Ostrel
