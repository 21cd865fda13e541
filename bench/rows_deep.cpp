// StyleWriter on chains of single-element arrays built through GetAtIndex,
// far deeper than the Reader allows. Each run is a child process of this
// program (deepChildMain) with its address space and its time capped, since
// a writer whose text grows with the square of the depth can otherwise take
// tens of gigabytes of a shared machine. The child reports its result code,
// the time of the calls and the growth of its peak resident memory during
// them (getrusage), so nothing watches the calls while they run. Its time is
// the CPU time of the calls, as in the rounds.

#include "rows_deep.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "library.h"
#include "rows.h"

namespace bench {
namespace {

constexpr std::uint32_t kBothCallsLevels = 40000;
constexpr std::uint32_t kQueryLevels = 30000;
constexpr int kRunsPerRow = 3;
// Caps of each child: its whole address space and its seconds of CPU time.
// A writer that misses its target fails against the cap, quickly and with
// PA_E_OUT_OF_MEMORY, instead of taking the machine's memory.
constexpr rlim_t kAddressSpaceCap = rlim_t{4} << 30;
constexpr unsigned kSecondsCap = 60;

// ---- the child ----

void applyCaps() {
  const struct rlimit space {kAddressSpaceCap, kAddressSpaceCap};
  const struct rlimit cpu {kSecondsCap, kSecondsCap};
  if (setrlimit(RLIMIT_AS, &space) != 0 || setrlimit(RLIMIT_CPU, &cpu) != 0) {
    throw std::runtime_error("cannot cap the child's memory and time");
  }
  alarm(kSecondsCap);
}

double peakResidentBytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// The root of a chain `levels` deep: [[[...[null]...]]].
void buildChain(const LibraryApi& api, JsonHandle root, std::uint32_t levels) {
  JsonHandle at = root;
  for (std::uint32_t k = 0; k < levels; ++k) {
    JsonHandle next{};
    if (api.GetAtIndex(at, &next, 0) != PA_S_OK) throw std::runtime_error("GetAtIndex failed");
    at = next;
  }
}

// The length StyleWriter writes for a chain `levels` deep, from the texts it
// writes for shallow chains: past the first few levels each level adds its
// indentation, so the lengths are a quadratic in the depth. Three lengths fix
// it; two more must agree, or the answer is 0 (unknown).
std::uint64_t predictedLength(const LibraryApi& api, std::uint32_t levels) {
  constexpr std::uint32_t kFirst = 60;
  const auto lengthAt = [&api](std::uint32_t depth) {
    OwnedDocument chain(api);
    buildChain(api, chain.handle(), depth);
    return static_cast<std::int64_t>(writtenText(api.StyleWriter, chain.handle()).size());
  };
  const std::int64_t l0 = lengthAt(kFirst);
  const std::int64_t step = lengthAt(kFirst + 1) - l0;
  const std::int64_t curve = lengthAt(kFirst + 2) - 2 * (l0 + step) + l0;
  const auto predict = [&](std::uint32_t depth) {
    const std::int64_t n = static_cast<std::int64_t>(depth) - kFirst;
    return l0 + n * step + n * (n - 1) / 2 * curve;
  };
  for (const std::uint32_t check : {kFirst + 7, kFirst + 90}) {
    if (predict(check) != lengthAt(check)) return 0;
  }
  return static_cast<std::uint64_t>(predict(levels));
}

void childRun(const LibraryApi& api, std::uint32_t levels, bool bothCalls) {
  const std::uint64_t predicted = bothCalls ? 0 : predictedLength(api, levels);
  OwnedDocument chain(api);
  buildChain(api, chain.handle(), levels);
  const double peakBefore = peakResidentBytes();
  Stopwatch watch;
  watch.start();
  std::uint32_t length = 0;
  PA_RESULT result = api.StyleWriter(chain.handle(), nullptr, &length);
  // The copy call only for a text a caller could hold here; a text of more
  // than 256 Mi units would break the cap by itself.
  if (bothCalls && result == PA_S_OK && length < (1u << 28)) {
    std::vector<PA_WCHAR> buffer(std::size_t{length} + 1);
    std::uint32_t capacity = length + 1;
    result = api.StyleWriter(chain.handle(), buffer.data(), &capacity);
  }
  watch.stop();
  const double above = std::max(0.0, peakResidentBytes() - peakBefore);
  std::printf("result %u seconds %.6f wall_seconds %.6f above_tree_bytes %.0f length %u predicted %llu\n",
              static_cast<unsigned>(result), watch.seconds(), watch.wallSeconds(), above,
              static_cast<unsigned>(length), static_cast<unsigned long long>(predicted));
}

// ---- the parent ----

struct ChildReport {
  Values values;
  std::string error;
};

ChildReport runChild(std::uint32_t levels, bool bothCalls, const std::string& library) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  const std::string levelsText = std::to_string(levels);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    const char* args[] = {"vorn_bench", kDeepChildFlag, levelsText.c_str(),
                          bothCalls ? "both" : "query", library.c_str(), nullptr};
    execv("/proc/self/exe", const_cast<char* const*>(args));
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string output;
  char chunk[512];
  for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) output.append(chunk, got);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ChildReport report;
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    report.error = signal == SIGXCPU || signal == SIGALRM
                       ? "stopped at the cap of " + std::to_string(kSecondsCap) + " s"
                       : "killed by signal " + std::to_string(signal);
    return report;
  }
  std::istringstream fields(output);
  std::string key;
  double value = 0;
  while (fields >> key >> value) report.values[key] = value;
  if (WEXITSTATUS(status) != 0 || report.values.count("result") == 0) {
    report.error = "the child failed (exit " + std::to_string(WEXITSTATUS(status)) + ")";
  }
  return report;
}

// kRunsPerRow children; the median time and the largest memory.
Values deepRow(std::uint32_t levels, bool bothCalls, const std::string& library) {
  std::vector<double> seconds;
  Values row;
  double above = 0;
  for (int run = 0; run < kRunsPerRow; ++run) {
    const ChildReport report = runChild(levels, bothCalls, library);
    if (!report.error.empty()) throw std::runtime_error(report.error);
    seconds.push_back(report.values.at("seconds"));
    above = std::max(above, report.values.at("above_tree_bytes"));
    row = report.values;
  }
  std::sort(seconds.begin(), seconds.end());
  row["seconds"] = seconds[seconds.size() / 2];
  row["above_tree_bytes"] = above;
  row["levels"] = levels;
  row["cap_bytes"] = static_cast<double>(kAddressSpaceCap);
  return row;
}

}  // namespace

int deepChildMain(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s %s LEVELS both|query ours|BASELINE-PATH\n", argv[0], kDeepChildFlag);
    return 2;
  }
  try {
    applyCaps();
    const std::string library = argv[4];
    std::unique_ptr<LibraryApi> baseline;
    if (library != "ours") baseline = std::make_unique<LibraryApi>(loadBaseline(library));
    const LibraryApi& api = baseline ? *baseline : libraryUnderTest();
    childRun(api, static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)),
             std::strcmp(argv[3], "both") == 0);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "deep chain child: %s\n", failure.what());
    return 1;
  }
  return 0;
}

void addDeepRows(Registry& registry, const Libraries& libraries) {
  for (const LibraryApi* api : libraries) {
    const std::string library = api == &libraryUnderTest() ? "ours" : api->path;
    registry.addMeasurement("deep_style_both/" + std::to_string(kBothCallsLevels), api->label,
                            [library] { return deepRow(kBothCallsLevels, true, library); });
    registry.addMeasurement("deep_style_query/" + std::to_string(kQueryLevels), api->label,
                            [library] { return deepRow(kQueryLevels, false, library); });
  }
}

}  // namespace bench
