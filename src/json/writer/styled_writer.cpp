#include "json/writer/styled_writer.h"

#include <vector>

#include "json/value/entries.h"
#include "json/writer/comment_pieces.h"
#include "json/writer/element_texts.h"
#include "json/writer/value_text.h"

namespace Json {
namespace {

// n elements take at least 3n units on one line (a one-unit text and its
// separator, or the brackets' spaces), so an array of more elements than
// this always takes one line per element and only this many texts are ever
// collected.
constexpr std::size_t kMostOneLineElements = (StyledWriter::kLineWidthLimit - 1) / 3;
static_assert(3 * (kMostOneLineElements + 1) >= StyledWriter::kLineWidthLimit,
              "one more element always breaks the line");

bool isNonEmptyContainer(const Value& value) { return !value.entries().empty(); }

bool hasComments(const Value& value) {
  return value.commentText(CommentSlot::Before) != nullptr ||
         value.commentText(CommentSlot::SameLine) != nullptr ||
         value.commentText(CommentSlot::After) != nullptr;
}

// Puts a comment with every CR LF turned into LF and every other CR into LF.
template <typename Sink>
void putNormalizedLineEnds(Sink& out, const CommentPiece& piece) {
  const WideChar* run = piece.begin;
  for (const WideChar* unit = piece.begin;; ++unit) {
    if (unit == piece.end) {
      out.append(run, static_cast<std::size_t>(unit - run));
      return;
    }
    if (*unit == u'\r') {
      out.append(run, static_cast<std::size_t>(unit - run));
      if (unit + 1 == piece.end || unit[1] != u'\n') out.put(u'\n');
      run = unit + 1;
    }
  }
}

// One write of one tree into one sink.
template <typename Sink>
class StyledText {
 public:
  explicit StyledText(Sink& out) : out_(out) {}

  void write(const Value& root) {
    open_.reserve(Writer::kReservedDepth);
    appendLeadingComment(root);
    appendValue(root);
    appendTrailingComments(root);
    // A comment written last has ended its line already.
    if (out_.last() != u'\n') out_.put(u'\n');
  }

 private:
  // A container written one entry per line, with the entry being written.
  struct OpenContainer {
    EntryIterator next;  // the next stored entry to write
    EntryIterator end;
    const Value* current;     // the entry written last; null before the first
    std::uint64_t nextIndex;  // Array: the index after the last one written
    bool isArray;
  };

  // Writes `root` and everything below it, without recursion: containers
  // written one entry per line wait on an explicit stack.
  void appendValue(const Value& root) {
    for (const Value* value = &root; value != nullptr; value = nextEntry(open_)) {
      openValue(*value, open_);
    }
  }

  // Writes `value` whole, or writes the opening of a container whose entries
  // go on lines of their own and pushes it on `open`.
  void openValue(const Value& value, std::vector<OpenContainer>& open) {
    if (!isNonEmptyContainer(value)) {
      putScalarText(out_, value);
      return;
    }
    const Entries entries = value.entries();
    if (value.isObject()) {
      startLine();
      out_.put(u'{');
      increaseIndent();
      open.push_back(OpenContainer{entries.begin(), entries.end(), nullptr, 0, false});
      return;
    }
    const std::uint64_t size = value.size();
    // Refuse a sparse array whose text cannot fit before writing any of it.
    Writer::requireLength(out_.size() + Writer::leastArrayLength(size) + 1);
    if (!needsMultipleLines(value, size)) {
      appendOneLineArray();
      return;
    }
    startLine();
    out_.put(u'[');
    increaseIndent();
    if (!texts_.empty()) {
      appendCollectedLines(value);
      return;
    }
    open.push_back(OpenContainer{entries.begin(), entries.end(), nullptr, 0, true});
  }

  // Finishes the entry just written in the innermost open container, closes
  // the containers that are done, and writes what precedes the next entry.
  // Returns that entry, or null when every container is closed.
  const Value* nextEntry(std::vector<OpenContainer>& open) {
    while (!open.empty()) {
      OpenContainer& top = open.back();
      if (top.current != nullptr) {
        if (top.next == top.end) {
          appendTrailingComments(*top.current);
          decreaseIndent();
          startLine();
          out_.put(top.isArray ? u']' : u'}');
          open.pop_back();
          continue;
        }
        out_.put(u',');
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
        putQuoted(out_, stored.name());
        out_.append(u" : ", 3);
      }
      top.current = &entry;
      return &entry;
    }
    return nullptr;
  }

  // Whether an array of `size` elements takes one line per element: when
  // its one-line text would reach the line width, when an element is a
  // non-empty container, or when an element has a comment (the one-line
  // form has no place for one). When every element could stand on one line,
  // their texts are collected on the way.
  bool needsMultipleLines(const Value& array, std::uint64_t size) {
    // size is at most 2^32, so these products cannot overflow.
    const std::int64_t count = static_cast<std::int64_t>(size);
    bool multipleLines = 3 * count >= StyledWriter::kLineWidthLimit;
    texts_.clear();
    const Entries entries = array.entries();
    if (!multipleLines) {
      // Missing elements read as null, so only stored ones can be containers
      // or carry comments.
      for (const Entry entry : entries) {
        if (isNonEmptyContainer(entry.value()) || hasComments(entry.value())) {
          multipleLines = true;
          break;
        }
      }
    }
    if (!multipleLines) {
      std::int64_t lineLength = 2 * count + 2;
      auto stored = entries.begin();
      for (std::int64_t index = 0; index < count; ++index) {
        const Value* element = &staticNull;
        if (stored != entries.end() && static_cast<std::int64_t>((*stored).index()) == index) {
          element = &(*stored).value();
          ++stored;
        }
        lineLength += static_cast<std::int64_t>(texts_.add(*element));
      }
      multipleLines = lineLength >= StyledWriter::kLineWidthLimit;
    }
    return multipleLines;
  }

  void appendOneLineArray() {
    out_.append(u"[ ", 2);
    for (std::size_t index = 0; index < texts_.size(); ++index) {
      if (index != 0) out_.append(u", ", 2);
      texts_.putTo(out_, index);
    }
    out_.append(u" ]", 2);
  }

  // Writes the collected element texts one per line and closes the array.
  void appendCollectedLines(const Value& array) {
    const Entries entries = array.entries();
    auto stored = entries.begin();
    const std::size_t count = texts_.size();
    for (std::size_t index = 0; index < count; ++index) {
      const Value* element = &staticNull;
      if (stored != entries.end() && (*stored).index() == index) {
        element = &(*stored).value();
        ++stored;
      }
      appendLeadingComment(*element);
      startLine();
      texts_.putTo(out_, index);
      if (index + 1 != count) out_.put(u',');
      appendTrailingComments(*element);
    }
    decreaseIndent();
    startLine();
    out_.put(u']');
  }

  void appendMissingElements(std::uint64_t count) {
    // Each missing element is written as null followed by a comma (the last
    // element of an array is always stored); every one after the first
    // starts a line of its own with the indentation. Check the least length
    // first.
    Writer::requireLength(out_.size() + 5 * count + 1);
    Writer::requireLength(out_.size() + 5 * count + (count - 1) * (indent_ + 1) + 1);
    for (; count != 0; --count) {
      startLine();
      out_.append(u"null,", 5);
    }
  }

  // A space ends the text before a nested opening, which stays on its
  // line (a comment never ends in one: each ends its line or with its "*/").
  void startLine() {
    if (out_.size() != 0 && out_.last() == u' ') return;
    startOwnLine();
  }

  // Begins a line of its own at the current indentation.
  void startOwnLine() {
    if (out_.size() != 0 && out_.last() != u'\n') out_.put(u'\n');
    out_.appendSpaces(indent_);
  }

  void increaseIndent() { indent_ += StyledWriter::kIndentStep; }
  void decreaseIndent() { indent_ -= StyledWriter::kIndentStep; }

  // Each Before comment on a line of its own, at the value's indentation;
  // the value follows on the next line.
  void appendLeadingComment(const Value& value) {
    const WideChar* before = value.commentText(CommentSlot::Before);
    if (before != nullptr) appendOnOwnLines(before);
  }

  void appendTrailingComments(const Value& value) {
    const WideChar* sameLine = value.commentText(CommentSlot::SameLine);
    if (sameLine != nullptr) appendSameLine(sameLine);
    const WideChar* after = value.commentText(CommentSlot::After);
    if (after != nullptr) appendOnOwnLines(after);
  }

  // The same-line comments after the value (and its comma), one space
  // apart, while they can share its line: one that follows a line comment,
  // or spans lines, begins the value's After comments, each on a line of its
  // own at the value's indentation.
  void appendSameLine(const WideChar* text) {
    CommentPieces pieces(text);
    CommentPiece piece;
    bool onValueLine = true;
    while (pieces.next(piece)) {
      onValueLine = onValueLine && !piece.holdsLineBreak;
      if (!onValueLine) {
        appendOnOwnLine(piece);
        continue;
      }
      out_.put(u' ');
      putNormalizedLineEnds(out_, piece);
      if (!piece.closedBlock) {
        endLine(piece);
        onValueLine = false;
      }
    }
  }

  void appendOnOwnLines(const WideChar* text) {
    CommentPieces pieces(text);
    CommentPiece piece;
    while (pieces.next(piece)) appendOnOwnLine(piece);
  }

  void appendOnOwnLine(const CommentPiece& piece) {
    startOwnLine();
    putNormalizedLineEnds(out_, piece);
    endLine(piece);
  }

  // Ends the line after a comment unless it ended it itself.
  void endLine(const CommentPiece& piece) {
    if (!piece.endsInLineBreak()) out_.put(u'\n');
  }

  Sink& out_;
  std::vector<OpenContainer> open_;
  ElementTexts<kMostOneLineElements> texts_;
  std::uint64_t indent_ = 0;  // spaces at the start of every new line
};

}  // namespace

template <typename Sink>
void StyledWriter::writeTo(const Value& value, Sink& sink) const {
  StyledText<Sink>(sink).write(value);
}

template void StyledWriter::writeTo(const Value&, CountingSink&) const;
template void StyledWriter::writeTo(const Value&, BufferSink&) const;
template void StyledWriter::writeTo(const Value&, KeepingSink&) const;
template void StyledWriter::writeTo(const Value&, Utf8Sink&) const;

}  // namespace Json
