/*
 * Writes a run as one JSON object: its settings, then an array of tasks and an array of
 * measurements. The text is streamed by hand in a fixed key order, with small helpers turning
 * strings, doubles, lists and maps into JSON fragments. writeResults only reads the Registry, so
 * the rounds and measurements have to be over before it is called.
 */
#include "results_json.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace bench {
namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string number(double value) {
  // JSON has no literal for NaN or infinity.
  if (!std::isfinite(value)) return "null";
  char text[32];
  // Seventeen significant digits let a reader recover the exact double: 0.1 is written as
  // 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string numberList(const std::vector<double>& values) {
  std::string out = "[";
  for (std::size_t k = 0; k < values.size(); ++k) out += (k ? "," : "") + number(values[k]);
  return out + "]";
}

std::string valueObject(const Values& values) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : values) {
    out += (first ? "" : ", ") + quoted(key) + ": " + number(value);
    first = false;
  }
  return out + "}";
}

}  // namespace

void writeResults(std::ostream& out, const RunInfo& info, const Registry& registry) {
  out << "{\n  \"rounds\": " << info.rounds << ",\n  \"seed\": " << info.seed
      << ",\n  \"elapsed_seconds\": " << number(info.elapsedSeconds)
      << ",\n  \"cpus\": " << quoted(info.cpus) << ",\n  \"libraries\": [";
  for (std::size_t k = 0; k < info.libraries.size(); ++k) out << (k ? ", " : "") << quoted(info.libraries[k]);
  out << "],\n  \"tasks\": [";
  // The separator goes before each entry and gains its comma after the first, so no comma trails
  // and an empty array stays valid.
  const char* separator = "\n";
  for (const Task& task : registry.tasks()) {
    out << separator << "    {\"row\": " << quoted(task.row) << ", \"subject\": " << quoted(task.subject)
        << ", \"info\": " << valueObject(task.info) << ", \"error\": " << quoted(task.error)
        << ",\n     \"seconds\": " << numberList(task.seconds)
        << ",\n     \"wall_seconds\": " << numberList(task.wallSeconds)
        << ",\n     \"faults\": " << numberList(task.faults) << "}";
    separator = ",\n";
  }
  out << "\n  ],\n  \"measurements\": [";
  separator = "\n";
  for (const Measurement& measurement : registry.measurements()) {
    out << separator << "    {\"row\": " << quoted(measurement.row)
        << ", \"subject\": " << quoted(measurement.subject)
        << ", \"error\": " << quoted(measurement.error)
        << ", \"values\": " << valueObject(measurement.values) << "}";
    separator = ",\n";
  }
  out << "\n  ]\n}\n";
}

}  // namespace bench
