#pragma once
// Json::StyledWriter: indented JSON text that carries the values' comments.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "json/writer/element_texts.h"
#include "json/writer/writer.h"

namespace Json {

class StyledWriter : public Writer {
 public:
  StyledWriter() = default;
  ~StyledWriter() override = default;

  // The indented text of `value`, ending with a line feed, as a copy.
  WideString write(const Value& value) override;
  // The same text, left in the writer: valid until the next call or the
  // writer's destruction. Spares the copy when the caller only reads it.
  const WideString& writeText(const Value& value);
  // Makes room for a text of `units` code units ahead of writeText, so a
  // caller that knows the length spares the buffer's regrowth.
  void reserveOutput(std::size_t units) { outputText_.reserve(units); }

 private:
  struct OpenContainer;

  // Appends the text of `root` and everything below it, without recursion:
  // containers written one entry per line wait on an explicit stack.
  void appendValue(const Value& root);
  // Writes `value` whole, or writes the opening of a container whose entries
  // go on lines of their own and pushes it on `open`.
  void openValue(const Value& value, std::vector<OpenContainer>& open);
  // Finishes the entry just written in the innermost open container, closes
  // the containers that are done, and writes what precedes the next entry.
  // Returns that entry, or null when every container is closed.
  const Value* nextEntry(std::vector<OpenContainer>& open);

  // Whether an array of `size` elements takes one line per element. When
  // every element is a scalar or an empty container, their texts are
  // collected into elementTexts_ on the way.
  bool needsMultipleLines(const Value& array, std::uint64_t size);
  void appendOneLineArray();
  // Writes the collected element texts one per line and closes the array.
  void appendCollectedLines(const Value& array);
  void appendMissingElements(std::uint64_t count);

  // Appends the text of a scalar or an empty container to outputText_, or
  // adds it to elementTexts_ while collecting; returns its length.
  std::size_t addScalarText(const Value& value);
  void startLine();
  void increaseIndent();
  void decreaseIndent();
  void appendLeadingComment(const Value& value);
  void appendTrailingComments(const Value& value);

  ElementTexts elementTexts_;
  WideString outputText_;
  WideString indentPrefix_;
  // An array whose one-line text would be this long or longer is written
  // one element per line.
  std::int32_t lineWidthLimit_ = 74;
  std::int32_t indentStep_ = 3;
  bool collectingElements_ = false;
  // Where the last same-line line comment ended in outputText_: the next
  // line starts on a line of its own even when that comment ends in a space.
  std::size_t lineCommentEnd_ = WideString::npos;
};

}  // namespace Json
