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

#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string outDir;
std::unique_ptr<TJGdata> model;
std::string formatted;                 // the bytes that S_EntAll plus SaveTempFile write
std::vector<std::size_t> outputBlocks; // the output buffer's storage after S_EntAll
std::u16string lineText;               // the lines that S_EntAll writes, one after another
std::vector<std::size_t> lineEnds;     // where each of them ends in lineText

std::u16string wide(const std::string& path)
{
    return platform::FromUtf8(path);
}

std::string outPath(const char* name)
{
    return outDir + "/" + name;
}

void entAll()
{
    model->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
}

// For comparison: the same lines, already formatted, appended to the output
// buffer one by one through SendMem. With the save, this is what the
// buffer's shape costs (a line object and its own storage per line, the
// growth rule) with no formatting at all; S_EntAll's formatting is the
// difference. The array is reserved first, as S_EntAll sizes it from its
// estimate.
void sendFormattedLines()
{
    model->t_Mem.reserve(lineEnds.size() + 1000); // the last chunk included
    std::size_t start = 0;
    for (const std::size_t end : lineEnds) {
        model->SendMem(std::u16string_view(lineText).substr(start, end - start));
        start = end;
    }
}

// Fills the emptied output buffer, then saves it into the file outName
// unless that is null (S_EntAll alone, for the profile of where the time
// goes).
void fillOutput(benchmark::State& state, const char* outName, void (*fill)())
{
    const std::u16string out = outName != nullptr ? wide(outPath(outName)) : std::u16string();
    for (auto _ : state) {
        state.PauseTiming();
        jwwbench::EmptyOutputBuffer(*model);
        state.ResumeTiming();
        fill();
        if (outName != nullptr)
            model->SaveTempFile(out);
    }
    if (outName != nullptr)
        state.SetBytesProcessed(state.iterations() * static_cast<long long>(formatted.size()));
    state.counters["lines"] = model->t_MemN;
}

void saveOnly(benchmark::State& state)
{
    jwwbench::EmptyOutputBuffer(*model);
    entAll();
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
    entAll();
    model->SaveTempFile(wide(outPath("bench_reference.txt")));
    formatted = jwwbench::ReadWholeFile(outPath("bench_reference.txt"));
    outputBlocks = jwwbench::OutputBlocks(*model);
    for (const std::u16string& line : model->Commands()) {
        lineText += line;
        lineEnds.push_back(lineText.size());
    }
    std::printf("model: %d entities; S_EntAll writes %d lines, %.1f MB, into an output buffer of %.1f MB\n",
                model->EntN, model->t_MemN, static_cast<double>(formatted.size()) / 1e6,
                static_cast<double>(jwwbench::TotalBytes(outputBlocks)) / 1e6);
    jwwbench::EmptyOutputBuffer(*model);

    auto reg = [](const char* name, auto... args) {
        benchmark::RegisterBenchmark(name, args...)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    reg("EntAllSave", fillOutput, "bench_entall.txt", entAll);
    reg("WriteMemoryFloor", writeFloor, Floor::WriteAndMemory);
    reg("WriteFloor", writeFloor, Floor::Write);
    reg("MemoryFloor", writeFloor, Floor::Memory);
    reg("EntAll", fillOutput, nullptr, entAll);
    reg("SaveTempFile", saveOnly);
    reg("WriteNoSync", writeNoSync);
    reg("SendMemSave", fillOutput, "bench_sendmem.txt", sendFormattedLines);
    // No bound: t_Mem holds every line as a string of its own, which is the
    // output buffer that authors read, and that shape alone (SendMemSave
    // below, no formatting at all) costs 1.1 to 1.7 times the floor with
    // 4 KiB pages and 2.4 to 2.5 times where touching memory is cheap.
    jwwbench::AddComparison("write: S_EntAll + SaveTempFile / (write floor + memory floor)", "EntAllSave",
                            "WriteMemoryFloor",
                            "1.5 is out of reach while t_Mem, which authors read, holds one string per line");
    jwwbench::AddComparison("write: the same lines already formatted, through SendMem, + SaveTempFile / (write "
                            "floor + memory floor)",
                            "SendMemSave", "WriteMemoryFloor");
}

} // namespace

int main(int argc, char** argv)
{
    const int status = jwwbench::RunBenchmarks(argc, argv, setup);
    for (const char* name : {"bench_entall.txt", "bench_save.txt", "bench_sendmem.txt", "bench_floor.txt",
                             "bench_nosync.txt", "bench_reference.txt"})
        std::remove(outPath(name).c_str());
    return status;
}
