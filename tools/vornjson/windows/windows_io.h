#pragma once
// Paths, system messages, reading and writing handles, for the Windows
// platform files.

#include <windows.h>

#include <string>

#include "tool_error.h"

namespace vornjson {
namespace windows {

// UTF-8 to UTF-16 and back.
std::wstring widePath(const std::string& utf8);
std::string utf8Of(const wchar_t* wide);

// The system's message for an error, on one line.
std::string systemMessage(DWORD error);

// "SUBJECT: WHAT: system message".
ToolError failure(const std::string& subject, const std::string& what, DWORD error);

// Everything from an open handle; a file's size is reserved first.
std::string readAll(HANDLE file, const std::string& subject);

// Writes all bytes; returns 0 or the error of the failed write.
DWORD writeAll(HANDLE file, const std::string& bytes);

}  // namespace windows
}  // namespace vornjson
