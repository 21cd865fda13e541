// The steps of an entries walk that leave a run: into the next growth block
// or the sparse map of an Array, and the merge of an Object's base run with
// its later members.

#include "json/value/entries.h"

namespace Json {

void EntryIterator::advance() noexcept {
  if (isObject_) {
    if (inMap_) {
      ++mapAt_;
    } else {
      at_ = static_cast<const Member*>(at_) + 1;
    }
    pickObjectEntry();
    return;
  }
  if (inMap_) {
    ++mapAt_;
    return;
  }
  startArrayRun();
}

// The next growth block with elements, or else the sparse map.
void EntryIterator::startArrayRun() noexcept {
  const ContainerGrowth* growth = container_->growth;
  if (growth == nullptr) return;
  while (nextBlock_ < growth->blocks.size()) {
    const GrowthBlock& block = growth->blocks[nextBlock_++];
    if (block.used == 0) continue;
    at_ = block.elements;
    runEnd_ = block.elements + block.used;
    index_ = block.first;
    return;
  }
  at_ = nullptr;
  plainRun_ = false;
  inMap_ = true;
  mapAt_ = growth->map.begin();
}

// The smaller of the next base member and the next later member. No name is
// in both.
void EntryIterator::pickObjectEntry() noexcept {
  const ContainerGrowth& growth = *container_->growth;
  while (at_ != baseEnd_ &&
         growth.isRemovedFromBase(static_cast<const Member*>(at_) - container_->members())) {
    at_ = static_cast<const Member*>(at_) + 1;
  }
  const bool baseDone = at_ == baseEnd_;
  const bool mapDone = mapAt_ == container_->growth->map.end();
  if (baseDone || mapDone) {
    inMap_ = baseDone;
    return;
  }
  const Member* member = static_cast<const Member*>(at_);
  inMap_ = compareNames(mapAt_->first.name(), member->name()) < 0;
}

}  // namespace Json
