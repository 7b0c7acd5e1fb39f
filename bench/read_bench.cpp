// Reading the exchange file: OpenTempFile of a large file against the floor
// of reading the same file's bytes and parsing every number in it, plus
// writing once as many bytes as the model holds at the end; and the peak
// resident set of a process that reads it.
//
// Usage: read_bench --file=PATH [--file932=PATH] [Google Benchmark options]
// PATH is a file that the generator wrote in UTF-8 with the mark, PATH932
// one in code page 932.
#include "BenchSupport.h"
#include "MemoryFloor.h"
#include "ParseFloor.h"

#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::u16string wide(const std::string& path)
{
    return platform::FromUtf8(path);
}

// The floors. The parse floor reads the file's bytes and parses every
// number token in it (ParseFloor.h); the memory floor writes once as many
// bytes as the model holds (released outside the timed part, as the model
// is). The floor of the target is both. Each part alone is measured too:
// the blocks read with nothing done to them, the numbers parsed from the
// file held in memory, and the memory floor. For comparison, DecodedLines
// is the floor that the targets had while the reader took decoded lines:
// the platform's line reader (blocks, mark detection, lines split and each
// decoded to UTF-16) with a callback that only counts. An empty block list
// leaves the memory floor out.
enum class Parse { None, ReadAndParse, ReadOnly, ParseOnly, DecodedLines };

struct ParseInput {
    std::string path;
    jwwbench::NumberTokens tokens;
    std::string bytes; // the whole file, for the parsing alone
};

void parseFloor(benchmark::State& state, const ParseInput* input, Parse parse, const std::vector<std::size_t>& blocks)
{
    const std::u16string name = input != nullptr ? wide(input->path) : std::u16string();
    jwwbench::TouchedMemory memory;
    for (auto _ : state) {
        switch (parse) {
        case Parse::None:
            break;
        case Parse::ReadAndParse:
            benchmark::DoNotOptimize(jwwbench::ReadAndParseNumbers(name, input->tokens));
            break;
        case Parse::ReadOnly:
            benchmark::DoNotOptimize(jwwbench::ReadBlocks(name));
            break;
        case Parse::ParseOnly:
            benchmark::DoNotOptimize(jwwbench::ParseNumbers(input->bytes, input->tokens));
            break;
        case Parse::DecodedLines: {
            std::size_t lines = 0;
            platform::TextEncoding encoding{};
            platform::ReadTextLines(name, encoding, [&lines](std::u16string_view) { ++lines; });
            benchmark::DoNotOptimize(lines);
            break;
        }
        }
        if (!blocks.empty()) {
            memory.Fill(blocks);
            state.PauseTiming();
            memory.Release();
            state.ResumeTiming();
        }
    }
    if (input != nullptr) {
        state.SetBytesProcessed(state.iterations() * static_cast<long long>(input->bytes.size()));
        if (parse != Parse::DecodedLines)
            state.counters["numbers"] = static_cast<double>(input->tokens.starts.size());
    }
}

// Peak resident set of a child process that does nothing but read the file
// into a model; measured before any benchmark runs, so that the child starts
// from a small parent.
void peakMemory(const std::string& label, const std::string& path)
{
    long long result[3] = {0, 0, 0};
    const bool got = jwwbench::InChildProcess(
        [&](long long* r) {
            r[0] = jwwbench::PeakResidentBytes();
            TJGdata jg;
            jg.OpenTempFile(wide(path));
            r[1] = jwwbench::PeakResidentBytes();
            r[2] = jg.EntN;
        },
        result, 3);
    const double size = static_cast<double>(jwwbench::FileSize(path));
    if (!got || size == 0) {
        std::printf("peak memory of %s: not measured\n", label.c_str());
        return;
    }
    const double peak = static_cast<double>(result[1]);
    char detail[200];
    std::snprintf(detail, sizeof detail, "peak RSS %.1f MB (%.1f MB at start) for a %.1f MB file of %lld entities",
                  peak / 1e6, static_cast<double>(result[0]) / 1e6, size / 1e6, result[2]);
    jwwbench::AddFigure("read " + label + ": peak resident set / file size", peak / size, jwwbench::Bound::AtMost, 3,
                        detail);
}

void setup()
{
    const std::string utf8 = jwwbench::Option("file");
    const std::string cp932 = jwwbench::Option("file932");
    if (utf8.empty()) {
        std::fprintf(stderr, "read_bench: --file=PATH is required\n");
        std::exit(2);
    }
    struct Input {
        std::string label, path;
    };
    const Input inputs[] = {{"utf8", utf8}, {"cp932", cp932}};
    // The peak resident sets first, from a parent that holds no model yet.
    for (const Input& in : inputs)
        if (!in.path.empty())
            peakMemory(in.label, in.path);
    static std::vector<std::unique_ptr<ParseInput>> parseInputs; // the benchmarks hold pointers to them
    for (const Input& in : inputs) {
        if (in.path.empty())
            continue;
        std::vector<std::size_t> blocks;
        {
            TJGdata jg;
            jg.OpenTempFile(wide(in.path));
            blocks = jwwbench::ModelBlocks(jg);
        }
        auto input = std::make_unique<ParseInput>();
        input->path = in.path;
        input->bytes = jwwbench::ReadWholeFile(in.path);
        input->tokens = jwwbench::FindNumberTokens(input->bytes);
        // The block reader must parse what the parser of the whole file
        // parses; checked once, outside any timed part.
        if (jwwbench::ReadAndParseNumbers(wide(in.path), input->tokens) !=
            jwwbench::ParseNumbers(input->bytes, input->tokens)) {
            std::fprintf(stderr, "read_bench: the parse floor of %s missed numbers\n", in.path.c_str());
            std::exit(2);
        }
        std::printf("model of %s: %.1f MB in %zu blocks; file: %.1f MB, %zu fields, %zu of them numbers (the "
                    "longest %zu bytes)\n",
                    in.label.c_str(), static_cast<double>(jwwbench::TotalBytes(blocks)) / 1e6, blocks.size(),
                    static_cast<double>(input->bytes.size()) / 1e6, input->tokens.fields, input->tokens.starts.size(),
                    input->tokens.longest);
        const ParseInput* const parsed = parseInputs.emplace_back(std::move(input)).get();

        const std::string floor = "ParseMemoryFloor/" + in.label;
        const std::string read = "OpenTempFile/" + in.label;
        const std::string decoded = "DecodedLinesMemoryFloor/" + in.label;
        auto reg = [](const std::string& name, auto... args) {
            benchmark::RegisterBenchmark(name.c_str(), args...)->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        reg(read, jwwbench::OpenTempFileBenchmark, in.path);
        reg(floor, parseFloor, parsed, Parse::ReadAndParse, blocks);
        reg("ParseFloor/" + in.label, parseFloor, parsed, Parse::ReadAndParse, std::vector<std::size_t>{});
        reg("ReadBlocks/" + in.label, parseFloor, parsed, Parse::ReadOnly, std::vector<std::size_t>{});
        reg("ParseNumbers/" + in.label, parseFloor, parsed, Parse::ParseOnly, std::vector<std::size_t>{});
        reg("MemoryFloor/" + in.label, parseFloor, nullptr, Parse::None, blocks);
        reg(decoded, parseFloor, parsed, Parse::DecodedLines, blocks);
        reg("DecodedLines/" + in.label, parseFloor, parsed, Parse::DecodedLines, std::vector<std::size_t>{});
        // The target is 1.5; the bound guards what the reader reaches today
        // (about 1.8), so that a miss means it got slower.
        jwwbench::AddRatio("read " + in.label + ": OpenTempFile / (parse floor + memory floor), target 1.5", read,
                           floor, jwwbench::Bound::AtMost, 2.2);
        jwwbench::AddComparison("read " + in.label + ": OpenTempFile / (decoded lines + memory floor)", read, decoded);
    }
    if (!cp932.empty())
        jwwbench::AddRatio("read: OpenTempFile code page 932 / UTF-8", "OpenTempFile/cp932", "OpenTempFile/utf8",
                           jwwbench::Bound::AtMost, 1.05);
}

} // namespace

int main(int argc, char** argv)
{
    return jwwbench::RunBenchmarks(argc, argv, setup);
}
