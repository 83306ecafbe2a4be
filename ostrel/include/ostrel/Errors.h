#pragma once

#include <ostrel/OstrelExport.h>

#include <stdexcept>
#include <string>

namespace Halvek::Ostrel {

// Base of the errors this library raises for documents; what() tells the user what was wrong.
// Misuse of the interface raises the standard std::invalid_argument or std::out_of_range instead.
class OSTREL_EXPORT Error : public std::runtime_error
{
public:
    explicit Error(const std::string& message);
    ~Error() override;
};

// A file that is no readable UBL invoice (not XML, truncated, another root, a bad value, a DTD).
// what() names the file; reason() is what was wrong, for a sentence of the caller's own.
class OSTREL_EXPORT ReadError : public Error
{
public:
    explicit ReadError(const std::string& reason);
    ReadError(const std::string& path, const std::string& reason);
    ~ReadError() override;

    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
};

// The invoice could not be written to the file system.
class OSTREL_EXPORT WriteError : public Error
{
public:
    using Error::Error;
    ~WriteError() override;
};

// A getter was asked for an optional part that the document does not have (test is…Set first).
class OSTREL_EXPORT MissingElement : public Error
{
public:
    using Error::Error;
    ~MissingElement() override;
};

// A value in the document does not convert to the type its getter returns.
class OSTREL_EXPORT ValueError : public Error
{
public:
    using Error::Error;
    ~ValueError() override;
};

} // namespace Halvek::Ostrel
