// Rows on the three documents: parse, the writers, the whole-document copy
// and member lookups, for each library against the peers.
//
// The rows that start from a parsed document parse it afresh in the untimed
// part of every run, for every subject: a tree parsed once and kept would
// keep one memory layout for the whole run, and two copies of the same
// library then differ by 15 % on a row for no reason of their own.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "corpus.h"
#include "rows.h"

namespace bench {
namespace {

using nlohmann::json;

// ---- parse: a fresh document from the text, then destroyed ----

void parseOurs(Stopwatch& watch, const LibraryApi& api, const std::string& name) {
  const std::u16string& text = documentNamed(name).utf16;
  watch.start();
  {
    OwnedDocument document(api);
    if (!document.parse(text)) throw std::runtime_error("Reader refused the text");
    benchmark::DoNotOptimize(document.handle().value);
  }
  watch.stop();
}

void parseRapid(Stopwatch& watch, const std::string& name) {
  const std::u16string& text = documentNamed(name).utf16;
  watch.start();
  {
    RapidDocument document;
    document.Parse(text.c_str());
    benchmark::DoNotOptimize(document.IsObject());
  }
  watch.stop();
}

// RapidJSON's exact mode: every real correctly rounded, as the library reads them.
void parseRapidExact(Stopwatch& watch, const std::string& name) {
  const std::u16string& text = documentNamed(name).utf16;
  watch.start();
  {
    RapidDocument document;
    document.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str());
    benchmark::DoNotOptimize(document.IsObject());
  }
  watch.stop();
}

void parseNlohmann(Stopwatch& watch, const std::string& name) {
  const std::string& text = documentNamed(name).utf8;
  watch.start();
  {
    json document = json::parse(text);
    benchmark::DoNotOptimize(document.is_object());
  }
  watch.stop();
}

// ---- writers ----

WriterExport writerOf(const LibraryApi& api, bool styled) {
  return styled ? api.StyleWriter : api.FastWriter;
}

// One call with a buffer that holds the whole text (its length plus the
// terminator: a larger capacity would only add NUL padding to the work).
// A fresh document of the named text, parsed by `api`.
std::unique_ptr<OwnedDocument> freshDocument(const LibraryApi& api, const std::string& name) {
  auto document = std::make_unique<OwnedDocument>(api);
  if (!document->parse(documentNamed(name).utf16)) throw std::runtime_error("Reader refused the text");
  return document;
}

std::unique_ptr<RapidDocument> freshRapidDocument(const std::string& name) {
  auto document = std::make_unique<RapidDocument>();
  document->Parse(documentNamed(name).utf16.c_str());
  if (document->HasParseError()) throw std::runtime_error("RapidJSON refused the text");
  return document;
}

// The length L a writer gives for a document, asked once per run of the
// program (it never changes).
std::uint32_t lengthOf(const LibraryApi& api, const std::string& name, bool styled) {
  static std::map<std::tuple<const LibraryApi*, std::string, bool>, std::uint32_t> lengths;
  auto found = lengths.find({&api, name, styled});
  if (found == lengths.end()) {
    const std::uint32_t length = writtenLength(writerOf(api, styled), parsedBy(api, name).handle());
    found = lengths.emplace(std::make_tuple(&api, name, styled), length).first;
  }
  return found->second;
}

void writeOnce(Stopwatch& watch, const LibraryApi& api, const std::string& name, bool styled) {
  const WriterExport writer = writerOf(api, styled);
  const std::uint32_t capacity = lengthOf(api, name, styled) + 1;
  const auto document = freshDocument(api, name);
  const JsonHandle handle = document->handle();
  std::vector<PA_WCHAR> buffer(capacity);
  std::uint32_t count = capacity;
  watch.start();
  const PA_RESULT result = writer(handle, buffer.data(), &count);
  benchmark::DoNotOptimize(buffer.data());
  watch.stop();
  if (result != PA_S_OK) throw std::runtime_error("writer failed");
}

// The copy-out protocol as a caller follows it: a call with a null buffer for
// the length L, then a call with L + 1 units, and the buffer freed.
void writeQueried(Stopwatch& watch, const LibraryApi& api, const std::string& name, bool styled) {
  const WriterExport writer = writerOf(api, styled);
  const auto document = freshDocument(api, name);
  const JsonHandle handle = document->handle();
  watch.start();
  std::uint32_t count = 0;
  PA_RESULT result = writer(handle, nullptr, &count);
  ++count;
  auto* buffer = static_cast<PA_WCHAR*>(std::malloc(count * sizeof(PA_WCHAR)));
  if (result == PA_S_OK) result = writer(handle, buffer, &count);
  benchmark::DoNotOptimize(buffer);
  std::free(buffer);
  watch.stop();
  if (result != PA_S_OK) throw std::runtime_error("writer failed");
}

void writeRapid(Stopwatch& watch, const std::string& name, bool pretty) {
  const auto document = freshRapidDocument(name);
  watch.start();
  {
    RapidBuffer out;
    if (pretty) {
      rapidWritePretty(*document, out);
    } else {
      rapidWrite(*document, out);
    }
    benchmark::DoNotOptimize(out.GetString());
  }
  watch.stop();
}

// ---- a deep copy of a whole document into a fresh one, then destroyed ----

void copyOurs(Stopwatch& watch, const LibraryApi& api, const std::string& name) {
  const auto document = freshDocument(api, name);
  const JsonHandle source = document->handle();
  watch.start();
  {
    OwnedDocument target(api);
    if (api.PutJsonHandle(target.handle(), source) != PA_S_OK) {
      throw std::runtime_error("PutJsonHandle failed");
    }
    benchmark::DoNotOptimize(target.handle().value);
  }
  watch.stop();
}

void copyRapid(Stopwatch& watch, const std::string& name) {
  const auto source = freshRapidDocument(name);
  watch.start();
  {
    RapidDocument target;
    target.CopyFrom(*source, target.GetAllocator());
    benchmark::DoNotOptimize(target.IsObject());
  }
  watch.stop();
}

// ---- member lookups: every member of every object, looked up by name ----

// An object of a document, reached by `path`, and its member names.
struct ObjectKeys {
  Path path;
  const RapidValue* rapid;
  std::vector<std::u16string> names;
};

void collectObjects(const RapidValue& value, Path& path, std::vector<ObjectKeys>& out) {
  if (value.IsObject()) {
    ObjectKeys keys{path, &value, {}};
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
      keys.names.emplace_back(member->name.GetString(), member->name.GetStringLength());
    }
    out.push_back(std::move(keys));
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
      path.push_back(PathStep{
          true, std::u16string(member->name.GetString(), member->name.GetStringLength()), 0});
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
  static std::map<std::string, std::vector<ObjectKeys>> objects;
  auto& slot = objects[name];
  if (slot.empty()) {
    Path path;
    collectObjects(rapidDocument(name), path, slot);
  }
  return slot;
}

double lookupCount(const std::string& name) {
  double count = 0;
  for (const ObjectKeys& object : objectsOf(name)) count += static_cast<double>(object.names.size());
  return count;
}

void lookupOurs(Stopwatch& watch, const LibraryApi& api, const std::string& name) {
  const auto document = freshDocument(api, name);
  const JsonHandle root = document->handle();
  const std::vector<ObjectKeys>& objects = objectsOf(name);
  std::vector<JsonHandle> handles;
  for (const ObjectKeys& object : objects) handles.push_back(derivedAt(root, object.path, api));
  const auto lookUpAll = [&] {
    for (std::size_t k = 0; k < objects.size(); ++k) {
      for (const std::u16string& key : objects[k].names) {
        JsonHandle member{};
        api.GetAtKey(handles[k], &member, key.c_str());
        benchmark::DoNotOptimize(member.value);
      }
    }
  };
  // Once untimed, so the fresh tree is as warm as the peer's kept one.
  lookUpAll();
  watch.start();
  lookUpAll();
  watch.stop();
}

void lookupRapid(Stopwatch& watch, const std::string& name) {
  const std::vector<ObjectKeys>& objects = objectsOf(name);
  watch.start();
  for (const ObjectKeys& object : objects) {
    for (const std::u16string& key : object.names) {
      auto member = object.rapid->FindMember(key.c_str());
      benchmark::DoNotOptimize(member);
    }
  }
  watch.stop();
}

}  // namespace

void addDocumentRows(Registry& registry, const Libraries& libraries) {
  for (const std::string& doc : documentNames()) {
    for (const LibraryApi* api : libraries) {
      const LibraryApi& lib = *api;
      registry.addTask("parse/" + doc, lib.label, [&lib, doc](Stopwatch& w) { parseOurs(w, lib, doc); });
      for (const bool styled : {false, true}) {
        const std::string writer = styled ? "styled" : "fast";
        registry.addTask(writer + "/" + doc, lib.label,
                         [&lib, doc, styled](Stopwatch& w) { writeOnce(w, lib, doc, styled); });
        // Beside the one-call rows, since the peer's one pass is their yardstick.
        registry.addTask(writer + "_query_copy/" + doc, lib.label,
                         [&lib, doc, styled](Stopwatch& w) { writeQueried(w, lib, doc, styled); },
                         {}, writer + "/" + doc);
      }
      registry.addTask("copy/" + doc, lib.label, [&lib, doc](Stopwatch& w) { copyOurs(w, lib, doc); });
      registry.addTask("lookup/" + doc, lib.label,
                       [&lib, doc](Stopwatch& w) { lookupOurs(w, lib, doc); },
                       {{"operations", lookupCount(doc)}});
    }
    registry.addTask("parse/" + doc, "rapidjson", [doc](Stopwatch& w) { parseRapid(w, doc); });
    registry.addTask("parse/" + doc, "rapidjson_exact", [doc](Stopwatch& w) { parseRapidExact(w, doc); });
    registry.addTask("parse/" + doc, "nlohmann", [doc](Stopwatch& w) { parseNlohmann(w, doc); });
    registry.addTask("fast/" + doc, "rapidjson", [doc](Stopwatch& w) { writeRapid(w, doc, false); });
    registry.addTask("styled/" + doc, "rapidjson", [doc](Stopwatch& w) { writeRapid(w, doc, true); });
    registry.addTask("copy/" + doc, "rapidjson", [doc](Stopwatch& w) { copyRapid(w, doc); });
    registry.addTask("lookup/" + doc, "rapidjson", [doc](Stopwatch& w) { lookupRapid(w, doc); },
                     {{"operations", lookupCount(doc)}});
  }
}

}  // namespace bench
