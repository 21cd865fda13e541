#pragma once
// Shared by the reader tests: a one-line description of a value tree, and a
// parse whose error record is drawn as a marker line under the text.

#include <cmath>
#include <cstdio>
#include <string>

#include "json/reader/reader.h"
#include "json/value/entries.h"
#include "json/value/value.h"
#include "support/text_reader.h"
#include "support/wide.h"

namespace reader_test {

std::string describe(const Json::Value& value);

inline std::string describeDouble(double number) {
  if (std::isinf(number)) return number < 0 ? "-infd" : "infd";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", number);
  return std::string(text) + "d";
}

inline std::string describeComments(const Json::Value& value) {
  static const char* const kSlotNames[] = {"B", "S", "A"};
  std::string text;
  for (int slot = 0; slot < Json::kCommentSlotCount; ++slot) {
    const Json::WideChar* comment = value.commentText(static_cast<Json::CommentSlot>(slot));
    if (comment != nullptr) text += std::string("<") + kSlotNames[slot] + ":" + vorn_test::N(comment) + ">";
  }
  return text;
}

// Null, true, 5 (Int), 5u (UInt), 1.5d (Double), "text", [a,b], {"name":v};
// each value followed by its comments as <B:...>, <S:...>, <A:...>. An
// array element whose index differs from its position shows it as #i=.
inline std::string describe(const Json::Value& value) {
  std::string text;
  switch (value.kind()) {
    case Json::ValueKind::Null: text = "null"; break;
    case Json::ValueKind::Bool: text = value.boolPayload() ? "true" : "false"; break;
    case Json::ValueKind::Int: text = std::to_string(value.intPayload()); break;
    case Json::ValueKind::UInt: text = std::to_string(value.uintPayload()) + "u"; break;
    case Json::ValueKind::Double: text = describeDouble(value.doublePayload()); break;
    case Json::ValueKind::String:
      text = value.stringText() == nullptr ? "<no text>" : "\"" + vorn_test::N(value.stringText()) + "\"";
      break;
    case Json::ValueKind::Array: {
      text = "[";
      std::uint32_t position = 0;
      for (const Json::Entry entry : value.entries()) {
        if (position != 0) text += ",";
        if (entry.index() != position) text += "#" + std::to_string(entry.index()) + "=";
        text += describe(entry.value());
        ++position;
      }
      text += "]";
      break;
    }
    case Json::ValueKind::Object: {
      text = "{";
      bool first = true;
      for (const Json::Entry entry : value.entries()) {
        if (!first) text += ",";
        first = false;
        text += "\"" + vorn_test::N(entry.name()) + "\":" + describe(entry.value());
      }
      text += "}";
      break;
    }
  }
  return text + describeComments(value);
}

// One parse into a target that starts as the String "old", so that a failed
// parse shows whether the target was touched.
struct Parse {
  explicit Parse(const std::u16string& text, Json::Value initial = Json::Value(u"old"))
      : root(std::move(initial)) {
    parsed = reader.parseText(text, root);
  }
  explicit Parse(const std::string& text) : Parse(vorn_test::W(text)) {}

  std::string tree() const { return describe(root); }

  // The single error record drawn under the text: "^" its token's first
  // unit, "~" the token's further units, "!" the extra position. A token at
  // the end of the text covers no unit and shows as "^" just past it.
  std::string marker() const {
    if (reader.errorRecords().size() != 1) {
      return "<" + std::to_string(reader.errorRecords().size()) + " error records>";
    }
    const Json::ErrorRecord& record = reader.errorRecords().front();
    const std::size_t start = reader.offsetOf(record.token.start);
    const std::size_t end = reader.offsetOf(record.token.end);
    std::string line(start, ' ');
    line += '^';
    for (std::size_t i = start + 1; i < end; ++i) line += '~';
    if (record.extra != nullptr) {
      const std::size_t extra = reader.offsetOf(record.extra);
      if (extra >= line.size()) line.resize(extra + 1, ' ');
      line[extra] = '!';
    }
    return line;
  }
  std::string message() const {
    return reader.errorRecords().empty() ? "<no record>" : reader.errorRecords().front().message;
  }
  Json::TokenKind kind() const {
    return reader.errorRecords().empty() ? Json::TokenKind::EndOfText
                                         : reader.errorRecords().front().token.kind;
  }

  vorn_test::TextReader reader;
  Json::Value root;
  bool parsed = false;
};

}  // namespace reader_test
