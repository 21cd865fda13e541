#pragma once
// The documents every row reads, and their parsed forms in each subject,
// made on first use (which is always an untimed run) and kept for the run.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "documents.h"
#include "library.h"
#include "peers.h"

namespace bench {

// Loads the documents of the data folder; call once before anything else.
void loadCorpus();

const Document& documentNamed(const std::string& name);

// The document parsed by the given library, by RapidJSON, by nlohmann.
OwnedDocument& parsedBy(const LibraryApi& api, const std::string& name);
RapidDocument& rapidDocument(const std::string& name);
const nlohmann::json& nlohmannDocument(const std::string& name);

// Checks what a reader of the table would check by hand: each library's
// compact text of each document is that document.
void verifyCorpus(const std::vector<const LibraryApi*>& libraries);

}  // namespace bench
