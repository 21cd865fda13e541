// `vornjson check` of the benchmark documents: the strict reading (the tool's
// own check, then the library's Reader) against the lenient one (the Reader
// alone). Each timed loop does what check does for one file, from its bytes:
// decoding, reading into a new document and releasing it.
//
// Names are check/DOCUMENT/strict and check/DOCUMENT/lenient; the strict
// reading's extra cost is the ratio of the two. check/DOCUMENT/strict-pass-only
// times the tool's own check alone, which is steadier on a busy machine.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "document_reading.h"
#include "documents.h"
#include "strict_syntax.h"

namespace {

void checkDocument(benchmark::State& state, const std::string& bytes, vornjson::Reading reading) {
  for (auto _ : state) {
    vornjson::Document document;
    vornjson::ReadText read;
    std::string problem;
    const bool valid = vornjson::readDocument(bytes, reading, document, read, problem);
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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
