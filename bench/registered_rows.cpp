/*
 * Runs the benchmarks registered with Google Benchmark and records their repetitions as tasks of
 * the Registry. runRegisteredRows hands the filter and the repetition count over as command-line
 * flags, and the library calls the reporter back with the finished runs. The reporter splits a
 * run's name into row and subject, then appends its time or sets its error on the matching task.
 */
#include "registered_rows.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace bench {
namespace {

// Keeps the time of every repetition and prints nothing.
class CollectingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit CollectingReporter(Registry& registry) : registry_(registry) {}

  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions the library also reports aggregates such as the mean and median, which
      // must not be mixed with the raw times.
      if (run.run_type != Run::RT_Iteration) continue;
      Task& task = registry_.finishedTask(rowOf(run.benchmark_name()), subjectOf(run.benchmark_name()));
      if (run.error_occurred) {
        task.error = run.error_message;
      } else if (run.iterations > 0) {
        // The accumulated time covers all iterations: 2 s over 1000 iterations is recorded as
        // 0.002 s.
        task.seconds.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
      }
    }
  }

 private:
  static std::vector<std::string> parts(const std::string& name) {
    std::vector<std::string> out;
    std::istringstream in(name);
    for (std::string part; std::getline(in, part, '/');) out.push_back(part);
    return out;
  }
  static std::string rowOf(const std::string& name) {
    const std::vector<std::string> p = parts(name);
    // "parse/canada/ours" gives the row "parse/canada", while a name without a slash is its own
    // row.
    if (p.size() < 2) return name;
    std::string row = p[0];
    for (std::size_t k = 1; k + 1 < p.size(); ++k) row += "/" + p[k];
    return row;
  }
  static std::string subjectOf(const std::string& name) {
    const std::vector<std::string> p = parts(name);
    return p.size() < 2 ? "ours" : p.back();
  }

  Registry& registry_;
};

}  // namespace

void runRegisteredRows(Registry& registry, const std::string& filter, int repetitions) {
  std::string filterFlag = "--benchmark_filter=" + filter;
  std::string repetitionsFlag = "--benchmark_repetitions=" + std::to_string(repetitions);
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  std::string program = "vorn_bench";
  // Initialize takes mutable char pointers, so the flags sit in local strings that outlive the
  // run; argc leaves out the closing null.
  char* argv[] = {program.data(), filterFlag.data(), repetitionsFlag.data(), interleaving.data(), nullptr};
  int argc = 4;
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter(registry);
  std::ostringstream silenced;  // "no benchmark matched" when there are none
  reporter.SetErrorStream(&silenced);
  reporter.SetOutputStream(&silenced);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

}  // namespace bench
