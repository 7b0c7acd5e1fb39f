// What every benchmark program shares: its own command-line options, the
// ratios that it checks between benchmarks measured in the same run, and a
// main that runs Google Benchmark and prints those ratios.
//
// A ratio compares the best repetition of one benchmark with the best
// repetition of another: noise from other processes only ever adds time, so
// the best of several repetitions is the closest to the code's own cost. The
// ratio of the medians is printed beside it as a second view. Benchmarks that
// use real time (file I/O) compare in wall time, the others in CPU time.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace jwwbench {

// The value of an option "--name=value" given on the command line, or
// fallback. Options of this kind that Google Benchmark does not know are
// taken out of argv before it sees them.
std::string Option(const std::string& name, const std::string& fallback = "");

enum class Bound {
    AtMost, // numerator / denominator must not exceed the bound
    AtLeast // numerator / denominator must reach the bound
};

// Checks time(numerator) / time(denominator) against the bound; the names are
// benchmark names as Google Benchmark prints them, without "/repeats:N".
void AddRatio(const std::string& label, const std::string& numerator, const std::string& denominator, Bound kind,
              double bound);

// A ratio printed for comparison only, with no bound:
//   COMPARE <label>: <value> (median <value>)  (<the two times>)
// A target whose bound was found out of reach keeps its line this way, with
// the reason beside the value:
//   COMPARE <label>: <value> (median <value>), no bound: <reason>  (<the two times>)
void AddComparison(const std::string& label, const std::string& numerator, const std::string& denominator,
                   const std::string& reason = "");

// A figure measured outside the timed benchmarks, such as a peak memory ratio.
void AddFigure(const std::string& label, double value, Bound kind, double bound, const std::string& detail);

// Takes this program's options out of argv, initialises Google Benchmark,
// calls setup (which registers benchmarks, ratios and figures), runs the
// benchmarks and prints one line per ratio:
//   RATIO <label>: <value> (median <value>) bound <= <bound>: ok|FAIL
// then one line per comparison. Returns 0 when every ratio holds.
int RunBenchmarks(int argc, char** argv, void (*setup)());

// Bytes in a file, 0 when it cannot be read.
long long FileSize(const std::string& path);

// The file's whole content.
std::string ReadWholeFile(const std::string& path);

// Peak resident set of the calling process so far, bytes (0 when unknown).
long long PeakResidentBytes();

// Runs work in a child process forked from this one and hands back the
// count numbers that work wrote into its array; false when the child could
// not run or report. Measure peaks this way before any model is read, so
// that the child starts small.
bool InChildProcess(const std::function<void(long long* results)>& work, long long* results, int count);

// The whole read of the exchange file at path into a new model, which is
// destroyed outside the timed part: the anchor most ratios share.
void OpenTempFileBenchmark(benchmark::State& state, const std::string& path);

} // namespace jwwbench
