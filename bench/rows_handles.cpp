// Owning handles of one document: a Destroy of the oldest handle followed by
// a Share, with 10, 1,000 and 100,000 handles alive. The Share takes the
// record the Destroy released; its cost must not grow with the number of
// live handles.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "library.h"
#include "rows.h"

namespace bench {
namespace {

constexpr int kPairs = 1000;  // Destroy + Share pairs per timed run

void destroyOldestThenShare(Stopwatch& watch, const LibraryApi& api, std::size_t live) {
  OwnedDocument document(api);
  std::vector<JsonHandle> handles(live);
  for (JsonHandle& handle : handles) {
    if (api.ShareJsonHandle(document.handle(), &handle) != PA_S_OK) throw std::runtime_error("share failed");
  }
  watch.start();
  for (int pair = 0; pair < kPairs; ++pair) {
    api.DestroyJsonHandle(&handles[0]);
    if (api.ShareJsonHandle(document.handle(), &handles[0]) != PA_S_OK) throw std::runtime_error("share failed");
  }
  benchmark::DoNotOptimize(handles[0].owner);
  watch.stop();
  for (JsonHandle& handle : handles) api.DestroyJsonHandle(&handle);
}

}  // namespace

void addHandleRows(Registry& registry, const Libraries& libraries) {
  for (const std::size_t live : {std::size_t(10), std::size_t(1000), std::size_t(100000)}) {
    for (const LibraryApi* api : libraries) {
      const LibraryApi& lib = *api;
      registry.addTask("destroy_oldest_share/" + std::to_string(live), lib.label,
                       [&lib, live](Stopwatch& w) { destroyOldestThenShare(w, lib, live); },
                       {{"operations", double(kPairs)}});
    }
  }
}

}  // namespace bench
