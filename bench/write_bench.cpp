// Writing the exchange file: S_EntAll of a large model plus SaveTempFile,
// against the floor of writing the same bytes, already formatted, with the
// same atomic writer (temporary file, fsync, rename).
//
// Usage: write_bench --file=PATH --out=DIR [Google Benchmark options]
// PATH is an exchange file to read the model from; DIR is where the output
// files go (they are removed at the end).
#include "BenchSupport.h"

#include "JwwGaibu.h"
#include "platform/Platform.h"

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <string>

namespace {

std::string outDir;
std::unique_ptr<TJGdata> model;
std::string formatted; // the bytes that S_EntAll plus SaveTempFile write

std::u16string wide(const std::string& path)
{
    return platform::FromUtf8(path);
}

std::string outPath(const char* name)
{
    return outDir + "/" + name;
}

// Empties the output buffer and resets the writer's state, so that every
// iteration writes the same commands, and hands the freed lines back to the
// system, so that every iteration starts from a heap like a fresh process's
// (the consolidation of a million freed lines would otherwise fall into the
// next iteration's time).
void restart(TJGdata& jg)
{
    jg.StopJwwGaibu();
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
    std::printf("model: %d entities; S_EntAll writes %d lines, %.1f MB\n", model->EntN, model->t_MemN,
                static_cast<double>(formatted.size()) / 1e6);

    auto reg = [](const char* name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    reg("EntAllSave", entAllSave);
    reg("WriteFloor", writeFloor);
    reg("EntAll", entAllOnly);
    reg("SaveTempFile", saveOnly);
    reg("WriteNoSync", writeNoSync);
    jwwbench::AddRatio("write: S_EntAll + SaveTempFile / floor", "EntAllSave", "WriteFloor", jwwbench::Bound::AtMost,
                       4);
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
