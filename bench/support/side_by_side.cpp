// The main of every benchmark program: Google Benchmark's, and then the side-by-side table.
#include "support/side_by_side.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Bench {
namespace {

std::vector<SideBySide>& Pairs() {
    static std::vector<SideBySide> pairs;
    return pairs;
}

// Google Benchmark's own display (console, JSON or CSV as its flags ask), keeping each
// benchmark's real times (ns per iteration) on the way through.
class Collector : public benchmark::BenchmarkReporter {
public:
    explicit Collector(benchmark::BenchmarkReporter* display) : display_(display) {}

    // A console display takes the table after it; any other keeps its output parseable, so the
    // table goes to the error stream.
    bool Console() const { return dynamic_cast<benchmark::ConsoleReporter*>(display_.get()) != nullptr; }

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void Finalize() override { display_->Finalize(); }

    void ReportRuns(const std::vector<Run>& runs) override {
        display_->ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = ns;
            } else {
                times_[name].push_back(ns);
            }
        }
    }

    // The median when the run reported one, else the median of the repetitions seen.
    bool Time(const std::string& name, double* ns) const {
        if (auto m = medians_.find(name); m != medians_.end()) {
            *ns = m->second;
            return true;
        }
        auto t = times_.find(name);
        if (t == times_.end() || t->second.empty()) return false;
        std::vector<double> v = t->second;
        std::sort(v.begin(), v.end());
        std::size_t n = v.size();
        *ns = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        return true;
    }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> display_;
    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> times_;
};

std::string Pretty(double ns) {
    char text[32];
    if (ns >= 1e6)
        std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    else if (ns >= 1e3)
        std::snprintf(text, sizeof text, "%.1f us", ns / 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f ns", ns);
    return text;
}

void PrintTable(const Collector& collector) {
    std::FILE* out = collector.Console() ? stdout : stderr;
    bool header = false;
    for (const SideBySide& p : Pairs()) {
        double engine = 0, alone = 0;
        if (!collector.Time(p.engine, &engine) || !collector.Time(p.alone, &alone) || alone <= 0) continue;
        if (!header) {
            std::fprintf(out, "\n%-48s %12s %12s %7s %6s\n", "side by side", "engine", "alone", "ratio", "aim");
            header = true;
        }
        double ratio = engine / alone;
        std::fprintf(out, "%-48s %12s %12s %6.2fx %5.2fx %s\n", p.figure, Pretty(engine).c_str(), Pretty(alone).c_str(), ratio,
                    p.aim, ratio <= p.aim ? "met" : "over");
    }
}

}  // namespace

int AddSideBySide(SideBySide pair) {
    Pairs().push_back(pair);
    return static_cast<int>(Pairs().size());
}

}  // namespace Duskreach::Bench

int main(int argc, char** argv) {
    // Counters in columns, as these programs always showed them, unless the flag says otherwise.
    std::vector<char*> args(argv, argv + argc);
    bool tabularGiven = false;
    for (char* arg : args) tabularGiven = tabularGiven || std::string_view(arg).starts_with("--benchmark_counters_tabular");
    static char tabular[] = "--benchmark_counters_tabular=true";
    if (!tabularGiven) args.insert(args.begin() + 1, tabular);
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Duskreach::Bench::Collector collector(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&collector);
    Duskreach::Bench::PrintTable(collector);
    benchmark::Shutdown();
    return 0;
}
