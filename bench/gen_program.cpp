// gen_program: writes a large valid program for the benchmarks.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generator.h"

namespace {

const char kUsage[] =
    "usage: gen_program [--size BYTES | --lines N] [--identifiers N] [--literals N]\n"
    "                   [--case-percent P] [--labels-below N] [--seed N]\n"
    "                   [--sets FILE] [-o FILE]\n"
    "\n"
    "Writes a valid program (Windows-1251, CR LF) of at least BYTES bytes\n"
    "(suffixes K and M: thousands and millions) or N lines to FILE or\n"
    "standard output. Defaults: 1M, 1000 identifiers, 100 literals, 10 per\n"
    "cent CASE statements, seed 1. --labels-below N: CASE labels from 0 to\n"
    "N - 1, distinct in each CASE. --sets FILE: writes there a starting value\n"
    "from 0 to 19 for every variable, as minipas-batch --run's --set options.\n";

// "10M" is 10,000,000; "64K" is 64,000.
std::size_t ParseSize(const char* text) {
    // strtod reads a decimal number, fractions included, so "1.5M" gives 1,500,000. Only the
    // character right after the number is checked for a suffix, and any other trailing text is
    // ignored. Text with no number at all gives 0.
    char* end = nullptr;
    double n = std::strtod(text, &end);
    if (*end == 'K' || *end == 'k')
        n *= 1e3;
    else if (*end == 'M' || *end == 'm')
        n *= 1e6;
    // The cast truncates toward zero: "2.5K" gives 2500, and "0.0005K" gives 0.
    return static_cast<std::size_t>(n);
}

// Exit status 2 marks a usage error: a missing value or an unknown option.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    minipas::bench::ProgramShape shape;
    // With no --size or --lines, the program aims at 1,000,000 bytes.
    shape.targetBytes = 1000000;
    const char* file = nullptr;
    const char* sets = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // --help is checked before a value is demanded, so it works even as the last argument.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Every other option takes the next argument as its value, so an option left last with no
        // value is a usage error.
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        // --size and --lines each zero the other, so only the last of them given counts.
        if (arg == "--size")
            shape.targetBytes = ParseSize(value), shape.targetLines = 0;
        else if (arg == "--lines")
            shape.targetLines = std::strtoul(value, nullptr, 10), shape.targetBytes = 0;
        else if (arg == "--identifiers")
            shape.identifiers = std::atoi(value);
        else if (arg == "--literals")
            shape.literals = std::atoi(value);
        else if (arg == "--case-percent")
            shape.casePercent = std::atoi(value);
        else if (arg == "--labels-below")
            shape.labelsBelow = std::atoi(value);
        else if (arg == "--sets")
            sets = value;
        else if (arg == "--seed")
            shape.seed = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        else if (arg == "-o")
            file = value;
        else
            return Usage();
    }
    // One "--set NAME=V" line per identifier, with V = i % 20: identifier 23 gets 3.
    // IdentifierName is the name the generator gives to identifier i, so the lines match the
    // program's variables.
    if (sets) {
        std::string options;
        for (int i = 0; i < shape.identifiers; ++i)
            options += "--set " + minipas::bench::IdentifierName(i) + "=" + std::to_string(i % 20) + "\n";
        std::FILE* out = std::fopen(sets, "wb");
        // A failed open, a short write or a failed close all report errno and exit with 1. A sets
        // file that cannot be written stops the run before the program is generated.
        if (!out || std::fwrite(options.data(), 1, options.size(), out) != options.size() || std::fclose(out) != 0) {
            std::fprintf(stderr, "gen_program: cannot write %s: %s\n", sets, std::strerror(errno));
            return 1;
        }
    }
    std::string text = minipas::bench::GenerateProgram(shape);
    std::FILE* out = file ? std::fopen(file, "wb") : stdout;
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
        std::fprintf(stderr, "gen_program: cannot write %s: %s\n", file ? file : "output", std::strerror(errno));
        return 1;
    }
    // The close can still fail when it flushes buffered output, so its result decides the exit
    // status. Standard output is closed the same way.
    return std::fclose(out) == 0 ? 0 : 1;
}
