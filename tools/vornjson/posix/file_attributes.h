#pragma once
// Gives a new file what the file it replaces carries besides its bytes.

#include <sys/stat.h>

#include <string>

namespace vornjson {
namespace posix {

// Copies the owner, group and permissions of `original` (as stat gave them),
// then the extended attributes and the access control list of the open file
// `from`, to the open file `to`. Returns an empty text, or what could not be
// kept and why.
std::string keepFileAttributes(int from, const struct stat& original, int to);

}  // namespace posix
}  // namespace vornjson
