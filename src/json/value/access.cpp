// Element and member access of Json::Value.

#include <algorithm>
#include <iterator>
#include <new>
#include <tuple>

#include "json/value/container.h"
#include "json/value/entries.h"
#include "json/value/value.h"
#include "json/value/value_tree_release.h"

namespace Json {
namespace {

// The smallest capacity of a growth block; each new block holds as many
// elements as the array already has, so appending stays amortised constant
// and a million appends make about twenty blocks.
constexpr std::uint32_t kLeastBlock = 4;

// The element at `index` below the dense count of `container`.
Value* denseElement(Container& container, std::uint32_t index) noexcept {
  if (index < container.count) return container.elements() + index;
  const std::vector<GrowthBlock>& blocks = container.growth->blocks;
  auto after = std::upper_bound(blocks.begin(), blocks.end(), index,
                                [](std::uint32_t wanted, const GrowthBlock& block) { return wanted < block.first; });
  const GrowthBlock& block = *std::prev(after);
  return block.elements + (index - block.first);
}

const Value* findElement(const Container* container, std::uint32_t index) noexcept {
  if (container == nullptr) return nullptr;
  if (index < container->denseCount()) return denseElement(const_cast<Container&>(*container), index);
  if (container->growth == nullptr || container->growth->map.empty()) return nullptr;
  const EntryMap& sparse = container->growth->map;
  auto found = sparse.find(EntryKey(index));
  return found == sparse.end() ? nullptr : &found->second;
}

// The member `name` among those the object was built with (its sorted run).
const Value* findBuiltMember(const Container& container, const WideChar* name) noexcept {
  const Member* first = container.members();
  const Member* last = first + container.count;
  const Member* found = std::lower_bound(first, last, name, [](const Member& member, const WideChar* wanted) {
    return compareNames(member.name(), wanted) < 0;
  });
  if (found == last || compareNames(found->name(), name) != 0) return nullptr;
  const bool removed = container.growth != nullptr && container.growth->isRemovedFromBase(found - first);
  return removed ? nullptr : &found->value;
}

const Value* findMember(const Container* container, const WideChar* name) noexcept {
  if (container == nullptr) return nullptr;
  if (const Value* built = findBuiltMember(*container, name)) return built;
  if (container->growth == nullptr) return nullptr;
  const EntryMap& later = container->growth->map;
  auto inMap = later.find(EntryKey(name, KeyPolicy::Borrowed));
  return inMap == later.end() ? nullptr : &inMap->second;
}

// A new Null element at the dense count, in the last growth block or a new one.
Value& appendElement(Container& container) {
  ContainerGrowth& growth = growthOf(container);
  if (growth.blocks.empty() || growth.blocks.back().used == growth.blocks.back().capacity) {
    const std::uint32_t capacity = std::max(kLeastBlock, growth.denseCount);
    // A size a 32-bit build cannot count is exhausted memory.
    const std::size_t room = capacity;
    if (room > static_cast<std::size_t>(-1) / sizeof(Value)) throw std::bad_alloc();
    growth.blocks.reserve(growth.blocks.size() + 1);
    Value* elements = static_cast<Value*>(::operator new(sizeof(Value) * capacity));
    growth.blocks.push_back(GrowthBlock{elements, growth.denseCount, 0, capacity});
  }
  GrowthBlock& block = growth.blocks.back();
  Value* element = new (block.elements + block.used) Value();
  ++block.used;
  ++growth.denseCount;
  return *element;
}

// Finds the entry for `key` in `map` or inserts a Null one (a default value is
// what a copy of staticNull would be: Null, without comments). A key beyond
// the last entry is appended with the end hint, so filling in ascending order
// costs amortised constant time.
Value& findOrInsert(EntryMap& entries, const EntryKey& key) {
  EntryKeyLess less;
  auto place = entries.end();
  if (!entries.empty() && !less(std::prev(entries.end())->first, key)) {
    place = entries.lower_bound(key);
    if (place != entries.end() && keysEqual(place->first, key)) return place->second;
  }
  auto added = entries.emplace_hint(place, std::piecewise_construct, std::forward_as_tuple(key),
                                    std::forward_as_tuple());
  return added->second;
}

}  // namespace

Value& Value::operator[](std::uint32_t index) {
  if (isNull()) *this = Value(ValueKind::Array);
  if (!isArray()) return *this;
  if (Value* found = const_cast<Value*>(findElement(payload_.container, index))) return *found;
  if (payload_.container == nullptr) payload_.container = allocateContainer(false, 0);
  Container& container = *payload_.container;
  if (index == container.denseCount()) return appendElement(container);
  return findOrInsert(growthOf(container).map, EntryKey(index));
}

Value& Value::operator[](const WideChar* name) {
  if (isNull()) *this = Value(ValueKind::Object);
  if (name == nullptr || !isObject()) return *this;
  if (payload_.container == nullptr) payload_.container = allocateContainer(true, 0);
  Container& container = *payload_.container;
  if (const Value* built = findBuiltMember(container, name)) return const_cast<Value&>(*built);
  // Members added later are found or inserted with one search of their map.
  return findOrInsert(growthOf(container).map, EntryKey(name, KeyPolicy::BorrowedUntilCopied));
}

const Value& Value::elementOrNull(std::uint32_t index) const noexcept {
  if (!isArray()) return staticNull;
  const Value* found = findElement(payload_.container, index);
  return found == nullptr ? staticNull : *found;
}

const Value& Value::memberOrNull(const WideChar* name) const noexcept {
  if (!isObject() || name == nullptr) return staticNull;
  const Value* found = findMember(payload_.container, name);
  return found == nullptr ? staticNull : *found;
}

bool Value::isMember(const WideChar* name) const noexcept {
  return &memberOrNull(name) != &staticNull;
}

std::uint64_t Value::size() const noexcept {
  const Container* container = storage();
  if (container == nullptr) return 0;
  if (isObject()) return container->entryCount();
  if (container->growth != nullptr && !container->growth->map.empty()) {
    return static_cast<std::uint64_t>(std::prev(container->growth->map.end())->first.index()) + 1;
  }
  return container->denseCount();
}

std::vector<WideString> Value::memberNames() const {
  std::vector<WideString> names;
  if (!isObject()) return names;
  const Entries all = entries();
  names.reserve(all.count());
  for (const Entry entry : all) names.emplace_back(entry.name());
  return names;
}

void Value::clear() noexcept {
  if (isContainer() && payload_.container != nullptr) {
    ValueTreeRelease::releaseTree(payload_.container);
    payload_.container = nullptr;
  }
}

}  // namespace Json
