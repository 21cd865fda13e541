// The grouped scans of the token reader agree with a plain scan, at every
// alignment and every position of the unit they stop at: the portable form
// on every build, the SSE2 form where the build has it.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "json/reader/unit_scan.h"

namespace us = Json::unit_scan;

namespace {

using Skip = const char16_t* (*)(const char16_t*, const char16_t*);

struct SkipForm {
  const char* name;
  Skip skip;
  bool (*stops)(char16_t);  // the units the scan must not pass
};

bool stopsSpaces(char16_t unit) { return unit != u' '; }
bool stopsStrings(char16_t unit) { return unit == u'"' || unit == u'\\' || unit == 0; }
bool stopsDigits(char16_t unit) { return unit < u'0' || unit > u'9'; }

const std::vector<SkipForm> kSkipForms = {
    {"spaces by words", us::skipSpaceGroupsByWords, stopsSpaces},
    {"strings by words", us::skipPlainStringGroupsByWords, stopsStrings},
    {"spaces", us::skipSpaceGroups, stopsSpaces},
    {"strings", us::skipPlainStringGroups, stopsStrings},
    {"digits by units", us::skipDigitsByUnits, stopsDigits},
    {"digits", us::skipDigits, stopsDigits},
#if VORN_UNIT_SCAN_SSE2
    {"spaces by SSE2", us::skipSpaceGroupsBySse2, stopsSpaces},
    {"strings by SSE2", us::skipPlainStringGroupsBySse2, stopsStrings},
    {"digits by SSE2", us::skipDigitsBySse2, stopsDigits},
#endif
};

// Every form stops at or before the first unit it must not pass, never
// passes `end`, and leaves fewer than four units unskipped before that stop.
TEST(UnitScan, SkipsStopWhereAPlainScanStops) {
  const char16_t alphabet[] = {u' ', u' ', u'5', u'a', u'"', u'\\', 0, u'\x00E9', u'/', u':', u'0', u'9'};
  std::mt19937 random(3);
  for (const SkipForm& form : kSkipForms) {
    for (int round = 0; round < 2000; ++round) {
      std::vector<char16_t> units(1 + random() % 40);
      const bool mostlyPlain = round % 2 == 0;
      for (char16_t& unit : units) {
        const char16_t passed = !form.stops(u' ') ? u' ' : !form.stops(u'x') ? u'x' : u'7';
        unit = mostlyPlain && random() % 8 != 0 ? passed : alphabet[random() % 12];
      }
      const std::size_t from = random() % units.size();
      const char16_t* begin = units.data() + from;
      const char16_t* end = units.data() + units.size();
      const char16_t* plainStop = begin;
      while (plainStop != end && !form.stops(*plainStop)) ++plainStop;
      const char16_t* stop = form.skip(begin, end);
      ASSERT_LE(stop, plainStop) << form.name;
      ASSERT_GE(stop, begin) << form.name;
      for (const char16_t* unit = begin; unit != stop; ++unit) ASSERT_FALSE(form.stops(*unit)) << form.name;
      ASSERT_LT(plainStop - stop, 4) << form.name;
    }
  }
}

TEST(UnitScan, NarrowingCopiesAsciiUnitsAtEveryLength) {
  std::vector<char16_t> units;
  for (int k = 0; k < 40; ++k) units.push_back(static_cast<char16_t>(u'+' + k % 60));
  using Narrow = void (*)(const char16_t*, std::size_t, char*);
  std::vector<Narrow> forms = {us::narrowAsciiByUnits, us::narrowAscii};
#if VORN_UNIT_SCAN_SSE2
  forms.push_back(us::narrowAsciiBySse2);
#endif
  for (Narrow narrow : forms) {
    for (std::size_t count = 0; count <= units.size(); ++count) {
      std::string text(count + 1, '#');
      narrow(units.data(), count, &text[0]);
      for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(text[i], static_cast<char>(units[i]));
      ASSERT_EQ(text[count], '#');
    }
  }
}

TEST(UnitScan, TerminatedLengthAtEveryAlignmentAndLength) {
  using Length = std::size_t (*)(const char16_t*);
  std::vector<std::pair<const char*, Length>> forms = {{"by words", us::terminatedLengthByWords},
                                                       {"chosen", us::terminatedLength}};
#if VORN_UNIT_SCAN_SSE2
  forms.emplace_back("by SSE2", us::terminatedLengthBySse2);
#endif
  for (const auto& form : forms) {
    for (std::size_t offset = 0; offset < 16; ++offset) {
      for (std::size_t length = 0; length < 40; ++length) {
        // Room up to the next 16-byte boundary after the NUL, which the
        // grouped forms may read.
        std::vector<char16_t> units(offset + length + 16, u'x');
        units[offset + length] = 0;
        EXPECT_EQ(form.second(units.data() + offset), length)
            << form.first << ", offset " << offset << ", length " << length;
      }
    }
  }
}

}  // namespace
