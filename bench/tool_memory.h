#pragma once
// vornjson's peak memory on large files: rows of peak resident set per MB of
// input (bench/tool_memory.cpp).

#include <string>
#include <vector>

#include "documents.h"

namespace bench {

// Registers memory/DOCUMENT/COMMAND/SIZE rows for check (strict), format,
// compact and set at 16 and 128 MB of the documents repeated in an array.
// The large files are written under `folder`, which must exist.
void registerToolMemoryRows(const std::vector<Document>& documents, const std::string& folder);

}  // namespace bench
