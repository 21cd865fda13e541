// The hexadecimal codec of cipher texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/wide.h"
#include "text_cipher/text_cipher.h"

namespace {

using vorn_test::N;

std::string encodeHex(const unsigned char* bytes, std::size_t count) {
  std::u16string units(2 * count, u'#');
  TextCipher::encodeHexUnits(bytes, count, &units[0]);
  return std::string(units.begin(), units.end());
}

PA_RESULT decodeHex(const std::u16string& text, std::vector<unsigned char>& out) {
  out.assign((text.size() + 1) / 2, 0xEE);
  std::size_t written = 0;
  const PA_RESULT result = TextCipher::decodeHexInto(text.data(), text.size(), out.data(), written);
  out.resize(written);
  return result;
}

TEST(EncodeHex, TwoUppercaseDigitsPerByteAndNothingElse) {
  const unsigned char bytes[] = {0x00, 0x0F, 0xA5, 0xFF, 0x10, 0x9B};
  EXPECT_EQ(encodeHex(bytes, sizeof bytes), "000FA5FF109B");
  EXPECT_EQ(encodeHex(bytes, 0), "");
  // Every byte value, as the pipeline meets them.
  for (unsigned value = 0; value < 256; ++value) {
    const unsigned char byte = static_cast<unsigned char>(value);
    const char* digits = "0123456789ABCDEF";
    EXPECT_EQ(encodeHex(&byte, 1), std::string({digits[value >> 4], digits[value & 0x0F]}));
  }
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
      // Long enough for eight digits at a time, odd and even.
      {u"123456789ABCDEF0a", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x0A}},
      {u"0123456789abcdef0123", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> out;
    ASSERT_EQ(decodeHex(c.text, out), PA_S_OK) << N(c.text);
    EXPECT_EQ(out, c.bytes) << N(c.text);
  }
}

TEST(DecodeHex, FailsOnAnyUnitThatIsNotAnAsciiHexDigit) {
  const std::u16string cases[] = {
      u"1G", u"G1", u"AB CD", u" ", u"0x1F", u"-1", u"AB\n",
      u"G12", u"1G2", u"12G",  // odd lengths: the lone leading digit is checked too
      u"0123456789ABCDEG", u"0123456789AB\u0130DEF",  // inside eight digits at a time
      u"\x0661",          // ARABIC-INDIC DIGIT ONE
      u"\xFF21\xFF22",    // fullwidth A and B
      u"A\xD83D\xDE00",   // outside the BMP
      std::u16string(u"A\0B", 3),  // a NUL unit inside the counted text
  };
  for (const std::u16string& text : cases) {
    std::vector<unsigned char> out;
    EXPECT_EQ(decodeHex(text, out), PA_E_FAIL) << N(text);
  }
}

}  // namespace
