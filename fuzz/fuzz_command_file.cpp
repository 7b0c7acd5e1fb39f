// Arbitrary bytes as a command file: read from memory and replayed into a
// drawing; the drawing's lists must agree with its drawing order.
#include <JwwGaibu/JwwCommands.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TJGdata d;
    TJwwCommandScan scan;
    ReplayCommandBytes(std::string_view(reinterpret_cast<const char*>(data), size), d, HostAttrOf(d), scan);
    int stored = 0;
    d.ForEachEntity([&](const auto&) { ++stored; });
    if (stored != d.EntN || scan.Problems.size() > TJwwCommandScan::MaxProblems ||
        static_cast<std::int64_t>(scan.Problems.size()) > scan.ProblemCount)
        std::abort();
    return 0;
}
