#pragma once
// The groups of rows. Each registers its tasks (timed in rounds) and
// measurements (taken once) for every library given: the library under test
// and, when the run has one, the baseline. Row names are step/case; the
// subject of a task is the library's label or the peer's name.

#include <vector>

#include "library_api.h"
#include "rounds.h"

namespace bench {

using Libraries = std::vector<const LibraryApi*>;

// Parse, FastWriter, StyleWriter, PutJsonHandle and member lookups on the
// three documents, against RapidJSON (and nlohmann for the parse).
void addDocumentRows(Registry& registry, const Libraries& libraries);
// Containers grown and searched through GetAtKey and GetAtIndex.
void addGrowthRows(Registry& registry, const Libraries& libraries);
// Reader calls that succeed, small and large, into a handle in use.
void addReaderRows(Registry& registry, const Libraries& libraries);
// Parse of each document 1, 4 and 16 times inside an array.
void addScalingRows(Registry& registry, const Libraries& libraries);
// Parse time per MB at about 1, 16 and 256 MB of text.
void addTextSizeRows(Registry& registry, const Libraries& libraries);
// Encrypt and Decrypt against a bare RC4 pass.
void addCipherRows(Registry& registry, const Libraries& libraries);
// Heap held by parsed, edited and re-parsed documents.
void addHeapRows(Registry& registry, const Libraries& libraries);
// Allocations per parse, heap held after edits that replace values, and the
// tasks allocation dominates: a 16 MB PutJsonHandle, 1,000,000 members added.
void addMemoryRows(Registry& registry, const Libraries& libraries);
// StyleWriter on chains tens of thousands of levels deep, each in a child
// process of its own with capped memory and time.
void addDeepRows(Registry& registry, const Libraries& libraries);
// FastWriterUtf8 and StyleWriterUtf8 beside the UTF-16 writers (the linked
// library only).
void addUtf8Rows(Registry& registry);
// Destroy of the oldest owning handle and a Share, with many handles alive.
void addHandleRows(Registry& registry, const Libraries& libraries);

}  // namespace bench
