#pragma once

#include <QtGlobal>

// Where a composed message goes: the SMTP data stream in production, a buffer in tests.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual bool write(const char* data, qsizetype size) = 0;
};
