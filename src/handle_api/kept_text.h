#pragma once
// The text a writer's length query formed, kept with its document for the
// copy call that the copy-out protocol has the caller make next, so that the
// copy hands it over instead of writing the tree a second time.
//
// Staying right: every export reaches a handle's value through valueOf
// (handle_access.h), which drops the document's kept text first, so any call
// that may change the document, through any of its handles, owning or
// derived, leaves nothing to hand over; only the writers reach the value
// without dropping it. A kept text is for one value and one writer, and is
// handed over once.
//
// Threads: calls that do not change a document may run at the same time, so
// the text sits behind one atomic pointer that each side exchanges: whoever
// takes it owns it, and a writer that finds nothing (or another value's
// text) writes the tree as usual. No lock is taken.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "json/text/wide_text.h"
#include "json/value/value.h"
#include "json/writer/text_sink.h"

namespace vorn_api {

enum class WriterKind : std::uint8_t { Compact, Indented };

struct WrittenText {
  const Json::Value* value;
  WriterKind kind;
  Json::KeptUnits text;
};

class KeptText {
 public:
  // The longest text kept, in units: a longer one is only counted, as
  // without keeping, so a query never holds more than this much memory.
  static constexpr std::uint64_t kMostKeptUnits = std::uint64_t{1} << 24;

  KeptText() = default;
  KeptText(const KeptText&) = delete;
  KeptText& operator=(const KeptText&) = delete;
  ~KeptText() { drop(); }

  // Keeps `text` in place of what was kept before.
  void keep(std::unique_ptr<WrittenText> text) noexcept;
  // The kept text when it is that of `value` by `kind`, handed over; null
  // otherwise. Either way nothing is kept afterwards.
  std::unique_ptr<WrittenText> take(const Json::Value* value, WriterKind kind) noexcept;
  void drop() noexcept {
    if (slot_.load(std::memory_order_relaxed) != nullptr) delete slot_.exchange(nullptr, std::memory_order_acq_rel);
  }

 private:
  std::atomic<WrittenText*> slot_{nullptr};
};

}  // namespace vorn_api
