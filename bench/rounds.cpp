/*
 * Collects tasks and measurements that pass the filter, then runs them and keeps their results in
 * place. runRounds shuffles the groups and the tasks inside them, and each visit makes a warm-up
 * run and a timed run through a Stopwatch that the task's body starts and stops. A failure is
 * stored as the error of its task or measurement, and the rest carry on. Registration has to come
 * before the runs, since both loops walk what has been added by then.
 */
#include "rounds.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <ostream>
#include <random>

namespace bench {
namespace {

std::int64_t nowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t threadCpuNanos() {
  struct timespec now {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// RUSAGE_SELF counts the faults of the whole process, not of one thread.
long minorFaults() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// One run of a task; false (with the task's error set) when it failed.
bool runOnce(Task& task, Stopwatch& watch) {
  // Exceptions not derived from std::exception are not caught here and would end the rounds.
  try {
    task.body(watch);
    if (!watch.complete()) throw std::logic_error("the task never started and stopped its watch");
    return true;
  } catch (const std::exception& failure) {
    task.error = failure.what();
    return false;
  }
}

// The round of one task: once untimed, once timed.
void runTimed(Task& task) {
  if (!task.error.empty()) return;
  Stopwatch warm;
  Stopwatch timed;
  // Results are added only when both runs succeed, so the same index in the three lists belongs to
  // the same run.
  if (!runOnce(task, warm) || !runOnce(task, timed)) return;
  task.seconds.push_back(timed.seconds());
  task.wallSeconds.push_back(timed.wallSeconds());
  task.faults.push_back(timed.faults());
}

}  // namespace

// The CPU clock is read last here and first in stop(), so reading the other counters is not
// charged to the CPU time.
void Stopwatch::start() {
  started_ = true;
  faultsBefore_ = minorFaults();
  wallStart_ = nowNanos();
  cpuStart_ = threadCpuNanos();
}

void Stopwatch::stop() {
  cpuStop_ = threadCpuNanos();
  wallStop_ = nowNanos();
  faultsAfter_ = minorFaults();
  stopped_ = true;
}

// The pattern may match any part of the joined name: "canada" keeps "parse/canada/ours".
bool Registry::wanted(const std::string& row, const std::string& subject) const {
  return std::regex_search(row + "/" + subject, filter_);
}

void Registry::addTask(const std::string& row, const std::string& subject, TaskBody body,
                       Values info, const std::string& group) {
  if (!wanted(row, subject)) return;
  tasks_.push_back(
      Task{row, subject, group.empty() ? row : group, std::move(body), std::move(info), {}, {}, {}, {}});
}

// An empty body marks a task timed elsewhere, so one added for the rounds under the same names is
// not reused. The reference points into tasks_, and adding another task can invalidate it.
Task& Registry::finishedTask(const std::string& row, const std::string& subject) {
  for (Task& task : tasks_) {
    if (task.row == row && task.subject == subject && !task.body) return task;
  }
  tasks_.push_back(Task{row, subject, row, {}, {}, {}, {}, {}, {}});
  return tasks_.back();
}

void Registry::addMeasurement(const std::string& row, const std::string& subject,
                              std::function<Values()> take) {
  if (!wanted(row, subject)) return;
  measurements_.push_back(Measurement{row, subject, std::move(take), {}, {}});
}

void Registry::runRounds(int rounds, std::uint64_t seed, std::ostream& progress) {
  std::mt19937_64 random(seed);
  std::map<std::string, std::vector<std::size_t>> byGroup;
  for (std::size_t k = 0; k < tasks_.size(); ++k) {
    // Tasks without a body have nothing to run; calling an empty std::function would throw.
    if (tasks_[k].body) byGroup[tasks_[k].group].push_back(k);
  }
  std::vector<std::vector<std::size_t>> groups;
  // The map yields groups sorted by name, so their order before the seeded shuffles does not
  // depend on which was registered first.
  for (auto& entry : byGroup) groups.push_back(std::move(entry.second));
  const std::int64_t begin = nowNanos();
  for (int round = 1; round <= rounds; ++round) {
    std::shuffle(groups.begin(), groups.end(), random);
    for (std::vector<std::size_t>& group : groups) {
      std::shuffle(group.begin(), group.end(), random);
      for (const std::size_t k : group) runTimed(tasks_[k]);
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
      // The values stay empty when take() throws, and the loop goes on to the next measurement.
      measurement.error = failure.what();
    }
  }
}

}  // namespace bench
