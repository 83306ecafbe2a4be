// A qbXML response as the link decodes it, with the record accessors the link calls.
#include <qbsdk/MsgSetResponse.h>
#include <qbsdk/SdkError.h>

#include <cstdint>

namespace {

// Depth-first walk that reads the same four fields of an element whatever its kind, then descends,
// so the recursion is as deep as the response nests.
void touch(const QbSdk::Element& element)
{
    element.value(u"Name");
    element.boolValue(u"IsActive");
    element.dateValue(u"TxnDate");
    element.dateValue(u"TimeModified");
    for (const QbSdk::Element& child : element.children())
        touch(child);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The length is passed since the input bytes carry no terminating zero; fromUtf8 substitutes
    // invalid sequences instead of failing.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QbSdk::MsgSetResponse set = QbSdk::MsgSetResponse::fromXMLString(text);
        for (const QbSdk::Response& rs : set.responseList()) {
            rs.statusCode();
            rs.statusMessage();
            // A null detail() means there are no records to walk, so it is tested before the
            // dereference.
            if (rs.detail())
                for (const QbSdk::Element& record : *rs.detail())
                    touch(record);
        }
    } catch (const QbSdk::SdkError&) {
    }
    return 0;
}
