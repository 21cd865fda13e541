// Rows about the memory a document takes and gives back: allocations per
// parse, heap held after edits that replace values (against a fresh parse of
// the edited document's text), and two tasks that allocation dominates:
// PutJsonHandle of a 16 MB document and 1,000,000 members added through
// GetAtKey in random order.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "corpus.h"
#include "rows.h"

namespace bench {
namespace {

using nlohmann::json;

// Measures what documents cost in memory and times two tasks dominated by allocation. The edit
// rows go through heapAfter, which parses a document, runs an edit on it, notes the heap held, and
// then parses the edited text afresh for comparison. Whatever an edit needs for itself, such as
// member names or room for handles, is prepared before the tally starts, so that it isn't counted
// as the document's. The timed tasks copy an array of about 16 MB and add 1,000,000 members.
// addMemoryRows registers them all, with peers for the allocation, copy and member rows.
constexpr int kReads = 20;
constexpr std::uint32_t kManyMembers = 1000000;
// Room for the handles of every string of a document, reserved before the
// first reading of the heap, so the list is not the document's.
constexpr std::size_t kHandleRoom = 400000;

double freshParseHeap(const LibraryApi& api, const std::u16string& text) {
  // Starts before the document exists, so its construction counts too, and is read while the
  // document is still alive.
  const HeapTally tally;
  OwnedDocument document(api);
  if (!document.parse(text)) throw std::runtime_error("Reader refused the text");
  return tally.bytes();
}

// ---- allocations per parse ----

Values allocationsOurs(const LibraryApi& api, const std::string& name) {
  const std::u16string& text = documentNamed(name).utf16;
  OwnedDocument document(api);
  // Read after the document is constructed, so only the allocations made during the parse are in
  // the difference.
  const std::uint64_t before = allocationsSoFar();
  if (!document.parse(text)) throw std::runtime_error("Reader refused the text");
  return {{"allocations", static_cast<double>(allocationsSoFar() - before)}};
}

Values allocationsRapid(const std::string& name) {
  const std::u16string& text = documentNamed(name).utf16;
  // Read before the document is constructed, so what its constructor allocates is counted along
  // with the parse.
  const std::uint64_t before = allocationsSoFar();
  RapidDocument document;
  document.Parse(text.c_str());
  return {{"allocations", static_cast<double>(allocationsSoFar() - before)}};
}

Values allocationsNlohmann(const std::string& name) {
  const std::string& text = documentNamed(name).utf8;
  const std::uint64_t before = allocationsSoFar();
  // The parsed value stays alive until the count is taken. The count is of allocations made, so
  // temporary ones are included.
  json document = json::parse(text);
  return {{"allocations", static_cast<double>(allocationsSoFar() - before)}};
}

// ---- heap after edits ----

// Every string below `at`, depth first.
void collectStrings(const LibraryApi& api, JsonHandle at, std::vector<JsonHandle>& strings) {
  std::uint8_t flag = 0;
  // A type holds only if the call succeeds and sets the flag; the flag alone could be left from an
  // earlier call.
  if (api.IsString(at, &flag) == PA_S_OK && flag != 0) {
    strings.push_back(at);
    return;
  }
  const bool isArray = api.IsArray(at, &flag) == PA_S_OK && flag != 0;
  const bool isObject = !isArray && api.IsObject(at, &flag) == PA_S_OK && flag != 0;
  if (isArray) {
    const std::uint32_t size = api.GetSize(at);
    // The indices stay below the size, so GetAtIndex reaches existing elements and appends none.
    for (std::uint32_t k = 0; k < size; ++k) {
      JsonHandle element{};
      if (api.GetAtIndex(at, &element, k) != PA_S_OK) throw std::runtime_error("GetAtIndex failed");
      collectStrings(api, element, strings);
    }
  } else if (isObject) {
    std::uint32_t count = 0;
    // The first call, without a buffer, asks for the room needed; the second fills a buffer of
    // that size.
    api.GetMemberNames(at, nullptr, &count);
    std::u16string names(count, u'\0');
    api.GetMemberNames(at, names.data(), &count);
    // Names lie one after another, each closed by a null, and an empty entry ends the list. For
    // "a", null, "bc", null, null: begin 0 and end 1 give "a", begin 2 and end 4 give "bc", and
    // begin 5 finds a null and stops.
    for (std::size_t begin = 0; begin < names.size() && names[begin] != u'\0';) {
      const std::size_t end = names.find(u'\0', begin);
      JsonHandle member{};
      if (api.GetAtKey(at, &member, names.substr(begin, end - begin).c_str()) != PA_S_OK) {
        throw std::runtime_error("GetAtKey failed");
      }
      collectStrings(api, member, strings);
      begin = end + 1;
    }
  }
}

// The text of a String into `text`, whose room was reserved before.
void stringOf(const LibraryApi& api, JsonHandle at, std::u16string& text) {
  std::uint32_t length = 0;
  api.GetString(at, nullptr, &length);
  // One unit more than the text for the closing null, which the resize below drops again. A text
  // of 5 units gets a buffer and a capacity of 6. The string keeps its reserved room through both
  // steps, so a text that fits in it allocates nothing.
  text.assign(length + 1, u'\0');
  std::uint32_t capacity = length + 1;
  if (api.GetString(at, text.data(), &capacity) != PA_S_OK) throw std::runtime_error("GetString failed");
  text.resize(length);
}

// The heap a document of `name` holds after `edit`, against a fresh parse
// of its text after the edit. Both are tallied exactly (HeapTally): some
// edited documents are tiny.
template <typename Edit>
Values heapAfter(const LibraryApi& api, const std::string& name, Edit edit) {
  double held = 0;
  // Declared outside the block because it must outlive the document: the fresh parse runs after
  // the edited one is gone.
  std::u16string text;
  {
    const HeapTally tally;
    OwnedDocument document(api);
    if (!document.parse(documentNamed(name).utf16)) throw std::runtime_error("Reader refused the text");
    edit(document.handle());
    // Read before the text is written, so that the written text isn't counted as heap of the
    // document.
    held = tally.bytes();
    text = writtenText(api.FastWriter, document.handle());
  }
  return {{"heap_bytes", held}, {"fresh_bytes", freshParseHeap(api, text)}};
}

// The names of an object's members, read before a tally starts.
std::vector<std::u16string> memberNamesOf(const LibraryApi& api, JsonHandle object) {
  // Same two calls and same walk over the null-separated list as in collectStrings, but the names
  // are copied out, so they don't depend on the document.
  std::uint32_t count = 0;
  api.GetMemberNames(object, nullptr, &count);
  std::u16string list(count, u'\0');
  api.GetMemberNames(object, list.data(), &count);
  std::vector<std::u16string> names;
  for (std::size_t begin = 0; begin < list.size() && list[begin] != u'\0';) {
    const std::size_t end = list.find(u'\0', begin);
    names.push_back(list.substr(begin, end - begin));
    begin = end + 1;
  }
  return names;
}

// Names are read once per document, through the library under test, and kept. References into a
// std::map survive later insertions, so callers may hold the result while other documents are
// added.
const std::vector<std::u16string>& rootNames(const std::string& name) {
  static std::map<std::string, std::vector<std::u16string>> names;
  auto found = names.find(name);
  // The temporary document lives until the end of this statement, long enough for its names to be
  // copied.
  if (found == names.end()) found = names.emplace(name, memberNamesOf(libraryUnderTest(), parsedBy(libraryUnderTest(), name).handle())).first;
  return found->second;
}

// Every string replaced through PutString by a copy of its own text.
Values heapAfterPutString(const LibraryApi& api, const std::string& name) {
  std::vector<JsonHandle> strings;
  strings.reserve(kHandleRoom);
  std::u16string text;
  // Room for 65,536 units, taken before the tally, so strings up to that length are copied without
  // a new allocation.
  text.reserve(1 << 16);
  return heapAfter(api, name, [&](JsonHandle root) {
    collectStrings(api, root, strings);
    // Beyond kHandleRoom the list would have grown inside the tally and its memory been counted
    // with the document's, so the row fails instead of reporting that figure.
    if (strings.size() > kHandleRoom) throw std::runtime_error("more strings than room for their handles");
    // All handles are collected before the first PutString, so each must stay usable while the
    // strings before it are replaced.
    for (const JsonHandle at : strings) {
      stringOf(api, at, text);
      if (api.PutString(at, text.c_str()) != PA_S_OK) throw std::runtime_error("PutString failed");
    }
  });
}

// Every member of the root replaced through PutInt.
Values heapAfterPutIntOnRoot(const LibraryApi& api, const std::string& name) {
  // Fetched before heapAfter starts its tally; a first call parses a document and fills the cache.
  const std::vector<std::u16string>& names = rootNames(name);
  return heapAfter(api, name, [&](JsonHandle root) {
    std::int32_t number = 0;
    for (const std::u16string& member : names) {
      JsonHandle at{};
      // The names come from the same document, so GetAtKey finds members rather than adding them.
      // They receive 0, 1, 2 and so on, in list order.
      if (api.GetAtKey(root, &at, member.c_str()) != PA_S_OK || api.PutInt(at, number++) != PA_S_OK) {
        throw std::runtime_error("GetAtKey or PutInt failed");
      }
    }
  });
}

// The root member with the longest compact text: most of the document.
JsonHandle largestRootMember(const LibraryApi& api, JsonHandle root, const std::vector<std::u16string>& names) {
  JsonHandle largest{};
  std::uint32_t largestLength = 0;
  for (const std::u16string& name : names) {
    JsonHandle member{};
    if (api.GetAtKey(root, &member, name.c_str()) != PA_S_OK) throw std::runtime_error("GetAtKey failed");
    const std::uint32_t length = writtenLength(api.FastWriter, member);
    // With >= a later member wins a tie, and even a length of 0 selects one. An empty name list
    // leaves the handle zeroed.
    if (length >= largestLength) {
      largest = member;
      largestLength = length;
    }
  }
  return largest;
}

// The document read again 20 times into its largest root member.
Values heapAfterReadsIntoMember(const LibraryApi& api, const std::string& name) {
  const std::vector<std::u16string>& names = rootNames(name);
  const std::u16string& text = documentNamed(name).utf16;
  return heapAfter(api, name, [&](JsonHandle root) {
    // Chosen once, before the first read; all the reads then go through this same handle.
    const JsonHandle member = largestRootMember(api, root, names);
    for (int k = 0; k < kReads; ++k) {
      if (api.Reader(member, text.c_str()) != PA_S_OK) throw std::runtime_error("Reader refused the text");
    }
  });
}

// ---- PutJsonHandle of a 16 MB document ----

const Document& sixteenMegabytes() {
  static const Document text = [] {
    const Document& twitter = documentNamed("twitter");
    // The division rounds down and the added copy takes the total past 16,000,000 bytes. At
    // 600,000 bytes a copy, 26 + 1 = 27 copies make 16,200,000 bytes.
    const int copies = static_cast<int>(16000000 / twitter.utf8.size()) + 1;
    return repeatInArray(twitter, copies);
  }();
  return text;
}

void copyLargeOurs(Stopwatch& watch, const LibraryApi& api) {
  OwnedDocument source(api);
  if (!source.parse(sixteenMegabytes().utf16)) throw std::runtime_error("Reader refused the text");
  watch.start();
  {
    // The block ends before the stopwatch stops, so the time covers making the target, copying
    // into it and destroying it. The source is parsed before the start and freed after the stop.
    OwnedDocument target(api);
    if (api.PutJsonHandle(target.handle(), source.handle()) != PA_S_OK) {
      throw std::runtime_error("PutJsonHandle failed");
    }
    benchmark::DoNotOptimize(target.handle().value);
  }
  watch.stop();
}

void copyLargeRapid(Stopwatch& watch) {
  RapidDocument source;
  source.Parse(sixteenMegabytes().utf16.c_str());
  watch.start();
  {
    RapidDocument target;
    // CopyFrom makes a deep copy in the target's own allocator, so the target doesn't depend on
    // the source's memory for its values. The block times its destruction too.
    target.CopyFrom(source, target.GetAllocator());
    benchmark::DoNotOptimize(target.IsArray());
  }
  watch.stop();
}

// ---- 1,000,000 members added in random order ----

struct ManyNames {
  // Both lists hold the same names in the same order, one for the library and one for nlohmann.
  std::vector<std::u16string> utf16;
  std::vector<std::string> utf8;
};

// Shuffled in UTF-8 and converted afterwards, so the order is shared. Built once, with a fixed
// seed of its own.
const ManyNames& manyNames() {
  static const ManyNames names = [] {
    ManyNames made;
    std::mt19937 random(20261225);
    for (std::uint32_t k = 0; k < kManyMembers; ++k) made.utf8.push_back("member_" + std::to_string(k));
    std::shuffle(made.utf8.begin(), made.utf8.end(), random);
    for (const std::string& name : made.utf8) made.utf16.push_back(utf8ToUtf16(name));
    return made;
  }();
  return names;
}

void manyMembersOurs(Stopwatch& watch, const LibraryApi& api) {
  auto document = std::make_unique<OwnedDocument>(api);
  const JsonHandle root = document->handle();
  watch.start();
  // Each name is new to the root, so every GetAtKey adds one member; the size check after the stop
  // confirms that none was lost.
  for (const std::u16string& name : manyNames().utf16) {
    JsonHandle member{};
    if (api.GetAtKey(root, &member, name.c_str()) != PA_S_OK) throw std::runtime_error("GetAtKey failed");
  }
  watch.stop();
  if (api.GetSize(root) != kManyMembers) throw std::runtime_error("members lost");
}

void manyMembersNlohmann(Stopwatch& watch) {
  auto object = std::make_unique<json>(json::object());
  watch.start();
  for (const std::string& name : manyNames().utf8) (*object)[name];
  watch.stop();
}

}  // namespace

void addMemoryRows(Registry& registry, const Libraries& libraries) {
  for (const std::string& doc : documentNames()) {
    for (const LibraryApi* api : libraries) {
      // The row functions capture this by reference but take the document name by value, since the
      // loop variable is gone when they run.
      const LibraryApi& lib = *api;
      registry.addMeasurement("allocations/" + doc, lib.label, [&lib, doc] { return allocationsOurs(lib, doc); });
      registry.addMeasurement("heap_put_string/" + doc, lib.label,
                              [&lib, doc] { return heapAfterPutString(lib, doc); });
      registry.addMeasurement("heap_put_int_root/" + doc, lib.label,
                              [&lib, doc] { return heapAfterPutIntOnRoot(lib, doc); });
      registry.addMeasurement("heap_read_member/" + doc, lib.label,
                              [&lib, doc] { return heapAfterReadsIntoMember(lib, doc); });
    }
    registry.addMeasurement("allocations/" + doc, "rapidjson", [doc] { return allocationsRapid(doc); });
    registry.addMeasurement("allocations/" + doc, "nlohmann", [doc] { return allocationsNlohmann(doc); });
  }
  // The same count of copies as in sixteenMegabytes, times the UTF-8 size, in units of 1,000,000
  // bytes: 27 copies of 600,000 bytes give 16.2. A change to the target size has to be made in
  // both places.
  const Values copyInfo{{"megabytes", static_cast<double>(16000000 / documentNamed("twitter").utf8.size() + 1) *
                                          static_cast<double>(documentNamed("twitter").utf8.size()) / 1e6}};
  const Values memberOps{{"operations", kManyMembers}};
  for (const LibraryApi* api : libraries) {
    const LibraryApi& lib = *api;
    registry.addTask("copy_large/16MB", lib.label, [&lib](Stopwatch& w) { copyLargeOurs(w, lib); }, copyInfo);
    // The count is written out in this row name and in the nlohmann one below, so both must follow
    // a change of kManyMembers.
    registry.addTask("members_random/1000000", lib.label, [&lib](Stopwatch& w) { manyMembersOurs(w, lib); },
                     memberOps);
  }
  registry.addTask("copy_large/16MB", "rapidjson", copyLargeRapid, copyInfo);
  registry.addTask("members_random/1000000", "nlohmann", manyMembersNlohmann, memberOps);
}

}  // namespace bench
