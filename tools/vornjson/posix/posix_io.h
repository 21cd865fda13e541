#pragma once
// Reading and writing descriptors, and the tool's I/O errors, for the POSIX
// platform files.

#include <string>

#include "tool_error.h"

namespace vornjson {
namespace posix {

std::string systemMessage(int error);

// "SUBJECT: WHAT: system message".
ToolError failure(const std::string& subject, const std::string& what, int error);

// Everything from an open descriptor; `sizeHint` bytes are reserved first so
// that a file of known size is read without growing the buffer.
std::string readAll(int fd, const std::string& subject, std::size_t sizeHint = 0);

// Writes all bytes; returns 0 or the error number of the failed write.
int writeAll(int fd, const std::string& bytes);

}  // namespace posix
}  // namespace vornjson
