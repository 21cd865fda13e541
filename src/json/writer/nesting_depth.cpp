/*
 * Walks the tree depth first on an explicit stack instead of by recursion; the stack holds one
 * level per open non-empty container, so its largest size is the depth.
 */
#include "json/writer/nesting_depth.h"

#include <vector>

#include "json/value/entries.h"

namespace Json {

std::size_t nestingDepth(const Value& root) {
  struct Level {
    EntryIterator next;
    EntryIterator end;
  };
  std::vector<Level> open;
  std::size_t deepest = 0;
  const Entries rootEntries = root.entries();
  if (!rootEntries.empty()) open.push_back(Level{rootEntries.begin(), rootEntries.end()});
  while (!open.empty()) {
    if (open.size() > deepest) deepest = open.size();
    Level& top = open.back();
    if (top.next == top.end) {
      open.pop_back();
      continue;
    }
    const Entries entries = (*top.next).value().entries();
    // Step past the entry before pushing: push_back may reallocate `open` and leave `top`
    // dangling.
    ++top.next;
    if (!entries.empty()) open.push_back(Level{entries.begin(), entries.end()});
  }
  return deepest;
}

}  // namespace Json
