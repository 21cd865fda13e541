// Parse time per megabyte of text at about 1, 16 and 256 MB (each document
// repeated inside one array), against RapidJSON: what a parse costs once its
// text and tree no longer fit the caches and its memory is fresh from the
// system. The 256 MB size is measured on canada alone, the document whose
// tree is largest for its text, to keep a run within minutes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "corpus.h"
#include "rows.h"

namespace bench {
namespace {

struct Size {
  int megabytes;
  bool canadaOnly;
};
constexpr Size kSizes[] = {{1, false}, {16, false}, {256, true}};

// Copies of the document that come nearest the size, at least one.
int copiesFor(const Document& document, int megabytes) {
  const double copies = std::round(megabytes * 1e6 / static_cast<double>(document.utf8.size() + 1));
  return copies < 1 ? 1 : static_cast<int>(copies);
}

// The repeated texts, made on first use (an untimed run).
const std::u16string& sizedText(const std::string& name, int copies) {
  static std::map<std::pair<std::string, int>, std::u16string> texts;
  auto found = texts.find({name, copies});
  if (found == texts.end()) {
    found = texts.emplace(std::make_pair(name, copies), repeatInArray(documentNamed(name), copies).utf16).first;
  }
  return found->second;
}

void parseOurs(Stopwatch& watch, const LibraryApi& api, const std::string& name, int copies) {
  const std::u16string& text = sizedText(name, copies);
  watch.start();
  {
    OwnedDocument document(api);
    if (!document.parse(text)) throw std::runtime_error("Reader refused the text");
    benchmark::DoNotOptimize(document.handle().value);
  }
  watch.stop();
}

void parseRapid(Stopwatch& watch, const std::string& name, int copies) {
  const std::u16string& text = sizedText(name, copies);
  watch.start();
  {
    RapidDocument document;
    document.Parse(text.c_str());
    benchmark::DoNotOptimize(document.IsArray());
  }
  watch.stop();
}

}  // namespace

void addTextSizeRows(Registry& registry, const Libraries& libraries) {
  for (const std::string& doc : documentNames()) {
    for (const Size& size : kSizes) {
      if (size.canadaOnly && doc != "canada") continue;
      const int copies = copiesFor(documentNamed(doc), size.megabytes);
      const std::string row = "size_parse/" + doc + "_" + std::to_string(size.megabytes) + "mb";
      // The UTF-8 size of "[" doc "," doc ... "]", without building it here.
      const double megabytes =
          static_cast<double>(copies * (documentNamed(doc).utf8.size() + 1) + 1) / 1e6;
      const Values info{{"megabytes", megabytes}, {"copies", copies}, {"nominal_mb", size.megabytes}};
      for (const LibraryApi* api : libraries) {
        const LibraryApi& lib = *api;
        registry.addTask(row, lib.label,
                         [&lib, doc, copies](Stopwatch& w) { parseOurs(w, lib, doc, copies); }, info);
      }
      registry.addTask(row, "rapidjson", [doc, copies](Stopwatch& w) { parseRapid(w, doc, copies); }, info);
    }
  }
}

}  // namespace bench
