// Heap held by documents, read from the allocator's own counters before and
// after (see heap_probe.h), so nothing slows the library while it works:
// a fresh parse against the peers, and the two histories that can leave a
// document holding more than a fresh parse of the same content would
// (numbers replaced in place, and many re-parses into one handle).

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "corpus.h"
#include "heap_probe.h"
#include "rows.h"

namespace bench {
namespace {

using nlohmann::json;

constexpr int kReparses = 20;

double heapSince(std::size_t before) {
  return static_cast<double>(heapInUse()) - static_cast<double>(before);
}

// Counts the values of a document, for bytes per value in the report.
double valueCount(const RapidValue& value) {
  double values = 1;
  if (value.IsObject()) {
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
      values += valueCount(member->value);
    }
  } else if (value.IsArray()) {
    for (const RapidValue& element : value.GetArray()) values += valueCount(element);
  }
  return values;
}

// Heap held by a fresh document of `text` in the given library.
double freshParseHeap(const LibraryApi& api, const std::u16string& text) {
  const std::size_t before = heapInUse();
  OwnedDocument document(api);
  if (!document.parse(text)) throw std::runtime_error("Reader refused the text");
  return heapSince(before);
}

Values heapOurs(const LibraryApi& api, const std::string& name) {
  return {{"heap_bytes", freshParseHeap(api, documentNamed(name).utf16)},
          {"values", valueCount(rapidDocument(name))}};
}

Values heapRapid(const std::string& name) {
  const std::size_t before = heapInUse();
  RapidDocument document;
  document.Parse(documentNamed(name).utf16.c_str());
  return {{"heap_bytes", heapSince(before)}};
}

Values heapNlohmann(const std::string& name) {
  const std::size_t before = heapInUse();
  json document = json::parse(documentNamed(name).utf8);
  return {{"heap_bytes", heapSince(before)}};
}

// Every number below `at`, depth first, in document order.
void collectNumbers(const LibraryApi& api, JsonHandle at, std::vector<JsonHandle>& numbers) {
  std::uint8_t flag = 0;
  if (api.IsNumeric(at, &flag) == PA_S_OK && flag != 0) {
    numbers.push_back(at);
    return;
  }
  bool isArray = api.IsArray(at, &flag) == PA_S_OK && flag != 0;
  bool isObject = !isArray && api.IsObject(at, &flag) == PA_S_OK && flag != 0;
  if (isArray) {
    const std::uint32_t size = api.GetSize(at);
    for (std::uint32_t k = 0; k < size; ++k) {
      JsonHandle element{};
      if (api.GetAtIndex(at, &element, k) != PA_S_OK) throw std::runtime_error("GetAtIndex failed");
      collectNumbers(api, element, numbers);
    }
  } else if (isObject) {
    std::uint32_t count = 0;
    api.GetMemberNames(at, nullptr, &count);
    std::u16string names(count, u'\0');
    api.GetMemberNames(at, names.data(), &count);
    for (std::size_t begin = 0; begin < names.size() && names[begin] != u'\0';) {
      const std::size_t end = names.find(u'\0', begin);
      JsonHandle member{};
      if (api.GetAtKey(at, &member, names.substr(begin, end - begin).c_str()) != PA_S_OK) {
        throw std::runtime_error("GetAtKey failed");
      }
      collectNumbers(api, member, numbers);
      begin = end + 1;
    }
  }
}

// Parses the document, replaces 9 of every 10 of its numbers with another
// double, and compares the heap it then holds with a fresh parse of its text.
Values heapAfterReplacing(const LibraryApi& api, const std::string& name) {
  std::vector<JsonHandle> numbers;
  numbers.reserve(200000);  // reserved before the first reading: not the document's
  const std::size_t before = heapInUse();
  auto document = std::make_unique<OwnedDocument>(api);
  if (!document->parse(documentNamed(name).utf16)) throw std::runtime_error("Reader refused the text");
  collectNumbers(api, document->handle(), numbers);
  std::size_t replaced = 0;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    if (k % 10 == 0) continue;
    double number = 0;
    api.GetDouble(numbers[k], &number);
    if (api.PutDouble(numbers[k], number + 0.25) != PA_S_OK) throw std::runtime_error("PutDouble failed");
    ++replaced;
  }
  const double held = heapSince(before);
  const std::u16string text = writtenText(api.FastWriter, document->handle());
  document.reset();
  return {{"heap_bytes", held},
          {"fresh_bytes", freshParseHeap(api, text)},
          {"replaced", static_cast<double>(replaced)}};
}

// Parses the three documents in turn into one handle, 20 times, ending with
// `name`, and compares the heap held with a fresh parse of `name`.
Values heapAfterReparses(const LibraryApi& api, const std::string& name) {
  const std::vector<std::string>& names = documentNames();
  std::size_t last = 0;
  while (names[last] != name) ++last;
  const std::size_t before = heapInUse();
  auto document = std::make_unique<OwnedDocument>(api);
  for (int k = kReparses - 1; k >= 0; --k) {
    const std::string& next = names[(last + names.size() * kReparses - k) % names.size()];
    if (!document->parse(documentNamed(next).utf16)) throw std::runtime_error("Reader refused " + next);
  }
  const double held = heapSince(before);
  document.reset();
  return {{"heap_bytes", held}, {"fresh_bytes", freshParseHeap(api, documentNamed(name).utf16)}};
}

}  // namespace

void addHeapRows(Registry& registry, const Libraries& libraries) {
  for (const std::string& doc : documentNames()) {
    for (const LibraryApi* api : libraries) {
      const LibraryApi& lib = *api;
      registry.addMeasurement("heap/" + doc, lib.label, [&lib, doc] { return heapOurs(lib, doc); });
      registry.addMeasurement("heap_reparse/" + doc, lib.label,
                              [&lib, doc] { return heapAfterReparses(lib, doc); });
    }
    registry.addMeasurement("heap/" + doc, "rapidjson", [doc] { return heapRapid(doc); });
    registry.addMeasurement("heap/" + doc, "nlohmann", [doc] { return heapNlohmann(doc); });
  }
  for (const LibraryApi* api : libraries) {
    const LibraryApi& lib = *api;
    registry.addMeasurement("heap_replace/canada", lib.label,
                            [&lib] { return heapAfterReplacing(lib, "canada"); });
  }
}

}  // namespace bench
