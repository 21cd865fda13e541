// The strict check on its own: runs of plain string units and of spaces are
// taken four units at a time, so every kind of unit is placed at every
// offset of such a run, and the fault must be found exactly where it is.

#include <gtest/gtest.h>

#include <string>

#include "strict_syntax.h"

namespace {

std::u16string run(char16_t unit, std::size_t count) { return std::u16string(count, unit); }

TEST(StrictSyntax, FindsEveryUnitOfAStringAtEveryOffsetOfARun) {
  const struct {
    char16_t unit;
    bool plain;  // stands for itself in a string
  } units[] = {
      {u'a', true},     {u' ', true},      {u'~', true},     {u'\x7F', true},  {u'\x00E9', true},
      {u'\x4E16', true}, {u'\t', false},   {u'\x1F', false}, {u'\n', false},   {u'\xD800', false},
      {u'\xDC00', false},
  };
  for (std::size_t offset = 0; offset <= 11; ++offset) {
    for (const auto& c : units) {
      const std::u16string text = u"[\"" + run(u'a', offset) + c.unit + run(u'b', 9) + u"\"]";
      vornjson::SyntaxFault fault;
      const bool valid = vornjson::checkStrictSyntax(text, fault);
      EXPECT_EQ(valid, c.plain) << "unit " << static_cast<unsigned>(c.unit) << " after " << offset;
      if (!c.plain) {
        EXPECT_EQ(fault.offset, 2 + offset) << "unit " << static_cast<unsigned>(c.unit);
      }
    }
    // A quotation mark or a backslash in the run ends the string or starts an escape.
    vornjson::SyntaxFault fault;
    EXPECT_FALSE(vornjson::checkStrictSyntax(u"[\"" + run(u'a', offset) + u"\"" + run(u'b', 9) + u"\"]", fault));
    EXPECT_EQ(fault.offset, 3 + offset) << fault.message;
    EXPECT_TRUE(vornjson::checkStrictSyntax(u"[\"" + run(u'a', offset) + u"\\n" + run(u'b', 9) + u"\"]", fault))
        << fault.message;
    EXPECT_FALSE(vornjson::checkStrictSyntax(u"[\"" + run(u'a', offset) + u"\\q" + run(u'b', 9) + u"\"]", fault));
    EXPECT_EQ(fault.offset, 2 + offset) << fault.message;
  }
}

TEST(StrictSyntax, FindsTheEndOfEveryRunOfSpaces) {
  for (std::size_t count = 0; count <= 11; ++count) {
    vornjson::SyntaxFault fault;
    const std::u16string spaces = run(u' ', count);
    EXPECT_TRUE(vornjson::checkStrictSyntax(spaces + u"[" + spaces + u"1" + spaces + u"]" + spaces, fault))
        << count << ": " << fault.message;
    EXPECT_FALSE(vornjson::checkStrictSyntax(u"[" + spaces + u"x]", fault));
    EXPECT_EQ(fault.offset, 1 + count) << fault.message;
    EXPECT_FALSE(vornjson::checkStrictSyntax(u"[1]" + spaces + u"\t x", fault));
    EXPECT_EQ(fault.offset, 3 + count + 2) << fault.message;
  }
}

}  // namespace
