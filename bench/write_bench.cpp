// Writing the exchange file: S_EntAll of a large model plus SaveTempFile,
// against the floor of writing the same bytes, already formatted, with the
// same atomic writer (temporary file, fsync, rename), plus writing once as
// many bytes as the output buffer holds at the end.
//
// Usage: write_bench --file=PATH --out=DIR [Google Benchmark options]
// PATH is an exchange file to read the model from; DIR is where the output
// files go (they are removed at the end).
#include "BenchSupport.h"
#include "MemoryFloor.h"

#include "JwwGaibu.h"
#include "platform/Platform.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string outDir;
std::unique_ptr<TJGdata> model;
std::string formatted;                 // the bytes that S_EntAll plus SaveTempFile write
std::vector<std::size_t> outputBlocks; // the output buffer's storage after S_EntAll

std::u16string wide(const std::string& path)
{
    return platform::FromUtf8(path);
}

std::string outPath(const char* name)
{
    return outDir + "/" + name;
}

void entAllSave(benchmark::State& state)
{
    const std::u16string out = wide(outPath("bench_entall.txt"));
    for (auto _ : state) {
        state.PauseTiming();
        jwwbench::EmptyOutputBuffer(*model);
        state.ResumeTiming();
        model->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        model->SaveTempFile(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(formatted.size()));
    state.counters["lines"] = model->t_MemN;
}

// The parts of entAllSave, for the profile of where its time goes.
void entAllOnly(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        jwwbench::EmptyOutputBuffer(*model);
        state.ResumeTiming();
        model->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
}

void saveOnly(benchmark::State& state)
{
    jwwbench::EmptyOutputBuffer(*model);
    model->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    const std::u16string out = wide(outPath("bench_save.txt"));
    for (auto _ : state)
        model->SaveTempFile(out);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(formatted.size()));
}

// The floors: the same bytes through the same atomic writer, then, in the
// floor of the target, the output buffer's bytes written once (released and
// returned to the system outside the timed part, as the buffer is). Each
// part alone is measured too.
enum class Floor { Write, Memory, WriteAndMemory };

void writeFloor(benchmark::State& state, Floor parts)
{
    const bool write = parts != Floor::Memory;
    const bool memory = parts != Floor::Write;
    const std::u16string out = wide(outPath("bench_floor.txt"));
    jwwbench::TouchedMemory touched;
    for (auto _ : state) {
        if (memory) {
            state.PauseTiming();
            touched.Release();
            jwwbench::ReturnFreedMemory();
            state.ResumeTiming();
        }
        if (write)
            platform::WriteFileAtomically(out, formatted);
        if (memory)
            touched.Fill(outputBlocks);
    }
    if (write)
        state.SetBytesProcessed(state.iterations() * static_cast<long long>(formatted.size()));
}

// For comparison only: the same bytes through stdio, with no fsync.
void writeNoSync(benchmark::State& state)
{
    const std::string out = outPath("bench_nosync.txt");
    for (auto _ : state) {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        std::fwrite(formatted.data(), 1, formatted.size(), f);
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(formatted.size()));
}

void setup()
{
    const std::string file = jwwbench::Option("file");
    outDir = jwwbench::Option("out", ".");
    if (file.empty()) {
        std::fprintf(stderr, "write_bench: --file=PATH is required\n");
        std::exit(2);
    }
    model = std::make_unique<TJGdata>();
    model->OpenTempFile(wide(file));
    jwwbench::EmptyOutputBuffer(*model);
    model->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    model->SaveTempFile(wide(outPath("bench_reference.txt")));
    formatted = jwwbench::ReadWholeFile(outPath("bench_reference.txt"));
    outputBlocks = jwwbench::OutputBlocks(*model);
    std::printf("model: %d entities; S_EntAll writes %d lines, %.1f MB, into an output buffer of %.1f MB\n",
                model->EntN, model->t_MemN, static_cast<double>(formatted.size()) / 1e6,
                static_cast<double>(jwwbench::TotalBytes(outputBlocks)) / 1e6);
    jwwbench::EmptyOutputBuffer(*model);

    auto reg = [](const char* name, auto... args) {
        benchmark::RegisterBenchmark(name, args...)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    reg("EntAllSave", entAllSave);
    reg("WriteMemoryFloor", writeFloor, Floor::WriteAndMemory);
    reg("WriteFloor", writeFloor, Floor::Write);
    reg("MemoryFloor", writeFloor, Floor::Memory);
    reg("EntAll", entAllOnly);
    reg("SaveTempFile", saveOnly);
    reg("WriteNoSync", writeNoSync);
    jwwbench::AddRatio("write: S_EntAll + SaveTempFile / (write floor + memory floor)", "EntAllSave",
                       "WriteMemoryFloor", jwwbench::Bound::AtMost, 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    const int status = jwwbench::RunBenchmarks(argc, argv, setup);
    for (const char* name :
         {"bench_entall.txt", "bench_save.txt", "bench_floor.txt", "bench_nosync.txt", "bench_reference.txt"})
        std::remove(outPath(name).c_str());
    return status;
}
