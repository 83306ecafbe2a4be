/*
 * Collects serializer output in a fixed buffer and writes it to the device when the buffer fills
 * or the stream is flushed. Bytes still buffered reach the device only through a flush, so flush
 * before relying on failed().
 */
#include "store/DeviceStreamBuf.h"

#include <QIODevice>

namespace Halvek::Invoicer {

DeviceStreamBuf::DeviceStreamBuf(QIODevice* device) : m_device(device)
{
    setp(m_buffer, m_buffer + sizeof m_buffer);
}

DeviceStreamBuf::int_type DeviceStreamBuf::overflow(int_type ch)
{
    if (!flushBuffer())
        return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int DeviceStreamBuf::sync()
{
    return flushBuffer() ? 0 : -1;
}

bool DeviceStreamBuf::flushBuffer()
{
    const qint64 size = pptr() - pbase();
    if (size > 0 && m_device->write(pbase(), size) != size)
        m_failed = true;
    // Emptied even after a failed write; m_failed stays set, so later flushes keep failing.
    setp(m_buffer, m_buffer + sizeof m_buffer);
    return !m_failed;
}

} // namespace Halvek::Invoicer
