// Re-emission with polylines regrouped: S_EntAllp against S_EntAll on the
// same model, at two sizes ten times apart, to show that S_EntAllp costs
// about what S_EntAll costs and grows linearly.
//
// Usage: reemit_bench --small=PATH --large=PATH [--mix=NAME] [Google Benchmark options]
// The files are exchange files of N and 10 N entities of the same mix of
// kinds; NAME labels the ratios (the generator's mix unless given).
#include "BenchSupport.h"
#include "MemoryFloor.h"

#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::unique_ptr<TJGdata> small, large;

std::unique_ptr<TJGdata> load(const std::string& path)
{
    auto jg = std::make_unique<TJGdata>();
    jg->OpenTempFile(platform::FromUtf8(path));
    return jg;
}

// The output buffer is emptied and the writer's state reset outside the
// timed part, so that every iteration writes the same commands from a heap
// like a fresh process's.
template <bool Grouped> void reemit(benchmark::State& state, TJGdata* jg)
{
    for (auto _ : state) {
        state.PauseTiming();
        jwwbench::EmptyOutputBuffer(*jg);
        state.ResumeTiming();
        if (Grouped)
            jg->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        else
            jg->S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
    state.counters["entities"] = jg->EntN;
    state.counters["lines"] = jg->t_MemN;
}

void setup()
{
    const std::string smallPath = jwwbench::Option("small");
    const std::string largePath = jwwbench::Option("large");
    if (smallPath.empty() || largePath.empty()) {
        std::fprintf(stderr, "reemit_bench: --small=PATH and --large=PATH are required\n");
        std::exit(2);
    }
    small = load(smallPath);
    large = load(largePath);
    std::printf("models: %d and %d entities\n", small->EntN, large->EntN);

    auto reg = [](const char* name, void (*fn)(benchmark::State&, TJGdata*), TJGdata* jg) {
        benchmark::RegisterBenchmark(name, fn, jg)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    reg("EntAll/small", reemit<false>, small.get());
    reg("EntAllp/small", reemit<true>, small.get());
    reg("EntAll/large", reemit<false>, large.get());
    reg("EntAllp/large", reemit<true>, large.get());
    using jwwbench::Bound;
    const std::string mix = jwwbench::Option("mix", "generator's mix");
    jwwbench::AddRatio("polylines, small model (" + mix + "): S_EntAllp / S_EntAll", "EntAllp/small", "EntAll/small",
                       Bound::AtMost, 1.5);
    jwwbench::AddRatio("polylines, large model (" + mix + "): S_EntAllp / S_EntAll", "EntAllp/large", "EntAll/large",
                       Bound::AtMost, 1.5);
    jwwbench::AddRatio("growth (" + mix + "): S_EntAllp large / small (10x the entities)", "EntAllp/large",
                       "EntAllp/small", Bound::AtMost, 11);
    jwwbench::AddRatio("growth (" + mix + "): S_EntAll large / small (10x the entities)", "EntAll/large",
                       "EntAll/small", Bound::AtMost, 11);
}

} // namespace

int main(int argc, char** argv)
{
    return jwwbench::RunBenchmarks(argc, argv, setup);
}
