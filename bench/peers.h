#pragma once
// The two peer libraries as the benchmark uses them: a UTF-16 DOM with its
// compact and pretty writers, and a UTF-8 DOM with its two dump forms.

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

namespace bench {

using Utf16 = rapidjson::UTF16<char16_t>;
using RapidDocument = rapidjson::GenericDocument<Utf16>;
using RapidValue = rapidjson::GenericValue<Utf16>;
using RapidBuffer = rapidjson::GenericStringBuffer<Utf16>;
using RapidWriter = rapidjson::Writer<RapidBuffer, Utf16, Utf16>;
using RapidPrettyWriter = rapidjson::PrettyWriter<RapidBuffer, Utf16, Utf16>;

// Indentation of the pretty forms, the same step as the library's indented
// writer uses.
constexpr int kIndent = 3;

inline void rapidWrite(const RapidValue& value, RapidBuffer& out) {
  RapidWriter writer(out);
  value.Accept(writer);
}

inline void rapidWritePretty(const RapidValue& value, RapidBuffer& out) {
  RapidPrettyWriter writer(out);
  writer.SetIndent(' ', kIndent);
  value.Accept(writer);
}

}  // namespace bench
