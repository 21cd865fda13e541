// Parse of each document 1, 4 and 16 times inside an array: time and minor
// page faults per megabyte of text, which show what a parse costs once its
// tree no longer fits the caches and its memory is fresh from the system.

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <string>

#include "corpus.h"
#include "rows.h"

namespace bench {
namespace {

constexpr int kFactors[] = {1, 4, 16};

// The scaled texts, made on first use (an untimed run).
const Document& scaledText(const std::string& name, int factor) {
  static std::map<std::pair<std::string, int>, Document> texts;
  auto found = texts.find({name, factor});
  if (found == texts.end()) {
    found = texts.emplace(std::make_pair(name, factor), repeatInArray(documentNamed(name), factor)).first;
  }
  return found->second;
}

void parseScaled(Stopwatch& watch, const LibraryApi& api, const std::string& name, int factor) {
  const std::u16string& text = scaledText(name, factor).utf16;
  watch.start();
  {
    OwnedDocument document(api);
    if (!document.parse(text)) throw std::runtime_error("Reader refused the text");
    benchmark::DoNotOptimize(document.handle().value);
  }
  watch.stop();
}

void parseScaledRapid(Stopwatch& watch, const std::string& name, int factor) {
  const std::u16string& text = scaledText(name, factor).utf16;
  watch.start();
  {
    RapidDocument document;
    document.Parse(text.c_str());
    benchmark::DoNotOptimize(document.IsArray());
  }
  watch.stop();
}

}  // namespace

void addScalingRows(Registry& registry, const Libraries& libraries) {
  for (const std::string& doc : documentNames()) {
    for (const int factor : kFactors) {
      const std::string row = "scale_parse/" + doc + "_x" + std::to_string(factor);
      // The UTF-8 size of "[" doc "," doc ... "]", without building it here.
      const double megabytes =
          static_cast<double>(factor * (documentNamed(doc).utf8.size() + 1) + 1) / 1e6;
      const Values info{{"megabytes", megabytes}, {"factor", factor}};
      for (const LibraryApi* api : libraries) {
        const LibraryApi& lib = *api;
        registry.addTask(row, lib.label,
                         [&lib, doc, factor](Stopwatch& w) { parseScaled(w, lib, doc, factor); }, info);
      }
      registry.addTask(row, "rapidjson",
                       [doc, factor](Stopwatch& w) { parseScaledRapid(w, doc, factor); }, info);
    }
  }
}

}  // namespace bench
