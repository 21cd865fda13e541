#pragma once
// The timing driver. Each task is one whole step a caller would make (parse a
// document, write it, add 100,000 members). A round runs every task twice in
// a row, once untimed (it warms the caches and builds any state the task
// keeps) and once timed, and every round visits the tasks in a new random
// order. The tasks compared with each other (the subjects of one row: the
// library, its baseline, the peers) form a group, run one after the other
// in a random order of their own: a shared machine has slow spells of about
// a second, which then fall on the whole group, so the ratio of a group's
// times in one round is steady even when the times are not. Medians and
// quartiles over the rounds are left to the report.
//
// Measurements that are counts rather than times (heap held, peak memory)
// are taken once, outside the rounds.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace bench {

// Brackets the timed part of a task: the CPU time of the calling thread
// (user and system, page faults included), its wall time, and its minor page
// faults. CPU time is what the rows compare: on a shared machine the pinned
// CPU is also lent to other processes now and then, and wall time would
// charge those spells to whichever task was running.
class Stopwatch {
 public:
  void start();
  void stop();
  bool complete() const { return started_ && stopped_; }
  double seconds() const { return static_cast<double>(cpuStop_ - cpuStart_) * 1e-9; }
  double wallSeconds() const { return static_cast<double>(wallStop_ - wallStart_) * 1e-9; }
  double faults() const { return static_cast<double>(faultsAfter_ - faultsBefore_); }

 private:
  bool started_ = false;
  bool stopped_ = false;
  std::int64_t cpuStart_ = 0;
  std::int64_t cpuStop_ = 0;
  std::int64_t wallStart_ = 0;
  std::int64_t wallStop_ = 0;
  long faultsBefore_ = 0;
  long faultsAfter_ = 0;
};

// The body does any untimed preparation, then start(), the step, stop(),
// then any untimed cleanup. It reports a failure by throwing.
using TaskBody = std::function<void(Stopwatch&)>;
using Values = std::map<std::string, double>;

struct Task {
  std::string row;      // e.g. "parse/canada"
  std::string subject;  // "ours", "baseline", "rapidjson", "nlohmann", ...
  std::string group;    // the tasks run side by side in each round
  TaskBody body;
  Values info;          // constants of the task, e.g. its text's megabytes
  std::vector<double> seconds;       // CPU time of each timed run
  std::vector<double> wallSeconds;
  std::vector<double> faults;
  std::string error;    // set once the task failed; it is not run again
};

struct Measurement {
  std::string row;
  std::string subject;
  std::function<Values()> take;
  Values values;
  std::string error;
};

class Registry {
 public:
  // Only tasks and measurements whose "row/subject" matches `filter` are kept.
  explicit Registry(const std::string& filter) : filter_(filter) {}

  // A task of the group `group`, by default its row's.
  void addTask(const std::string& row, const std::string& subject, TaskBody body,
               Values info = {}, const std::string& group = {});
  void addMeasurement(const std::string& row, const std::string& subject,
                      std::function<Values()> take);

  // The task of a row timed elsewhere, made on first use, to record into.
  Task& finishedTask(const std::string& row, const std::string& subject);

  // Runs `rounds` rounds of all tasks; progress lines go to `progress`.
  void runRounds(int rounds, std::uint64_t seed, std::ostream& progress);
  // Takes every measurement once.
  void takeMeasurements(std::ostream& progress);

  const std::vector<Task>& tasks() const { return tasks_; }
  const std::vector<Measurement>& measurements() const { return measurements_; }

 private:
  bool wanted(const std::string& row, const std::string& subject) const;

  std::regex filter_;
  std::vector<Task> tasks_;
  std::vector<Measurement> measurements_;
};

}  // namespace bench
