// bench_ostrel_read [COUNT]: reads COUNT (default 1000) invoices of the UBL corpus, repeating
// files to reach the count, once with Invoice::Read and once with a bare Xerces DOM parse, and
// prints the ratio. The corpus is found through CORVANA_SHARED_DIR.
#include "BenchSupport.h"

#include <ostrel/Invoice.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Gathers the invoice files of the corpus, stretches them to the wanted count and times two
// readers over the same list of paths. Credit notes and malformed samples are left out by folder
// name, since both readers are meant to get through every file. Sorting fixes the order, which a
// directory walk does not guarantee. Xerces is initialised before the shared parser is built, and
// each reader frees what it built within its own timing.
std::vector<std::string> corpusInvoices(const fs::path& corpus)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        const std::string folder = entry.path().parent_path().filename().string();
        if (entry.is_regular_file() && entry.path().extension() == ".xml" && folder != "creditnote" &&
            folder != "malformed")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    // atoi() gives 0 for text that is not a number, which then leads to the usage message.
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const char* shared = std::getenv("CORVANA_SHARED_DIR");
    // An empty variable is treated like an unset one and falls back to the built-in directory.
    const fs::path corpus =
        fs::path(shared && *shared ? shared : CORVANA_DEFAULT_SHARED_DIR) / "corpus" / "ubl";
    if (count <= 0 || !fs::is_directory(corpus)) {
        std::fprintf(stderr, "usage: bench_ostrel_read [COUNT]; needs %s\n", corpus.string().c_str());
        return 2;
    }
    const std::vector<std::string> invoices = corpusInvoices(corpus);
    std::vector<std::string> paths;
    // Wraps round the list: with 300 files and a count of 1000, the first 100 are read four times
    // and the others three times.
    for (int i = 0; i < count; ++i)
        paths.push_back(invoices[static_cast<std::size_t>(i) % invoices.size()]);

    using namespace XERCES_CPP_NAMESPACE;
    XMLPlatformUtils::Initialize();
    XercesDOMParser parser;
    parser.setDoNamespaces(true);
    // No validation and no external DTD, so the baseline is parsing and tree building alone.
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setLoadExternalDTD(false);

    const auto bare = [&] {
        const Clock::time_point start = Clock::now();
        for (const std::string& path : paths) {
            parser.parse(path.c_str());
            // A file that fails would shorten the baseline and spoil the ratio, so the run stops
            // at once.
            if (parser.getErrorCount() > 0 || !parser.getDocument())
                std::abort();
            // Takes the tree from the parser and frees it straight away. Otherwise trees would
            // pile up over the loop, while the Invoice in the other loop is destroyed after each
            // file.
            parser.adoptDocument()->release();
        }
        return seconds(Clock::now() - start);
    };
    const auto ostrel = [&] {
        const Clock::time_point start = Clock::now();
        for (const std::string& path : paths) {
            Halvek::Ostrel::Invoice invoice;
            invoice.Read(path);
        }
        return seconds(Clock::now() - start);
    };

    // A warm-up round of each, then rounds taken in turns so that both see the same machine.
    bare();
    ostrel();
    std::vector<double> bareTimes;
    std::vector<double> ostrelTimes;
    for (int round = 0; round < 7; ++round) {
        bareTimes.push_back(bare());
        ostrelTimes.push_back(ostrel());
    }
    const double b = Bench::median(bareTimes);
    const double o = Bench::median(ostrelTimes);
    std::printf("ostrel read: %d invoices (%zu distinct files), median of 7 rounds\n", count,
                invoices.size());
    std::printf("  bare Xerces DOM parse  %8.1f ms\n", b * 1000);
    std::printf("  Invoice::Read          %8.1f ms\n", o * 1000);
    std::printf("  ratio                  %8.2f (target <= 1.50)\n", o / b);
    XMLPlatformUtils::Terminate();
    return 0;
}
