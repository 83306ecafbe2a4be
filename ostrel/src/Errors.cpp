#include <ostrel/Errors.h>

namespace Halvek::Ostrel {

// Out-of-line destructors anchor the type information of the errors in this library.
Error::Error(const std::string& message) : std::runtime_error(message) {}

Error::~Error() = default;
ReadError::ReadError(const std::string& reason) : Error(reason), m_reason(reason) {}

ReadError::ReadError(const std::string& path, const std::string& reason)
    : Error("cannot read the invoice " + path + ": " + reason), m_reason(reason)
{}

ReadError::~ReadError() = default;
WriteError::~WriteError() = default;
MissingElement::~MissingElement() = default;
ValueError::~ValueError() = default;

} // namespace Halvek::Ostrel
