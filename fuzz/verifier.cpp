// An invoice to check, in either syntax: the verifier reads and checks whatever it is given and
// gives findings, never a crash, however broken the document.
#include <cstdint>
#include <vector>
#include <verifier/Verifier.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(reinterpret_cast<const char*>(data),
                                  reinterpret_cast<const char*>(data) + size);
    const Halvek::Verifier::Report report = Halvek::Verifier::validateBytes(bytes);
    // Every finding names its rule and place.
    for (const Halvek::Verifier::Finding& finding : report.findings)
        if (finding.rule.empty() || finding.location.empty() || finding.location.front() != '/')
            __builtin_trap();
    return 0;
}
