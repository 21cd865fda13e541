// vorn_bench: the library against its peers and against a baseline build of
// itself, in one process and one run.
//
//   vorn_bench --out=FILE [--rounds=N] [--seed=S] [--filter=REGEX]
//              [--baseline=PATH] [--deep=ours,baseline|none] [--list]
//
// The library under test is the one this program is linked with; a baseline
// (the same library built from an earlier commit) is loaded from PATH and
// every row that goes through the library runs for both. Every timed task
// runs once untimed and once timed per round, in a new random order each
// round (see rounds.h); the counts (heap, deep-chain memory) are taken once.
// The raw results go to FILE as JSON for bench/report.py; progress to stderr.

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "corpus.h"
#include "library_api.h"
#include "registered_rows.h"
#include "results_json.h"
#include "rounds.h"
#include "rows.h"
#include "rows_deep.h"

namespace bench {
namespace {

// Repetitions of the rows registered with Google Benchmark elsewhere.
constexpr int kRegisteredRepetitions = 10;

struct Options {
  std::string out;
  int rounds = 60;
  std::uint64_t seed = std::random_device{}();
  std::string filter = ".";
  std::string baseline;
  std::string deep = "ours";  // the deep-chain rows are opt-in for the baseline
  bool list = false;
};

bool takeValue(const char* arg, const char* flag, std::string& value) {
  const std::size_t length = std::strlen(flag);
  if (std::strncmp(arg, flag, length) != 0 || arg[length] != '=') return false;
  value = arg + length + 1;
  return true;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int k = 1; k < argc; ++k) {
    std::string value;
    if (takeValue(argv[k], "--out", value)) {
      options.out = value;
    } else if (takeValue(argv[k], "--rounds", value)) {
      options.rounds = std::stoi(value);
    } else if (takeValue(argv[k], "--seed", value)) {
      options.seed = std::stoull(value);
    } else if (takeValue(argv[k], "--filter", value)) {
      options.filter = value;
    } else if (takeValue(argv[k], "--baseline", value)) {
      options.baseline = value;
    } else if (takeValue(argv[k], "--deep", value)) {
      options.deep = value;
    } else if (std::strcmp(argv[k], "--list") == 0) {
      options.list = true;
    } else {
      throw std::runtime_error(std::string("unknown argument ") + argv[k]);
    }
  }
  if (options.out.empty() && !options.list) throw std::runtime_error("--out=FILE is required");
  if (options.rounds < 1) throw std::runtime_error("--rounds must be at least 1");
  return options;
}

std::string allowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return "unknown";
  std::string cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) cpus += (cpus.empty() ? "" : ",") + std::to_string(cpu);
  }
  return cpus;
}

bool listed(const std::string& list, const std::string& label) {
  return ("," + list + ",").find("," + label + ",") != std::string::npos;
}

int run(const Options& options) {
  const auto begin = std::chrono::steady_clock::now();
  std::unique_ptr<LibraryApi> baseline;
  if (!options.baseline.empty()) baseline = std::make_unique<LibraryApi>(loadBaseline(options.baseline));
  Libraries libraries{&libraryUnderTest()};
  if (baseline) libraries.push_back(baseline.get());

  loadCorpus();
  verifyCorpus(libraries);

  Registry registry(options.filter);
  addDocumentRows(registry, libraries);
  addGrowthRows(registry, libraries);
  addReaderRows(registry, libraries);
  addScalingRows(registry, libraries);
  addTextSizeRows(registry, libraries);
  addCipherRows(registry, libraries);
  addHeapRows(registry, libraries);
  addMemoryRows(registry, libraries);
  addUtf8Rows(registry);
  addHandleRows(registry, libraries);
  Libraries deep;
  for (const LibraryApi* api : libraries) {
    if (listed(options.deep, api->label)) deep.push_back(api);
  }
  addDeepRows(registry, deep);

  if (options.list) {
    for (const Task& task : registry.tasks()) std::cout << task.row << "/" << task.subject << "\n";
    for (const Measurement& m : registry.measurements()) std::cout << m.row << "/" << m.subject << " (once)\n";
    return 0;
  }
  registry.takeMeasurements(std::cerr);
  registry.runRounds(options.rounds, options.seed, std::cerr);
  runRegisteredRows(registry, options.filter, kRegisteredRepetitions);

  RunInfo info;
  info.rounds = options.rounds;
  info.seed = options.seed;
  info.cpus = allowedCpus();
  for (const LibraryApi* api : libraries) info.libraries.push_back(api->label + "=" + api->path);
  info.elapsedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::ofstream out(options.out);
  writeResults(out, info, registry);
  if (!out) throw std::runtime_error("cannot write " + options.out);
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], bench::kDeepChildFlag) == 0) {
    return bench::deepChildMain(argc, argv);
  }
  try {
    return bench::run(bench::parseOptions(argc, argv));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vorn_bench: %s\n", failure.what());
    return 1;
  }
}
