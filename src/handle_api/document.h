#pragma once
// A document: the root value that its owning handles share, and what the
// last Reader call on it reported.

#include "handle_api/reader_outcome.h"
#include "json/value/value.h"

namespace vorn_api {

struct Document {
  Json::Value root;
  ReaderOutcome readerOutcome;
};

}  // namespace vorn_api
