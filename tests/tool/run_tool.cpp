/*
 * Starts the program under test in a child process joined to the test by three pipes, and provides
 * the scratch files that tests work on. A run forks, lets the child set up its streams, limits and
 * user before it executes the program, then feeds input and gathers both outputs until every pipe
 * is closed, and only then collects the exit status. For a run as another user, the program and
 * its library are first copied to a folder shared by all such runs in the process. Failed setup in
 * the test's process throws, while in the child it shows as an exit status of 125 to 127.
 */
#include "run_tool.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tooltest {
namespace {

// Reports errno, so it belongs directly after the system call that failed.
void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::to_string(errno)); }

// Another user may not reach the build tree (a clone under a private
// folder), so a tool run as another user is a copy, with its library, in a
// folder of its own under /tmp that everyone may read.
class ToolCopyForOtherUsers {
 public:
  ToolCopyForOtherUsers() {
    char name[] = "/tmp/vornjson-tool-copy-XXXXXX";
    if (::mkdtemp(name) == nullptr) fail("mkdtemp");
    folder_ = name;
    // mkdtemp makes the folder for its owner alone; other users need read and search rights to
    // load the copy.
    if (::chmod(folder_.c_str(), 0755) != 0) fail("chmod " + folder_);
    copy(VORNJSON_PATH, folder_ + "/vornjson", 0755);
    // The copy carries the library's soname because that is the file name the dynamic loader looks
    // for in LD_LIBRARY_PATH.
    copy(VORN_LIBRARY_PATH, folder_ + "/" VORN_LIBRARY_SONAME, 0644);
  }
  ~ToolCopyForOtherUsers() { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  const std::string& folder() const { return folder_; }
  std::string program() const { return folder_ + "/vornjson"; }

 private:
  static void copy(const std::string& from, const std::string& to, mode_t mode) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    if (!in || !out) throw std::runtime_error("cannot copy " + from + " to " + to);
    out.close();
    if (::chmod(to.c_str(), mode) != 0) fail("chmod " + to);
  }

  std::string folder_;
};

// Made on first use and removed when the test process exits. runTool first calls this before it
// forks, so the child finds the copy already made, and leaves through _exit or execv without
// running the destructor that would delete it.
const ToolCopyForOtherUsers& toolCopyForOtherUsers() {
  static const ToolCopyForOtherUsers copy;
  return copy;
}

}  // namespace

// Tests the search bit for others on each folder above the last name: for "/a/b/c" that is "/a"
// and "/a/b". The root itself is not tested, and a folder that stat cannot read counts as closed.
bool othersCanReach(const std::string& path, std::string& why) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) {
      why = folder + " does not let other users pass";
      return false;
    }
  }
  return true;
}

RunResult runTool(const std::vector<std::string>& arguments, const RunOptions& options) {
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) fail("pipe");
  std::vector<std::string> argv_storage;
  argv_storage.push_back(options.userId >= 0 ? toolCopyForOtherUsers().program() : std::string(VORNJSON_PATH));
  argv_storage.insert(argv_storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // Pointers are taken only once argv_storage is complete, since a growing vector may move its
  // strings.
  for (std::string& argument : argv_storage) argv.push_back(&argument[0]);
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    ::dup2(in[0], STDIN_FILENO);
    if (!options.stdoutPath.empty()) {
      // Opened before the change of folder and user, so a relative path starts from the test's own
      // folder and the test's rights apply.
      const int file = ::open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0) ::_exit(126);
      ::dup2(file, STDOUT_FILENO);
    } else {
      ::dup2(out[1], STDOUT_FILENO);
    }
    ::dup2(err[1], STDERR_FILENO);
    // If the child kept in[1], the tool would hold its own input open and never see its end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    for (const auto& variable : options.environment) ::setenv(variable.first.c_str(), variable.second.c_str(), 1);
    if (options.userId >= 0) ::setenv("LD_LIBRARY_PATH", toolCopyForOtherUsers().folder().c_str(), 1);
    if (options.fileSizeLimit >= 0) {
      // As `ulimit -f` sets it; SIGXFSZ keeps its default action, as in a shell.
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) ::_exit(126);
    if (options.userId >= 0) {
      const auto id = static_cast<uid_t>(options.userId);
      // The user id goes last: once it is given up, the process may no longer change its groups.
      if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) ::_exit(125);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // Nothing is read from the tool until this returns, so a tool that fills a pipe waits. The child
  // is not yet reaped either, so its id stays valid for signals even if it has ended.
  if (options.whileRunning) options.whileRunning(child);

  RunResult result;
  std::size_t written = 0;
  int inFd = in[1];
  if (options.input.empty()) {
    ::close(inFd);
    inFd = -1;
  }
  // Feed and drain together, so that no pipe fills up and blocks both sides.
  ::signal(SIGPIPE, SIG_IGN);
  // With stdoutPath set, no process holds the write end of the out pipe any more, so it ends at
  // once and result.out stays empty.
  int outFd = out[0], errFd = err[0];
  while (outFd >= 0 || errFd >= 0 || inFd >= 0) {
    pollfd fds[3];
    int n = 0;
    if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
    if (outFd >= 0) fds[n++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[n++] = {errFd, POLLIN, 0};
    if (::poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      fail("poll");
    }
    for (int i = 0; i < n; ++i) {
      // An end that was closed also sets revents, which leads to the read that returns 0 below.
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == inFd) {
        const ssize_t put = ::write(inFd, options.input.data() + written, options.input.size() - written);
        if (put > 0) written += static_cast<std::size_t>(put);
        // A tool that stops reading early makes the write fail, as SIGPIPE is ignored; the rest of
        // the input is dropped and the run goes on.
        if (put < 0 || written == options.input.size()) {
          ::close(inFd);
          inFd = -1;
        }
        continue;
      }
      char chunk[4096];
      const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
      int& fd = fds[i].fd == outFd ? outFd : errFd;
      std::string& sink = fds[i].fd == outFd ? result.out : result.err;
      if (got > 0) {
        sink.append(chunk, static_cast<std::size_t>(got));
      } else {
        ::close(fd);
        fd = -1;
      }
    }
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) fail("waitpid");
  }
  // A tool ended by SIGTERM gives status -1 and signal 15; one that exits with 2 gives status 2
  // and signal 0.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

std::string makeScratchFolder(const std::string& name) {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. The process id keeps test programs running at the same time
  // apart.
  std::string folder = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vornjson-test-" +
                       std::to_string(::getpid()) + "-" + name;
  // mkdir fails on an existing folder, so leftovers under the same name go first.
  std::system(("rm -rf '" + folder + "'").c_str());
  if (::mkdir(folder.c_str(), 0755) != 0) fail("mkdir " + folder);
  return folder;
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  if (!file) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  // readdir promises no order; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tooltest
