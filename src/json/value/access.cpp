// Element and member access of Json::Value.

#include <iterator>
#include <tuple>

#include "json/value/object_map.h"
#include "json/value/value.h"

namespace Json {
namespace {

// Finds the entry for `key` or inserts a Null one (a default value is what a
// copy of staticNull would be: Null, without comments). A key beyond the last
// entry is appended with the end hint, so filling in ascending order costs
// amortised constant time.
Value& findOrInsert(ObjectMapEntries& entries, const MemberKey& key) {
  MemberKeyLess less;
  auto place = entries.end();
  if (!entries.empty() && !less(std::prev(entries.end())->first, key)) {
    place = entries.lower_bound(key);
    if (place != entries.end() && keysEqual(place->first, key)) return place->second;
  }
  auto added = entries.emplace_hint(place, std::piecewise_construct, std::forward_as_tuple(key),
                                    std::forward_as_tuple());
  return added->second;
}

const Value& findOrNull(const ObjectMapEntries& entries, const MemberKey& key) noexcept {
  auto found = entries.find(key);
  return found == entries.end() ? staticNull : found->second;
}

}  // namespace

Value& Value::operator[](std::uint32_t index) {
  if (isNull()) *this = Value(ValueKind::Array);
  if (!isArray()) return *this;
  return findOrInsert(mutableMap().entries, MemberKey(index));
}

Value& Value::operator[](const WideChar* name) {
  if (isNull()) *this = Value(ValueKind::Object);
  if (name == nullptr || !isObject()) return *this;
  return findOrInsert(mutableMap().entries, MemberKey(name, KeyPolicy::BorrowedUntilCopied));
}

const Value& Value::elementOrNull(std::uint32_t index) const noexcept {
  if (!isArray()) return staticNull;
  return findOrNull(payload_.map->entries, MemberKey(index));
}

const Value& Value::memberOrNull(const WideChar* name) const noexcept {
  if (!isObject() || name == nullptr) return staticNull;
  return findOrNull(payload_.map->entries, MemberKey(name, KeyPolicy::Borrowed));
}

bool Value::isMember(const WideChar* name) const noexcept {
  return &memberOrNull(name) != &staticNull;
}

std::uint64_t Value::size() const noexcept {
  if (isArray()) {
    const ObjectMapEntries& entries = payload_.map->entries;
    if (entries.empty()) return 0;
    return static_cast<std::uint64_t>(std::prev(entries.end())->first.index()) + 1;
  }
  if (isObject()) return payload_.map->entries.size();
  return 0;
}

std::vector<WideString> Value::memberNames() const {
  std::vector<WideString> names;
  if (!isObject()) return names;
  names.reserve(payload_.map->entries.size());
  for (const auto& entry : payload_.map->entries) names.emplace_back(entry.first.name());
  return names;
}

void Value::clear() noexcept {
  if (isContainer()) mutableMap().entries.clear();
}

}  // namespace Json
