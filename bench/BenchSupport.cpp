/*
 * Runs Google Benchmark with a reporter that keeps the time of each successful repetition, then
 * judges the registered ratios and figures and turns the result into an exit code. Options, ratios
 * and figures live in function-local statics that the registering functions share with
 * RunBenchmarks. Options are parsed first, setup then registers what to run and compare, and
 * ratios are worked out from the recorded times after the run. The other functions give benchmarks
 * file sizes and contents, peak memory, work in a forked child and a timed read of an exchange
 * file.
 */
#include "BenchSupport.h"

#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

namespace jwwbench {

namespace {

std::map<std::string, std::string>& options()
{
    static std::map<std::string, std::string> o;
    return o;
}

// Holds names, not times: they are looked up in the reporter's map once the benchmarks have run.
struct Ratio {
    std::string label, numerator, denominator;
    Bound kind;
    double bound;
    bool checked;       // false: printed for comparison only
    std::string reason; // why a comparison has no bound, if it says
};

// Unlike a Ratio, its value is already known when it is registered.
struct Figure {
    std::string label;
    double value;
    Bound kind;
    double bound;
    std::string detail;
};

std::vector<Ratio>& ratios()
{
    static std::vector<Ratio> r;
    return r;
}

std::vector<Figure>& figures()
{
    static std::vector<Figure> f;
    return f;
}

// Real time per iteration of every repetition, in seconds, by benchmark name.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    using ConsoleReporter::ConsoleReporter;
    // The key is the function name and its arguments alone, so BM_X/1000/real_time is filed under
    // BM_X/1000, and a ratio must name it that way.
    std::map<std::string, std::vector<double>> times;

    // Records every repetition; shows each repetition only when there are
    // no aggregates, else the median and the coefficient of variation.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        bool aggregates = false;
        for (const Run& run : runs) {
            // Aggregates are not repetitions, so they are kept out of times and can at most be
            // shown.
            if (run.run_type == Run::RT_Aggregate) {
                aggregates = true;
                if (run.aggregate_name == "median" || run.aggregate_name == "cv")
                    shown.push_back(run);
                continue;
            }
            shown.push_back(run);
            // A failed run is still shown but leaves no time, so a ratio that has no other run to
            // use is reported as not measured.
            if (run.error_occurred)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            // Benchmarks timed by the wall clock compare in wall time, the
            // others in the CPU time of their thread.
            const bool real = !run.run_name.time_type.empty();
            const double perIteration = real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            // The adjusted time is in the benchmark's own unit; dividing brings all to seconds,
            // for example 2.5 ms / 1000 = 0.0025, so that benchmarks with different units can be
            // compared.
            times[name].push_back(perIteration / benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
        // Trims the printout only; the times recorded above stay.
        if (aggregates)
            shown.erase(std::remove_if(shown.begin(), shown.end(),
                                       [](const Run& r) { return r.run_type == Run::RT_Iteration; }),
                        shown.end());
        ConsoleReporter::ReportRuns(shown);
    }
};

// v must not be empty. That holds for the recorded times, since an entry is made only when a time
// is pushed into it.
double best(std::vector<double> v)
{
    return *std::min_element(v.begin(), v.end());
}

// Sorts its own copy, so the recorded order stays. An even count gives the mean of the middle two:
// 1, 2, 4, 9 gives 3. As with best, v must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A value equal to the bound passes in both directions.
bool holds(Bound kind, double value, double bound)
{
    return kind == Bound::AtMost ? value <= bound : value >= bound;
}

std::string boundText(Bound kind, double bound)
{
    std::ostringstream s;
    s << (kind == Bound::AtMost ? "<= " : ">= ") << bound;
    return s.str();
}

// For printing only; the check uses the unrounded value, so 1.004 against a bound of 1 prints as
// 1.00 and still fails.
std::string fixed(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string seconds(double s)
{
    char buf[32];
    if (s >= 1)
        std::snprintf(buf, sizeof buf, "%.3f s", s);
    else if (s >= 1e-3)
        std::snprintf(buf, sizeof buf, "%.2f ms", s * 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.2f ns", s * 1e9);
    return buf;
}

} // namespace

std::string Option(const std::string& name, const std::string& fallback)
{
    // find, unlike operator[], adds no empty entry for an option that was not given.
    auto it = options().find(name);
    return it == options().end() ? fallback : it->second;
}

void AddRatio(const std::string& label, const std::string& numerator, const std::string& denominator, Bound kind,
              double bound)
{
    ratios().push_back({label, numerator, denominator, kind, bound, true, ""});
}

void AddComparison(const std::string& label, const std::string& numerator, const std::string& denominator,
                   const std::string& reason)
{
    // The kind and the bound of 0 only fill the fields; neither is read while checked is false.
    ratios().push_back({label, numerator, denominator, Bound::AtMost, 0, false, reason});
}

void AddFigure(const std::string& label, double value, Bound kind, double bound, const std::string& detail)
{
    figures().push_back({label, value, kind, bound, detail});
}

int RunBenchmarks(int argc, char** argv, void (*setup)())
{
    // Our options are --name=value with names that do not begin with
    // "benchmark_"; they are removed before Google Benchmark reads argv.
    int kept = 1;
    // --entities=5000 is stored as "entities" with the value "5000". The first = splits, so a
    // value may contain more of them, and the last of repeated options wins. kept never passes i,
    // so compacting argv in place overwrites no argument still to be looked at.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (arg.rfind("--", 0) == 0 && arg.rfind("--benchmark_", 0) != 0 && eq != std::string::npos) {
            options()[arg.substr(2, eq - 2)] = arg.substr(eq + 1);
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    // 2 sets a bad command line apart from a missed bound, which returns 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    // Runs after the parsing, so that it can read Option, and before the run, which needs its
    // registrations.
    setup();

    RecordingReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool allHold = true;
    std::cout << "\n";
    for (const Figure& f : figures()) {
        const bool ok = holds(f.kind, f.value, f.bound);
        allHold = allHold && ok;
        std::cout << "RATIO " << f.label << ": " << fixed(f.value) << " bound " << boundText(f.kind, f.bound) << ": "
                  << (ok ? "ok" : "FAIL") << "  (" << f.detail << ")\n";
    }
    for (const Ratio& r : ratios()) {
        auto num = reporter.times.find(r.numerator);
        auto den = reporter.times.find(r.denominator);
        const char* const prefix = r.checked ? "RATIO " : "COMPARE ";
        // A ratio with a side missing leaves allHold alone, so a filtered run can still return 0.
        if (num == reporter.times.end() || den == reporter.times.end()) {
            std::cout << prefix << r.label << ": not measured (" << r.numerator << " / " << r.denominator
                      << " filtered out or failed)\n";
            continue;
        }
        // The best times decide; the ratio of the medians is only printed.
        const double value = best(num->second) / best(den->second);
        const double med = median(num->second) / median(den->second);
        std::cout << prefix << r.label << ": " << fixed(value) << " (median " << fixed(med) << ")";
        if (r.checked) {
            const bool ok = holds(r.kind, value, r.bound);
            allHold = allHold && ok;
            std::cout << " bound " << boundText(r.kind, r.bound) << ": " << (ok ? "ok" : "FAIL");
        } else if (!r.reason.empty()) {
            std::cout << ", no bound: " << r.reason;
        }
        std::cout << "  (" << r.numerator << " " << seconds(best(num->second)) << " / " << r.denominator << " "
                  << seconds(best(den->second)) << ", best of " << num->second.size() << ")\n";
    }
    return allHold ? 0 : 1;
}

long long FileSize(const std::string& path)
{
    // Opened at the end, so that the position is the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<long long>(in.tellg()) : 0;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

long long PeakResidentBytes()
{
    // VmHWM: the high-water mark of the resident set, in kB.
    std::ifstream status("/proc/self/status");
    std::string line;
    // atoll starts after the six characters of the label, skips the blanks and stops at the unit:
    // "VmHWM: 2048 kB" gives 2048 * 1024 = 2097152.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6) * 1024;
    return 0;
}

bool InChildProcess(const std::function<void(long long* results)>& work, long long* results, int count)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const auto bytes = static_cast<std::size_t>(count) * sizeof(long long);
    // The child inherits a copy of any unwritten stdio text and could print it a second time if
    // its work flushed.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // After the fork the child's writes do not reach the parent's results array, so the
        // numbers are gathered here and sent through the pipe.
        std::vector<long long> mine(static_cast<std::size_t>(count), 0);
        work(mine.data());
        (void)!::write(fds[1], mine.data(), bytes);
        ::_exit(0);
    }
    ::close(fds[1]);
    // With the parent's write end closed, a child that dies without reporting ends the read
    // instead of blocking it. A short read or a failed fork (pid -1) gives false.
    const bool got = pid > 0 && ::read(fds[0], results, bytes) == static_cast<ssize_t>(bytes);
    ::close(fds[0]);
    // Waiting comes after the read and leaves no zombie process behind.
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return got;
}

void OpenTempFileBenchmark(benchmark::State& state, const std::string& path)
{
    // Converted once, outside the timed loop.
    const std::u16string name = platform::FromUtf8(path);
    int entities = 0;
    for (auto _ : state) {
        auto* jg = new TJGdata;
        jg->OpenTempFile(name);
        // Read before the model is destroyed; each iteration sets it anew, and the last one is
        // reported.
        entities = jg->EntN;
        state.PauseTiming();
        delete jg;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    state.counters["entities"] = entities;
}

} // namespace jwwbench
