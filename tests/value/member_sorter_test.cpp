// MemberSorter against a stable sort of the same names: name order, equal
// names in text order, the count of distinct names; for objects in order,
// in runs, reversed and shuffled, and for shapes met again (the remembered
// order) beside shapes that differ only after the eighth unit of a name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "json/value/member.h"
#include "json/value/entry_key.h"
#include "json/value/member_sorter.h"

namespace {

// Names with the same first four or eight units, short and long ones, one
// empty, units above 0x7FFF, and duplicates.
const std::vector<std::u16string> kNames = {
    u"",         u"a",         u"B",          u"ab",          u"abc",
    u"abcd",     u"abcdefgh",  u"abcdefghi",  u"abcdefghij",  u"abcdefghijklmnop",
    u"abcdefghijklmnoq",       u"profile_background_color",  u"profile_background_image",
    u"\u00E9",   u"\U0001F600", u"\uE000",   u"id",          u"id_str",
    u"a",        u"abcdefghi", u"profile_background_color",
};

struct Members {
  explicit Members(const std::vector<std::u16string>& names) : count(static_cast<std::uint32_t>(names.size())) {
    storage.reset(new Json::Member[names.size()]);
    for (std::size_t k = 0; k < names.size(); ++k) {
      storage[k].assignName(names[k].c_str(), static_cast<std::uint32_t>(names[k].size()));
    }
  }
  std::unique_ptr<Json::Member[]> storage;
  std::uint32_t count;
};

// What the sorter must give: positions in name order, equal names in text
// order, each marked when the next has the same name.
std::vector<Json::SortedMember> expectedOrder(const std::vector<std::u16string>& names) {
  std::vector<std::uint32_t> positions(names.size());
  for (std::uint32_t k = 0; k < positions.size(); ++k) positions[k] = k;
  std::stable_sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
    return Json::compareNames(names[a].c_str(), names[b].c_str()) < 0;
  });
  std::vector<Json::SortedMember> order;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const bool repeated = k + 1 < positions.size() && names[positions[k]] == names[positions[k + 1]];
    order.push_back(Json::SortedMember{positions[k], repeated});
  }
  return order;
}

std::string describe(const std::vector<Json::SortedMember>& order) {
  std::string text;
  for (const Json::SortedMember& member : order) {
    text += std::to_string(member.position) + (member.sameNameFollows ? "=" : "") + " ";
  }
  return text;
}

void expectSorted(Json::MemberSorter& sorter, const std::vector<std::u16string>& names, const std::string& what) {
  const Members members(names);
  const std::uint32_t distinct = sorter.sort(members.storage.get(), members.count);
  const std::vector<Json::SortedMember> expected = expectedOrder(names);
  EXPECT_EQ(describe(sorter.order()), describe(expected)) << what;
  std::uint32_t expectedDistinct = 0;
  for (const Json::SortedMember& member : expected) expectedDistinct += member.sameNameFollows ? 0 : 1;
  EXPECT_EQ(distinct, expectedDistinct) << what;
}

TEST(MemberSorter, OrdersLikeAStableSortWhateverTheRunsInTheText) {
  std::vector<std::u16string> inOrder = kNames;
  std::stable_sort(inOrder.begin(), inOrder.end(), [](const std::u16string& a, const std::u16string& b) {
    return Json::compareNames(a.c_str(), b.c_str()) < 0;
  });
  std::vector<std::u16string> reversed(inOrder.rbegin(), inOrder.rend());
  std::vector<std::u16string> twoRuns(inOrder.begin() + 7, inOrder.end());
  twoRuns.insert(twoRuns.end(), inOrder.begin(), inOrder.begin() + 7);
  Json::MemberSorter sorter;
  expectSorted(sorter, {}, "no members");
  expectSorted(sorter, {u"x"}, "one member");
  expectSorted(sorter, inOrder, "in order");
  expectSorted(sorter, reversed, "reversed");
  expectSorted(sorter, twoRuns, "two runs");
  std::mt19937 random(7);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<std::u16string> names = kNames;
    std::shuffle(names.begin(), names.end(), random);
    names.resize(1 + random() % names.size());
    expectSorted(sorter, names, "shuffled, trial " + std::to_string(trial));
  }
}

TEST(MemberSorter, AShapeMetAgainKeepsItsOrderAndOneThatDiffersLateIsSortedAfresh) {
  std::vector<std::u16string> shape = kNames;
  std::mt19937 random(11);
  std::shuffle(shape.begin(), shape.end(), random);
  Json::MemberSorter sorter;
  expectSorted(sorter, shape, "first time");
  expectSorted(sorter, shape, "second time");
  // The same names but one, which differs only in its last unit: the first
  // eight units of every name, and so the digest, are those of the shape.
  std::vector<std::u16string> changed = shape;
  for (std::u16string& name : changed) {
    if (name == u"abcdefghijklmnop") name = u"abcdefghijklmnoa";
  }
  expectSorted(sorter, changed, "a name changed after its eighth unit");
  // One name one unit longer or shorter after the eighth unit.
  for (std::u16string& name : changed) {
    if (name == u"abcdefghijklmnoa") name = u"abcdefghijklmno";
  }
  expectSorted(sorter, changed, "a name cut after its eighth unit");
  expectSorted(sorter, shape, "the first shape again");
}

}  // namespace
