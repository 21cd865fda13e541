// The cipher pipeline and its exports: known answers, the chunked RC4 pass,
// the cipher copy-out, and concurrent use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/wide.h"
#include "text_cipher/md5.h"
#include "text_cipher/rc4.h"
#include "text_cipher/text_cipher.h"
#include "vorn_pa_jsonvalue.h"

namespace {

using vorn_test::N;
using vorn_test::W;

using CipherExport = void(VORN_PA_CALL*)(const PA_WCHAR*, PA_WCHAR*, uint32_t*);

// A NUL-terminated copy in the exports' unit type (wchar_t on Windows).
std::vector<PA_WCHAR> callerText(const std::u16string& text) {
  // Copies unit by unit, so a NUL inside `text` is kept and the vector is then longer than what an
  // export reads as the text.
  std::vector<PA_WCHAR> units(text.begin(), text.end());
  units.push_back(0);
  return units;
}

// Runs an export as a caller should: length query, then a copy of exactly
// that many units. Checks the protocol on the way.
std::u16string run(CipherExport cipherExport, const std::u16string& input) {
  const std::vector<PA_WCHAR> text = callerText(input);
  uint32_t count = 0;
  cipherExport(text.data(), nullptr, &count);
  // This check does not stop the function, so a count of 0 needs its own exit below: count - 1
  // would wrap around and index far outside the buffer.
  EXPECT_GE(count, 1u) << "the length query counts the terminator";
  if (count == 0) return {};
  // One unit more than the export is told about. That last unit keeps its 0x7777 fill only if the
  // export respects the capacity, which the final check looks at.
  std::vector<PA_WCHAR> buffer(count + 1, static_cast<PA_WCHAR>(0x7777));
  uint32_t capacity = count;
  cipherExport(text.data(), buffer.data(), &capacity);
  EXPECT_EQ(capacity, count) << "*count keeps its entry value";
  EXPECT_EQ(buffer[count - 1], 0) << "terminated at index *count - 1";
  EXPECT_EQ(buffer[count], 0x7777) << "nothing written past *count units";
  // Drops the terminator. For the empty text count is 1 and the result is empty, which is also how
  // a failed Decrypt appears.
  return std::u16string(buffer.begin(), buffer.begin() + (count - 1));
}

std::u16string encrypt(const std::u16string& text) { return run(VORN_PA_JsonValue_Encrypt, text); }
std::u16string decrypt(const std::u16string& text) { return run(VORN_PA_JsonValue_Decrypt, text); }

std::u16string repeated(const std::u16string& piece, int times) {
  std::u16string text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

// ---- Known answers -----------------------------------------------------------
//
// kDefaultKey, kLongCipher, the rows of cipherTable() and the key stream
// tail below are the output of scripts/cipher_vectors.py, which models the
// cipher independently of this library with Python's hashlib (MD5) and a few
// lines of RC4; rerun it to regenerate them. They hold for the default pass
// phrase only, so the fixture skips them for a library built with another.

// MD5 of the default pass phrase.
const unsigned char kDefaultKey[16] = {0x13, 0xB9, 0x58, 0x41, 0xBF, 0x26, 0xA6, 0x61,
                                       0x00, 0xA2, 0xB6, 0xE6, 0x3A, 0xE2, 0x0E, 0x00};

// Compares MD5 digests, not the phrases themselves: the digest is the RC4 key, and the known
// cipher texts depend on nothing else in the build's phrase.
bool builtWithDefaultPassPhrase() {
  const std::string_view phrase = TextCipher::cipherPassPhrase();
  const TextCipher::Md5Digest key =
      TextCipher::md5(reinterpret_cast<const unsigned char*>(phrase.data()), phrase.size());
  return std::equal(key.begin(), key.end(), kDefaultKey);
}

// The cipher text of 200 x u"abcd\x00E9f\x20AC": 2000 bytes of UTF-8 and the
// NUL, enciphered in chunks of 1000, 1000 and 1 byte.
constexpr char kLongCipher[] =
    "9E15AE9FF6977FD64B2B58B503384FC6E6AB6AD767295587D0DB131A0FA574FCE2ACD3E305DEA73CA9B5ADE5294EE73E"
    "5F905886769A30BF1E928E13029C5675778F8F7541420811AD227B8EDF291444162A478022ADEACE89A236982AF9A9AC"
    "594EABC4F0EFC435BE83938AB77D93E0E74AB2607394022D2E6F0C31B825D681A8D2E4B15C0CD20DB3B093E004ACBADE"
    "EF28FD6B1D77D97462EB2E0134ED29235D712727C6A35E06CB9546390C37A00B8F7615C00D6AF95EFFF97B4461A6405E"
    "0007588BFD5B3ADBD19D29FC324B8733FF47786DB688407EECE2EAFA7AD5911A51D7375B1F60070034D48B8F711FD1DF"
    "39E88127F308D30664B1541B066618B3BA612BB68824A50C46D15EF874C6FE0657FB94CCB82FE5FF8D572EC362934519"
    "935B4D9339B902FCF5A447FF2480BE359F36D1E7D9750C34982215246C456AAC9DC733616851CB3943B3C151E43DA048"
    "D4789A2285A23AC35D8813BB9730C2F21478E2B3267F248A7ABCF5312AEA6FDC41E1608AE722D7006F1ADEDFDCF68A43"
    "23A2FC7373992FE2C2B986B28C096279718CDA0C2E57634A3E3E3215310ED1380D089436C3502EE4788338A645231C2A"
    "311225BDFBC1EFE454366B77A6535A3E85BF16F54CAFF2E2B1BC8100A7EC19CE606FFBC79BD7C2111BDD487354F5712B"
    "84323716A0C461C482CC171D5110638EA1365A42CA5CA838DF96C9D46A7D4899BCE00689BD1699CB94189909C0F48545"
    "6639D04C9E621B2AA4CA2ACA035D0AAAE7CE861603DD3F05CAB2110AB1C01ACABC23AA2855818CB5C3C2B23CA35908A9"
    "6C2430117E90F8DB3F2F0974E4F2A9057CA8B0EBDAD6F77BFC00DBA4E6490E7CD47D415AE0FE44F150E580E6A35456A8"
    "19898B7B1A33CB3A202F52F2D2F843DF4D2C5A4F413EE91D8C03F536E7130D32BB8D31A934F6562B5B711B1901BA8BDE"
    "D089C58F9A8A96454A84F201E4CCE81BB1B156948D54D359CCAB2A657CD88E4C3EF5303CB0AB86295230027D472B560A"
    "2992AB13A1A3D3FB2890E8C9D9A3DA5F91CB4DF679CD535B5B54D753566AA56A3317BF4FD49EFEDC7FEB15B7BA70DCB9"
    "A153C98FC3DB0BF0FADFC41ACB6AD6C22F9E0A586F3B6B72703F20A23BE01D98F468A40F929A6D9339F69505266E1E82"
    "90BEBD308156B86F997FAF772FE89C288981D3E51DFC8C8DBD3D5C19D87AFFE8D25CD46BA32E6B47A2E3CFC1995DA2C0"
    "51A6DD78BC5F7F02973CA2A0A695944DC55F4D13DF131C26552310A73BA403202794EAD5A7C654164AA7501DC51B73EF"
    "B0690837D98617129FCE91A10342B9281973E52164041D4B6542CF143A888A797CD1B4F4205D60FCC36163157B25B766"
    "A7D1BDE27E1C01587E83FAAEB4662FCD3753CD1223C1B2E368F197EE46887794E0D1331F58C6820D1B1C3C935937A8D5"
    "0BF3B34BC1BBBF6AC096FB4891D776909F8D3ABD0D53D1F7A6119B3D1B43D7FD44FD97019B6D350B7B49E6719ED9D627"
    "EC9E4540457C2D23768C17830C9F48CAD41914F13508C7642E96EEC6E78B6CAA4B755A44CA5A6854C39F489511B9F2BC"
    "35EA5C11A3DC700F08D66A54EEA6C31B3815F31ECC6A9D28CED6DD31BC689E7CCF9D0DAE187B70202D74600855D0118C"
    "DA15E772C4F551321AA0C41E591D370215A64C8DFA3BFB688F4EC1CEBB1FFE4680148BFCBE64BF4220463959C6A5FF50"
    "CFC59DFC246D2F08670CF977BCDE5BD664A137463831F35CC4B03CD10995B4349C6C9908F5920BE2C9CDFE7B57D4E991"
    "1A9D958F593C78C19D53376162846878E48277E71CD072252FECFEF4A6A3E2391606D6C11CE50C55DFC5E47964EC112B"
    "7ADBA8ADF8B8B8A1B961F41EB5484A47122FEFB866893A85C88011FF448F4889B73E77DF032C0A3431803EDEAD3E506A"
    "0C90FCCEF04DD5B459076C2C10FAAEFDE9D3B75E08B613B06A0751467DC09A150C0C8FD1503EDF53EA11DA87FEB74537"
    "42B0FC067E0C06CDD088D017ECD37EA77C8E0A91F6CF326CE79168F3A54897241CAE0FB65DD2C1DB4146D0E6224A8254"
    "0E30B59AE80CC89457341D4DC481763379968099ABC497EBFCF5F7E33BF04687F806772009113F9E354ECA1B3E2E326F"
    "CE101BFC54EAC1680037CB26753957ED6280A384935E8B4190ABA93E1B215078EEBDE2BA313EDA5DC4A41B4751C42C02"
    "EE12CACEEB94EC08BABAB1A313DAA7CBA422048C75D19791F4B0DB68DD9AA11B152FB6CDF8FF17F0E4CE14B3213EB59E"
    "6C360629C42BCA99590860DA53AECCFC0846D5264AD6A97269420DDE652DE7EF9DD745BD3EC549C38CB2721E21A60454"
    "4CAB6EDA91DD047266D2708B130275DC5F9A5BAB7D2D45F4F50DE0273AFEC922E0E73F19405026EF4E8951EEF688977F"
    "B6DF41170E6285FDB0D42F61CD9D156BEE218355704B3B0BDF2050A1CB501192462D5431CB142A0E4109766602A00020"
    "0A00CA80DC419B3A4A8B9979D61FD5F4A4924077C3F2C0C8F769502F71E917D7FC770AB6D5D64018D81BE82C4381BA01"
    "B1830E91371CB80722763CAD4176B5898876CAA02E428C86847F44F38585709CB46F8B3F067C87AC8BF742C8A5645094"
    "A2B6BDFEB994810614080F90BFFD02E820DA5900BCB2BAF0B1FCF2C0E77365BED54B4F5C53F5460FD9DB8B6E443A3B5B"
    "8890228196C5945A9031EABA46AA497AAD09EB74052A2D8F519349B9C6DD52B65C86F636CE69D2AFDD349DAAC031CAE4"
    "3917829B20AB8CFA64AB1004C3C831371A0D35AC3D1EC1898D4E751CA644642590E473BCE2B2DF97B260642D281D011D"
    "E7D426E4F9B89EF5222E799295D7D06E50FB8FF53D582FFA16A931B10099560022";

// One row drives up to two checks. `text` is separate from `plain` because the way back need not
// restore the input: a lone surrogate in `plain` returns as U+FFFD in `text`.
struct CipherRow {
  std::string name;
  std::optional<std::u16string> plain;  // Encrypt(plain) == cipher; none: a Decrypt-only row
  std::u16string cipher;
  std::u16string text;  // Decrypt(cipher)
};

std::vector<CipherRow> cipherTable() {
  // The literal is split before the f because a hex escape takes every hex digit that follows;
  // unsplit, \x00E9f would be the single unit 0x0E9F. One piece is 4 + 2 + 1 + 3 = 10 bytes of
  // UTF-8, so 200 of them give the 2000 bytes of the long row.
  const std::u16string longText = repeated(u"abcd\x00E9" u"f\x20AC", 200);
  // The terminating NUL is enciphered too, and RC4 is an XOR with a key stream, so the short rows
  // can be checked by hand. "A" is 41 00 and gives BE 77, so the stream starts FF 77. The empty
  // text is 00 alone and gives FF. In the failure row 0077, 00 xor FF is FF, which no UTF-8 text
  // contains, and 77 xor 77 is the closing NUL.
  return {
      // Both ways.
      {"empty text", u"", u"FF", u""},
      {"one ASCII letter", u"A", u"BE77", u"A"},
      {"ASCII sentence", u"Hello, World!", u"B712A1975A123963A6F555B3415C", u"Hello, World!"},
      {"two- and three-byte UTF-8", u"Gr\x00FC\x00DF" u"e \x20AC", u"B8050E47F6A17C142B0595D7",
       u"Gr\x00FC\x00DF" u"e \x20AC"},
      {"outside the BMP", u"x\xD83D\xDE00y", u"87875263B54719", u"x\xD83D\xDE00y"},
      {"2000 bytes of UTF-8, three chunks", longText, W(kLongCipher), longText},
      // A lone surrogate is enciphered as U+FFFD and comes back as such.
      {"lone surrogate", u"a\xD800" u"b", u"9E987246573E", u"a\xFFFD" u"b"},
      // Decrypt only.
      {"lowercase digits", std::nullopt, u"b712a1975a123963a6f555b3415c", u"Hello, World!"},
      {"odd length, leading 0 dropped", std::nullopt, u"0BE77", u"A"},
      {"text ends at the first deciphered NUL", std::nullopt, u"BE778FFB", u"A"},
      // Failures: each gives the empty text.
      {"a space between digits", std::nullopt, u"BE 77", u""},
      {"a trailing space", std::nullopt, u"BE77 ", u""},
      {"a letter beyond F", std::nullopt, u"1G", u""},
      {"a non-ASCII digit", std::nullopt, u"BE\x0661" u"7", u""},
      {"no digits at all", std::nullopt, u"", u""},
      {"the single digit 0", std::nullopt, u"0", u""},
      {"deciphers to byte FF", std::nullopt, u"0077", u""},
      {"deciphers to a stray continuation byte", std::nullopt, u"9EF7CD", u""},
      {"deciphers to a truncated sequence", std::nullopt, u"1DF5CD", u""},
      {"deciphers to an overlong form", std::nullopt, u"3FD8CD", u""},
      {"deciphers to an encoded surrogate", std::nullopt, u"12D74DFB", u""},
      {"deciphers to a code point above U+10FFFF", std::nullopt, u"0BE74D7B35", u""},
  };
}

class KnownAnswers : public ::testing::Test {
 protected:
  // A skip raised in SetUp also keeps the test body from running, so with another pass phrase
  // these tests count as skipped, not failed. Tests that hold for any phrase use plain TEST
  // instead of this fixture.
  void SetUp() override {
    if (!builtWithDefaultPassPhrase()) {
      GTEST_SKIP() << "the known cipher texts are for the default VORN_CIPHER_PASS_PHRASE";
    }
  }
};

TEST_F(KnownAnswers, ExportsMatchTheIndependentTable) {
  for (const CipherRow& row : cipherTable()) {
    // Names the row in every failure below, since all rows share the same two expectations.
    SCOPED_TRACE(row.name);
    if (row.plain) {
      EXPECT_EQ(N(encrypt(*row.plain)), N(row.cipher));
    }
    EXPECT_EQ(N(decrypt(row.cipher)), N(row.text));
  }
}

TEST_F(KnownAnswers, ChunkedPassEqualsOnePassOfRc4) {
  // RC4 over 3001 zero bytes (chunks of 1000, 1000, 1000 and 1): the last 16
  // bytes of the key stream, from the script.
  const std::vector<unsigned char> zeros(3001, 0);
  TextCipher::CryptoBuff out;
  std::uint32_t size = 0;
  ASSERT_TRUE(TextCipher::cipherBytes(TextCipher::Direction::Encrypt, zeros.data(), 3001, out, size));
  ASSERT_EQ(size, 3001u);
  // Exactly two digits for each of the 16 bytes. The # fill is no hex digit, so a position left
  // unwritten shows up in the comparison.
  std::u16string tail(32, u'#');
  TextCipher::encodeHexUnits(out.get() + size - 16, 16, &tail[0]);
  EXPECT_EQ(N(tail), "669D24A2EE9F8E752605622B1E665E3F");
}

// ---- Properties that hold for any pass phrase --------------------------------

// cipherBytes, whatever the platform does it with, equals one pass of the
// portable RC4 keyed with MD5 of the pass phrase, for sizes around the chunk
// boundaries; and deciphering gives the input back.
TEST(CipherBytes, EqualsPortableRc4OfTheMd5KeyAtEveryChunkBoundary) {
  // The key is derived again here from the library's own pass phrase, which is why this test needs
  // no skip for a library built with another one.
  const std::string_view phrase = TextCipher::cipherPassPhrase();
  const TextCipher::Md5Digest key =
      TextCipher::md5(reinterpret_cast<const unsigned char*>(phrase.data()), phrase.size());
  // Sizes on both sides of the multiples of 1000 catch a pass that loses, repeats or re-keys at a
  // boundary. Size 0 checks that an empty input succeeds as well.
  for (std::uint32_t size : {0u, 1u, 999u, 1000u, 1001u, 1008u, 1009u, 2000u, 2001u, 3000u, 5001u}) {
    SCOPED_TRACE(size);
    std::vector<unsigned char> input(size);
    // The values repeat only after 256 bytes, as 31 is odd, and 1000 is no multiple of 256.
    // Neighbouring chunks therefore hold different bytes, and mixing them up changes the result.
    // The first values are 7, 38 and 69.
    for (std::uint32_t k = 0; k < size; ++k) input[k] = static_cast<unsigned char>(k * 31 + 7);
    std::vector<unsigned char> expected = input;
    // Works in place on a copy and in a single call, so `expected` has no chunk boundaries, while
    // `input` stays unchanged for the round trip below.
    TextCipher::Rc4(key.data(), key.size()).apply(expected.data(), expected.size());

    TextCipher::CryptoBuff cipher;
    // Starts at a value that none of the sizes equals, so the check below fails if the call leaves
    // the size unset, even for an empty input.
    std::uint32_t cipherSize = 12345;
    ASSERT_TRUE(TextCipher::cipherBytes(TextCipher::Direction::Encrypt, input.data(), size, cipher,
                                        cipherSize));
    ASSERT_EQ(cipherSize, size);
    // Holds for size 0 too: success must come with a buffer, even when there are no bytes to put
    // in it.
    ASSERT_TRUE(cipher);
    EXPECT_EQ(std::vector<unsigned char>(cipher.get(), cipher.get() + size), expected);

    TextCipher::CryptoBuff plain;
    std::uint32_t plainSize = 0;
    // A separate call starts the key stream from its beginning again, and XOR with the same stream
    // undoes the first pass. A stream carried over from the Encrypt call would not restore the
    // input.
    ASSERT_TRUE(TextCipher::cipherBytes(TextCipher::Direction::Decrypt, cipher.get(), size, plain,
                                        plainSize));
    ASSERT_EQ(plainSize, size);
    EXPECT_EQ(std::vector<unsigned char>(plain.get(), plain.get() + size), input);
  }
}

TEST(CipherText, IsTwoDigitsPerUtf8ByteAndNulAndTheSameEveryTime) {
  // All of these are well-formed UTF-16, which the round trip at the end of the loop relies on.
  // The last text is 700 x 3 = 2100 bytes, so with its NUL it spans three chunks.
  const std::u16string texts[] = {u"", u"A", u"Gr\x00FC\x00DF" u"e", u"\xD83D\xDE00",
                                  repeated(u"\x20AC", 700)};
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(N(text.substr(0, 8)));
    std::string utf8;
    ASSERT_EQ(TextCipher::wideToUtf8(text.c_str(), text.size(), utf8), PA_S_OK);
    const std::u16string cipher = encrypt(text);
    // The + 1 is the enciphered NUL: "A" is one byte of UTF-8 and gives 2 x (1 + 1) = 4 digits,
    // the empty text 2.
    EXPECT_EQ(cipher.size(), 2 * (utf8.size() + 1));
    EXPECT_EQ(cipher.find_first_not_of(u"0123456789ABCDEF"), std::u16string::npos) << N(cipher);
    // The result depends on the text and the key alone. The known answers and the thread test,
    // which compare against results computed earlier, need this.
    EXPECT_EQ(encrypt(text), cipher);
    EXPECT_EQ(N(decrypt(cipher)), N(text));
  }
}

TEST(CipherText, EncryptReadsTheCallersTextUpToItsNul) {
  std::vector<PA_WCHAR> text = callerText(u"AB");
  // The vector keeps its own final NUL, so an export that read past the first one would still stop
  // inside it and report a larger count instead of the 4 digits and terminator expected for "A".
  text.insert(text.begin() + 1, 0);  // "A", NUL, "B", NUL
  uint32_t count = 0;
  VORN_PA_JsonValue_Encrypt(text.data(), nullptr, &count);
  EXPECT_EQ(count, encrypt(u"A").size() + 1);
}

// ---- Cipher copy-out -------------------------------------------------------------

constexpr PA_WCHAR kUntouched = static_cast<PA_WCHAR>(0x7777);

// An export with one input, so that each copy-out rule is checked in the same way for enciphering,
// deciphering and a failure.
struct ExportCase {
  const char* name;
  CipherExport cipherExport;
  std::u16string input;
};

// The input of the Decrypt case is made by encrypt() at run time, so it suits whatever pass phrase
// the library has. The failing case behaves as a result of length 0.
std::vector<ExportCase> exportCases() {
  return {{"Encrypt", VORN_PA_JsonValue_Encrypt, u"Hi"},
          {"Decrypt", VORN_PA_JsonValue_Decrypt, encrypt(u"Hello")},
          {"Decrypt failing", VORN_PA_JsonValue_Decrypt, u"not hex"}};
}

TEST(CipherCopyOut, NullBufferReportsTheLengthWithTerminator) {
  for (const ExportCase& c : exportCases()) {
    SCOPED_TRACE(c.name);
    const std::u16string result = run(c.cipherExport, c.input);
    const std::vector<PA_WCHAR> text = callerText(c.input);
    // With a null buffer the entry value is not a capacity: 999 has to be replaced by the length,
    // not kept or used as a limit.
    uint32_t count = 999;
    c.cipherExport(text.data(), nullptr, &count);
    EXPECT_EQ(count, result.size() + 1);
  }
  // Known lengths: 2 digits for the empty text, 6 for "Hi", 5 letters back.
  EXPECT_EQ(encrypt(u"").size(), 2u);
  // Two bytes and the NUL make three, at two digits each.
  EXPECT_EQ(encrypt(u"Hi").size(), 6u);
  EXPECT_EQ(N(decrypt(encrypt(u"Hello"))), "Hello");
  EXPECT_EQ(decrypt(u"not hex"), u"");
}

TEST(CipherCopyOut, CapacityCutsPadsAndTerminates) {
  for (const ExportCase& c : exportCases()) {
    SCOPED_TRACE(c.name);
    const std::u16string result = run(c.cipherExport, c.input);
    const std::vector<PA_WCHAR> text = callerText(c.input);
    const uint32_t length = static_cast<uint32_t>(result.size());
    // Covers terminator only, cuts, one unit short of fitting, an exact fit and spare room. For
    // "Hi", whose cipher has 6 digits, the capacities are 1, 2, 3, 6, 7 and 10.
    for (uint32_t capacity : {1u, 2u, 3u, length, length + 1, length + 4}) {
      // The failing case has length 0, which puts a capacity of 0 in the list. It would wrap
      // capacity - 1 below, and it follows another rule, tested on its own further down.
      if (capacity == 0) continue;
      SCOPED_TRACE(capacity);
      std::vector<PA_WCHAR> buffer(capacity + 2, kUntouched);
      uint32_t count = capacity;
      c.cipherExport(text.data(), buffer.data(), &count);
      EXPECT_EQ(count, capacity);
      // One unit is kept for the terminator. With 6 digits, capacity 6 copies 5 and ends in one
      // NUL, while capacity 10 copies all 6 and fills the other 4 units with NULs.
      const uint32_t copied = std::min(length, capacity - 1);
      for (uint32_t k = 0; k < copied; ++k) EXPECT_EQ(buffer[k], result[k]) << "unit " << k;
      // Every unit up to the capacity must be NUL, not just the one after the text. The two units
      // behind the capacity must keep their fill.
      for (uint32_t k = copied; k < capacity; ++k) EXPECT_EQ(buffer[k], 0) << "unit " << k;
      EXPECT_EQ(buffer[capacity], kUntouched);
      EXPECT_EQ(buffer[capacity + 1], kUntouched);
    }
  }
}

TEST(CipherCopyOut, CapacityZeroWithABufferWritesNothing) {
  for (const ExportCase& c : exportCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<PA_WCHAR> text = callerText(c.input);
    std::vector<PA_WCHAR> buffer(4, kUntouched);
    uint32_t count = 0;
    c.cipherExport(text.data(), buffer.data(), &count);
    // The count is not turned into a length here: a non-null buffer makes this a copy, and with no
    // room not even a terminator is written.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(buffer, std::vector<PA_WCHAR>(4, kUntouched));
  }
}

TEST(CipherCopyOut, NullTextOrNullCountTouchesNothing) {
  for (CipherExport cipherExport : {VORN_PA_JsonValue_Encrypt, VORN_PA_JsonValue_Decrypt}) {
    std::vector<PA_WCHAR> buffer(8, kUntouched);
    // Equal to the buffer's size, so the capacity alone gives an export no reason to hold back:
    // only the null text does.
    uint32_t count = 8;
    cipherExport(nullptr, buffer.data(), &count);
    EXPECT_EQ(count, 8u);
    cipherExport(nullptr, nullptr, &count);
    EXPECT_EQ(count, 8u);
    // Readable by both exports, as plain text for one and as hex digits for the other, so nothing
    // but the null count can keep the buffer unchanged.
    const std::vector<PA_WCHAR> text = callerText(u"BE77");
    cipherExport(text.data(), buffer.data(), nullptr);
    cipherExport(text.data(), nullptr, nullptr);
    cipherExport(nullptr, nullptr, nullptr);
    EXPECT_EQ(buffer, std::vector<PA_WCHAR>(8, kUntouched));
  }
}

// ---- Threads ---------------------------------------------------------------------

// As run(), without assertions, which stay on the main thread.
std::u16string runQuietly(CipherExport cipherExport, const std::u16string& input) {
  const std::vector<PA_WCHAR> text = callerText(input);
  uint32_t count = 0;
  cipherExport(text.data(), nullptr, &count);
  // At least one unit, because the return statement steps back from end(), which an empty vector
  // would not allow. A count of 0 thus gives an empty text, which the caller can count as a
  // mismatch.
  std::vector<PA_WCHAR> buffer(count == 0 ? 1 : count, static_cast<PA_WCHAR>(0x7777));
  cipherExport(text.data(), buffer.data(), &count);
  return std::u16string(buffer.begin(), buffer.end() - 1);
}

TEST(CipherThreads, ManyThreadsAtOnceGiveTheSameResultsAsOne) {
  const std::vector<std::u16string> texts = {
      u"", u"A", u"Hello, World!", u"x\xD83D\xDE00y", repeated(u"abcd\x00E9" u"f\x20AC", 200),
      repeated(u"0123456789", 350)};
  std::vector<std::u16string> ciphers;
  // Computed on this thread before any other starts. The vector is not changed afterwards, so the
  // threads may read it without a lock.
  for (const std::u16string& text : texts) ciphers.push_back(encrypt(text));

  constexpr int kThreads = 8;
  constexpr int kRounds = 40;
  // Each thread adds only to its own element, so no lock or atomic is needed, and the totals are
  // read after the joins.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is copied because the loop goes on changing it. The rest can be captured by reference,
    // since all threads are joined before those objects go out of scope.
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (std::size_t k = 0; k < texts.size(); ++k) {
          // Threads start at different texts so that different work overlaps.
          const std::size_t i = (k + static_cast<std::size_t>(t)) % texts.size();
          // With 6 texts, thread 2 begins at index 2 and wraps around after index 5. Threads 6 and
          // 7 begin at the same texts as 0 and 1, so equal work overlaps as well.
          if (runQuietly(VORN_PA_JsonValue_Encrypt, texts[i]) != ciphers[i]) ++mismatches[t];
          if (runQuietly(VORN_PA_JsonValue_Decrypt, ciphers[i]) != texts[i]) ++mismatches[t];
        }
      }
    });
  }
  // Joining makes the threads' counts visible here, and a std::thread destroyed while still
  // joinable would end the program.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

}  // namespace
