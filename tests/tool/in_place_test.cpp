// `set --in-place` and `del --in-place` lose nothing: not to a second
// editor, a signal, a file size limit, a file that is no regular file, an
// ACL or extended attribute, or a reading that drops part of the text.

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "run_tool.h"

namespace {

using tooltest::readBytes;
using tooltest::RunOptions;
using tooltest::RunResult;
using tooltest::runTool;
using tooltest::writeBytes;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A document of about `megabytes` MB whose in-place edit takes long enough
// for a second editor or a signal to meet it.
std::string largeDocument(std::size_t megabytes) {
  std::string text = "{\"a\": 0, \"b\": 0, \"pad\": [";
  const std::string item = "{\"name\": \"item\", \"values\": [1, 2.5, true, null]}, ";
  while (text.size() < megabytes << 20) text += item;
  return text + "0]}\n";
}

class InPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = tooltest::makeScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    doc = folder + "/doc.json";
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

  // Whether the tool's temporary stands beside the document.
  bool temporaryExists() const {
    for (const std::string& name : tooltest::folderEntries(folder)) {
      if (name.rfind("doc.json.vornjson-", 0) == 0) return true;
    }
    return false;
  }

  // Waits, while the tool runs, until its temporary appears, then stops the
  // tool there. Returns false when the tool ended first.
  bool stopWhenWriting(pid_t tool) const {
    for (;;) {
      if (temporaryExists()) return ::kill(tool, SIGSTOP) == 0;
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(tool), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0) {
        return false;
      }
    }
  }

  std::string folder;
  std::string doc;
};

// Two edits of different members of one file at once, 50 times: each waits
// for the other's lock, so both edits are always in the file.
TEST_F(InPlace, TwoEditorsAtOnceNeverLoseAnEdit) {
  const std::string original = largeDocument(1);
  for (int round = 0; round < 50; ++round) {
    writeBytes(doc, original);
    RunResult first, second;
    std::thread other([&] { second = runTool({"set", doc, "/b", "2", "--in-place"}); });
    first = runTool({"set", doc, "/a", "1", "--in-place"});
    other.join();
    ASSERT_EQ(first.status, 0) << "round " << round << ": " << first.err;
    ASSERT_EQ(second.status, 0) << "round " << round << ": " << second.err;
    const std::string result = readBytes(doc);
    ASSERT_TRUE(contains(result, "\"a\" : 1,\n")) << "round " << round << ": the edit of /a was lost";
    ASSERT_TRUE(contains(result, "\"b\" : 2,\n")) << "round " << round << ": the edit of /b was lost";
  }
  EXPECT_EQ(tooltest::folderEntries(folder), std::vector<std::string>{"doc.json"});
}

// A delete takes the same lock as a set: one waits for the other, and both
// changes are always in the file.
TEST_F(InPlace, ADeleteAndASetAtOnceNeverLoseAChange) {
  const std::string original = largeDocument(1);
  for (int round = 0; round < 20; ++round) {
    writeBytes(doc, original);
    RunResult set, del;
    std::thread other([&] { del = runTool({"del", doc, "/b", "--in-place"}); });
    set = runTool({"set", doc, "/a", "1", "--in-place"});
    other.join();
    ASSERT_EQ(set.status, 0) << "round " << round << ": " << set.err;
    ASSERT_EQ(del.status, 0) << "round " << round << ": " << del.err;
    const std::string result = readBytes(doc);
    ASSERT_TRUE(contains(result, "\"a\" : 1,\n")) << "round " << round << ": the edit of /a was lost";
    ASSERT_FALSE(contains(result, "\"b\"")) << "round " << round << ": the delete of /b was lost";
  }
  EXPECT_EQ(tooltest::folderEntries(folder), std::vector<std::string>{"doc.json"});
}

// A program that ignores the lock writes the file while the tool writes its
// temporary: the tool notices before the rename and writes nothing.
TEST_F(InPlace, AFileChangedDuringTheEditIsNotReplaced) {
  const std::string original = largeDocument(4);
  bool met = false;
  for (int attempt = 0; attempt < 10 && !met; ++attempt) {
    writeBytes(doc, original);
    RunOptions options;
    options.whileRunning = [&](pid_t tool) {
      met = stopWhenWriting(tool);
      if (!met) return;
      const int fd = ::open(doc.c_str(), O_WRONLY | O_APPEND);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, " ", 1), 1);
      ::close(fd);
      ::kill(tool, SIGCONT);
    };
    const RunResult run = runTool({"set", doc, "/a", "1", "--in-place"}, options);
    if (!met) continue;
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vornjson: " + doc + " changed while it was being edited; nothing was written\n");
    EXPECT_EQ(readBytes(doc), original + " ");
    EXPECT_EQ(tooltest::folderEntries(folder), std::vector<std::string>{"doc.json"});
  }
  if (!met) GTEST_SKIP() << "the tool finished before its temporary could be seen, 10 times";
}

// SIGTERM, SIGINT or SIGHUP while the temporary is written: the temporary is
// removed and the tool ends by the signal, as an interrupted program does.
TEST_F(InPlace, ASignalDuringTheWriteLeavesNothingBehind) {
  const std::string original = largeDocument(4);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    bool met = false;
    for (int attempt = 0; attempt < 10 && !met; ++attempt) {
      writeBytes(doc, original);
      RunOptions options;
      options.whileRunning = [&](pid_t tool) {
        met = stopWhenWriting(tool);
        if (!met) return;
        ::kill(tool, signal);
        ::kill(tool, SIGCONT);
      };
      const RunResult run = runTool({"set", doc, "/a", "1", "--in-place"}, options);
      if (!met) continue;
      EXPECT_EQ(run.signal, signal) << strsignal(signal) << ": " << run.err;
      EXPECT_EQ(readBytes(doc), original) << strsignal(signal);
      EXPECT_EQ(tooltest::folderEntries(folder), std::vector<std::string>{"doc.json"}) << strsignal(signal);
    }
    EXPECT_TRUE(met) << strsignal(signal) << ": the tool always finished before its temporary could be seen";
  }
}

// An edit waits for the lock another holds, and gives up after the time
// VORNJSON_LOCK_WAIT allows.
TEST_F(InPlace, AnEditWaitsForTheLockABoundedTime) {
  writeBytes(doc, "{\"k\": 1}\n");
  const int holder = ::open(doc.c_str(), O_RDONLY | O_CLOEXEC);  // the tool must not inherit the lock
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);

  RunOptions options;
  options.environment = {{"VORNJSON_LOCK_WAIT", "0.2"}};
  RunResult run = runTool({"set", doc, "/k", "2", "--in-place"}, options);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "vornjson: " + doc +
                         ": another program has been editing it for 0.2 seconds (it holds its lock); nothing was "
                         "written\n");
  EXPECT_EQ(readBytes(doc), "{\"k\": 1}\n");

  // Released while the tool waits: the edit goes ahead.
  options.environment = {{"VORNJSON_LOCK_WAIT", "60"}};
  options.whileRunning = [&](pid_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::close(holder);
  };
  run = runTool({"set", doc, "/k", "2", "--in-place"}, options);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(runTool({"compact", doc}).out, "{\"k\":2}\n");
}

// A named pipe, a device, a socket or a folder is refused before anything is
// read or written, and stays what it was.
TEST_F(InPlace, WhatIsNoRegularFileIsRefused) {
  const std::string fifo = folder + "/pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string socketPath = folder + "/socket.json";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const std::string subfolder = folder + "/folder.json";
  ASSERT_EQ(::mkdir(subfolder.c_str(), 0755), 0);
  const std::string linkToDevice = folder + "/null.json";
  ASSERT_EQ(::symlink("/dev/null", linkToDevice.c_str()), 0);

  const struct {
    const char* what;
    std::string path;
    mode_t type;
  } cases[] = {
      {"named pipe", fifo, S_IFIFO},         {"device", "/dev/null", S_IFCHR}, {"link to a device", linkToDevice, S_IFCHR},
      {"socket", socketPath, S_IFSOCK},      {"folder", subfolder, S_IFDIR},
  };
  const std::vector<std::vector<std::string>> edits = {{"set", "/k", "2"}, {"del", "/k"}};
  for (const auto& c : cases) {
    for (const std::vector<std::string>& edit : edits) {
      std::vector<std::string> arguments = {edit[0], c.path};
      arguments.insert(arguments.end(), edit.begin() + 1, edit.end());
      arguments.push_back("--in-place");
      const RunResult run = runTool(arguments);
      EXPECT_EQ(run.status, 2) << edit[0] << ", " << c.what;
      EXPECT_EQ(run.err, "vornjson: " + c.path + " is not a regular file\n") << edit[0] << ", " << c.what;
      struct stat info {};
      ASSERT_EQ(::stat(c.path.c_str(), &info), 0) << c.what;
      EXPECT_EQ(info.st_mode & S_IFMT, c.type) << c.what;
    }
  }
  ::close(listener);
  EXPECT_EQ(tooltest::folderEntries(folder),
            (std::vector<std::string>{"folder.json", "null.json", "pipe.json", "socket.json"}));
}

// An ACL that lets another user write the file, and an extended attribute,
// are on the new file too.
TEST_F(InPlace, AnAccessControlListAndExtendedAttributesAreKept) {
  writeBytes(doc, "{\"k\": 1}\n");
  const acl_t granted = ::acl_from_text("u::rw-,u:65534:rw-,g::r--,m::rw-,o::---");
  ASSERT_NE(granted, nullptr);
  const int aclSet = ::acl_set_file(doc.c_str(), ACL_TYPE_ACCESS, granted);
  const int aclError = errno;
  ::acl_free(granted);
  if (aclSet != 0 && (aclError == ENOTSUP || aclError == EOPNOTSUPP)) {
    GTEST_SKIP() << "the file system of " << folder << " has no POSIX ACLs";
  }
  ASSERT_EQ(aclSet, 0) << std::strerror(aclError);
  const char note[] = "kept";
  if (::setxattr(doc.c_str(), "user.vornjson.note", note, 4, 0) != 0) {
    GTEST_SKIP() << "the file system of " << folder << " has no user extended attributes: " << std::strerror(errno);
  }

  const RunResult run = runTool({"set", doc, "/k", "2", "--in-place"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(runTool({"compact", doc}).out, "{\"k\":2}\n");

  const acl_t kept = ::acl_get_file(doc.c_str(), ACL_TYPE_ACCESS);
  ASSERT_NE(kept, nullptr);
  char* text = ::acl_to_any_text(kept, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
  EXPECT_STREQ(text, "u::rw-,u:65534:rw-,g::r--,m::rw-,o::---");
  ::acl_free(text);
  ::acl_free(kept);
  char value[16] = {};
  EXPECT_EQ(::getxattr(doc.c_str(), "user.vornjson.note", value, sizeof value), 4);
  EXPECT_STREQ(value, note);
}

// The lenient reading drops part of these texts; written back, it would be
// lost, so an in-place edit never reads leniently. To standard output the
// lenient reading still works.
TEST_F(InPlace, TheLenientReadingIsRefused) {
  const char* const texts[] = {"{\"x\": 0}\n{\"y\": 1}\n", "{\"x\": \"a\\u0000b\"}", "{\"x\": 1.2.3}"};
  for (const char* text : texts) {
    writeBytes(doc, text);
    RunResult run = runTool({"set", doc, "/z", "1", "--lenient", "--in-place"});
    EXPECT_EQ(run.status, 2) << text;
    EXPECT_TRUE(contains(run.err, "--lenient cannot be used with --in-place")) << text << ": " << run.err;
    run = runTool({"del", doc, "/x", "--lenient", "--in-place"});
    EXPECT_EQ(run.status, 2) << "del: " << text;
    EXPECT_TRUE(contains(run.err, "--lenient cannot be used with --in-place")) << "del: " << text << ": " << run.err;
    EXPECT_EQ(readBytes(doc), text);
    EXPECT_EQ(runTool({"set", doc, "/z", "1", "--lenient"}).status, 0) << text;
    EXPECT_EQ(runTool({"del", doc, "/x", "--lenient"}).status, 0) << text;
  }
}

// The library would keep only the last of two members of one name.
TEST_F(InPlace, DuplicateMemberNamesAreRefused) {
  const std::string original = "{\"a\": 1,\n \"a\": 2}";
  writeBytes(doc, original);
  RunResult run = runTool({"set", doc, "/b", "3", "--in-place"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vornjson: " + doc + ":2:2: duplicate member name \"a\" (first at 1:2); only the last would be kept\n");
  EXPECT_EQ(readBytes(doc), original);
  run = runTool({"compact", "--lenient", doc});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "{\"a\":2}\n");
}

// ---------------------------------------------------------------------------
// Several files, and standard input for check

TEST_F(InPlace, FormatCompactAndCheckTakeSeveralFiles) {
  const std::string one = folder + "/one.json", bad = folder + "/bad.json", two = folder + "/two.json";
  writeBytes(one, "[1]");
  writeBytes(bad, "[1,]");
  writeBytes(two, "{\"k\": true}");
  const std::string absent = folder + "/absent.json";

  RunResult run = runTool({"compact", one, bad, two});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "[1]\n{\"k\":true}\n");
  EXPECT_EQ(run.err, "vornjson: " + bad + ":1:4: a ',' before ']': a value must follow it\n");

  run = runTool({"format", one, absent, two});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "[ 1 ]\n{\n   \"k\" : true\n}\n");
  EXPECT_EQ(run.err.rfind("vornjson: " + absent + ": cannot open", 0), 0u) << run.err;

  run = runTool({"check", one, two});
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(InPlace, CheckWithoutAFileReadsStandardInput) {
  RunOptions options;
  options.input = "[1, 2]";
  RunResult run = runTool({"check"}, options);
  EXPECT_EQ(run.status, 0) << run.err;
  options.input = "[1 2]";
  run = runTool({"check"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "<stdin>:1:4: expected ',' or ']' after an array element, found '2'\n");
}

// A pipe can be read once only: check reads it whole, never a piece first.
TEST_F(InPlace, CheckReadsANamedPipe) {
  const std::string fifo = folder + "/pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    const std::string text = "[1 2]";
    const ssize_t put = ::write(fd, text.data(), text.size());
    (void)put;
    ::close(fd);
  });
  const RunResult run = runTool({"check", fifo});
  writer.join();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, fifo + ":1:4: expected ',' or ']' after an array element, found '2'\n");
}

}  // namespace
