// ReaderUtf8 and the UTF-8 writers on the three documents, each in the
// group of its UTF-16 counterpart (parse, or the writer of the same form),
// so that each round times them side by side. The rows are the linked
// library's only: a baseline from before the UTF-8 exports has none.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "corpus.h"
#include "rows.h"

namespace bench {
namespace {

using Utf8Writer = PA_RESULT (*)(JsonHandle, char*, std::uint32_t*);

// One call with room for the whole text and its terminator, on a document
// parsed afresh in the untimed part (as the UTF-16 writer rows do).
void writeUtf8Once(Stopwatch& watch, const std::string& name, bool styled) {
  const Utf8Writer writer = styled ? VORN_PA_JsonValue_StyleWriterUtf8 : VORN_PA_JsonValue_FastWriterUtf8;
  OwnedDocument document;
  if (!document.parse(documentNamed(name).utf16)) throw std::runtime_error("Reader refused the text");
  std::uint32_t length = 0;
  if (writer(document.handle(), nullptr, &length) != PA_S_OK) throw std::runtime_error("writer failed");
  std::vector<char> buffer(std::size_t(length) + 1);
  std::uint32_t count = length + 1;
  watch.start();
  const PA_RESULT result = writer(document.handle(), buffer.data(), &count);
  benchmark::DoNotOptimize(buffer.data());
  watch.stop();
  if (result != PA_S_OK) throw std::runtime_error("writer failed");
}

// ReaderUtf8 into a fresh document of the file's own bytes, then
// DestroyJsonHandle, both timed, as the UTF-16 parse row does.
void parseUtf8(Stopwatch& watch, const std::string& name) {
  const std::string& text = documentNamed(name).utf8;
  watch.start();
  {
    OwnedDocument document;
    if (VORN_PA_JsonValue_ReaderUtf8(document.handle(), text.data(), static_cast<std::uint32_t>(text.size())) !=
        PA_S_OK) {
      throw std::runtime_error("ReaderUtf8 refused the text");
    }
    benchmark::DoNotOptimize(document.handle().value);
  }
  watch.stop();
}

}  // namespace

void addUtf8Rows(Registry& registry) {
  for (const std::string& doc : documentNames()) {
    registry.addTask("parse_utf8/" + doc, "ours", [doc](Stopwatch& w) { parseUtf8(w, doc); }, {}, "parse/" + doc);
    for (const bool styled : {false, true}) {
      const std::string writer = styled ? "styled" : "fast";
      registry.addTask(writer + "_utf8/" + doc, "ours",
                       [doc, styled](Stopwatch& w) { writeUtf8Once(w, doc, styled); }, {}, writer + "/" + doc);
    }
  }
}

}  // namespace bench
