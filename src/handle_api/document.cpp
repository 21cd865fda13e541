#include "handle_api/document.h"

#include <new>
#include <utility>

namespace vorn_api {

Document::~Document() {
  VORN_PA_SharedValue* record = owners_.load(std::memory_order_acquire);
  while (record != nullptr) {
    VORN_PA_SharedValue* next = record->next;
    delete record;
    record = next;
  }
}

VORN_PA_SharedValue* Document::reuseReleasedOwner(boost::shared_ptr<Document>& reference) noexcept {
  if (releasedOwners_.load(std::memory_order_relaxed) == 0) return nullptr;
  for (VORN_PA_SharedValue* record = owners_.load(std::memory_order_acquire); record != nullptr;
       record = record->next) {
    bool released = true;
    if (record->released.compare_exchange_strong(released, false, std::memory_order_acquire)) {
      releasedOwners_.fetch_sub(1, std::memory_order_relaxed);
      record->reference = std::move(reference);
      return record;
    }
  }
  return nullptr;
}

VORN_PA_SharedValue* Document::addOwner(boost::shared_ptr<Document>& reference) noexcept {
  auto* record = new (std::nothrow) VORN_PA_SharedValue(*this);
  if (record == nullptr) return nullptr;
  record->reference = std::move(reference);
  record->next = owners_.load(std::memory_order_relaxed);
  while (!owners_.compare_exchange_weak(record->next, record, std::memory_order_release,
                                        std::memory_order_relaxed)) {
  }
  return record;
}

}  // namespace vorn_api

boost::shared_ptr<vorn_api::Document> VORN_PA_SharedValue::release() noexcept {
  boost::shared_ptr<vorn_api::Document> held = std::move(reference);
  document->releasedOwners_.fetch_add(1, std::memory_order_relaxed);
  released.store(true, std::memory_order_release);
  return held;
}
