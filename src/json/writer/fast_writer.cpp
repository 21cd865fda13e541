#include "json/writer/fast_writer.h"

#include <vector>

#include "json/number_text/scalar_text.h"
#include "json/value/entries.h"
#include "json/writer/value_text.h"

namespace Json {
namespace {

// An Array or Object whose entries are being written.
struct OpenContainer {
  EntryIterator next;  // the next stored entry to write
  EntryIterator end;
  // Array: the index after the last element written; Object: the number of
  // members written. Zero means nothing has been written yet.
  std::uint64_t written;
  bool isArray;
};

}  // namespace

WideString FastWriter::write(const Value& value) { return writeText(value); }

const WideString& FastWriter::writeText(const Value& value) {
  outputText_.clear();
  appendValue(value);
  outputText_.push_back(u'\n');
  requireLength(outputText_.size());
  return outputText_;
}

void FastWriter::appendValue(const Value& root) {
  std::vector<OpenContainer> open;
  const Value* value = &root;
  for (;;) {
    // Write `value`, or open it when it is a container with entries.
    const Entries entries = value->entries();
    if (!value->isArray() && !value->isObject()) {
      appendScalarText(outputText_, *value);
    } else if (entries.empty()) {
      outputText_.append(value->isArray() ? u"[]" : u"{}", 2);
    } else {
      const bool isArray = value->isArray();
      // Refuse a sparse array whose text cannot fit before writing any of it.
      if (isArray) requireLength(outputText_.size() + leastArrayLength(value->size()) + 1);
      outputText_.push_back(isArray ? u'[' : u'{');
      open.push_back(OpenContainer{entries.begin(), entries.end(), 0, isArray});
    }

    // Move on to the next entry, closing every container that is done.
    value = nullptr;
    while (value == nullptr && !open.empty()) {
      OpenContainer& top = open.back();
      if (top.next == top.end) {
        outputText_.push_back(top.isArray ? u']' : u'}');
        open.pop_back();
        continue;
      }
      if (top.written != 0) outputText_.push_back(u',');
      const Entry entry = *top.next;
      if (top.isArray) {
        // Indices without an entry read as null; each is followed by the
        // separator of the index after it.
        for (std::uint64_t missing = entry.index() - top.written; missing != 0; --missing) {
          outputText_.append(u"null,", 5);
        }
        top.written = static_cast<std::uint64_t>(entry.index()) + 1;
      } else {
        ++top.written;
        appendQuoted(outputText_, entry.name());
        if (colonSpace_) {
          outputText_.append(u": ", 2);
        } else {
          outputText_.push_back(u':');
        }
      }
      value = &entry.value();
      ++top.next;
    }
    if (value == nullptr) return;
  }
}

}  // namespace Json
