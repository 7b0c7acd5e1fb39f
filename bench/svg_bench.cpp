// The picture of a selection: jgtool svg's work on a file of a million
// entities (read with OpenTempFile, measured, written as SVG block by block
// into a file replaced atomically) against OpenTempFile of the same file.
//
// Usage: svg_bench --file=PATH --out=DIR [Google Benchmark options]
// PATH is a file that the generator wrote; the picture goes to DIR.
#include "BenchSupport.h"

#include "platform/Platform.h"
#include "svg/Svg.h"
#include <JwwGaibu/JwwGaibu.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void picture(benchmark::State& state, const std::string& path, const std::string& out)
{
    const std::u16string name = platform::FromUtf8(path);
    const std::u16string target = platform::FromUtf8(out);
    bool written = true;
    for (auto _ : state) {
        auto* jg = new TJGdata;
        jg->OpenTempFile(name);
        jgtool::SvgPicture svg({jgtool::SvgPanel{jg, "selection", true, true}}, "bench");
        written = jgtool::WriteSvgFile(svg, target) && written;
        state.PauseTiming();
        delete jg;
        state.ResumeTiming();
    }
    if (!written)
        state.SkipWithError("the picture could not be written");
    state.counters["bytes"] = static_cast<double>(jwwbench::FileSize(out));
}

void setup()
{
    const std::string file = jwwbench::Option("file");
    const std::string dir = jwwbench::Option("out");
    if (file.empty() || dir.empty()) {
        std::fprintf(stderr, "svg_bench: --file=PATH and --out=DIR are required\n");
        std::exit(2);
    }
    benchmark::RegisterBenchmark("OpenTempFile", jwwbench::OpenTempFileBenchmark, file)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Svg", picture, file, dir + "/picture.svg")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // Anchored on the read, the ratio rises when only the read gets faster,
    // so it cannot tell a slower picture: a figure, not a target.
    jwwbench::AddComparison("svg: read, picture and write / OpenTempFile", "Svg", "OpenTempFile",
                            "anchored on the read, which the byte reader made faster; no bound until the "
                            "picture has a floor of its own");
}

} // namespace

int main(int argc, char** argv)
{
    return jwwbench::RunBenchmarks(argc, argv, setup);
}
