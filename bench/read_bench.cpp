// Reading the exchange file: OpenTempFile of a large file against the floor
// of reading, decoding and splitting the same file into lines plus writing
// once as many bytes as the model holds at the end, and the peak resident
// set of a process that reads it.
//
// Usage: read_bench --file=PATH [--file932=PATH] [Google Benchmark options]
// PATH is a file that the generator wrote in UTF-8 with the mark, PATH932
// one in code page 932.
#include "BenchSupport.h"
#include "MemoryFloor.h"

#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::u16string wide(const std::string& path)
{
    return platform::FromUtf8(path);
}

// The floors. The read floor is the platform's line reader with a callback
// that only counts; the memory floor writes once as many bytes as the model
// holds (released outside the timed part, as the model is). The floor of the
// target is both; each alone is measured too. An empty path or block list
// leaves its part out.
void readFloor(benchmark::State& state, const std::string& path, const std::vector<std::size_t>& blocks)
{
    const std::u16string name = wide(path);
    jwwbench::TouchedMemory memory;
    for (auto _ : state) {
        if (!path.empty()) {
            std::size_t lines = 0;
            platform::TextEncoding encoding{};
            platform::ReadTextLines(name, encoding, [&lines](std::u16string_view) { ++lines; });
            benchmark::DoNotOptimize(lines);
        }
        if (!blocks.empty()) {
            memory.Fill(blocks);
            state.PauseTiming();
            memory.Release();
            state.ResumeTiming();
        }
    }
    if (!path.empty())
        state.SetBytesProcessed(state.iterations() * jwwbench::FileSize(path));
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
    for (const Input& in : inputs) {
        if (in.path.empty())
            continue;
        std::vector<std::size_t> blocks;
        {
            TJGdata jg;
            jg.OpenTempFile(wide(in.path));
            blocks = jwwbench::ModelBlocks(jg);
        }
        std::printf("model of %s: %.1f MB in %zu blocks\n", in.label.c_str(),
                    static_cast<double>(jwwbench::TotalBytes(blocks)) / 1e6, blocks.size());
        const std::string floor = "ReadMemoryFloor/" + in.label;
        const std::string parse = "OpenTempFile/" + in.label;
        auto reg = [](const std::string& name, auto... args) {
            benchmark::RegisterBenchmark(name.c_str(), args...)->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        reg(parse, jwwbench::OpenTempFileBenchmark, in.path);
        reg(floor, readFloor, in.path, blocks);
        reg("ReadFloor/" + in.label, readFloor, in.path, std::vector<std::size_t>{});
        reg("MemoryFloor/" + in.label, readFloor, std::string{}, blocks);
        jwwbench::AddRatio("read " + in.label + ": OpenTempFile / (read floor + memory floor)", parse, floor,
                           jwwbench::Bound::AtMost, 1.5);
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
