#pragma once
// JSON Pointer: "" is the whole document, "/a/0/b" the member b of the
// element 0 of the member a. In a reference token "~1" stands for "/" and
// "~0" for "~". An array index is "0" or digits without a leading zero.

#include <cstdint>
#include <string>
#include <vector>

#include "vorn_pa_jsonvalue.h"

namespace vornjson {

class JsonPointer {
 public:
  // Parses a pointer given as UTF-8. Throws a usage ToolError when it does
  // not start with "/" (and is not empty), holds "~" followed by anything
  // but "0" or "1", or is not UTF-8.
  explicit JsonPointer(const std::string& text);

  const std::vector<std::u16string>& tokens() const { return tokens_; }
  bool isRoot() const { return tokens_.empty(); }

  // The pointer made of the first `count` tokens, as UTF-8, for messages.
  std::string prefix(std::size_t count) const;

  // Finds the value the first `count` tokens name from `root` with the
  // library's pointer lookup, which never adds anything to the document. A
  // path that names nothing throws an invalid-input ToolError naming the
  // pointer, the first step that finds nothing and why.
  JsonHandle resolve(JsonHandle root, std::size_t count) const;
  JsonHandle resolve(JsonHandle root) const { return resolve(root, tokens_.size()); }

  // An array index token: "0" or digits without a leading zero. Returns false
  // for any other token; an index beyond 32 bits is reported as UINT64_MAX.
  static bool parseIndex(const std::u16string& token, std::uint64_t& index);

 private:
  // The pointer of the first `count` tokens, and token `index` alone, as the
  // library reads them: UTF-16 with the escapes as given.
  std::u16string widePrefix(std::size_t count) const;
  std::u16string wideStep(std::size_t index) const;
  std::string missingStepMessage(JsonHandle root, std::size_t count) const;

  std::string text_;
  std::u16string wide_;
  std::vector<std::u16string> tokens_;
  std::vector<std::size_t> tokenEnds_;      // where each token ends in text_
  std::vector<std::size_t> wideTokenEnds_;  // and in wide_
};

}  // namespace vornjson
