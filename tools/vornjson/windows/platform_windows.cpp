// The tool's operating-system calls on Windows, except the in-place edit
// (file_edit_windows.cpp). Paths and arguments travel
// as UTF-8 inside the tool and as UTF-16 to the system.

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <vector>

#include "platform.h"
#include "tool_error.h"
#include "windows_io.h"

namespace vornjson {
namespace windows {

// The first call, given no buffer, returns the number of UTF-16 units needed and the second fills
// them. Because the byte length is passed explicitly, no terminator is counted: the three bytes 61
// C3 A9 give a string of exactly two units.
std::wstring widePath(const std::string& utf8) {
  // MultiByteToWideChar refuses a length of 0, so empty input is answered here.
  if (utf8.empty()) return std::wstring();
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], units);
  return wide;
}

// A length of -1 makes the system read up to the terminating NUL and count it, so "ab" yields 3
// bytes.
std::string utf8Of(const wchar_t* wide) {
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // 0 means the conversion failed and 1 means the terminator alone; both give an empty string.
  if (bytes <= 1) return std::string();
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, &utf8[0], bytes, nullptr, nullptr);
  // Drops the terminator, which would otherwise be part of the string's length.
  utf8.resize(static_cast<std::size_t>(bytes) - 1);
  return utf8;
}

std::string systemMessage(DWORD error) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system stores the address of its own buffer in `text`, hence the
  // cast; LocalFree releases it below. IGNORE_INSERTS leaves placeholders such as %1 alone, as no
  // arguments are supplied for them.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 ? utf8Of(text) : "error " + std::to_string(error);
  if (text != nullptr) ::LocalFree(text);
  // System messages end with a line break; the tool's messages are one line.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

ToolError failure(const std::string& subject, const std::string& what, DWORD error) {
  return ioError(subject + ": " + what + ": " + systemMessage(error));
}

// Reads until the end of the input, whatever its reported size: the size of a disk file only sets
// the initial reservation, so pipes and files that grow meanwhile are read by the same loop.
std::string readAll(HANDLE file, const std::string& subject) {
  std::string bytes;
  LARGE_INTEGER size{};
  if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileSizeEx(file, &size) && size.QuadPart > 0) {
    bytes.reserve(static_cast<std::size_t>(size.QuadPart) + 1);
  }
  char chunk[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_BROKEN_PIPE) return bytes;  // a pipe whose writer has finished
      throw failure(subject, "cannot read", error);
    }
    if (got == 0) return bytes;
    bytes.append(chunk, got);
  }
}

// Returns 0 or the system's error code instead of throwing, so that the in-place edit can delete
// its temporary before it reports the failure.
DWORD writeAll(HANDLE file, const std::string& bytes) {
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // WriteFile takes a 32-bit count, so long data goes out in parts of at most 1 GiB: 2.5 GiB
    // takes parts of 1, 1 and 0.5.
    const DWORD part = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD put = 0;
    if (!::WriteFile(file, at, part, &put, nullptr)) return ::GetLastError();
    // Advances by what was written, which may be less than was asked for.
    at += put;
    left -= put;
  }
  return 0;
}

}  // namespace windows

using windows::failure;
using windows::readAll;
using windows::utf8Of;
using windows::widePath;
using windows::writeAll;

std::vector<std::string> commandLineArguments(int, char**) {
  // The narrow arguments are in the ANSI code page; the wide ones are exact.
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) return arguments;
  // Starts at 1 because entry 0 is the program's name.
  for (int i = 1; i < count; ++i) arguments.push_back(utf8Of(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void prepareProcess() {
  // Binary mode keeps the C runtime from translating line ends on these streams.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  ::SetConsoleOutputCP(CP_UTF8);
}

std::string readFile(const std::string& path) {
  const HANDLE file = ::CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw failure(path, "cannot open", ::GetLastError());
  // readAll throws on a failed read, and the handle has no owner that would close it.
  try {
    std::string bytes = readAll(file, path);
    ::CloseHandle(file);
    return bytes;
  } catch (...) {
    ::CloseHandle(file);
    throw;
  }
}

// Returns true only once the end of the file is reached. A false result can also follow pieces
// already delivered, when `piece` itself asks to stop; failures to open or read throw.
bool readFileInPieces(const std::string& path,
                      const std::function<bool(const char*, std::size_t, std::uint64_t)>& piece) {
  // A directory must be caught before the open, which would fail on it and throw instead of
  // returning false.
  const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  const HANDLE file = ::CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw failure(path, "cannot open", ::GetLastError());
  LARGE_INTEGER size{};
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size)) {
    ::CloseHandle(file);
    return false;
  }
  // Taken once before the reading, so each call of `piece` gets the same total.
  const auto fileSize = static_cast<std::uint64_t>(size.QuadPart);
  std::vector<char> chunk(std::size_t(1) << 20);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) {
      const DWORD error = ::GetLastError();
      ::CloseHandle(file);
      throw failure(path, "cannot read", error);
    }
    // An empty file arrives here at once: true, without any call of `piece`.
    if (got == 0) {
      ::CloseHandle(file);
      return true;
    }
    // The buffer is reused by the next read, so `piece` must copy whatever it wants to keep.
    if (!piece(chunk.data(), got, fileSize)) break;
  }
  ::CloseHandle(file);
  return false;
}

std::string readStandardInput() { return readAll(::GetStdHandle(STD_INPUT_HANDLE), "standard input"); }

void writeStandardOutput(const std::string& bytes) {
  const DWORD error = writeAll(::GetStdHandle(STD_OUTPUT_HANDLE), bytes);
  if (error != 0) throw failure("standard output", "cannot write", error);
}

// The result is dropped, since a failure here has no other stream to be reported on.
void writeStandardError(const std::string& bytes) { writeAll(::GetStdHandle(STD_ERROR_HANDLE), bytes); }

}  // namespace vornjson
