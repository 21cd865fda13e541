// `vornjson check` of the benchmark documents: the strict reading (the tool's
// own check, which decides alone) against the lenient one (the Reader).
// Each timed loop does what check does for one file, from its bytes:
// decoding and the strict pass, or, lenient, reading into a new document and
// releasing it.
//
// Names are check/DOCUMENT/strict and check/DOCUMENT/lenient; the strict
// reading's extra cost is the ratio of the two. check/DOCUMENT/strict-pass-only
// times the tool's own check alone, which is steadier on a busy machine.
//
// The memory/... rows (tool_memory.cpp) run the tool itself on large files
// and report its peak resident set per MB of input.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "document_reading.h"
#include "documents.h"
#include "strict_syntax.h"
#include "tool_memory.h"

namespace {

void checkDocument(benchmark::State& state, const std::string& bytes, vornjson::Reading reading) {
  for (auto _ : state) {
    std::string problem;
    const bool valid = vornjson::checkDocument(bytes, reading, problem);
    benchmark::DoNotOptimize(valid);
    if (!valid) state.SkipWithError(problem.c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The strict check alone, on the decoded text: the part of the strict
// reading's cost that is the tool's own.
void strictPass(benchmark::State& state, const std::u16string& text) {
  for (auto _ : state) {
    vornjson::SyntaxFault fault;
    const bool valid = vornjson::checkStrictSyntax(text, fault);
    benchmark::DoNotOptimize(valid);
    if (!valid) state.SkipWithError(fault.message.c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::Document> documents;
  try {
    for (const std::string& name : bench::documentNames()) {
      documents.push_back(bench::loadDocument(bench::dataFolder(), name));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorn_bench_tool_check: %s\n", error.what());
    return 1;
  }
  for (const bench::Document& document : documents) {
    for (const auto reading : {vornjson::Reading::Strict, vornjson::Reading::Lenient}) {
      const std::string name = "check/" + document.name + "/" +
                               (reading == vornjson::Reading::Strict ? "strict" : "lenient");
      benchmark::RegisterBenchmark(name.c_str(), checkDocument, document.utf8, reading)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("check/" + document.name + "/strict-pass-only").c_str(), strictPass,
                                 document.utf16)
        ->Unit(benchmark::kMillisecond);
  }
  // The large files of the memory rows live in a folder of their own.
  const char* base = std::getenv("TMPDIR");
  std::string folder = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vorn-tool-memory-XXXXXX";
  if (::mkdtemp(&folder[0]) == nullptr) {
    std::fprintf(stderr, "vorn_bench_tool_check: cannot make a folder for the large files\n");
    return 1;
  }
  try {
    bench::registerToolMemoryRows(documents, folder);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorn_bench_tool_check: %s\n", error.what());
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::system(("rm -rf '" + folder + "'").c_str());
  return 0;
}
