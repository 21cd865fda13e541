// Parse of the three documents by two builds of the Windows DLL loaded side
// by side (the DLL under test and a baseline), for the benchmark table.
// Built with mingw-w64 and run under wine by scripts/bench-dll.sh:
//
//   vorn_bench_dll OURS.dll BASELINE.dll DATA_FOLDER [ROUNDS]
//
// Each round takes the documents in a new random order, and the two DLLs of
// a document one after the other in a random order of their own; each task
// runs once untimed and once timed. Prints one Markdown table row per
// document: median times, the median over the rounds of ours / baseline,
// and the ratio of the first quartiles.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "vorn_pa_jsonvalue.h"

namespace {

using CreateFn = PA_RESULT(VORN_PA_CALL*)(JsonHandle*);
using DestroyFn = PA_RESULT(VORN_PA_CALL*)(JsonHandle*);
using ReaderFn = PA_RESULT(VORN_PA_CALL*)(JsonHandle, const PA_WCHAR*);

struct Dll {
  std::string label;
  CreateFn create;
  DestroyFn destroy;
  ReaderFn reader;
};

FARPROC exportOf(HMODULE module, const char* name) {
  FARPROC function = GetProcAddress(module, name);
  if (function == nullptr) throw std::runtime_error(std::string("missing export ") + name);
  return function;
}

Dll loadDll(const std::string& path, const std::string& label) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) throw std::runtime_error("cannot load " + path);
  return Dll{label, reinterpret_cast<CreateFn>(exportOf(module, "VORN_PA_JsonValue_CreateJsonHandle")),
             reinterpret_cast<DestroyFn>(exportOf(module, "VORN_PA_JsonValue_DestroyJsonHandle")),
             reinterpret_cast<ReaderFn>(exportOf(module, "VORN_PA_JsonValue_Reader"))};
}

std::wstring loadDocument(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  const std::string utf8((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                        nullptr, 0);
  std::wstring text(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), &text[0], units);
  return text;
}

double now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A fresh handle, Reader, DestroyJsonHandle: the parse row of the Linux table.
double parseOnce(const Dll& dll, const std::wstring& text) {
  const double start = now();
  JsonHandle handle{};
  if (dll.create(&handle) != PA_S_OK) throw std::runtime_error("CreateJsonHandle failed");
  const PA_RESULT read = dll.reader(handle, reinterpret_cast<const PA_WCHAR*>(text.c_str()));
  dll.destroy(&handle);
  const double seconds = now() - start;
  if (read != PA_S_OK) throw std::runtime_error(dll.label + ": Reader refused the text");
  return seconds;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double firstQuartile(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 4];
}

std::string milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s OURS.dll BASELINE.dll DATA_FOLDER [ROUNDS]\n", argv[0]);
    return 2;
  }
  try {
    const Dll dlls[] = {loadDll(argv[1], "ours"), loadDll(argv[2], "baseline")};
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 60;
    struct Row {
      std::string name;
      double target;
      std::wstring text;
      std::vector<double> seconds[2];
    };
    std::vector<Row> rows = {{"canada", 0.65, {}, {}}, {"citm_catalog", 0.9, {}, {}}, {"twitter", 0.9, {}, {}}};
    for (Row& row : rows) row.text = loadDocument(std::string(argv[3]) + "/" + row.name + ".json");
    std::mt19937 random(12345);
    std::vector<std::size_t> order = {0, 1, 2};
    for (int round = 0; round < rounds; ++round) {
      std::shuffle(order.begin(), order.end(), random);
      for (const std::size_t r : order) {
        int subjects[] = {0, 1};
        std::shuffle(std::begin(subjects), std::end(subjects), random);
        for (const int s : subjects) {
          parseOnce(dlls[s], rows[r].text);
          rows[r].seconds[s].push_back(parseOnce(dlls[s], rows[r].text));
        }
      }
    }
    for (const Row& row : rows) {
      std::vector<double> ratios;
      for (int k = 0; k < rounds; ++k) ratios.push_back(row.seconds[0][k] / row.seconds[1][k]);
      const double ratio = median(ratios);
      std::printf("| i686 DLL parse %s, under wine | %s | baseline DLL: %s | %.2fx | %.2fx | <= %.2fx baseline DLL | %s |\n",
                  row.name.c_str(), milliseconds(median(row.seconds[0])).c_str(),
                  milliseconds(median(row.seconds[1])).c_str(), ratio,
                  firstQuartile(row.seconds[0]) / firstQuartile(row.seconds[1]), row.target,
                  ratio <= row.target ? "met" : "**not met**");
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vorn_bench_dll: %s\n", failure.what());
    return 1;
  }
  return 0;
}
