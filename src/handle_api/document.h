#pragma once
// A document: the root value that its owning handles share, what the last
// Reader call on it reported, and the owner records of its handles.

#include <atomic>
#include <cstdint>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "handle_api/kept_text.h"
#include "handle_api/reader_outcome.h"
#include "json/value/value.h"

struct VORN_PA_SharedValue;

namespace vorn_api {

class Document : public boost::enable_shared_from_this<Document> {
 public:
  Document() = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  // Frees every owner record made for the document.
  ~Document();

  // An owner record of this document whose handle was destroyed, now holding
  // `reference` (taken), in constant time; null when none is free or another
  // thread is taking one at this moment, `reference` left as it was. Safe
  // while other owning handles of the document are shared and destroyed on
  // other threads.
  VORN_PA_SharedValue* reuseReleasedOwner(boost::shared_ptr<Document>& reference) noexcept;
  // A new owner record that takes `reference`, kept until the document ends;
  // null when memory runs out, with `reference` left as it was.
  VORN_PA_SharedValue* addOwner(boost::shared_ptr<Document>& reference) noexcept;

  Json::Value root;
  ReaderOutcome readerOutcome;
  // The text of the last writer length query, until the document is used again.
  KeptText keptText;

 private:
  // Every owner record made for the document, in use or released. Records
  // are only ever pushed, and freed with the document, so a derived handle
  // that borrowed one finds the document through it as long as the document
  // lives, even after the handle it was derived from is destroyed.
  std::atomic<VORN_PA_SharedValue*> owners_{nullptr};
  // The released records, a stack linked through `nextFree`. Any thread
  // pushes; one thread at a time pops (the one that set `takingFree_`), so a
  // record cannot leave and come back while a pop looks at it. A share that
  // finds another one popping makes a new record rather than wait.
  std::atomic<VORN_PA_SharedValue*> freeOwners_{nullptr};
  std::atomic<bool> takingFree_{false};

  void pushFree(VORN_PA_SharedValue* record) noexcept;

  friend struct ::VORN_PA_SharedValue;
};

}  // namespace vorn_api

// The object behind a handle's `owner` word. An owning handle's record holds
// one reference to the document; DestroyJsonHandle empties it and marks it
// released, and a later ShareJsonHandle of the same document may take it
// again, so a document keeps about as many records as it had owning handles
// at any one time (a few more when shares race).
struct VORN_PA_SharedValue {
  explicit VORN_PA_SharedValue(vorn_api::Document& owned) noexcept : document(&owned) {}

  // Empties the record and marks it free for reuse; returns the reference it
  // held, for the caller to release after the record is no longer touched.
  boost::shared_ptr<vorn_api::Document> release() noexcept;

  vorn_api::Document* const document;  // never changes
  boost::shared_ptr<vorn_api::Document> reference;  // empty once released
  VORN_PA_SharedValue* next = nullptr;  // the document's list of records
  VORN_PA_SharedValue* nextFree = nullptr;  // the stack of released records
};
