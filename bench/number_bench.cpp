// Number text: the 15-digit general form and the real grammar, against the
// C library and std::to_chars.
//
// Usage: number_bench [Google Benchmark options]
#include "BenchSupport.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The seed is fixed, so repeated runs format the same values. The index picks how many decimals
// are kept, cycling through 0, 1, 2 and 3: at i = 2 a draw of 1234.5678 is scaled to 123456.78,
// rounded to 123457 and divided back to 1234.57. The size must stay 4096 because the timed loops
// wrap their index with the mask 4095.
std::vector<double> coordinates()
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> d(-50000, 50000);
    std::vector<double> v(4096);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::round(d(rng) * std::pow(10, static_cast<int>(i % 4))) / std::pow(10, static_cast<int>(i % 4));
    return v;
}

// Draws bit patterns rather than values, so the exponents spread over the whole range of a double,
// very large and very small magnitudes included.
std::vector<double> randomDoubles()
{
    std::mt19937_64 rng(11);
    std::vector<double> v;
    while (v.size() < 4096) {
        std::uint64_t bits = rng();
        double x;
        // Copies the bits unchanged; a plain conversion of the integer would give only whole
        // numbers from 0 up to about 1.8e19.
        std::memcpy(&x, &bits, sizeof x);
        // A pattern with all exponent bits set is an infinity or a NaN. It is dropped and another
        // drawn, since the loop counts accepted values.
        if (std::isfinite(x))
            v.push_back(x);
    }
    return v;
}

// The mask wraps the index without a division: 4095 is followed by 0. It is valid only for a set
// of at least 4096 values; a shorter one would be read past its end.
template <typename Format> void formatAll(benchmark::State& state, const std::vector<double>& values, Format format)
{
    // The callables below pass 64 as the limit, so this size and theirs must change together.
    char buf[64];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(format(buf, values[i++ & 4095]));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// Built on the first call and then shared. The benchmarks call it before their timed loop starts,
// so generating the values is not measured.
const std::vector<double>& coordinateSet()
{
    static const auto v = coordinates();
    return v;
}
const std::vector<double>& randomSet()
{
    static const auto v = randomDoubles();
    return v;
}

// DblToText's allocation-free form (the digits of DblToText into a buffer).
auto ours = [](char* b, double x) { return jww::FormatDbl(b, x); };
auto printf15 = [](char* b, double x) { return std::snprintf(b, 64, "%.15g", x); };
// to_chars writes no terminator, so the length comes from the end pointer. It gives the fewest
// digits that read back to the same double: 1/3 takes 16 digits here but 15 with %.15g.
auto shortest = [](char* b, double x) { return std::to_chars(b, b + 64, x).ptr - b; };

void DblToText_Coordinates(benchmark::State& s)
{
    formatAll(s, coordinateSet(), ours);
}
void Snprintf15g_Coordinates(benchmark::State& s)
{
    formatAll(s, coordinateSet(), printf15);
}
void ToCharsShortest_Coordinates(benchmark::State& s)
{
    formatAll(s, coordinateSet(), shortest);
}
void DblToText_Random(benchmark::State& s)
{
    formatAll(s, randomSet(), ours);
}
void Snprintf15g_Random(benchmark::State& s)
{
    formatAll(s, randomSet(), printf15);
}
void ToCharsShortest_Random(benchmark::State& s)
{
    formatAll(s, randomSet(), shortest);
}

std::vector<std::string> coordinateTexts()
{
    std::vector<std::string> texts;
    char buf[64];
    for (double x : coordinateSet()) {
        // The returned length places the terminator that the string constructor below needs.
        buf[jww::FormatDbl(buf, x)] = '\0';
        texts.emplace_back(buf);
    }
    return texts;
}

// The public function, which returns a new text (allocated when it holds
// more than seven units), for comparison with the allocation-free form above
// that the command writer uses.
void DblToTextString_Coordinates(benchmark::State& state)
{
    const auto& values = coordinateSet();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(DblToText(values[i++ & 4095]));
    state.SetItemsProcessed(state.iterations());
}

void StrToDblSafe_Coordinates(benchmark::State& state)
{
    static const auto texts = coordinateTexts();
    // Widened before the timed loop, char by char, which is right only for ASCII text.
    std::vector<std::u16string> wide;
    for (const auto& t : texts)
        wide.emplace_back(t.begin(), t.end());
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToDblSafe(wide[i++ & 4095]));
    state.SetItemsProcessed(state.iterations());
}

void Strtod_Coordinates(benchmark::State& state)
{
    static const auto texts = coordinateTexts();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strtod(texts[i++ & 4095].c_str(), nullptr));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

namespace {

void setup()
{
    benchmark::RegisterBenchmark("DblToText/coordinates", DblToText_Coordinates);
    benchmark::RegisterBenchmark("snprintf%.15g/coordinates", Snprintf15g_Coordinates);
    benchmark::RegisterBenchmark("to_chars_shortest/coordinates", ToCharsShortest_Coordinates);
    benchmark::RegisterBenchmark("DblToText/random", DblToText_Random);
    benchmark::RegisterBenchmark("snprintf%.15g/random", Snprintf15g_Random);
    benchmark::RegisterBenchmark("to_chars_shortest/random", ToCharsShortest_Random);
    benchmark::RegisterBenchmark("DblToText-returning-a-text/coordinates", DblToTextString_Coordinates);
    benchmark::RegisterBenchmark("StrToDblSafe/coordinates", StrToDblSafe_Coordinates);
    benchmark::RegisterBenchmark("strtod/coordinates", Strtod_Coordinates);
    using jwwbench::Bound;
    // The ratio is the first benchmark's time over the second's: 400 ns against 100 ns gives 4 and
    // meets the bound of 3, 200 ns gives 2 and misses it. The names must match the registered ones
    // exactly.
    jwwbench::AddRatio("DblToText, coordinates: speed-up over snprintf", "snprintf%.15g/coordinates",
                       "DblToText/coordinates", Bound::AtLeast, 3);
    jwwbench::AddRatio("DblToText, random doubles: speed-up over snprintf", "snprintf%.15g/random", "DblToText/random",
                       Bound::AtLeast, 3);
    jwwbench::AddRatio("StrToDblSafe, coordinates: speed-up over strtod", "strtod/coordinates",
                       "StrToDblSafe/coordinates", Bound::AtLeast, 2);
}

} // namespace

int main(int argc, char** argv)
{
    return jwwbench::RunBenchmarks(argc, argv, setup);
}
