#include "rounds.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <numeric>
#include <ostream>
#include <random>

namespace bench {
namespace {

std::int64_t nowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long minorFaults() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// One run of a task; false (with the task's error set) when it failed.
bool runOnce(Task& task, Stopwatch& watch) {
  try {
    task.body(watch);
    if (!watch.complete()) throw std::logic_error("the task never started and stopped its watch");
    return true;
  } catch (const std::exception& failure) {
    task.error = failure.what();
    return false;
  }
}

}  // namespace

void Stopwatch::start() {
  started_ = true;
  faultsBefore_ = minorFaults();
  startNanos_ = nowNanos();
}

void Stopwatch::stop() {
  stopNanos_ = nowNanos();
  faultsAfter_ = minorFaults();
  stopped_ = true;
}

double Stopwatch::seconds() const { return static_cast<double>(stopNanos_ - startNanos_) * 1e-9; }

bool Registry::wanted(const std::string& row, const std::string& subject) const {
  return std::regex_search(row + "/" + subject, filter_);
}

void Registry::addTask(const std::string& row, const std::string& subject, TaskBody body,
                       Values info) {
  if (!wanted(row, subject)) return;
  tasks_.push_back(Task{row, subject, std::move(body), std::move(info), {}, {}, {}});
}

Task& Registry::finishedTask(const std::string& row, const std::string& subject) {
  for (Task& task : tasks_) {
    if (task.row == row && task.subject == subject && !task.body) return task;
  }
  tasks_.push_back(Task{row, subject, {}, {}, {}, {}, {}});
  return tasks_.back();
}

void Registry::addMeasurement(const std::string& row, const std::string& subject,
                              std::function<Values()> take) {
  if (!wanted(row, subject)) return;
  measurements_.push_back(Measurement{row, subject, std::move(take), {}, {}});
}

void Registry::runRounds(int rounds, std::uint64_t seed, std::ostream& progress) {
  std::mt19937_64 random(seed);
  std::vector<std::size_t> order(tasks_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const std::int64_t begin = nowNanos();
  for (int round = 1; round <= rounds; ++round) {
    std::shuffle(order.begin(), order.end(), random);
    for (const std::size_t k : order) {
      Task& task = tasks_[k];
      if (!task.body || !task.error.empty()) continue;
      Stopwatch warm;
      Stopwatch timed;
      if (!runOnce(task, warm) || !runOnce(task, timed)) continue;
      task.seconds.push_back(timed.seconds());
      task.faults.push_back(timed.faults());
    }
    progress << "round " << round << " of " << rounds << " done after "
             << (nowNanos() - begin) / 1000000000 << " s\n"
             << std::flush;
  }
}

void Registry::takeMeasurements(std::ostream& progress) {
  for (Measurement& measurement : measurements_) {
    progress << "measuring " << measurement.row << "/" << measurement.subject << "\n" << std::flush;
    try {
      measurement.values = measurement.take();
    } catch (const std::exception& failure) {
      measurement.error = failure.what();
    }
  }
}

}  // namespace bench
