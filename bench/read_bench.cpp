// Reading the exchange file: OpenTempFile of a large file against the floor
// of reading, decoding and splitting the same file into lines, and the peak
// resident set of a process that reads it.
//
// Usage: read_bench --file=PATH [--file932=PATH] [Google Benchmark options]
// PATH is a file that the generator wrote in UTF-8 with the mark, PATH932
// one in code page 932.
#include "BenchSupport.h"

#include "JwwGaibu.h"
#include "platform/Platform.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::u16string wide(const std::string& path)
{
    return platform::FromUtf8(path);
}

// The floor: the platform's line reader with a callback that only counts.
void readFloor(benchmark::State& state, const std::string& path)
{
    const std::u16string name = wide(path);
    std::size_t lines = 0;
    for (auto _ : state) {
        platform::TextEncoding encoding{};
        platform::ReadTextLines(name, encoding, [&lines](std::u16string_view) { ++lines; });
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * jwwbench::FileSize(path));
}

// The whole read: every line tokenized and stored in the model. The model is
// destroyed outside the timed part.
void openTempFile(benchmark::State& state, const std::string& path)
{
    const std::u16string name = wide(path);
    int entities = 0;
    for (auto _ : state) {
        auto* jg = new TJGdata;
        jg->OpenTempFile(name);
        entities = jg->EntN;
        state.PauseTiming();
        delete jg;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * jwwbench::FileSize(path));
    state.counters["entities"] = entities;
}

// Peak resident set of a child process that does nothing but read the file
// into a model; measured before any benchmark runs, so that the child starts
// from a small parent.
void peakMemory(const std::string& label, const std::string& path)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const long long before = jwwbench::PeakResidentBytes();
        TJGdata jg;
        jg.OpenTempFile(wide(path));
        long long result[3] = {before, jwwbench::PeakResidentBytes(), jg.EntN};
        (void)!::write(fds[1], result, sizeof result);
        ::_exit(0);
    }
    ::close(fds[1]);
    long long result[3] = {0, 0, 0};
    const bool got = ::read(fds[0], result, sizeof result) == static_cast<ssize_t>(sizeof result);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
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
    for (const Input& in : {Input{"utf8", utf8}, Input{"cp932", cp932}}) {
        if (in.path.empty())
            continue;
        peakMemory(in.label, in.path);
        const std::string floor = "ReadFloor/" + in.label;
        const std::string parse = "OpenTempFile/" + in.label;
        benchmark::RegisterBenchmark(floor.c_str(), readFloor, in.path)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(parse.c_str(), openTempFile, in.path)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        jwwbench::AddRatio("read " + in.label + ": OpenTempFile / floor", parse, floor, jwwbench::Bound::AtMost, 3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return jwwbench::RunBenchmarks(argc, argv, setup);
}
