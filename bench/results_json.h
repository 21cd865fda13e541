#pragma once
// The raw results of a run as JSON, the input of bench/report.py.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "rounds.h"

namespace bench {

struct RunInfo {
  int rounds = 0;
  std::uint64_t seed = 0;
  double elapsedSeconds = 0;
  std::string cpus;                  // the CPUs the run may use, e.g. "7"
  std::vector<std::string> libraries;  // "label=path" of each library measured
};

void writeResults(std::ostream& out, const RunInfo& info, const Registry& registry);

}  // namespace bench
