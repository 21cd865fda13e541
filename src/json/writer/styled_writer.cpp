#include "json/writer/styled_writer.h"

#include "json/number_text/scalar_text.h"
#include "json/value/entries.h"
#include "json/writer/value_text.h"

namespace Json {

// A container written one entry per line, with the entry being written.
struct StyledWriter::OpenContainer {
  EntryIterator next;  // the next stored entry to write
  EntryIterator end;
  const Value* current;  // the entry written last; null before the first
  std::uint64_t nextIndex;  // Array: the index after the last one written
  bool isArray;
};

namespace {

// Appends a comment with every CR LF turned into LF and every other CR into LF.
void appendNormalizedLineEnds(WideString& out, const WideChar* text) {
  const WideChar* run = text;
  for (const WideChar* unit = text;; ++unit) {
    if (*unit == 0) {
      out.append(run, unit);
      return;
    }
    if (*unit == u'\r') {
      out.append(run, unit);
      if (unit[1] != u'\n') out.push_back(u'\n');
      run = unit + 1;
    }
  }
}

bool isNonEmptyContainer(const Value& value) {
  return !value.entries().empty();
}

}  // namespace

WideString StyledWriter::write(const Value& value) { return writeText(value); }

const WideString& StyledWriter::writeText(const Value& value) {
  outputText_.clear();
  collectingElements_ = false;
  indentPrefix_.clear();
  lineCommentEnd_ = WideString::npos;
  appendLeadingComment(value);
  appendValue(value);
  appendTrailingComments(value);
  outputText_.push_back(u'\n');
  requireLength(outputText_.size());
  return outputText_;
}

void StyledWriter::appendValue(const Value& root) {
  std::vector<OpenContainer> open;
  for (const Value* value = &root; value != nullptr; value = nextEntry(open)) {
    openValue(*value, open);
  }
}

void StyledWriter::openValue(const Value& value, std::vector<OpenContainer>& open) {
  if (!isNonEmptyContainer(value)) {
    addScalarText(value);
    return;
  }
  const Entries entries = value.entries();
  if (value.isObject()) {
    startLine();
    outputText_.push_back(u'{');
    increaseIndent();
    open.push_back(OpenContainer{entries.begin(), entries.end(), nullptr, 0, false});
    return;
  }
  const std::uint64_t size = value.size();
  // Refuse a sparse array whose text cannot fit before writing any of it.
  requireLength(outputText_.size() + leastArrayLength(size) + 1);
  if (!needsMultipleLines(value, size)) {
    appendOneLineArray();
    return;
  }
  startLine();
  outputText_.push_back(u'[');
  increaseIndent();
  if (!elementTexts_.empty()) {
    appendCollectedLines(value);
    return;
  }
  open.push_back(OpenContainer{entries.begin(), entries.end(), nullptr, 0, true});
}

const Value* StyledWriter::nextEntry(std::vector<OpenContainer>& open) {
  while (!open.empty()) {
    OpenContainer& top = open.back();
    if (top.current != nullptr) {
      if (top.next == top.end) {
        appendTrailingComments(*top.current);
        decreaseIndent();
        startLine();
        outputText_.push_back(top.isArray ? u']' : u'}');
        open.pop_back();
        continue;
      }
      outputText_.push_back(u',');
      appendTrailingComments(*top.current);
    }
    const Entry stored = *top.next;
    const Value& entry = stored.value();
    ++top.next;
    if (top.isArray) {
      if (stored.index() > top.nextIndex) appendMissingElements(stored.index() - top.nextIndex);
      top.nextIndex = static_cast<std::uint64_t>(stored.index()) + 1;
      appendLeadingComment(entry);
      startLine();
    } else {
      appendLeadingComment(entry);
      startLine();
      appendQuoted(outputText_, stored.name());
      outputText_.append(u" : ", 3);
    }
    top.current = &entry;
    return &entry;
  }
  return nullptr;
}

bool StyledWriter::needsMultipleLines(const Value& array, std::uint64_t size) {
  // size is at most 2^32, so these products cannot overflow.
  const std::int64_t count = static_cast<std::int64_t>(size);
  bool multipleLines = 3 * count >= lineWidthLimit_;
  elementTexts_.clear();
  const Entries entries = array.entries();
  if (!multipleLines) {
    // Missing elements read as null, so only stored ones can be containers.
    for (const Entry entry : entries) {
      if (isNonEmptyContainer(entry.value())) {
        multipleLines = true;
        break;
      }
    }
  }
  if (!multipleLines) {
    elementTexts_.reserve(static_cast<std::size_t>(size));
    collectingElements_ = true;
    std::int64_t lineLength = 2 * count + 2;
    auto stored = entries.begin();
    for (std::int64_t index = 0; index < count; ++index) {
      const Value* element = &staticNull;
      if (stored != entries.end() && static_cast<std::int64_t>((*stored).index()) == index) {
        element = &(*stored).value();
        ++stored;
      }
      lineLength += static_cast<std::int64_t>(addScalarText(*element));
    }
    collectingElements_ = false;
    multipleLines = lineLength >= lineWidthLimit_;
  }
  return multipleLines;
}

void StyledWriter::appendOneLineArray() {
  outputText_.append(u"[ ", 2);
  for (std::size_t index = 0; index < elementTexts_.size(); ++index) {
    if (index != 0) outputText_.append(u", ", 2);
    elementTexts_.appendTo(outputText_, index);
  }
  outputText_.append(u" ]", 2);
}

void StyledWriter::appendCollectedLines(const Value& array) {
  const Entries entries = array.entries();
  auto stored = entries.begin();
  const std::size_t count = elementTexts_.size();
  for (std::size_t index = 0; index < count; ++index) {
    const Value* element = &staticNull;
    if (stored != entries.end() && (*stored).index() == index) {
      element = &(*stored).value();
      ++stored;
    }
    appendLeadingComment(*element);
    startLine();
    elementTexts_.appendTo(outputText_, index);
    if (index + 1 != count) outputText_.push_back(u',');
    appendTrailingComments(*element);
  }
  decreaseIndent();
  startLine();
  outputText_.push_back(u']');
}

void StyledWriter::appendMissingElements(std::uint64_t count) {
  // Each missing element is written as null followed by a comma (the last
  // element of an array is always stored); every one after the first starts
  // a line of its own with the indentation. Check the least length first.
  requireLength(outputText_.size() + 5 * count + 1);
  requireLength(outputText_.size() + 5 * count + (count - 1) * (indentPrefix_.size() + 1) + 1);
  for (; count != 0; --count) {
    startLine();
    outputText_.append(u"null,", 5);
  }
}

std::size_t StyledWriter::addScalarText(const Value& value) {
  if (!collectingElements_) {
    appendScalarText(outputText_, value);
    return 0;
  }
  appendScalarText(elementTexts_.pending(), value);
  return elementTexts_.finishText();
}

void StyledWriter::startLine() {
  if (!outputText_.empty()) {
    const WideChar last = outputText_.back();
    // A space ends the text before a nested opening, which stays on its
    // line; but a line comment that ran to the end of its text without a
    // line break, ending in a space, would take the next line's text into
    // the comment.
    if (last == u' ' && outputText_.size() != lineCommentEnd_) return;
    if (last != u'\n') outputText_.push_back(u'\n');
  }
  requireLength(outputText_.size() + indentPrefix_.size() + 1);
  outputText_.append(indentPrefix_);
}

void StyledWriter::increaseIndent() {
  indentPrefix_.append(static_cast<std::size_t>(indentStep_), u' ');
}

void StyledWriter::decreaseIndent() {
  indentPrefix_.resize(indentPrefix_.size() - static_cast<std::size_t>(indentStep_));
}

void StyledWriter::appendLeadingComment(const Value& value) {
  const WideChar* before = value.commentText(CommentSlot::Before);
  if (before == nullptr) return;
  appendNormalizedLineEnds(outputText_, before);
  outputText_.push_back(u'\n');
}

void StyledWriter::appendTrailingComments(const Value& value) {
  const WideChar* sameLine = value.commentText(CommentSlot::SameLine);
  if (sameLine != nullptr) {
    outputText_.push_back(u' ');
    appendNormalizedLineEnds(outputText_, sameLine);
    if (sameLine[0] == u'/' && sameLine[1] == u'/') lineCommentEnd_ = outputText_.size();
  }
  const WideChar* after = value.commentText(CommentSlot::After);
  if (after != nullptr) {
    outputText_.push_back(u'\n');
    appendNormalizedLineEnds(outputText_, after);
    outputText_.push_back(u'\n');
  }
}

}  // namespace Json
