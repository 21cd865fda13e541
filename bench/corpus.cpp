/*
 * Loads the input documents once and keeps their parsed forms in maps that fill on first request,
 * so later requests return the same object. loadCorpus must run first, because the parsing
 * functions find their text through documentNamed and verifyCorpus walks the same list.
 * verifyCorpus parses into temporaries and leaves the maps untouched.
 */
#include "corpus.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

// documentNamed returns references into this vector, so it must not grow once lookups have begun.
std::vector<Document> documents;
// Keyed by the table's address as well as the name, so two libraries each get their own parse of
// one document.
std::map<std::pair<const LibraryApi*, std::string>, std::unique_ptr<OwnedDocument>> ownParsed;
std::map<std::string, std::unique_ptr<RapidDocument>> rapidParsed;
std::map<std::string, nlohmann::json> nlohmannParsed;

}  // namespace

void loadCorpus() {
  const std::string folder = dataFolder();
  for (const std::string& name : documentNames()) documents.push_back(loadDocument(folder, name));
}

const Document& documentNamed(const std::string& name) {
  for (const Document& document : documents) {
    if (document.name == name) return document;
  }
  throw std::runtime_error("no document " + name);
}

OwnedDocument& parsedBy(const LibraryApi& api, const std::string& name) {
  // The first request creates an empty slot here, which the null test below detects. Map entries
  // stay in place, so references returned earlier survive later insertions.
  auto& slot = ownParsed[{&api, name}];
  if (!slot) {
    slot = std::make_unique<OwnedDocument>(api);
    if (!slot->parse(documentNamed(name).utf16)) {
      throw std::runtime_error("the Reader of " + api.label + " refused " + name);
    }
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

const nlohmann::json& nlohmannDocument(const std::string& name) {
  auto found = nlohmannParsed.find(name);
  if (found == nlohmannParsed.end()) {
    // The parse runs before emplace, so text that throws leaves no entry behind.
    found = nlohmannParsed.emplace(name, nlohmann::json::parse(documentNamed(name).utf8)).first;
  }
  return found->second;
}

void verifyCorpus(const std::vector<const LibraryApi*>& libraries) {
  // Numbers are compared as read with full precision, so both sides hold the
  // double nearest to their text.
  constexpr unsigned kExact = rapidjson::kParseFullPrecisionFlag;
  for (const LibraryApi* api : libraries) {
    for (const Document& document : documents) {
      OwnedDocument parsed(*api);
      if (!parsed.parse(document.utf16)) throw std::runtime_error(api->label + " refused " + document.name);
      // The library's own output is judged by RapidJSON, not by the library's Reader, so a mistake
      // shared by its Reader and writer cannot hide itself.
      const std::u16string text = writtenText(api->FastWriter, parsed.handle());
      RapidDocument original;
      original.Parse<kExact>(document.utf16.c_str());
      RapidDocument reparsed;
      reparsed.Parse<kExact>(text.c_str());
      // RapidJSON matches object members by name, so a different member order still counts as
      // equal.
      if (original.HasParseError() || reparsed.HasParseError() || reparsed != original) {
        throw std::runtime_error("the compact text of " + document.name + " by " + api->label +
                                 " differs from it");
      }
    }
  }
}

}  // namespace bench
