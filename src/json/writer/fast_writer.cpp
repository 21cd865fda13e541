#include "json/writer/fast_writer.h"

#include <vector>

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

// Writes `root` and everything below it, without recursion: open containers
// wait on an explicit stack.
template <typename Sink>
void putValue(const Value& root, bool colonSpace, Sink& out) {
  std::vector<OpenContainer> open;
  open.reserve(Writer::kReservedDepth);
  const Value* value = &root;
  for (;;) {
    // Write `value`, or open it when it is a container with entries.
    const Entries entries = value->entries();
    if (entries.empty()) {
      putScalarText(out, *value);
    } else {
      const bool isArray = value->isArray();
      // Refuse a sparse array whose text cannot fit before writing any of it.
      if (isArray) Writer::requireLength(out.size() + Writer::leastArrayLength(value->size()) + 1);
      out.put(isArray ? u'[' : u'{');
      open.push_back(OpenContainer{entries.begin(), entries.end(), 0, isArray});
    }

    // Move on to the next entry, closing every container that is done.
    value = nullptr;
    while (value == nullptr && !open.empty()) {
      OpenContainer& top = open.back();
      if (top.next == top.end) {
        out.put(top.isArray ? u']' : u'}');
        open.pop_back();
        continue;
      }
      if (top.written != 0) out.put(u',');
      const Entry entry = *top.next;
      if (top.isArray) {
        // Indices without an entry read as null; each is followed by the
        // separator of the index after it.
        for (std::uint64_t missing = entry.index() - top.written; missing != 0; --missing) {
          out.append(u"null,", 5);
        }
        top.written = static_cast<std::uint64_t>(entry.index()) + 1;
      } else {
        ++top.written;
        putQuoted(out, entry.name());
        if (colonSpace) {
          out.append(u": ", 2);
        } else {
          out.put(u':');
        }
      }
      value = &entry.value();
      ++top.next;
    }
    if (value == nullptr) return;
  }
}

}  // namespace

template <typename Sink>
void FastWriter::writeTo(const Value& value, Sink& sink) const {
  putValue(value, colonSpace_, sink);
  sink.put(u'\n');
}

template void FastWriter::writeTo(const Value&, CountingSink&) const;
template void FastWriter::writeTo(const Value&, BufferSink&) const;
template void FastWriter::writeTo(const Value&, KeepingSink&) const;
template void FastWriter::writeTo(const Value&, Utf8Sink&) const;

}  // namespace Json
