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
#ifdef __GLIBC__
#include <malloc.h>
#endif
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

// Empties the output buffer, frees its storage and resets the writer's
// state, so that every iteration writes the same commands, and hands the freed lines back to the
// system, so that every iteration starts from a heap like a fresh process's
// (the consolidation of a million freed lines would otherwise fall into the
// next iteration's time).
void restart(TJGdata& jg)
{
    jg.StopJwwGaibu();
    jg.t_Mem.shrink_to_fit(); // the buffer's own array too, as in a new model
    jg.S_Init();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void entAllSave(benchmark::State& state)
{
    const std::u16string out = wide(outPath("bench_entall.txt"));
    for (auto _ : state) {
        state.PauseTiming();
        restart(*model);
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
        restart(*model);
        state.ResumeTiming();
        model->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
}

void saveOnly(benchmark::State& state)
{
    restart(*model);
    model->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    const std::u16string out = wide(outPath("bench_save.txt"));
    for (auto _ : state)
        model->SaveTempFile(out);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(formatted.size()));
}

// The floor: the same bytes through the same atomic writer.
void writeFloor(benchmark::State& state)
{
    const std::u16string out = wide(outPath("bench_floor.txt"));
    for (auto _ : state)
        platform::WriteFileAtomically(out, formatted);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(formatted.size()));
}

// The floor of the target: the bytes written as above, then the output
// buffer's bytes written once (released outside the timed part, as the
// buffer is emptied there).
void writeMemoryFloor(benchmark::State& state)
{
    const std::u16string out = wide(outPath("bench_floor.txt"));
    jwwbench::TouchedMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        memory.Release();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        state.ResumeTiming();
        platform::WriteFileAtomically(out, formatted);
        memory.Fill(outputBlocks);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(formatted.size()));
}

// The memory floor alone, for comparison.
void memoryFloor(benchmark::State& state)
{
    jwwbench::TouchedMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        memory.Release();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        state.ResumeTiming();
        memory.Fill(outputBlocks);
    }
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
    restart(*model);
    model->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    model->SaveTempFile(wide(outPath("bench_reference.txt")));
    formatted = jwwbench::ReadWholeFile(outPath("bench_reference.txt"));
    outputBlocks = jwwbench::OutputBlocks(*model);
    std::printf("model: %d entities; S_EntAll writes %d lines, %.1f MB, into an output buffer of %.1f MB\n",
                model->EntN, model->t_MemN, static_cast<double>(formatted.size()) / 1e6,
                static_cast<double>(jwwbench::TotalBytes(outputBlocks)) / 1e6);
    restart(*model);

    auto reg = [](const char* name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    reg("EntAllSave", entAllSave);
    reg("WriteMemoryFloor", writeMemoryFloor);
    reg("WriteFloor", writeFloor);
    reg("MemoryFloor", memoryFloor);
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
