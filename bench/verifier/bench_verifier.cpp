// bench_verifier [COUNT]: checks the unit cases of the EN 16931 UBL invoice rules and COUNT
// (default 1000) full invoices of the corpus (UBL and CII claiming EN 16931, repeated to reach the
// count) against a bare Xerces DOM parse of the same files, and times one typical invoice. The
// corpus is found through CORVANA_SHARED_DIR.
#include "BenchSupport.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <verifier/Verifier.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
namespace xml = XERCES_CPP_NAMESPACE;

namespace {

// Sorting makes the list the same from run to run, as the directory iterator promises no order.
// The extension must be exactly .xml, and a folder that does not exist throws.
std::vector<std::string> filesUnder(const fs::path& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Picks by name and by content: a file whose name hints at a deliberate defect is left out, and
// the identifier may stand anywhere in the bytes, so longer identifiers that begin with it match
// too. A file that cannot be opened reads as empty and is left out.
bool claimsEn16931(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string name = fs::path(path).filename().string();
    for (const char* failing : {"error", "invalid", "malformed", "broken", "fail"})
        if (name.find(failing) != std::string::npos)
            return false;
    return text.find("urn:cen.eu:en16931:2017") != std::string::npos;
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The invoices of a unit case file: every child of a test that is not its assert.
std::vector<const xml::DOMElement*> unitInvoices(const xml::DOMDocument* document)
{
    // The pointers belong to the document and hold until it is released. Local names are compared,
    // which needs a parser with namespaces switched on.
    std::vector<const xml::DOMElement*> invoices;
    for (const xml::DOMElement* test = document->getDocumentElement()->getFirstElementChild(); test;
         test = test->getNextElementSibling())
        for (const xml::DOMElement* e = test->getFirstElementChild(); e; e = e->getNextElementSibling())
            if (!xml::XMLString::equals(e->getLocalName(), u"assert"))
                invoices.push_back(e);
    return invoices;
}

// Median seconds of one round over the whole workload: parsing alone, and parsing with the checks.
struct Figures
{
    double bare = 0;
    double checked = 0;
};

// Both callables run the whole workload once and return its seconds. Each is called eight times,
// and the first result is thrown away.
template <typename Bare, typename Checked> Figures rounds(Bare bare, Checked checked)
{
    // A warm-up round of each, then rounds taken in turns so that both see the same machine.
    bare();
    checked();
    std::vector<double> bareTimes;
    std::vector<double> checkedTimes;
    // An odd count, so the median is a round that was really measured; the report's text names the
    // 7 as well.
    for (int round = 0; round < 7; ++round) {
        bareTimes.push_back(bare());
        checkedTimes.push_back(checked());
    }
    return {Bench::median(bareTimes), Bench::median(checkedTimes)};
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, which then ends in the usage message and exit code
    // 2.
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const char* shared = std::getenv("CORVANA_SHARED_DIR");
    // A variable that is set but empty counts as unset and gives way to the default of the build.
    const fs::path corpus = fs::path(shared && *shared ? shared : CORVANA_DEFAULT_SHARED_DIR) / "corpus";
    const fs::path unitFolder = corpus / "rules" / "en16931-Invoice-unit-UBL";
    if (count <= 0 || !fs::is_directory(unitFolder)) {
        std::fprintf(stderr, "usage: bench_verifier [COUNT]; needs %s\n", corpus.string().c_str());
        return 2;
    }
    std::vector<std::string> invoices;
    for (const char* folder : {"ubl", "cii", "twins"})
        for (const std::string& path : filesUnder(corpus / folder))
            if (claimsEn16931(path))
                invoices.push_back(path);
    std::vector<std::string> paths;
    // Goes round the list: with 400 invoices found and a count of 1000, the first 200 are read
    // three times and the others twice.
    for (int i = 0; i < count; ++i)
        paths.push_back(invoices[static_cast<std::size_t>(i) % invoices.size()]);
    const std::vector<std::string> unitFiles = filesUnder(unitFolder);

    // Has to come before any other use of Xerces here, the parser's construction included.
    xml::XMLPlatformUtils::Initialize();
    xml::XercesDOMParser parser;
    // The baseline is a plain parse, with no validation and no external DTD loaded. Namespaces
    // stay on because unitInvoices compares local names.
    parser.setDoNamespaces(true);
    parser.setValidationScheme(xml::XercesDOMParser::Val_Never);
    parser.setLoadExternalDTD(false);
    const auto parse = [&](const std::string& path) {
        parser.parse(path.c_str());
        // A file that does not parse ends the run, since its time would say nothing about a full
        // parse.
        if (parser.getErrorCount() > 0 || !parser.getDocument())
            std::abort();
        // adoptDocument hands the tree to the caller, who must release it; left with the parser,
        // the trees of all rounds would pile up in memory.
        return parser.adoptDocument();
    };

    // The unit cases: a file holds many small invoices; checking is parse plus every invoice checked.
    std::size_t unitCases = 0;
    const Figures unit = rounds(
        [&] {
            const Clock::time_point start = Clock::now();
            // The release is timed here as it is in the checked round, so the ratio compares like
            // with like.
            for (const std::string& path : unitFiles)
                parse(path)->release();
            return seconds(Clock::now() - start);
        },
        [&] {
            const Clock::time_point start = Clock::now();
            // Set back in each round, or the report would show the invoices of all eight calls
            // added up.
            unitCases = 0;
            for (const std::string& path : unitFiles) {
                xml::DOMDocument* document = parse(path);
                for (const xml::DOMElement* invoice : unitInvoices(document)) {
                    // The result is dropped: what counts here is the cost of the check, not its
                    // findings.
                    Halvek::Verifier::validateElement(invoice, Halvek::Verifier::RuleSet::En16931);
                    ++unitCases;
                }
                document->release();
            }
            return seconds(Clock::now() - start);
        });

    // Full invoices, each read from its file as the command does.
    const Figures full = rounds(
        [&] {
            const Clock::time_point start = Clock::now();
            for (const std::string& path : paths)
                parse(path)->release();
            return seconds(Clock::now() - start);
        },
        [&] {
            const Clock::time_point start = Clock::now();
            // A file whose syntax is not recognised ends the run instead of entering the figures.
            for (const std::string& path : paths)
                if (Halvek::Verifier::validateFile(path).syntax == Halvek::Verifier::Syntax::Unknown)
                    std::abort();
            return seconds(Clock::now() - start);
        });

    // One typical invoice: a complete one of a few lines, checked many times.
    const std::string typical = (corpus / "twins" / "01.01a-INVOICE_ubl.xml").string();
    std::vector<double> typicalTimes;
    // There is no warm-up: a few slow first runs do not move the median of 501, which is the 251st
    // time in order.
    for (int i = 0; i < 501; ++i) {
        const Clock::time_point start = Clock::now();
        Halvek::Verifier::validateFile(typical);
        typicalTimes.push_back(seconds(Clock::now() - start));
    }

    std::printf("verifier: median of 7 rounds\n");
    std::printf("  unit cases en16931-Invoice-unit-UBL: %zu files, %zu invoices\n", unitFiles.size(),
                unitCases);
    std::printf("    bare Xerces DOM parse  %8.2f ms\n", unit.bare * 1000);
    std::printf("    parse and check        %8.2f ms\n", unit.checked * 1000);
    // The target is printed for the reader; a higher ratio does not change the exit code.
    std::printf("    ratio                  %8.2f (target <= 3.00)\n", unit.checked / unit.bare);
    std::printf("  full invoices: %d (%zu distinct files)\n", count, invoices.size());
    std::printf("    bare Xerces DOM parse  %8.1f ms\n", full.bare * 1000);
    std::printf("    validateFile           %8.1f ms\n", full.checked * 1000);
    std::printf("    ratio                  %8.2f (target <= 3.00)\n", full.checked / full.bare);
    std::printf("  one typical invoice (%s): median %.3f ms (target well under 5 ms)\n",
                fs::path(typical).filename().string().c_str(), Bench::median(typicalTimes) * 1000);
    xml::XMLPlatformUtils::Terminate();
    return 0;
}
