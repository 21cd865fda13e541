// Known answers for the portable MD5 and RC4 that key and run the cipher
// where the platform has no provider of its own.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "text_cipher/md5.h"
#include "text_cipher/rc4.h"

namespace {

// Compares MD5 digests and RC4 key streams with fixed answers, all written as uppercase
// hexadecimal text. Digests pass from md5 through md5Hex and hexOf to a string; the RC4 keys go
// the other way through bytesOf before the cipher runs over a buffer in place. An Rc4 object keeps
// its position in the key stream, so a test that needs the stream from its start builds a new
// object from the key. hexOf checks no bounds: its caller must have count bytes ready.
std::string hexOf(const unsigned char* bytes, std::size_t count) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (std::size_t k = 0; k < count; ++k) {
    text.push_back(digits[bytes[k] >> 4]);
    text.push_back(digits[bytes[k] & 0x0F]);
  }
  return text;
}

// The length is passed beside the pointer, so the string's terminator is not hashed, and the empty
// message goes in as a valid pointer with length 0.
std::string md5Hex(const std::string& message) {
  const auto digest = TextCipher::md5(reinterpret_cast<const unsigned char*>(message.data()),
                                      message.size());
  return hexOf(digest.data(), digest.size());
}

TEST(Md5, Rfc1321TestSuite) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  // The quotes keep the empty message visible in a failure report.
  for (const Case& c : cases) EXPECT_EQ(md5Hex(c.message), c.digest) << '"' << c.message << '"';
}

// The padding needs a second block from 56 bytes in each block on; the
// lengths around 56 and 64 catch an off-by-one there. Digests from hashlib.
TEST(Md5, LengthsAroundThePaddingBoundary) {
  // Padding adds a 0x80 byte and an eight-byte length, at least 9 bytes in all: 55 + 9 = 64 fills
  // one block exactly, while 56 + 9 = 65 spills into a second. 119 and 120 are the same edge one
  // block later, 128 against 129.
  struct Case {
    std::size_t length;
    const char* digest;
  };
  const Case cases[] = {
      {55, "EF1772B6DFF9A122358552954AD0DF65"},  {56, "3B0C8AC703F828B04C6C197006D17218"},
      {57, "652B906D60AF96844EBD21B674F35E93"},  {63, "B06521F39153D618550606BE297466D5"},
      {64, "014842D480B571495A4A0363793F7367"},  {65, "C743A45E0D2E6A95CB859ADAE0248435"},
      {119, "8A7BD0732ED6A28CE75F6DABC90E1613"}, {120, "5F61C0CCAD4CAC44C75FF505E1F1E537"},
      {128, "E510683B3F5FFE4093D021808BC6FF70"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(md5Hex(std::string(c.length, 'a')), c.digest) << c.length << " x 'a'";
  }
}

// Takes two digits per byte in either case, so "0102" gives 1, 2. The k + 1 bound drops an
// unpaired last digit, and stoul throws on a pair like "GG".
std::vector<unsigned char> bytesOf(const std::string& hex) {
  std::vector<unsigned char> bytes;
  for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(k, 2), nullptr, 16)));
  }
  return bytes;
}

// RFC 6229, the two 128-bit keys: 16 key stream bytes at each offset.
// Checked against an independent RC4 (scripts/cipher_vectors.py --rfc6229).
TEST(Rc4, Rfc6229KeyStreamFor128BitKeys) {
  struct Offset {
    std::size_t offset;
    const char* stream;
  };
  struct Key {
    const char* key;
    std::vector<Offset> offsets;
  };
  const Key keys[] = {
      {"0102030405060708090A0B0C0D0E0F10",
       {{0, "9AC7CC9A609D1EF7B2932899CDE41B97"},    {16, "5248C4959014126A6E8A84F11D1A9E1C"},
        {240, "065902E4B620F6CC36C8589F66432F2B"},  {256, "D39D566BC6BCE3010768151549F3873F"},
        {496, "B6D1E6C4A5E4771CAD79538DF295FB11"},  {512, "C68C1D5C559A974123DF1DBC52A43B89"},
        {752, "C5ECF88DE897FD57FED301701B82A259"},  {768, "ECCBE13DE1FCC91C11A0B26C0BC8FA4D"},
        {1008, "E7A72574F8782AE26AABCF9EBCD66065"}, {1024, "BDF0324E6083DCC6D3CEDD3CA8C53C16"},
        {1520, "B40110C4190B5622A96116B0017ED297"}, {1536, "FFA0B514647EC04F6306B892AE661181"},
        {2032, "D03D1BC03CD33D70DFF9FA5D71963EBD"}, {2048, "8A44126411EAA78BD51E8D87A8879BF5"},
        {3056, "FABEB76028ADE2D0E48722E46C4615A3"}, {3072, "C05D88ABD50357F935A63C59EE537623"},
        {4080, "FF38265C1642C1ABE8D3C2FE5E572BF8"}, {4096, "A36A4C301AE8AC13610CCBC12256CACC"}}},
      {"EBB46227C6CC8B37641910833222772A",
       {{0, "720C94B63EDF44E131D950CA211A5A30"},    {16, "C366FDEACF9CA80436BE7C358424D20B"},
        {240, "B3394A40AABF75CBA42282EF25A0059F"},  {256, "4847D81DA4942DBC249DEFC48C922B9F"},
        {496, "08128C469F275342ADDA202B2B58DA95"},  {512, "970DACEF40AD98723BAC5D6955B81761"},
        {752, "3CB89993B07B0CED93DE13D2A11013AC"},  {768, "EF2D676F1545C2C13DC680A02F4ADBFE"},
        {1008, "B60595514F24BC9FE522A6CAD7393644"}, {1024, "B515A8C5011754F59003058BDB81514E"},
        {1520, "3C70047E8CBC038E3B9820DB601DA495"}, {1536, "1175DA6EE756DE46A53E2B075660B770"},
        {2032, "00A542BBA02111CC2C65B38EBDBA587E"}, {2048, "5865FDBB5B48064104E830B380F2AEDE"},
        {3056, "34B21AD2AD44E999DB2D7F0863F0D9B6"}, {3072, "84A9218FC36E8A5F2CCFBEAE53A27D25"},
        {4080, "A2221A11B833CCB498A59540F0545F4A"}, {4096, "5BBEB4787D59E5373FDBEA6C6F75C29B"}}},
  };
  for (const Key& key : keys) {
    const std::vector<unsigned char> keyBytes = bytesOf(key.key);
    // 4112 is the largest offset in the tables plus its 16 bytes, 4096 + 16. A larger offset needs
    // a longer buffer, because hexOf would read past the end.
    std::vector<unsigned char> stream(4112, 0);  // zeros: the output is the key stream
    // The temporary object starts each key's stream at byte 0, and one call yields the bytes for
    // all its offsets.
    TextCipher::Rc4(keyBytes.data(), keyBytes.size()).apply(stream.data(), stream.size());
    for (const Offset& o : key.offsets) {
      EXPECT_EQ(hexOf(stream.data() + o.offset, 16), o.stream) << "key " << key.key << " offset "
                                                               << o.offset;
    }
  }
}

// The cipher feeds RC4 in chunks; the key stream must carry on across calls.
TEST(Rc4, PiecesContinueOneKeyStream) {
  const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  std::vector<unsigned char> data(3001);
  // The cast keeps the low eight bits: k = 37 gives 259 - 256 = 3.
  for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<unsigned char>(k * 7);

  std::vector<unsigned char> whole = data;
  TextCipher::Rc4(key, sizeof key).apply(whole.data(), whole.size());

  std::vector<unsigned char> pieces = data;
  TextCipher::Rc4 rc4(key, sizeof key);
  std::size_t offset = 0;
  // The pieces start at 0, 0, 1, 1000, 2000 and 3000. The empty one must leave the key stream
  // where it is.
  for (std::size_t piece : {0, 1, 999, 1000, 1000, 1}) {
    rc4.apply(pieces.data() + offset, piece);
    offset += piece;
  }
  // If the pieces fell short of the buffer, its tail would still be plain and the next comparison
  // would fail for the wrong reason.
  ASSERT_EQ(offset, data.size());
  EXPECT_EQ(pieces, whole);

  // XOR with the same stream twice restores the input. This needs a new object, since rc4 already
  // stands 3001 bytes into its stream.
  TextCipher::Rc4(key, sizeof key).apply(whole.data(), whole.size());
  EXPECT_EQ(whole, data) << "deciphering is enciphering again from the start";
}

}  // namespace
