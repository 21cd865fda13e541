// Rows that grow and search containers through the API one call at a time:
// members added in random order, elements appended, lookups of existing
// members. Their targets are against the baseline (no slower than before);
// the peers' rows are for scale.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "corpus.h"
#include "rows.h"

namespace bench {
namespace {

using nlohmann::json;

// Times a container that grows or is searched by one call per item, against nlohmann and RapidJSON
// doing the same work. The library tasks make their document before starting the stopwatch and
// check a size or a count after stopping it, so neither is timed. The member tasks share one set
// of names, built once from a fixed seed, so the library and its peer get the same names in the
// same order. addGrowthRows registers the tasks per library and puts the peers under the same row
// names.
constexpr std::uint32_t kMembers = 100000;
constexpr std::uint32_t kElements = 1000000;

// Distinct member names of the length real keys have, in one fixed random
// order for the insertion and another for the lookups.
struct MemberNames {
  // Position k holds the same name here and in insertOrderUtf8, and the two lookup lists match in
  // the same way.
  std::vector<std::u16string> insertOrder;
  std::vector<std::u16string> lookupOrder;
  std::vector<std::string> insertOrderUtf8;
  std::vector<std::string> lookupOrderUtf8;
};

// Built on the first call and shared by later ones. The fixed seed gives the same two orders on
// each run with the same standard library.
const MemberNames& memberNames() {
  static const MemberNames names = [] {
    MemberNames made;
    std::mt19937 random(20261224);
    for (std::uint32_t k = 0; k < kMembers; ++k) made.insertOrderUtf8.push_back("member_" + std::to_string(k));
    std::shuffle(made.insertOrderUtf8.begin(), made.insertOrderUtf8.end(), random);
    made.lookupOrderUtf8 = made.insertOrderUtf8;
    // The generator has moved on since the first shuffle, so the same names come out in another
    // order and lookups don't follow the insertion.
    std::shuffle(made.lookupOrderUtf8.begin(), made.lookupOrderUtf8.end(), random);
    // Converted after both shuffles, so that the two encodings keep one order.
    for (const std::string& name : made.insertOrderUtf8) made.insertOrder.push_back(utf8ToUtf16(name));
    for (const std::string& name : made.lookupOrderUtf8) made.lookupOrder.push_back(utf8ToUtf16(name));
    return made;
  }();
  return names;
}

// GetAtKey on a name the object lacks adds it, so no value has to be put. The names are distinct,
// so an empty root ends with kMembers members.
void addMembers(const LibraryApi& api, JsonHandle root) {
  for (const std::u16string& name : memberNames().insertOrder) {
    JsonHandle member{};
    if (api.GetAtKey(root, &member, name.c_str()) != PA_S_OK) throw std::runtime_error("GetAtKey failed");
  }
}

void membersRandom(Stopwatch& watch, const LibraryApi& api) {
  auto document = std::make_unique<OwnedDocument>(api);
  watch.start();
  addMembers(api, document->handle());
  watch.stop();
  if (api.GetSize(document->handle()) != kMembers) throw std::runtime_error("members lost");
}

void membersRandomNlohmann(Stopwatch& watch) {
  auto object = std::make_unique<json>(json::object());
  watch.start();
  // For a missing key operator[] inserts a null member, the counterpart of GetAtKey above.
  for (const std::string& name : memberNames().insertOrderUtf8) (*object)[name];
  watch.stop();
}

void elementsAppended(Stopwatch& watch, const LibraryApi& api) {
  auto document = std::make_unique<OwnedDocument>(api);
  const JsonHandle root = document->handle();
  watch.start();
  // Each index equals the current size, so every call appends: k = 0 gives the empty root its
  // first element, k = 1 its second, up to kElements.
  for (std::uint32_t k = 0; k < kElements; ++k) {
    JsonHandle element{};
    if (api.GetAtIndex(root, &element, k) != PA_S_OK) throw std::runtime_error("GetAtIndex failed");
  }
  watch.stop();
  if (api.GetSize(root) != kElements) throw std::runtime_error("elements lost");
}

void elementsAppendedRapid(Stopwatch& watch) {
  auto document = std::make_unique<RapidDocument>();
  // PushBack works only on an array, and a new document is null.
  document->SetArray();
  watch.start();
  for (std::uint32_t k = 0; k < kElements; ++k) document->PushBack(RapidValue(), document->GetAllocator());
  watch.stop();
}

// The object of 100,000 members to look up in, built afresh in the untimed
// part of every run (a tree kept for the whole run would keep one memory
// layout, which alone can make two copies of one library differ).
std::unique_ptr<OwnedDocument> lookupObject(const LibraryApi& api) {
  auto object = std::make_unique<OwnedDocument>(api);
  addMembers(api, object->handle());
  return object;
}

void lookupByGetAtKey(Stopwatch& watch, const LibraryApi& api) {
  const auto document = lookupObject(api);
  const JsonHandle object = document->handle();
  watch.start();
  for (const std::u16string& name : memberNames().lookupOrder) {
    JsonHandle member{};
    api.GetAtKey(object, &member, name.c_str());
    // Uses the result, so the compiler can't drop the work that produced it.
    benchmark::DoNotOptimize(member.value);
  }
  watch.stop();
  // GetAtKey would add a name it did not find, so an unchanged size shows that the loop only
  // looked up.
  if (api.GetSize(object) != kMembers) throw std::runtime_error("a lookup added a member");
}

void lookupByIsMember(Stopwatch& watch, const LibraryApi& api) {
  const auto document = lookupObject(api);
  const JsonHandle object = document->handle();
  std::uint32_t found = 0;
  watch.start();
  // The sum reaches kMembers only if each name counts as 1; checking it afterwards also keeps the
  // results in use.
  for (const std::u16string& name : memberNames().lookupOrder) found += api.isMember(object, name.c_str());
  watch.stop();
  if (found != kMembers) throw std::runtime_error("isMember missed a member");
}

void lookupNlohmann(Stopwatch& watch) {
  // Built on the first call, before the stopwatch starts, and reused by later runs.
  static const json object = [] {
    json made = json::object();
    for (const std::string& name : memberNames().insertOrderUtf8) made[name];
    return made;
  }();
  watch.start();
  for (const std::string& name : memberNames().lookupOrderUtf8) {
    // find leaves the object unchanged, where operator[] would insert a missing name.
    auto member = object.find(name);
    benchmark::DoNotOptimize(member);
  }
  watch.stop();
}

}  // namespace

void addGrowthRows(Registry& registry, const Libraries& libraries) {
  const std::string members = std::to_string(kMembers);
  const Values memberOps{{"operations", kMembers}};
  for (const LibraryApi* api : libraries) {
    // The tasks keep this reference, not a copy, so the LibraryApi must outlive their last run.
    const LibraryApi& lib = *api;
    registry.addTask("members_random/" + members, lib.label,
                     [&lib](Stopwatch& w) { membersRandom(w, lib); }, memberOps);
    registry.addTask("elements_append/" + std::to_string(kElements), lib.label,
                     [&lib](Stopwatch& w) { elementsAppended(w, lib); },
                     {{"operations", kElements}});
    registry.addTask("lookup_getatkey/" + members, lib.label,
                     [&lib](Stopwatch& w) { lookupByGetAtKey(w, lib); }, memberOps);
    registry.addTask("lookup_ismember/" + members, lib.label,
                     [&lib](Stopwatch& w) { lookupByIsMember(w, lib); }, memberOps);
  }
  registry.addTask("members_random/" + members, "nlohmann", membersRandomNlohmann, memberOps);
  registry.addTask("elements_append/" + std::to_string(kElements), "rapidjson", elementsAppendedRapid,
                   {{"operations", kElements}});
  registry.addTask("lookup_getatkey/" + members, "nlohmann", lookupNlohmann, memberOps);
}

}  // namespace bench
