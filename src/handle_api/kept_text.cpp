/*
 * Transfers ownership of a written text by atomic exchange: keep deletes the text it displaces,
 * and a take for another value or writer deletes what it removed.
 */
#include "handle_api/kept_text.h"

namespace vorn_api {

void KeptText::keep(std::unique_ptr<WrittenText> text) noexcept {
  delete slot_.exchange(text.release(), std::memory_order_acq_rel);
}

std::unique_ptr<WrittenText> KeptText::take(const Json::Value* value, WriterKind kind) noexcept {
  if (slot_.load(std::memory_order_relaxed) == nullptr) return nullptr;
  std::unique_ptr<WrittenText> taken(slot_.exchange(nullptr, std::memory_order_acq_rel));
  if (taken == nullptr || taken->value != value || taken->kind != kind) return nullptr;
  return taken;
}

}  // namespace vorn_api
