/*
 * Manages a document's owner records on two atomic linked lists: one holds every record until the
 * destructor frees it, the other those released and ready for reuse. A share tries the second list
 * first and adds a new record when that yields nothing.
 */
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
  if (freeOwners_.load(std::memory_order_relaxed) == nullptr) return nullptr;
  if (takingFree_.exchange(true, std::memory_order_acquire)) return nullptr;
  VORN_PA_SharedValue* record = freeOwners_.load(std::memory_order_acquire);
  // Pushes may land between the load and the exchange; nothing else can
  // take `record` away, so its nextFree stays what it was.
  while (record != nullptr &&
         !freeOwners_.compare_exchange_weak(record, record->nextFree, std::memory_order_acquire,
                                            std::memory_order_acquire)) {
  }
  takingFree_.store(false, std::memory_order_release);
  if (record == nullptr) return nullptr;
  record->nextFree = nullptr;
  // The reference is moved only once a record is secured, so after a null return the caller can
  // still pass it to addOwner.
  record->reference = std::move(reference);
  return record;
}

void Document::pushFree(VORN_PA_SharedValue* record) noexcept {
  record->nextFree = freeOwners_.load(std::memory_order_relaxed);
  // A failed exchange stores the current head in nextFree, so the next attempt already links to
  // it.
  while (!freeOwners_.compare_exchange_weak(record->nextFree, record, std::memory_order_release,
                                            std::memory_order_relaxed)) {
  }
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
  // The reference must be moved out before the push: once the record is on the free stack, another
  // thread may take it and fill in a new reference.
  boost::shared_ptr<vorn_api::Document> held = std::move(reference);
  document->pushFree(this);
  return held;
}
