// Transforming the selection and writing it back: TransformEntities (a
// rotation about a point, then a scale), S_Init and S_EntAll of a large
// model, against S_EntAll alone of the same model already transformed: the
// re-emission that every transformation program pays and that the
// transform adds to.
//
// Usage: transform_bench --file=PATH [Google Benchmark options]
// PATH is an exchange file to read the model from.
#include "BenchSupport.h"
#include "MemoryFloor.h"

#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/JwwGeometry.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// What a rotation tool does: a turn about the middle of the drawing, here
// with a scale so that sizes change too (texts and dimensions take the
// longer path).
const TJwwMatrix kMatrix = TJwwMatrix::Rotate(30, {1250, -730}).Then(TJwwMatrix::Scale(1.5));

// A model to work on and an unchanged copy of it: each iteration starts from
// the same entities, copied back outside the timed part (a model cannot be
// copied whole, its lists can).
struct Model {
    std::unique_ptr<TJGdata> work = std::make_unique<TJGdata>();
    std::unique_ptr<TJGdata> original = std::make_unique<TJGdata>();
};

Model untransformed, transformed;

// A list and its count as they are in from. The storage is reused when the
// length is the same, as it is unless circles became arcs.
template <typename List> void copyBack(TJGdata& to, const TJGdata& from, List TJGdata::*list, int TJGdata::*count)
{
    to.*list = from.*list;
    to.*count = from.*count;
}

void restore(Model& m)
{
    TJGdata& to = *m.work;
    const TJGdata& from = *m.original;
    copyBack(to, from, &TJGdata::EntNo, &TJGdata::EntN);
    copyBack(to, from, &TJGdata::EntLine, &TJGdata::EntLineN);
    copyBack(to, from, &TJGdata::EntCirc, &TJGdata::EntCircN);
    copyBack(to, from, &TJGdata::EntArc, &TJGdata::EntArcN);
    copyBack(to, from, &TJGdata::EntText, &TJGdata::EntTextN);
    copyBack(to, from, &TJGdata::EntPnt, &TJGdata::EntPntN);
    copyBack(to, from, &TJGdata::EntMark, &TJGdata::EntMarkN);
    copyBack(to, from, &TJGdata::EntDim, &TJGdata::EntDimN);
    copyBack(to, from, &TJGdata::EntBlk, &TJGdata::EntBlkN);
    copyBack(to, from, &TJGdata::EntSld2, &TJGdata::EntSld2N);
    copyBack(to, from, &TJGdata::EntSld3, &TJGdata::EntSld3N);
    copyBack(to, from, &TJGdata::EntSld4, &TJGdata::EntSld4N);
    copyBack(to, from, &TJGdata::EntSldC, &TJGdata::EntSldCN);
    copyBack(to, from, &TJGdata::EntSldE, &TJGdata::EntSldEN);
    copyBack(to, from, &TJGdata::EntSldO, &TJGdata::EntSldON);
    copyBack(to, from, &TJGdata::EntSldG, &TJGdata::EntSldGN);
}

void load(Model& m, const std::string& path)
{
    m.work->OpenTempFile(platform::FromUtf8(path));
    m.original->OpenTempFile(platform::FromUtf8(path));
}

void entAll(TJGdata& jg)
{
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
}

// Both benchmarks copy their model back and empty the output buffer outside
// the timed part, so that they start from the same state of the caches and
// the heap.
void transformEntAll(benchmark::State& state)
{
    TJGdata& jg = *untransformed.work;
    for (auto _ : state) {
        state.PauseTiming();
        restore(untransformed);
        jwwbench::EmptyOutputBuffer(jg);
        state.ResumeTiming();
        TransformEntities(jg, kMatrix);
        jg.S_Init();
        entAll(jg);
    }
    state.counters["entities"] = jg.EntN;
    state.counters["lines"] = jg.t_MemN;
}

void entAllOf(benchmark::State& state, Model* m)
{
    TJGdata& jg = *m->work;
    for (auto _ : state) {
        state.PauseTiming();
        restore(*m);
        jwwbench::EmptyOutputBuffer(jg);
        state.ResumeTiming();
        entAll(jg);
    }
    state.counters["lines"] = jg.t_MemN;
}

// The transform alone, for the profile of where its time goes.
void transformOnly(benchmark::State& state)
{
    TJGdata& jg = *untransformed.work;
    for (auto _ : state) {
        state.PauseTiming();
        restore(untransformed);
        state.ResumeTiming();
        TransformEntities(jg, kMatrix);
    }
}

void setup()
{
    const std::string file = jwwbench::Option("file");
    if (file.empty()) {
        std::fprintf(stderr, "transform_bench: --file=PATH is required\n");
        std::exit(2);
    }
    load(untransformed, file);
    load(transformed, file);
    TransformEntities(*transformed.work, kMatrix);
    const TJwwTransformReport report = TransformEntities(*transformed.original, kMatrix);
    std::printf("model: %d entities (%d texts, %d dimensions, %d blocks left out)\n", report.Transformed,
                untransformed.work->EntTextN, untransformed.work->EntDimN, report.BlocksLeftOut);

    auto reg = [](const char* name, auto... args) {
        benchmark::RegisterBenchmark(name, args...)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    reg("TransformEntAll", transformEntAll);
    reg("EntAll/transformed", entAllOf, &transformed);
    reg("EntAll/untransformed", entAllOf, &untransformed);
    reg("Transform", transformOnly);
    // The target is 1.3; the bound guards what is reached (1.06 to 1.10):
    // the transform is some 31 ms of a run of about 500.
    using jwwbench::Bound;
    jwwbench::AddRatio("transform: (TransformEntities + S_Init + S_EntAll) / S_EntAll of the transformed model, "
                       "target 1.3",
                       "TransformEntAll", "EntAll/transformed", Bound::AtMost, 1.15);
    // Rotated coordinates take all fifteen digits where the file's had a
    // few: the untransformed model writes shorter numbers.
    jwwbench::AddComparison("transform: (TransformEntities + S_Init + S_EntAll) / S_EntAll of the untransformed model",
                            "TransformEntAll", "EntAll/untransformed");
}

} // namespace

int main(int argc, char** argv)
{
    return jwwbench::RunBenchmarks(argc, argv, setup);
}
