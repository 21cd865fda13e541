#pragma once
// Rows registered with Google Benchmark (benchmark::RegisterBenchmark or the
// BENCHMARK macro) in files of their own. They run after the rounds, with
// Google Benchmark's own repetitions shuffled across them, and join the
// results as tasks: a name "step/case/subject" gives the row "step/case" and
// the subject (a name without a subject is the library under test's).

#include <string>

#include "rounds.h"

namespace bench {

void runRegisteredRows(Registry& registry, const std::string& filter, int repetitions);

}  // namespace bench
