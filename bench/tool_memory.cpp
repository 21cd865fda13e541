// vornjson on large files: each row runs the tool as a child process on a
// file of 16 or 128 MB (a benchmark document repeated in an array) and
// reports the child's peak resident set (getrusage of the child) per MB of
// input, the median of three runs. The tool's own baseline (its code and
// libraries, a few MB) is included, as a user sees it.
//
// Names are memory/DOCUMENT/COMMAND/SIZE; the counter peak_rss_per_input_mb
// is the peak in MB divided by the file's size in MB.

#include "tool_memory.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

// Runs the tool with `arguments`, output discarded; returns its peak
// resident set in bytes.
double childPeakBytes(const std::vector<std::string>& arguments) {
  std::vector<std::string> storage = {VORNJSON_PATH};
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : storage) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("vornjson failed on " + arguments.back());
  }
  return static_cast<double>(usage.ru_maxrss) * 1024.0;  // Linux reports kB
}

struct Command {
  const char* name;
  std::vector<std::string> (*arguments)(const std::string& file);
};

const Command kCommands[] = {
    {"check", [](const std::string& file) { return std::vector<std::string>{"check", file}; }},
    {"format", [](const std::string& file) { return std::vector<std::string>{"format", file}; }},
    {"compact", [](const std::string& file) { return std::vector<std::string>{"compact", file}; }},
    {"set", [](const std::string& file) { return std::vector<std::string>{"set", file, "/0", "null"}; }},
};

void peakPerMegabyte(benchmark::State& state, std::shared_ptr<const std::string> file, std::size_t fileBytes,
                     const Command* command) {
  for (auto _ : state) {
    std::vector<double> peaks;
    try {
      for (int run = 0; run < 3; ++run) peaks.push_back(childPeakBytes(command->arguments(*file)));
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
    std::sort(peaks.begin(), peaks.end());
    state.counters["peak_rss_per_input_mb"] = peaks[1] / static_cast<double>(fileBytes);
    state.counters["peak_rss_mb"] = peaks[1] / (1 << 20);
  }
}

// Writes the document repeated to at least `megabytes` MB; returns its size.
std::size_t writeRepeated(const Document& document, std::size_t megabytes, const std::string& path) {
  const std::size_t copies = (megabytes << 20) / document.utf8.size() + 1;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << '[';
  for (std::size_t i = 0; i < copies; ++i) out << (i == 0 ? "" : ",") << document.utf8;
  out << "]\n";
  if (!out) throw std::runtime_error("cannot write " + path);
  return static_cast<std::size_t>(out.tellp());
}

}  // namespace

void registerToolMemoryRows(const std::vector<Document>& documents, const std::string& folder) {
  for (const Document& document : documents) {
    for (const std::size_t megabytes : {16, 128}) {
      const std::string size = std::to_string(megabytes) + "MB";
      auto path = std::make_shared<const std::string>(folder + "/" + document.name + "-" + size + ".json");
      const std::size_t bytes = writeRepeated(document, megabytes, *path);
      for (const Command& command : kCommands) {
        benchmark::RegisterBenchmark(("memory/" + document.name + "/" + command.name + "/" + size).c_str(),
                                     peakPerMegabyte, path, bytes, &command)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

}  // namespace bench
