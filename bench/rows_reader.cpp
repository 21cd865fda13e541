// Reader calls that succeed, into a handle that is already in use: the
// common case whose cost any bookkeeping of parse errors must not raise.
// Their target is against the baseline.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "corpus.h"
#include "rows.h"

namespace bench {
namespace {

constexpr int kSmallCalls = 1000;
// A small message as services exchange them; its fixed cost per call shows.
const std::u16string kSmallText =
    u"{\"id\":12345,\"name\":\"small document\",\"tags\":[\"a\",\"b\",\"c\"],"
    u"\"ok\":true,\"ratio\":0.25,\"owner\":{\"id\":7,\"name\":\"x\"}}";

OwnedDocument& readerHandle(const LibraryApi& api, const std::string& slotName) {
  static std::map<std::pair<const LibraryApi*, std::string>, std::unique_ptr<OwnedDocument>> handles;
  auto& slot = handles[{&api, slotName}];
  if (!slot) slot = std::make_unique<OwnedDocument>(api);
  return *slot;
}

void readSmall(Stopwatch& watch, const LibraryApi& api) {
  OwnedDocument& document = readerHandle(api, "small");
  watch.start();
  for (int k = 0; k < kSmallCalls; ++k) {
    if (!document.parse(kSmallText)) throw std::runtime_error("Reader refused the text");
  }
  watch.stop();
}

void readAgain(Stopwatch& watch, const LibraryApi& api, const std::string& name) {
  OwnedDocument& document = readerHandle(api, name);
  const std::u16string& text = documentNamed(name).utf16;
  watch.start();
  const bool accepted = document.parse(text);
  benchmark::DoNotOptimize(document.handle().value);
  watch.stop();
  if (!accepted) throw std::runtime_error("Reader refused the text");
}

}  // namespace

void addReaderRows(Registry& registry, const Libraries& libraries) {
  for (const LibraryApi* api : libraries) {
    const LibraryApi& lib = *api;
    registry.addTask("reader_small/" + std::to_string(kSmallCalls), lib.label,
                     [&lib](Stopwatch& w) { readSmall(w, lib); }, {{"operations", kSmallCalls}});
    registry.addTask("reader_again/twitter", lib.label,
                     [&lib](Stopwatch& w) { readAgain(w, lib, "twitter"); });
  }
}

}  // namespace bench
