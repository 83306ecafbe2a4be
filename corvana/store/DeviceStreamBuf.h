#pragma once

#include <streambuf>

class QIODevice;

namespace Halvek::Invoicer {

// Lets the binding's serializer write straight into a device such as a save file, so a large
// store is never held twice in memory. A failed write of the device is kept and ends the stream.
class DeviceStreamBuf : public std::streambuf
{
public:
    explicit DeviceStreamBuf(QIODevice* device);

    bool failed() const { return m_failed; }

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    bool flushBuffer();

    QIODevice* m_device;
    char m_buffer[64 * 1024];
    bool m_failed = false;
};

} // namespace Halvek::Invoicer
