#include "InvoiceWriter.h"

#include "XmlText.h"

#include <ostrel/Errors.h>

#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Halvek::Ostrel::detail {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& reason)
{
    throw WriteError("cannot write the invoice " + path + ": " + reason);
}

std::string systemError()
{
    return std::strerror(errno);
}

void writeAll(int fd, const XMLByte* data, XMLSize_t size, const std::string& path)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(path, systemError());
        data += written;
        size -= static_cast<XMLSize_t>(written);
    }
}

} // namespace

std::string InvoiceWriter::serialize(const xml::DOMDocument* document, const std::string& path)
{
    xml::DOMImplementation* implementation = domImplementation();
    std::unique_ptr<xml::DOMLSSerializer, void (*)(xml::DOMLSSerializer*)> serializer(
        implementation->createLSSerializer(), [](xml::DOMLSSerializer* s) { s->release(); });
    std::unique_ptr<xml::DOMLSOutput, void (*)(xml::DOMLSOutput*)> output(
        implementation->createLSOutput(), [](xml::DOMLSOutput* o) { o->release(); });
    serializer->getDomConfig()->setParameter(xml::XMLUni::fgDOMXMLDeclaration, true);
    xml::MemBufFormatTarget target;
    output->setByteStream(&target);
    output->setEncoding(u"UTF-8");
    try {
        if (!serializer->write(document, output.get()))
            fail(path, "the document could not be serialised");
    } catch (const xml::XMLException& e) {
        fail(path, toUtf8(e.getMessage()));
    } catch (const xml::DOMException& e) {
        fail(path, toUtf8(e.getMessage()));
    }
    return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
}

void InvoiceWriter::write(const xml::DOMDocument* document, const std::string& path)
{
    const std::string bytes = serialize(document, path);

    // Write beside the target and rename over it, so a failure never leaves half a file.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        fail(path, systemError());
    try {
        writeAll(fd, reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), path);
        if (::fsync(fd) != 0)
            fail(path, systemError());
        if (::fchmod(fd, 0644) != 0)
            fail(path, systemError());
    } catch (...) {
        ::close(fd);
        std::remove(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = systemError();
        std::remove(temporary.c_str());
        fail(path, reason);
    }
}

} // namespace Halvek::Ostrel::detail
