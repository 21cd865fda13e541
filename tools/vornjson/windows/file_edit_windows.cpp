// The in-place edit on Windows: a lock on the whole file (LockFileEx) held
// from the read to the replacement, a check that the file was not changed
// behind the lock, and a uniquely named temporary that ReplaceFileW puts in
// its place with the old file's owner, access control list and attributes.

#include <windows.h>


#include "edit_refusals.h"
#include "platform.h"
#include "tool_error.h"
#include "windows_io.h"

namespace vornjson {

struct FileEdit::State {
  std::string path;     // as given, for messages
  std::wstring target;  // the full path, which ReplaceFileW needs
  HANDLE file = INVALID_HANDLE_VALUE;  // open and locked for the whole edit
  BY_HANDLE_FILE_INFORMATION read{};  // the file as it was read
  std::string bytes;

  ~State() {
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  }
};

namespace {

using windows::failure;

// The temporary of the edit in progress, which a Ctrl+C or a closed console
// removes before the process ends.
wchar_t gPendingPath[32768];
volatile LONG gHasPending = 0;

BOOL WINAPI removePendingOnInterrupt(DWORD) {
  if (gHasPending) ::DeleteFileW(gPendingPath);
  return FALSE;  // the next handler, in the end the default one, ends the process
}

// A bare name, a relative path and forward slashes all become a full path
// with backslashes.
std::wstring fullPathOf(const std::string& path) {
  const std::wstring given = windows::widePath(path);
  const DWORD units = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (units == 0) throw failure(path, "cannot resolve", ::GetLastError());
  std::wstring full(units, L'\0');
  const DWORD written = ::GetFullPathNameW(given.c_str(), units, &full[0], nullptr);
  if (written == 0 || written >= units) throw failure(path, "cannot resolve", ::GetLastError());
  full.resize(written);
  return full;
}

bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

bool sameContentStamp(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return sameFile(a, b) && a.nFileSizeHigh == b.nFileSizeHigh && a.nFileSizeLow == b.nFileSizeLow &&
         a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime &&
         a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime;
}

// What the path names now, or false when it cannot be told.
bool currentInformation(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& information) {
  const HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = ::GetFileInformationByHandle(file, &information) != 0;
  ::CloseHandle(file);
  return known;
}

void openRegular(FileEdit::State& state) {
  const DWORD attributes = ::GetFileAttributesW(state.target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) throw failure(state.path, "cannot examine", ::GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) throw notRegular(state.path);
  state.file = ::CreateFileW(state.target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (state.file == INVALID_HANDLE_VALUE) throw failure(state.path, "cannot open", ::GetLastError());
  if (::GetFileType(state.file) != FILE_TYPE_DISK) throw notRegular(state.path);
  if (!::GetFileInformationByHandle(state.file, &state.read)) {
    throw failure(state.path, "cannot examine", ::GetLastError());
  }
  if (state.read.nNumberOfLinks > 1) {
    throw hasHardLinks(state.path, state.read.nNumberOfLinks);
  }
}

// Takes the lock, waiting for another edit to finish; when that edit has
// replaced the file meanwhile, the new file is opened and locked instead.
void lockCurrentFile(FileEdit::State& state) {
  const double wait = lockWaitSeconds();
  const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(wait * 1000);
  for (;;) {
    openRegular(state);
    OVERLAPPED whole{};
    while (!::LockFileEx(state.file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                         &whole)) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) throw failure(state.path, "cannot lock", error);
      if (::GetTickCount64() >= deadline) {
        throw lockWaitExpired(state.path, wait);
      }
      ::Sleep(5);
    }
    BY_HANDLE_FILE_INFORMATION named{};
    if (currentInformation(state.target, named) && sameFile(named, state.read)) {
      if (!::GetFileInformationByHandle(state.file, &state.read)) {
        throw failure(state.path, "cannot examine", ::GetLastError());
      }
      return;
    }
    ::CloseHandle(state.file);
    state.file = INVALID_HANDLE_VALUE;
  }
}

// A new file beside the target, with a name no other run uses.
HANDLE createTemporary(const FileEdit::State& state, std::wstring& temporary) {
  const DWORD hidden = state.read.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  for (unsigned attempt = 0;; ++attempt) {
    temporary = state.target + L".vornjson-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(::GetTickCount64() + attempt);
    if (temporary.size() >= sizeof gPendingPath / sizeof gPendingPath[0]) throw ioError(state.path + ": the path is too long");
    const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, hidden, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD error = ::GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100) {
      throw failure(state.path, "cannot create a temporary file beside it", error);
    }
  }
}

}  // namespace

FileEdit::FileEdit(const std::string& path) : state_(new State) {
  state_->path = path;
  state_->target = fullPathOf(path);
  lockCurrentFile(*state_);
  state_->bytes = windows::readAll(state_->file, path);
}

FileEdit::~FileEdit() = default;

std::string FileEdit::takeBytes() { return std::move(state_->bytes); }

void FileEdit::replace(const std::string& bytes) {
  State& state = *state_;
  const std::string& path = state.path;
  std::wstring temporary;
  const HANDLE file = createTemporary(state, temporary);
  const std::string temporaryName = windows::utf8Of(temporary.c_str());
  temporary.copy(gPendingPath, temporary.size());
  gPendingPath[temporary.size()] = L'\0';
  gHasPending = 1;
  ::SetConsoleCtrlHandler(removePendingOnInterrupt, TRUE);
  // From here on the temporary is ours: every failure removes it.
  const auto abandon = [&](const std::string& message) {
    ::DeleteFileW(temporary.c_str());
    gHasPending = 0;
    return ioError(message);
  };
  if (const DWORD error = windows::writeAll(file, bytes)) {
    ::CloseHandle(file);
    throw abandon(path + ": cannot write the new content to " + temporaryName + ": " + windows::systemMessage(error) +
                  "; nothing was written");
  }
  const bool flushed = ::FlushFileBuffers(file) != 0;
  const DWORD flushError = ::GetLastError();
  ::CloseHandle(file);
  if (!flushed) throw abandon(path + ": cannot flush " + temporaryName + ": " + windows::systemMessage(flushError));

  BY_HANDLE_FILE_INFORMATION now{};
  if (!currentInformation(state.target, now) || !sameContentStamp(now, state.read)) {
    throw abandon(changedWhileEditing(path));
  }
  // ReplaceFileW gives the new file the old one's owner, access control list
  // and attributes; where it cannot, it fails and the old file stays.
  if (!::ReplaceFileW(state.target.c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr)) {
    const DWORD error = ::GetLastError();
    throw abandon(path + ": cannot replace it with " + temporaryName + ", so nothing was written: " +
                  windows::systemMessage(error));
  }
  gHasPending = 0;
}

}  // namespace vornjson
