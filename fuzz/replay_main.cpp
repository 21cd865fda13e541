// A main for the fuzz targets when they are built without libFuzzer: runs the
// target once on every file named on the command line, or found in a folder
// named there. A file whose name starts with "accept-" or "refuse-" states
// the outcome the target must see. Used by CTest to replay the checked-in
// corpus, and to replay a finding: fuzz_reader path/to/crash-file.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

vorn_fuzz::Expectation expectationOf(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  if (name.rfind("accept-", 0) == 0) return vorn_fuzz::Expectation::Accept;
  if (name.rfind("refuse-", 0) == 0) return vorn_fuzz::Expectation::Refuse;
  return vorn_fuzz::Expectation::Either;
}

void replay(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
    std::exit(2);
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  vorn_fuzz::expectation() = expectationOf(file);
  std::fprintf(stderr, "replaying %s\n", file.string().c_str());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t count = 0;
  for (int arg = 1; arg < argc; ++arg) {
    const std::filesystem::path path(argv[arg]);
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
    } else {
      files.push_back(path);
    }
    for (const auto& file : files) {
      replay(file);
      ++count;
    }
  }
  std::printf("%zu inputs replayed\n", count);
  return count == 0 ? 1 : 0;
}
