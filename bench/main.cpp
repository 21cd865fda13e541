// The library against two peers, on the same documents, in one run.
//
// Benchmark names are step/document/subject; bench/report.py turns the JSON
// output into the table. Texts are converted and documents parsed outside the
// timed loops; every timed loop does the whole step a caller would.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "documents.h"
#include "heap_probe.h"
#include "library.h"
#include "peers.h"
#include "rc4_reference.h"

namespace bench {
namespace {

using nlohmann::json;

// Sizes of the scaling table: the document this many times inside an array.
constexpr int kScaleFactors[] = {1, 4, 16};
// The cipher's plain text: its UTF-8 form and the NUL byte after it make
// exactly 1 MiB of enciphered bytes.
constexpr std::size_t kCipherBytes = 1u << 20;

struct ScaledText {
  int factor;
  std::u16string utf16;
  double megabytes;  // of its UTF-8 form, 10^6 bytes
};

// An object of a document, reached by `path`, and its member names.
struct ObjectKeys {
  Path path;
  const RapidValue* rapid;
  std::vector<std::u16string> names;
};

// Everything the benchmarks read; built once by prepare().
struct Corpus {
  std::vector<Document> documents;
  std::map<std::string, std::vector<ScaledText>> scaled;
  Document plain;                  // the cipher's input
  std::u16string cipherText;       // Encrypt of plain
  std::vector<std::uint8_t> rc4Bytes;  // plain's UTF-8 form and a NUL
};

Corpus corpus;

// Parsed documents, kept for the steps that start from one.
std::map<std::string, std::unique_ptr<OwnedDocument>> ownParsed;
std::map<std::string, std::unique_ptr<RapidDocument>> rapidParsed;
std::map<std::string, json> nlohmannParsed;
std::map<std::string, std::vector<ObjectKeys>> objectKeys;

const Document& documentNamed(const std::string& name) {
  for (const Document& document : corpus.documents) {
    if (document.name == name) return document;
  }
  throw std::runtime_error("no document " + name);
}

OwnedDocument& ownDocument(const std::string& name) {
  auto& slot = ownParsed[name];
  if (!slot) {
    slot = std::make_unique<OwnedDocument>();
    if (!slot->parse(documentNamed(name).utf16)) throw std::runtime_error("Reader refused " + name);
  }
  return *slot;
}

RapidDocument& rapidDocument(const std::string& name) {
  auto& slot = rapidParsed[name];
  if (!slot) {
    slot = std::make_unique<RapidDocument>();
    slot->Parse(documentNamed(name).utf16.c_str());
    if (slot->HasParseError()) throw std::runtime_error("RapidJSON refused " + name);
  }
  return *slot;
}

const json& nlohmannDocument(const std::string& name) {
  auto found = nlohmannParsed.find(name);
  if (found == nlohmannParsed.end()) {
    found = nlohmannParsed.emplace(name, json::parse(documentNamed(name).utf8)).first;
  }
  return found->second;
}

// Every object of the document, depth first, with the path to it.
void collectObjects(const RapidValue& value, Path& path, std::vector<ObjectKeys>& out) {
  if (value.IsObject()) {
    ObjectKeys keys{path, &value, {}};
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
      keys.names.emplace_back(member->name.GetString(), member->name.GetStringLength());
    }
    out.push_back(std::move(keys));
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
      path.push_back(PathStep{true, std::u16string(member->name.GetString(),
                                                   member->name.GetStringLength()),
                              0});
      collectObjects(member->value, path, out);
      path.pop_back();
    }
  } else if (value.IsArray()) {
    for (rapidjson::SizeType k = 0; k < value.Size(); ++k) {
      path.push_back(PathStep{false, {}, k});
      collectObjects(value[k], path, out);
      path.pop_back();
    }
  }
}

const std::vector<ObjectKeys>& objectsOf(const std::string& name) {
  auto& slot = objectKeys[name];
  if (slot.empty()) {
    Path path;
    collectObjects(rapidDocument(name), path, slot);
  }
  return slot;
}

const json& nlohmannAt(const json& root, const Path& path) {
  const json* at = &root;
  for (const PathStep& step : path) {
    at = step.byName ? &at->at(utf16ToUtf8(step.name)) : &at->at(step.index);
  }
  return *at;
}

// The same checks a reader of the table would make by hand: the library's
// compact text of each document is the document, and the cipher round-trips.
void verify() {
  // Numbers are compared as read with full precision, so both sides hold the
  // double nearest to their text.
  constexpr unsigned kExact = rapidjson::kParseFullPrecisionFlag;
  for (const Document& document : corpus.documents) {
    const std::u16string text =
        writtenText(VORN_PA_JsonValue_FastWriter, ownDocument(document.name).handle());
    RapidDocument original;
    original.Parse<kExact>(document.utf16.c_str());
    RapidDocument reparsed;
    reparsed.Parse<kExact>(text.c_str());
    if (original.HasParseError() || reparsed.HasParseError() || reparsed != original) {
      throw std::runtime_error("the compact text of " + document.name + " differs from it");
    }
  }
  std::uint32_t capacity = 0;
  VORN_PA_JsonValue_Decrypt(corpus.cipherText.c_str(), nullptr, &capacity);
  std::u16string back(capacity, u'\0');
  VORN_PA_JsonValue_Decrypt(corpus.cipherText.c_str(), back.data(), &capacity);
  back.resize(capacity - 1);
  if (back != corpus.plain.utf16) throw std::runtime_error("Decrypt does not give the text back");
}

void prepare() {
  const std::string folder = dataFolder();
  for (const std::string& name : documentNames()) {
    corpus.documents.push_back(loadDocument(folder, name));
  }
  // twitter.json mixes ASCII with multi-byte characters, as a real text does.
  corpus.plain = cipherPlainText(documentNamed("twitter"), kCipherBytes - 1);
  std::uint32_t capacity = 0;
  VORN_PA_JsonValue_Encrypt(corpus.plain.utf16.c_str(), nullptr, &capacity);
  corpus.cipherText.assign(capacity, u'\0');
  VORN_PA_JsonValue_Encrypt(corpus.plain.utf16.c_str(), corpus.cipherText.data(), &capacity);
  corpus.cipherText.resize(capacity - 1);
  corpus.rc4Bytes.assign(corpus.plain.utf8.begin(), corpus.plain.utf8.end());
  corpus.rc4Bytes.push_back(0);
  verify();
}

// The scaled texts, made when the first scaling benchmark starts (outside
// its timed loop), so runs without the scaling rows do not pay for them.
const ScaledText& scaledText(const std::string& name, int factor) {
  if (corpus.scaled.empty()) {
    for (const Document& document : corpus.documents) {
      for (int each : kScaleFactors) {
        Document scaled = repeatInArray(document, each);
        corpus.scaled[document.name].push_back(
            ScaledText{each, std::move(scaled.utf16), scaled.utf8.size() / 1e6});
      }
    }
  }
  for (const ScaledText& text : corpus.scaled.at(name)) {
    if (text.factor == factor) return text;
  }
  throw std::runtime_error("no scaled text");
}

// Runs `body` and reports what it throws as the benchmark's error.
template <typename Body>
void guarded(benchmark::State& state, Body body) {
  try {
    body();
  } catch (const std::exception& failure) {
    state.SkipWithError(failure.what());
  }
}

// ---- parse: a fresh document from the text, then destroyed ----

void parseOurs(benchmark::State& state, const std::string& name) {
  guarded(state, [&] {
    const std::u16string& text = documentNamed(name).utf16;
    for (auto _ : state) {
      OwnedDocument document;
      if (!document.parse(text)) throw std::runtime_error("Reader refused the text");
      benchmark::DoNotOptimize(document.handle().value);
    }
  });
}

void parseRapid(benchmark::State& state, const std::string& name) {
  const std::u16string& text = documentNamed(name).utf16;
  for (auto _ : state) {
    RapidDocument document;
    document.Parse(text.c_str());
    benchmark::DoNotOptimize(document.IsObject());
  }
}

void parseNlohmann(benchmark::State& state, const std::string& name) {
  const std::string& text = documentNamed(name).utf8;
  for (auto _ : state) {
    json document = json::parse(text);
    benchmark::DoNotOptimize(document.is_object());
  }
}

// ---- writers ----

// One call with a buffer that holds the whole text (its length plus the
// terminator: a larger capacity would only add NUL padding to the work).
void writeOursOnce(benchmark::State& state, const std::string& name, WriterExport writer) {
  guarded(state, [&] {
    const JsonHandle handle = ownDocument(name).handle();
    const std::uint32_t capacity = writtenLength(writer, handle) + 1;
    std::vector<PA_WCHAR> buffer(capacity);
    for (auto _ : state) {
      std::uint32_t count = capacity;
      writer(handle, buffer.data(), &count);
      benchmark::DoNotOptimize(buffer.data());
    }
  });
}

// The whole pattern of a caller: ask for the length, allocate, copy, free.
void writeOursQueried(benchmark::State& state, const std::string& name, WriterExport writer) {
  guarded(state, [&] {
    const JsonHandle handle = ownDocument(name).handle();
    for (auto _ : state) {
      std::uint32_t count = 0;
      writer(handle, nullptr, &count);
      ++count;
      auto* buffer = static_cast<PA_WCHAR*>(std::malloc(count * sizeof(PA_WCHAR)));
      writer(handle, buffer, &count);
      benchmark::DoNotOptimize(buffer);
      std::free(buffer);
    }
  });
}

void writeRapid(benchmark::State& state, const std::string& name, bool pretty) {
  const RapidDocument& document = rapidDocument(name);
  for (auto _ : state) {
    RapidBuffer out;
    if (pretty) {
      rapidWritePretty(document, out);
    } else {
      rapidWrite(document, out);
    }
    benchmark::DoNotOptimize(out.GetString());
  }
}

void writeNlohmann(benchmark::State& state, const std::string& name, bool pretty) {
  const json& document = nlohmannDocument(name);
  for (auto _ : state) {
    std::string out = pretty ? document.dump(kIndent) : document.dump();
    benchmark::DoNotOptimize(out.data());
  }
}

// ---- a deep copy of a whole document into a fresh one ----

void copyOurs(benchmark::State& state, const std::string& name) {
  guarded(state, [&] {
    const JsonHandle source = ownDocument(name).handle();
    for (auto _ : state) {
      OwnedDocument target;
      if (VORN_PA_JsonValue_PutJsonHandle(target.handle(), source) != PA_S_OK) {
        throw std::runtime_error("PutJsonHandle failed");
      }
      benchmark::DoNotOptimize(target.handle().value);
    }
  });
}

void copyRapid(benchmark::State& state, const std::string& name) {
  const RapidDocument& source = rapidDocument(name);
  for (auto _ : state) {
    RapidDocument target;
    target.CopyFrom(source, target.GetAllocator());
    benchmark::DoNotOptimize(target.IsObject());
  }
}

void copyNlohmann(benchmark::State& state, const std::string& name) {
  const json& source = nlohmannDocument(name);
  for (auto _ : state) {
    json target = source;
    benchmark::DoNotOptimize(target.is_object());
  }
}

// ---- member lookups: every member of every object, looked up by name ----

std::size_t lookupCount(const std::vector<ObjectKeys>& objects) {
  std::size_t count = 0;
  for (const ObjectKeys& object : objects) count += object.names.size();
  return count;
}

void lookupOurs(benchmark::State& state, const std::string& name) {
  guarded(state, [&] {
    const JsonHandle root = ownDocument(name).handle();
    const std::vector<ObjectKeys>& objects = objectsOf(name);
    std::vector<JsonHandle> handles;
    for (const ObjectKeys& object : objects) handles.push_back(derivedAt(root, object.path));
    for (auto _ : state) {
      for (std::size_t k = 0; k < objects.size(); ++k) {
        for (const std::u16string& key : objects[k].names) {
          JsonHandle member{};
          VORN_PA_JsonValue_GetAtKey(handles[k], &member, key.c_str());
          benchmark::DoNotOptimize(member.value);
        }
      }
    }
    state.counters["lookups"] = static_cast<double>(lookupCount(objects));
  });
}

void lookupRapid(benchmark::State& state, const std::string& name) {
  const std::vector<ObjectKeys>& objects = objectsOf(name);
  for (auto _ : state) {
    for (const ObjectKeys& object : objects) {
      for (const std::u16string& key : object.names) {
        auto member = object.rapid->FindMember(key.c_str());
        benchmark::DoNotOptimize(member);
      }
    }
  }
  state.counters["lookups"] = static_cast<double>(lookupCount(objects));
}

void lookupNlohmann(benchmark::State& state, const std::string& name) {
  const std::vector<ObjectKeys>& objects = objectsOf(name);
  const json& root = nlohmannDocument(name);
  std::vector<const json*> nodes;
  std::vector<std::vector<std::string>> keys;
  for (const ObjectKeys& object : objects) {
    nodes.push_back(&nlohmannAt(root, object.path));
    keys.emplace_back();
    for (const std::u16string& key : object.names) keys.back().push_back(utf16ToUtf8(key));
  }
  for (auto _ : state) {
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      for (const std::string& key : keys[k]) {
        auto member = nodes[k]->find(key);
        benchmark::DoNotOptimize(member);
      }
    }
  }
  state.counters["lookups"] = static_cast<double>(lookupCount(objects));
}

// ---- heap held by a parsed document ----

// Counts the values of a document, for bytes per value in the report.
void countValues(const RapidValue& value, double& values, double& members) {
  values += 1;
  if (value.IsObject()) {
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
      members += 1;
      countValues(member->value, values, members);
    }
  } else if (value.IsArray()) {
    for (const RapidValue& element : value.GetArray()) countValues(element, values, members);
  }
}

void recordHeap(benchmark::State& state, const std::string& name, std::size_t held) {
  double values = 0;
  double members = 0;
  countValues(rapidDocument(name), values, members);
  state.counters["heap_bytes"] = static_cast<double>(held);
  state.counters["values"] = values;
  state.counters["members"] = members;
}

void heapOurs(benchmark::State& state, const std::string& name) {
  guarded(state, [&] {
    const std::u16string& text = documentNamed(name).utf16;
    std::size_t held = 0;
    for (auto _ : state) {
      const std::size_t before = heapInUse();
      OwnedDocument document;
      if (!document.parse(text)) throw std::runtime_error("Reader refused the text");
      held = heapInUse() - before;
    }
    recordHeap(state, name, held);
  });
}

void heapRapid(benchmark::State& state, const std::string& name) {
  const std::u16string& text = documentNamed(name).utf16;
  std::size_t held = 0;
  for (auto _ : state) {
    const std::size_t before = heapInUse();
    RapidDocument document;
    document.Parse(text.c_str());
    held = heapInUse() - before;
  }
  recordHeap(state, name, held);
}

void heapNlohmann(benchmark::State& state, const std::string& name) {
  const std::string& text = documentNamed(name).utf8;
  std::size_t held = 0;
  for (auto _ : state) {
    const std::size_t before = heapInUse();
    json document = json::parse(text);
    held = heapInUse() - before;
  }
  recordHeap(state, name, held);
}

// ---- cipher ----

// One call with a buffer of the result's length plus the terminator.
void cipherOurs(benchmark::State& state, bool encrypt) {
  const std::u16string& input = encrypt ? corpus.plain.utf16 : corpus.cipherText;
  const auto run = encrypt ? VORN_PA_JsonValue_Encrypt : VORN_PA_JsonValue_Decrypt;
  std::uint32_t capacity = 0;
  run(input.c_str(), nullptr, &capacity);
  std::vector<PA_WCHAR> buffer(capacity);
  for (auto _ : state) {
    std::uint32_t count = capacity;
    run(input.c_str(), buffer.data(), &count);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["bytes"] = static_cast<double>(corpus.rc4Bytes.size());
}

void cipherRc4(benchmark::State& state) {
  static const std::uint8_t key[16] = {0x3a, 0x91, 0x0c, 0x5e, 0xd2, 0x47, 0x88, 0x1f,
                                       0xb6, 0x23, 0x7d, 0xe9, 0x54, 0x0a, 0xc3, 0x6f};
  std::vector<std::uint8_t> bytes = corpus.rc4Bytes;
  for (auto _ : state) {
    rc4Pass(key, bytes.data(), bytes.size());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// ---- scaling: the document 1, 4 and 16 times inside an array ----

// The scaled documents parsed for the writer rows, each parsed once and kept
// for the whole run, so the rows may run in any order.
std::map<const ScaledText*, std::unique_ptr<OwnedDocument>> scaledParsed;

OwnedDocument& scaledDocument(const ScaledText& text) {
  auto& slot = scaledParsed[&text];
  if (!slot) {
    slot = std::make_unique<OwnedDocument>();
    if (!slot->parse(text.utf16)) throw std::runtime_error("Reader refused the text");
  }
  return *slot;
}

void scaleParse(benchmark::State& state, const std::string& name, int factor) {
  guarded(state, [&] {
    const ScaledText& text = scaledText(name, factor);
    for (auto _ : state) {
      OwnedDocument document;
      if (!document.parse(text.utf16)) throw std::runtime_error("Reader refused the text");
      benchmark::DoNotOptimize(document.handle().value);
    }
    state.counters["megabytes"] = text.megabytes;
  });
}

void scaleWrite(benchmark::State& state, const std::string& name, int factor,
                WriterExport writer) {
  guarded(state, [&] {
    const ScaledText& text = scaledText(name, factor);
    const JsonHandle handle = scaledDocument(text).handle();
    const std::uint32_t capacity = writtenLength(writer, handle) + 1;
    std::vector<PA_WCHAR> buffer(capacity);
    for (auto _ : state) {
      std::uint32_t count = capacity;
      writer(handle, buffer.data(), &count);
      benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["megabytes"] = text.megabytes;
  });
}

// The same rows for RapidJSON, to tell the machine's share of any growth
// (caches, page faults of fresh memory) from the library's own.
std::map<const ScaledText*, std::unique_ptr<RapidDocument>> rapidScaledParsed;

const RapidDocument& rapidScaledDocument(const ScaledText& text) {
  auto& slot = rapidScaledParsed[&text];
  if (!slot) {
    slot = std::make_unique<RapidDocument>();
    slot->Parse(text.utf16.c_str());
    if (slot->HasParseError()) throw std::runtime_error("RapidJSON refused the text");
  }
  return *slot;
}

void scaleParseRapid(benchmark::State& state, const std::string& name, int factor) {
  guarded(state, [&] {
    const ScaledText& text = scaledText(name, factor);
    for (auto _ : state) {
      RapidDocument document;
      document.Parse(text.utf16.c_str());
      benchmark::DoNotOptimize(document.IsArray());
    }
    state.counters["megabytes"] = text.megabytes;
  });
}

void scaleWriteRapid(benchmark::State& state, const std::string& name, int factor, bool pretty) {
  guarded(state, [&] {
    const ScaledText& text = scaledText(name, factor);
    const RapidDocument& document = rapidScaledDocument(text);
    for (auto _ : state) {
      RapidBuffer out;
      if (pretty) {
        rapidWritePretty(document, out);
      } else {
        rapidWrite(document, out);
      }
      benchmark::DoNotOptimize(out.GetString());
    }
    state.counters["megabytes"] = text.megabytes;
  });
}

// ---- registration ----

void add(const std::string& name, std::function<void(benchmark::State&)> body,
         benchmark::TimeUnit unit = benchmark::kMillisecond) {
  benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); })
      ->Unit(unit)
      ->UseRealTime();
}

// A measurement, not a timing: one run, whatever the repetition flags say.
void addOnce(const std::string& name, std::function<void(benchmark::State&)> body) {
  benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); })
      ->Iterations(1)
      ->Repetitions(1);
}

void registerAll() {
  for (const std::string& doc : documentNames()) {
    add("parse/" + doc + "/ours", [doc](benchmark::State& s) { parseOurs(s, doc); });
    add("parse/" + doc + "/rapidjson", [doc](benchmark::State& s) { parseRapid(s, doc); });
    add("parse/" + doc + "/nlohmann", [doc](benchmark::State& s) { parseNlohmann(s, doc); });

    add("fast/" + doc + "/ours",
        [doc](benchmark::State& s) { writeOursOnce(s, doc, VORN_PA_JsonValue_FastWriter); });
    add("fast/" + doc + "/ours_query_copy",
        [doc](benchmark::State& s) { writeOursQueried(s, doc, VORN_PA_JsonValue_FastWriter); });
    add("fast/" + doc + "/rapidjson", [doc](benchmark::State& s) { writeRapid(s, doc, false); });
    add("fast/" + doc + "/nlohmann", [doc](benchmark::State& s) { writeNlohmann(s, doc, false); });

    add("styled/" + doc + "/ours",
        [doc](benchmark::State& s) { writeOursOnce(s, doc, VORN_PA_JsonValue_StyleWriter); });
    add("styled/" + doc + "/ours_query_copy",
        [doc](benchmark::State& s) { writeOursQueried(s, doc, VORN_PA_JsonValue_StyleWriter); });
    add("styled/" + doc + "/rapidjson", [doc](benchmark::State& s) { writeRapid(s, doc, true); });
    add("styled/" + doc + "/nlohmann", [doc](benchmark::State& s) { writeNlohmann(s, doc, true); });

    add("copy/" + doc + "/ours", [doc](benchmark::State& s) { copyOurs(s, doc); });
    add("copy/" + doc + "/rapidjson", [doc](benchmark::State& s) { copyRapid(s, doc); });
    add("copy/" + doc + "/nlohmann", [doc](benchmark::State& s) { copyNlohmann(s, doc); });

    add("lookup/" + doc + "/ours", [doc](benchmark::State& s) { lookupOurs(s, doc); },
        benchmark::kMicrosecond);
    add("lookup/" + doc + "/rapidjson", [doc](benchmark::State& s) { lookupRapid(s, doc); },
        benchmark::kMicrosecond);
    add("lookup/" + doc + "/nlohmann", [doc](benchmark::State& s) { lookupNlohmann(s, doc); },
        benchmark::kMicrosecond);

    addOnce("heap/" + doc + "/ours", [doc](benchmark::State& s) { heapOurs(s, doc); });
    addOnce("heap/" + doc + "/rapidjson", [doc](benchmark::State& s) { heapRapid(s, doc); });
    addOnce("heap/" + doc + "/nlohmann", [doc](benchmark::State& s) { heapNlohmann(s, doc); });
  }

  add("cipher/1MiB/encrypt", [](benchmark::State& s) { cipherOurs(s, true); });
  add("cipher/1MiB/decrypt", [](benchmark::State& s) { cipherOurs(s, false); });
  add("cipher/1MiB/rc4", [](benchmark::State& s) { cipherRc4(s); });

  for (const std::string& doc : documentNames()) {
    for (int f : kScaleFactors) {
      const std::string prefix = "scale/" + doc + "/x" + std::to_string(f);
      add(prefix + "/parse", [doc, f](benchmark::State& s) { scaleParse(s, doc, f); });
      add(prefix + "/fast", [doc, f](benchmark::State& s) {
        scaleWrite(s, doc, f, VORN_PA_JsonValue_FastWriter);
      });
      add(prefix + "/styled", [doc, f](benchmark::State& s) {
        scaleWrite(s, doc, f, VORN_PA_JsonValue_StyleWriter);
      });
      add(prefix + "/parse_rapidjson", [doc, f](benchmark::State& s) { scaleParseRapid(s, doc, f); });
      add(prefix + "/fast_rapidjson",
          [doc, f](benchmark::State& s) { scaleWriteRapid(s, doc, f, false); });
      add(prefix + "/styled_rapidjson",
          [doc, f](benchmark::State& s) { scaleWriteRapid(s, doc, f, true); });
    }
  }
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    bench::prepare();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vorn_bench: %s\n", failure.what());
    return 1;
  }
  bench::registerAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
