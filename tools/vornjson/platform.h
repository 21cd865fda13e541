#pragma once
// What the tool needs from the operating system: its arguments as UTF-8,
// files, the standard streams and an atomic replacement of a file. Each
// platform folder implements these; every failure throws an I/O ToolError
// with a one-line message naming the file.

#include <string>
#include <vector>

namespace vornjson {

// The command-line arguments after the program name, as UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Puts the standard streams into binary mode where the platform has another.
void prepareStandardStreams();

// The whole content of a file, or of standard input.
std::string readFile(const std::string& path);
std::string readStandardInput();

// Writes bytes to standard output or standard error and flushes them; a
// failure to write standard output throws, one to write standard error is
// ignored (there is nowhere left to report it).
void writeStandardOutput(const std::string& bytes);
void writeStandardError(const std::string& bytes);

// Replaces the file at `path` with `bytes` so that the file holds either its
// old or its new content at every moment: the bytes go to a new temporary
// file in the same folder, named after the file with ".vornjson-tmp"
// appended, which is flushed to disk and then renamed over the file. A
// symbolic link is followed, so the file it names is replaced and the link
// stays. The new file keeps the old one's owner, group and permissions
// (on Windows its owner, access control list and attributes); where they
// cannot be kept (a user may not give a file to someone else), nothing is
// written and the message says why. A file with several hard links is
// refused, since the new file would take only the one name. On failure the
// file is left as it was and the temporary file, if it was created, is
// removed. The temporary is created exclusively: if its name is taken (by a
// run in progress, or left behind by one that was killed), nothing is
// written.
void replaceFile(const std::string& path, const std::string& bytes);

}  // namespace vornjson
