// jgtool's bridge for scripts on a large selection: "read --lines" (to
// standard output, and to a file as a comparison) against OpenTempFile of
// the same file, and "write" of every entity line that
// "read --lines" printed against what a program that changes nothing does
// (OpenTempFile, S_Init, S_EntAll, SaveTempFile); and the peak resident set
// of "read --lines".
//
// Usage: script_bench --file=PATH --out=DIR [Google Benchmark options]
// PATH is an exchange file that the generator wrote; DIR takes the files
// written.
#include "BenchSupport.h"
#include "MemoryFloor.h"

#include "platform/Platform.h"
#include "read/Read.h"
#include "write/Write.h"
#include <JwwGaibu/JwwGaibu.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::string inputPath, outDir;

std::u16string wide(const std::string& path)
{
    return platform::FromUtf8(path);
}

std::string outPath(const char* name)
{
    return outDir + "/" + name;
}

// What "jgtool read --lines FILE -o OUT" does.
bool readLines(const std::string& in, const std::string& out)
{
    TJGdata jg;
    if (!jg.OpenTempFile(wide(in)))
        return false;
    jgtool::ReadOutput output(jg, jgtool::ReadForm::Lines, jgtool::TextOut::Utf8);
    return platform::WriteFileAtomically(wide(out), [&](std::string_view& next) { return output.next(next); });
}

// What "jgtool read --lines FILE" does, its standard output a pipe to a
// script; here the null device, so that the script's share is left out.
bool readLinesToOutput(const std::string& in, std::FILE* sink)
{
    TJGdata jg;
    if (!jg.OpenTempFile(wide(in)))
        return false;
    jgtool::ReadOutput output(jg, jgtool::ReadForm::Lines, jgtool::TextOut::Utf8);
    for (bool more = true; more;) {
        std::string_view block;
        more = output.next(block);
        if (std::fwrite(block.data(), 1, block.size(), sink) != block.size())
            return false;
    }
    return std::fflush(sink) == 0;
}

// What "jgtool write --to TARGET OPS" does; TARGET is a fresh copy of the
// input, made outside the timed part.
bool writeOperations(const std::string& ops, const std::string& target)
{
    TJGdata jg;
    if (!jg.OpenTempFile(wide(target)))
        return false;
    jg.S_Init();
    platform::FileReader reader(wide(ops));
    jgtool::runOperations(jg, [&](char* buffer, std::size_t size) { return reader.read(buffer, size); }, ops, {});
    return jg.SaveTempFile(wide(target));
}

void copyInput(const std::string& to)
{
    platform::WriteFileAtomically(wide(to), jwwbench::ReadWholeFile(inputPath));
}

void readLinesBench(benchmark::State& state)
{
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        if (!readLinesToOutput(inputPath, sink))
            state.SkipWithError("read --lines failed");
    }
    std::fclose(sink);
}

void readLinesToFileBench(benchmark::State& state)
{
    const std::string out = outPath("bench_read_lines.jsonl");
    for (auto _ : state) {
        if (!readLines(inputPath, out))
            state.SkipWithError("read --lines -o failed");
    }
}

// A transformation that changes nothing, written in C++.
void reference(benchmark::State& state)
{
    const std::string target = outPath("bench_reference.txt");
    for (auto _ : state) {
        state.PauseTiming();
        copyInput(target);
        state.ResumeTiming();
        auto* jg = new TJGdata;
        jg->OpenTempFile(wide(target));
        jg->S_Init();
        jg->S_EntAll();
        jg->SaveTempFile(wide(target));
        state.PauseTiming();
        delete jg;
        state.ResumeTiming();
    }
}

void writeBench(benchmark::State& state)
{
    const std::string ops = outPath("bench_selection.jsonl");
    const std::string target = outPath("bench_write.txt");
    for (auto _ : state) {
        state.PauseTiming();
        copyInput(target);
        state.ResumeTiming();
        if (!writeOperations(ops, target))
            state.SkipWithError("write failed");
    }
}

// Peak resident set of a child that does what "read --lines" does, forked
// before any benchmark runs.
void peakMemory()
{
    long long peak = 0;
    const bool got = jwwbench::InChildProcess(
        [](long long* r) {
            readLines(inputPath, outPath("bench_peak.jsonl"));
            r[0] = jwwbench::PeakResidentBytes();
        },
        &peak, 1);
    const double size = static_cast<double>(jwwbench::FileSize(inputPath));
    const double printed = static_cast<double>(jwwbench::FileSize(outPath("bench_peak.jsonl")));
    if (!got || size == 0) {
        std::printf("peak memory of read --lines: not measured\n");
        return;
    }
    char detail[200];
    std::snprintf(detail, sizeof detail, "peak RSS %.1f MB for a %.1f MB file, %.1f MB printed",
                  static_cast<double>(peak) / 1e6, size / 1e6, printed / 1e6);
    jwwbench::AddFigure("read --lines: peak resident set / file size", static_cast<double>(peak) / size,
                        jwwbench::Bound::AtMost, 3, detail);
}

void setup()
{
    inputPath = jwwbench::Option("file");
    outDir = jwwbench::Option("out", ".");
    if (inputPath.empty()) {
        std::fprintf(stderr, "script_bench: --file=PATH is required\n");
        std::exit(2);
    }
    peakMemory();
    // The entity lines that "write" reads back, printed once.
    if (!readLines(inputPath, outPath("bench_selection.jsonl"))) {
        std::fprintf(stderr, "script_bench: cannot read %s\n", inputPath.c_str());
        std::exit(2);
    }
    auto reg = [](const char* name, void (*f)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, f)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    benchmark::RegisterBenchmark("OpenTempFile", jwwbench::OpenTempFileBenchmark, inputPath)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    reg("ReadLines", readLinesBench);
    reg("ReadLinesToFile", readLinesToFileBench);
    reg("OpenEntAllSave", reference);
    reg("WriteEntityLines", writeBench);
    // Both ratios are anchored on the read, or on a run that the read is
    // most of: they rise when only the read gets faster, and how much of
    // the anchor is page faults differs from machine to machine, so they are
    // figures, not targets.
    jwwbench::AddComparison("script: read --lines / OpenTempFile", "ReadLines", "OpenTempFile",
                            "anchored on the read, which the byte reader made faster; no bound until the "
                            "output has a floor of its own");
    // Into a file, written through to the disk before it replaces the old one.
    jwwbench::AddComparison("script: read --lines -o FILE / OpenTempFile", "ReadLinesToFile", "OpenTempFile");
    jwwbench::AddComparison("script: write of every entity line / (OpenTempFile + S_EntAll + SaveTempFile)",
                            "WriteEntityLines", "OpenEntAllSave",
                            "the JSON parse is most of it and the anchor's page faults differ by machine; no "
                            "bound until the parse has a floor of its own");
}

} // namespace

int main(int argc, char** argv)
{
    return jwwbench::RunBenchmarks(argc, argv, setup);
}
