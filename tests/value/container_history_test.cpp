// Containers grown in every way a caller or the Reader can grow them: each
// history gives the compact text, size and entry count it must, every entry
// reached on the way keeps its address to the end, and a copy reads the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "json/reader/reader.h"
#include "json/value/entries.h"
#include "json/value/value.h"
#include "json/writer/fast_writer.h"
#include "support/text_reader.h"
#include "support/value_lookup.h"
#include "support/wide.h"

using Json::Value;
using vorn_test::N;
using vorn_test::W;

namespace {

struct Step {
  enum Kind { Index, Name, Clear, Parse } kind;
  std::uint32_t index;  // Index
  std::string text;     // Name: the member name; Parse: the JSON text
  int number;           // assigned to the element or member reached
};

Step at(std::uint32_t index, int number) { return Step{Step::Index, index, "", number}; }
Step named(const std::string& name, int number) { return Step{Step::Name, 0, name, number}; }
Step clear() { return Step{Step::Clear, 0, "", 0}; }
Step parse(const std::string& text) { return Step{Step::Parse, 0, text, 0}; }

// A list of steps for one root that starts out null, and what must hold after the last one. size
// runs to the highest index plus one, while count leaves out the gaps: elements 0, 1 and 5 give
// size 6 and count 3.
struct History {
  const char* what;
  std::vector<Step> steps;
  std::string text;  // compact text at the end (no line feed); empty: not written
  std::uint64_t size;
  std::size_t count;  // stored entries
};

// One long name is the other plus a final 2, so they differ only at the end and the shorter sorts
// first. Defined ahead of kHistories, whose initializer reads it.
const std::string kLongName = "a member name long enough to be stored apart";

// Members are listed in the order of their character codes, so B comes before a. The far and the
// largest index leave text empty, as writing them out would mean billions of nulls. In "parsed
// then appended", 3 parsed and 3 added entries give count 6, and index 7 gives size 8.
const std::vector<History> kHistories = {
    {"dense fill", {at(0, 0), at(1, 1), at(2, 2), at(3, 3)}, "[0,1,2,3]", 4, 4},
    {"gap", {at(0, 0), at(1, 1), at(5, 5)}, "[0,1,null,null,null,5]", 6, 3},
    {"out of order", {at(3, 3), at(1, 1), at(2, 2), at(0, 0)}, "[0,1,2,3]", 4, 4},
    {"gap filled later", {at(0, 0), at(3, 3), at(1, 1), at(2, 2), at(4, 4)}, "[0,1,2,3,4]", 5, 5},
    {"sparse reached by the dense run",
     {at(5, 5), at(0, 0), at(1, 1), at(2, 2), at(3, 3), at(4, 4), at(5, 50), at(6, 6)},
     "[0,1,2,3,4,50,6]", 7, 7},
    {"same index twice", {at(0, 1), at(0, 2)}, "[2]", 1, 1},
    {"far index on an empty array", {at(4000000000u, 1)}, "", 4000000001ull, 1},
    {"largest index", {at(0, 0), at(4294967295u, 1)}, "", 4294967296ull, 2},
    {"parsed then appended", {parse("[10,11,12]"), at(3, 3), at(4, 4), at(7, 7)},
     "[10,11,12,3,4,null,null,7]", 8, 6},
    {"parsed then overwritten", {parse("[10,11,12]"), at(1, 1)}, "[10,1,12]", 3, 3},
    {"parsed, cleared, refilled", {parse("[10,11,12]"), clear(), at(1, 1), at(0, 0)}, "[0,1]", 2, 2},
    {"members in order", {named("a", 1), named("b", 2), named("c", 3)}, "{\"a\":1,\"b\":2,\"c\":3}", 3, 3},
    {"members out of order", {named("c", 3), named("a", 1), named("B", 0), named("b", 2)},
     "{\"B\":0,\"a\":1,\"b\":2,\"c\":3}", 4, 4},
    {"same name twice", {named("a", 1), named("a", 2)}, "{\"a\":2}", 1, 1},
    {"long names", {named(kLongName + "2", 2), named(kLongName, 1), named(kLongName + "2", 3)},
     "{\"" + kLongName + "\":1,\"" + kLongName + "2\":3}", 2, 2},
    {"parsed then added around",
     {parse("{\"b\":1,\"d\":2}"), named("c", 3), named("a", 4), named("e", 5), named("b", 6)},
     "{\"a\":4,\"b\":6,\"c\":3,\"d\":2,\"e\":5}", 5, 5},
    {"duplicate names in the text", {parse("{\"x\":1,\"y\":2,\"x\":3}"), named("z", 4)},
     "{\"x\":3,\"y\":2,\"z\":4}", 3, 3},
    {"parsed, cleared, refilled object", {parse("{\"b\":1,\"d\":2}"), clear(), named("d", 1), named("a", 2)},
     "{\"a\":2,\"d\":1}", 2, 2},
    {"parsed again over a grown object", {named("q", 1), parse("{\"b\":1}"), named("a", 2)},
     "{\"a\":2,\"b\":1}", 2, 2},
};

// The compact text without its line feed.
std::string compact(const Value& value) {
  Json::FastWriter writer;
  std::u16string text = writer.write(value);
  // Takes off the line feed the writer ends with; this relies on the text never being empty.
  text.pop_back();
  return N(text);
}

// Where each entry reached since the last Clear or Parse lives, by key.
struct Reached {
  // The pointers are good only while root keeps its entries, so play drops them at each Clear and
  // Parse.
  std::map<std::uint32_t, const Value*> elements;
  std::map<std::string, const Value*> members;
};

// Applies one step to root and notes the address of the entry it reached. A failed ASSERT_TRUE
// leaves only this function, so the caller goes on to the next step.
void play(const Step& step, Value& root, Reached& reached) {
  switch (step.kind) {
    case Step::Index: {
      Value& element = root[step.index];
      element = Value(step.number);
      reached.elements[step.index] = &element;
      break;
    }
    case Step::Name: {
      const std::u16string name = W(step.text);
      Value& member = root[name.c_str()];
      member = Value(step.number);
      reached.members[step.text] = &member;
      break;
    }
    case Step::Clear:
      root.clear();
      reached = Reached();
      break;
    case Step::Parse: {
      vorn_test::TextReader reader;
      ASSERT_TRUE(reader.parseText(W(step.text), root));
      // The parse replaced the contents of root, so older addresses are void. Entries made by the
      // parser are recorded only once a later step reaches them.
      reached = Reached();
      break;
    }
  }
}

// Looks entries up without creating them, so a lost entry shows as a different address instead of
// being quietly added again. The addresses in reached must come from this same root, not from a
// copy.
void expectAddressesKept(const Value& root, const Reached& reached) {
  const vorn_test::ElementLookup elements(root);
  for (const auto& element : reached.elements) {
    EXPECT_EQ(&elements.at(element.first), element.second) << "element " << element.first;
  }
  for (const auto& member : reached.members) {
    EXPECT_EQ(&root.memberOrNull(W(member.first).c_str()), member.second) << "member " << member.first;
  }
}

TEST(ContainerHistories, GiveTheirTextSizeAndCountAndKeepAddresses) {
  for (const History& history : kHistories) {
    SCOPED_TRACE(history.what);
    Value root;
    Reached reached;
    for (const Step& step : history.steps) play(step, root, reached);
    EXPECT_EQ(root.size(), history.size);
    EXPECT_EQ(root.entries().count(), history.count);
    // Counts by iterating as well, since count and the walk must agree and the walk must skip
    // gaps.
    std::size_t walked = 0;
    for (const Json::Entry entry : root.entries()) {
      (void)entry;
      ++walked;
    }
    EXPECT_EQ(walked, history.count);
    if (!history.text.empty()) {
      EXPECT_EQ(compact(root), history.text);
    }
    expectAddressesKept(root, reached);

    // Copying must carry the gaps over as gaps: count stays equal, not just size and text.
    const Value copy(root);
    EXPECT_EQ(copy.size(), history.size);
    EXPECT_EQ(copy.entries().count(), history.count);
    if (!history.text.empty()) {
      EXPECT_EQ(compact(copy), history.text);
    }
  }
}

// Indices in a given order, each element holding its index: the text lists
// them in index order and every element stays where it was created.
void checkIndexOrder(const std::vector<std::uint32_t>& order) {
  Value root;
  // Slots are addressed by index, so order must hold each number from 0 to its size less one
  // exactly once. A larger index would write outside the vector.
  std::vector<const Value*> where(order.size());
  for (std::uint32_t index : order) {
    Value& element = root[index];
    element = Value(static_cast<int>(index));
    where[index] = &element;
  }
  ASSERT_EQ(root.size(), order.size());
  std::uint32_t expected = 0;
  for (const Json::Entry entry : root.entries()) {
    ASSERT_EQ(entry.index(), expected);
    ASSERT_EQ(entry.value().getInt(), static_cast<int>(expected));
    ASSERT_EQ(&entry.value(), where[expected]);
    ++expected;
  }
  // Catches a walk that ends early, which the checks inside the loop would not see.
  EXPECT_EQ(expected, order.size());
  const Value copy(root);
  EXPECT_EQ(compact(copy), compact(root));
}

TEST(ContainerHistories, ManyIndicesInEveryOrder) {
  std::vector<std::uint32_t> order(5000);
  std::iota(order.begin(), order.end(), 0u);
  checkIndexOrder(order);
  // Descending order creates 4999 first, so the array has its full size at once and is then filled
  // from the top down.
  std::reverse(order.begin(), order.end());
  checkIndexOrder(order);
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  checkIndexOrder(order);
}

TEST(ContainerHistories, ManyMembersInRandomOrderOnAParsedObject) {
  Value root;
  vorn_test::TextReader reader;
  ASSERT_TRUE(reader.parseText(W("{\"m0500\":-1,\"m1500\":-2}"), root));
  // Taken before 2998 other members are added, to show that a member made by the parser stays put
  // too.
  const Value* parsedMember = &root.memberOrNull(u"m0500");
  std::vector<int> numbers(3000);
  std::iota(numbers.begin(), numbers.end(), 0);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(11));
  std::map<std::string, const Value*> where;
  for (int number : numbers) {
    char name[8];
    // Padding to four digits makes text order match number order; unpadded, m10 would sort before
    // m9. The name takes 6 of the 8 bytes with its NUL.
    std::snprintf(name, sizeof name, "m%04d", number);
    Value& member = root[W(name).c_str()];
    // The two parsed members keep their values, so the -2 expected below shows that the lookup
    // found the old member and made no new one.
    if (number != 500 && number != 1500) member = Value(number);
    where[name] = &member;
  }
  EXPECT_EQ(where["m0500"], parsedMember);
  EXPECT_EQ(root.memberOrNull(u"m1500").getInt(), -2);
  ASSERT_EQ(root.size(), 3000u);
  std::vector<std::string> names;
  for (const Json::Entry entry : root.entries()) {
    names.push_back(N(entry.name()));
    EXPECT_EQ(&entry.value(), where[names.back()]);
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(names.size(), 3000u);
  const Value copy(root);
  EXPECT_EQ(compact(copy), compact(root));
}

TEST(ContainerHistories, DerivedReferencesSurviveAppendsAcrossManyBlocks) {
  Value root;
  vorn_test::TextReader reader;
  ASSERT_TRUE(reader.parseText(W("[0,1,2]"), root));
  std::vector<const Value*> where;
  for (std::uint32_t index = 0; index < 3; ++index) where.push_back(&vorn_test::elementOrNull(root, index));
  for (std::uint32_t index = 3; index < 100000; ++index) {
    Value& element = root[index];
    element = Value(static_cast<int>(index));
    where.push_back(&element);
  }
  // Checks every 997th element, 101 in all, the last at 99700.
  for (std::uint32_t index = 0; index < 100000; index += 997) {
    ASSERT_EQ(&vorn_test::elementOrNull(root, index), where[index]);
    ASSERT_EQ(vorn_test::elementOrNull(root, index).getInt(), static_cast<int>(index));
  }
  // One past the last element reads as staticNull, just as a gap does.
  EXPECT_EQ(&vorn_test::elementOrNull(root, 100000), &Json::staticNull);
}

}  // namespace
