// Arbitrary UTF-16 text into a fresh handle through the Reader export.
// Whether the text is accepted or refused, the document holds a tree that
// both writers can write. The compact text of that tree parses again and
// writes again to itself, and the indented text (with the comments) parses
// again to the same compact text. For an accepted text both properties are
// the round trip of the document; for a refused one they show that what the
// parse left behind is a whole tree. For an accepted text, the indented text
// also keeps every comment through a read and a second write and read.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "styled_round_trip.h"
#include "json/writer/fast_writer.h"
#include "json/writer/styled_writer.h"

using namespace vorn_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PString text = textFromBytes(data, size);
  Document doc;
  const PA_RESULT parsed = VORN_PA_JsonValue_Reader(doc.get(), text.c_str());
  FUZZ_CHECK(parsed == PA_S_OK || parsed == PA_E_PARSE);
  if (expectation() == Expectation::Accept) FUZZ_CHECK(parsed == PA_S_OK);
  if (expectation() == Expectation::Refuse) FUZZ_CHECK(parsed == PA_E_PARSE);

  PString compact, indented;
  FUZZ_CHECK(wholeText(VORN_PA_JsonValue_FastWriter, doc.get(), compact));
  FUZZ_CHECK(wholeText(VORN_PA_JsonValue_StyleWriter, doc.get(), indented));
  FUZZ_CHECK(!compact.empty() && compact.back() == '\n');
  FUZZ_CHECK(!indented.empty() && indented.back() == '\n');
  FUZZ_CHECK(nestingOf(compact) <= kNestingBound);
  // The exports' texts (counted, then written into the caller's buffer) are
  // the texts the writers build as strings.
  const Json::Value& value = *reinterpret_cast<const Json::Value*>(doc.get().value);
  FUZZ_CHECK(Json::FastWriter().write(value) == std::u16string(compact.begin(), compact.end()));
  FUZZ_CHECK(Json::StyledWriter().write(value) == std::u16string(indented.begin(), indented.end()));

  checkWrittenTextsParseBack(compact, indented);
  if (parsed == PA_S_OK) {
    checkCommentsSurvive(doc.get(), indented);
    checkStyledRoundTrip(text);
  }
  return 0;
}
