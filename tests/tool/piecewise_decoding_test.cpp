// A file decoded a piece at a time reads as the same text as when decoded
// whole, whatever sequences the pieces cut; anything the whole decoding
// would refuse or read as UTF-16 is handed back to it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "piecewise_decoding.h"
#include "run_tool.h"
#include "text_encoding.h"

namespace {

class PiecewiseDecoding : public ::testing::Test {
 protected:
  void SetUp() override { folder = tooltest::makeScratchFolder("piecewise"); }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

  std::string file(const std::string& bytes) {
    const std::string path = folder + "/doc.json";
    tooltest::writeBytes(path, bytes);
    return path;
  }

  std::string folder;
};

// Characters of one to four bytes, so that the piece boundaries (every MB)
// fall inside every length of sequence somewhere in the file.
std::string mixedText(std::size_t bytes) {
  std::string text = "[\"";
  while (text.size() < bytes) text += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  return text + "\"]";
}

TEST_F(PiecewiseDecoding, ReadsAsTheWholeDecodingDoes) {
  for (const std::string& bytes : {std::string(), std::string("[1]"), mixedText(3 << 20),
                                   "\xEF\xBB\xBF" + mixedText(1 << 20)}) {
    std::u16string whole;
    vornjson::Encoding encoding;
    vornjson::DecodeFailure failure;
    ASSERT_TRUE(vornjson::decodeDocument(bytes, whole, encoding, failure)) << failure.reason;
    std::u16string pieces;
    ASSERT_TRUE(vornjson::decodeUtf8FileInPieces(file(bytes), pieces)) << bytes.size() << " bytes";
    EXPECT_EQ(pieces, whole) << bytes.size() << " bytes";
  }
}

TEST_F(PiecewiseDecoding, HandsBackWhatItDoesNotDecode) {
  const std::string late = mixedText(2 << 20);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-16 little endian", std::string("\xFF\xFE[\0]\0", 6)},
      {"UTF-16 big endian", std::string("\xFE\xFF\0[\0]", 6)},
      {"an invalid byte after the first piece", late + "\xFF"},
      {"a NUL after the first piece", late + std::string(1, '\0')},
      {"a sequence cut short at the end", late + "\xE2\x82"},
  };
  for (const auto& c : cases) {
    std::u16string text;
    EXPECT_FALSE(vornjson::decodeUtf8FileInPieces(file(c.bytes), text)) << c.what;
  }
}

}  // namespace
