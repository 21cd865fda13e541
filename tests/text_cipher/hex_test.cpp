// The hexadecimal codec of cipher texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/wide.h"
#include "text_cipher/text_cipher.h"

namespace {

using vorn_test::N;

TEST(EncodeHex, TwoUppercaseDigitsPerByteAndNothingElse) {
  const unsigned char bytes[] = {0x00, 0x0F, 0xA5, 0xFF, 0x10, 0x9B};
  std::string out = "stale";
  TextCipher::encodeHex(bytes, sizeof bytes, out);
  EXPECT_EQ(out, "000FA5FF109B");
  TextCipher::encodeHex(bytes, 0, out);
  EXPECT_EQ(out, "");
}

TEST(DecodeHex, PairsDigitsFromTheEnd) {
  struct Case {
    std::u16string text;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {u"000FA5FF", {0x00, 0x0F, 0xA5, 0xFF}},
      {u"0a1B", {0x0A, 0x1B}},            // either case
      {u"abcdef", {0xAB, 0xCD, 0xEF}},
      {u"", {}},
      // Odd lengths: the leading digit is a byte of its own...
      {u"A1B", {0x0A, 0x1B}},
      {u"F", {0x0F}},
      {u"1", {0x01}},
      // ...unless it is 0, which is dropped.
      {u"01B", {0x1B}},
      {u"0", {}},
      {u"000", {0x00}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> out;
    ASSERT_EQ(TextCipher::decodeHex(c.text, out), PA_S_OK) << N(c.text);
    EXPECT_EQ(out, c.bytes) << N(c.text);
  }
}

TEST(DecodeHex, AppendsAfterWhatTheListHolds) {
  std::vector<unsigned char> out = {0x55};
  ASSERT_EQ(TextCipher::decodeHex(u"A1B", out), PA_S_OK);
  EXPECT_EQ(out, (std::vector<unsigned char>{0x55, 0x0A, 0x1B}));
}

TEST(DecodeHex, FailsOnAnyUnitThatIsNotAnAsciiHexDigit) {
  const std::u16string cases[] = {
      u"1G", u"G1", u"AB CD", u" ", u"0x1F", u"-1", u"AB\n",
      u"G12", u"1G2", u"12G",  // odd lengths: the lone leading digit is checked too
      u"\x0661",          // ARABIC-INDIC DIGIT ONE
      u"\xFF21\xFF22",    // fullwidth A and B
      u"A\xD83D\xDE00",   // outside the BMP
      std::u16string(u"A\0B", 3),  // a NUL unit inside the counted text
  };
  for (const std::u16string& text : cases) {
    std::vector<unsigned char> out;
    EXPECT_EQ(TextCipher::decodeHex(text, out), PA_E_FAIL) << N(text);
  }
}

}  // namespace
