// Threads: owning handles of one document shared and destroyed on many
// threads at once, read-only calls on one document from many threads, and
// every export on documents of their own next to the cipher on many threads.
// Built with -DVORN_SANITIZE=thread these tests must run without a report.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "support/documents.h"
#include "reliability/reliability_support.h"

using namespace vorn_test;

namespace {

constexpr int kThreads = 8;

// Starts all threads' bodies at once, so that their work overlaps.
class StartLine {
 public:
  explicit StartLine(int parties) : waiting_(parties) {}
  void arriveAndWait() {
    waiting_.fetch_sub(1);
    while (waiting_.load() > 0) std::this_thread::yield();
  }

 private:
  std::atomic<int> waiting_;
};

template <typename Body>
void runThreads(int count, Body body) {
  std::vector<std::thread> threads;
  for (int t = 0; t < count; ++t) threads.emplace_back(body, t);
  for (std::thread& thread : threads) thread.join();
}

// What every reading thread must see; computed before the threads start.
struct Expected {
  std::u16string compact;
  std::u16string element;  // compact text of items[2]
  std::u16string label;    // GetString of items[2].label
  std::uint32_t names = 0;
};

// The read-only calls a thread makes on a document it shares with others.
// Returns the number of results that differed from `expected`.
// `label` is a derived handle made before the threads started: it stays
// usable while any owning handle of the document lives.
int readAll(JsonHandle doc, JsonHandle element, JsonHandle label, const Expected& expected) {
  int mismatches = 0;
  if (compactText(doc) != expected.compact) ++mismatches;
  if (compactText(element) != expected.element) ++mismatches;
  if (fingerprint(doc).empty()) ++mismatches;
  std::uint32_t names = 0;
  if (VORN_PA_JsonValue_GetMemberNames(doc, nullptr, &names) != PA_S_OK || names != expected.names) {
    ++mismatches;
  }
  if (VORN_PA_JsonValue_GetSize(element) != 5) ++mismatches;
  const PString name = P(u"label");
  if (VORN_PA_JsonValue_isMember(element, name.c_str()) != 1) ++mismatches;
  if (wholeText(VORN_PA_JsonValue_GetString, label) != expected.label) ++mismatches;
  double price = 0;
  if (VORN_PA_JsonValue_GetDouble(label, &price) != PA_S_OK || price != 0.0) ++mismatches;
  return mismatches;
}

class SharedDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&doc_), PA_S_OK);
    ASSERT_EQ(parse(doc_, midSizeDocument()), PA_S_OK);
    // Creating access happens here, before any thread reads.
    element_ = atIndex(atKey(doc_, u"items"), 2);
    label_ = atKey(element_, u"label");
    expected_.label = wholeText(VORN_PA_JsonValue_GetString, label_);
    expected_.compact = compactText(doc_);
    expected_.element = compactText(element_);
    ASSERT_EQ(VORN_PA_JsonValue_GetMemberNames(doc_, nullptr, &expected_.names), PA_S_OK);
    ASSERT_NE(expected_.compact, u"<error>");
  }

  JsonHandle doc_{};
  JsonHandle element_{};
  JsonHandle label_{};
  Expected expected_;
};

TEST_F(SharedDocument, SharesAreMadeReadAndDestroyedOnManyThreadsWhileTheOriginalGoes) {
  // Each thread starts from an owning handle of the document and one of the
  // element, both made here; the threads then share, read and destroy on
  // their own, and the original handle is destroyed while they run.
  std::vector<JsonHandle> docs(kThreads), elements(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(doc_, &docs[t]), PA_S_OK);
    ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(element_, &elements[t]), PA_S_OK);
  }
  std::vector<int> mismatches(kThreads, 0);
  StartLine start(kThreads + 1);
  std::thread original([&] {
    start.arriveAndWait();
    VORN_PA_JsonValue_DestroyJsonHandle(&doc_);
  });
  runThreads(kThreads, [&](int t) {
    start.arriveAndWait();
    for (int round = 0; round < 200; ++round) {
      JsonHandle doc{}, element{};
      if (VORN_PA_JsonValue_ShareJsonHandle(docs[t], &doc) != PA_S_OK) ++mismatches[t];
      if (VORN_PA_JsonValue_ShareJsonHandle(elements[t], &element) != PA_S_OK) ++mismatches[t];
      if (element.value != elements[t].value) ++mismatches[t];
      if (round % 10 == 0) mismatches[t] += readAll(doc, element, label_, expected_);
      // Keep the new shares and let the old ones go, so that the thread's
      // references are created and destroyed all the time.
      VORN_PA_JsonValue_DestroyJsonHandle(&docs[t]);
      VORN_PA_JsonValue_DestroyJsonHandle(&elements[t]);
      docs[t] = doc;
      elements[t] = element;
    }
    mismatches[t] += readAll(docs[t], elements[t], label_, expected_);
    VORN_PA_JsonValue_DestroyJsonHandle(&docs[t]);
    VORN_PA_JsonValue_DestroyJsonHandle(&elements[t]);
  });
  original.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    EXPECT_EQ(docs[t].owner, nullptr);
  }
}

TEST(SharedOwnership, TheReaderErrorOfADocumentIsReadOnManyThreadsAtOnce) {
  JsonHandle doc{};
  ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&doc), PA_S_OK);
  ASSERT_EQ(parse(doc, u"{\"a\": [1, 2,\n  3 4]}"), PA_E_PARSE);
  const std::u16string expected = u"Missing ',' or ']' in array declaration";
  std::vector<JsonHandle> shares(kThreads);
  for (JsonHandle& share : shares) ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(doc, &share), PA_S_OK);
  std::vector<int> mismatches(kThreads, 0);
  StartLine start(kThreads);
  runThreads(kThreads, [&](int t) {
    start.arriveAndWait();
    // Half the threads read through their own share, half through the
    // original handle, which stays alive until they are done.
    const JsonHandle handle = t % 2 == 0 ? shares[t] : doc;
    for (int round = 0; round < 200; ++round) {
      PA_WCHAR message[64];
      std::uint32_t count = 64, line = 0, column = 0, offset = 0;
      if (VORN_PA_JsonValue_GetReaderError(handle, message, &count, &line, &column, &offset) != PA_S_OK ||
          U(message, expected.size() + 1) != expected + u'\0' || line != 2 || column != 5 ||
          offset != 17) {
        ++mismatches[t];
      }
    }
  });
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    VORN_PA_JsonValue_DestroyJsonHandle(&shares[t]);
  }
  VORN_PA_JsonValue_DestroyJsonHandle(&doc);
}

TEST(SharedOwnership, EveryThreadDropsItsLastReferenceAtOnce) {
  // Whichever thread releases last destroys the document; the leak checker
  // of the address-sanitizer build and the thread sanitizer watch the race.
  for (int round = 0; round < 50; ++round) {
    JsonHandle doc{};
    ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&doc), PA_S_OK);
    ASSERT_EQ(parse(doc, u"{\"a\":[1,2,{\"b\":\"a text long enough for the heap\"}]}"), PA_S_OK);
    std::vector<JsonHandle> shares(kThreads);
    for (JsonHandle& share : shares) ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(doc, &share), PA_S_OK);
    VORN_PA_JsonValue_DestroyJsonHandle(&doc);
    StartLine start(kThreads);
    runThreads(kThreads, [&](int t) {
      start.arriveAndWait();
      VORN_PA_JsonValue_DestroyJsonHandle(&shares[t]);
    });
  }
}

// One thread's work on documents of its own: every export but the lifetime
// of shared documents. Returns a transcript to compare across threads.
std::u16string ownDocumentsWork(int variant) {
  std::u16string transcript;
  JsonHandle doc{};
  VORN_PA_JsonValue_CreateJsonHandle(&doc);
  transcript += parse(doc, midSizeDocument()) == PA_S_OK ? u"parsed\n" : u"refused\n";
  JsonHandle items = atKey(doc, u"items");
  JsonHandle first = atIndex(items, 0);
  VORN_PA_JsonValue_PutInt(atKey(first, u"id"), 10 + variant % 2);
  VORN_PA_JsonValue_PutDouble(atKey(first, u"price"), 0.1);
  VORN_PA_JsonValue_PutBool(atKey(first, u"stock"), 1);
  VORN_PA_JsonValue_PutUInt64(atIndex(items, 5), 18446744073709551615u);
  const PString text = P(u"a text from a thread");
  VORN_PA_JsonValue_PutString(atKey(doc, u"name"), text.c_str());
  VORN_PA_JsonValue_Clear(atKey(doc, u"matrix"));
  JsonHandle copy{};
  VORN_PA_JsonValue_CreateJsonHandle(&copy);
  VORN_PA_JsonValue_PutJsonHandle(copy, doc);
  VORN_PA_JsonValue_PutJsonHandle(atKey(copy, u"settings"), items);
  transcript += compactText(doc) + fingerprint(copy) + wholeText(VORN_PA_JsonValue_GetString, atKey(doc, u"name"));
  std::uint32_t names = 0;
  VORN_PA_JsonValue_GetMemberNames(copy, nullptr, &names);
  transcript += std::u16string(names, u'n');

  const PString plain = P(compactText(first));
  std::uint32_t length = 0;
  VORN_PA_JsonValue_Encrypt(plain.c_str(), nullptr, &length);
  PString cipher(length, 0);
  VORN_PA_JsonValue_Encrypt(plain.c_str(), &cipher[0], &length);
  std::uint32_t back = 0;
  VORN_PA_JsonValue_Decrypt(cipher.c_str(), nullptr, &back);
  PString decrypted(back, 0);
  VORN_PA_JsonValue_Decrypt(cipher.c_str(), &decrypted[0], &back);
  transcript += U(cipher.c_str(), length - 1) + U(decrypted.c_str(), back - 1);
  VORN_PA_JsonValue_DestroyJsonHandle(&copy);
  VORN_PA_JsonValue_DestroyJsonHandle(&doc);
  return transcript;
}

TEST(IndependentDocuments, EveryExportAndTheCipherOnManyThreadsGiveTheSingleThreadResults) {
  const std::u16string expected[2] = {ownDocumentsWork(0), ownDocumentsWork(1)};
  ASSERT_NE(expected[0], expected[1]);
  std::vector<int> mismatches(kThreads, 0);
  StartLine start(kThreads);
  runThreads(kThreads, [&](int t) {
    start.arriveAndWait();
    for (int round = 0; round < 20; ++round) {
      if (ownDocumentsWork(t + round) != expected[(t + round) % 2]) ++mismatches[t];
    }
  });
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
