#pragma once
// What every benchmark executable shares: the switch that shrinks the
// data, and a run that fails when a benchmark fails.
//
// "--small" runs each benchmark on a small fleet, file or table, only to
// show that it runs to its end; the tests run every executable that way
// (bench/CMakeLists.txt).  The figures come from a run without it
// (scripts/bench.sh).

#include <benchmark/benchmark.h>

namespace bench {

// True when the executable was started with --small.
bool Small();

// `full` in a normal run, `small` with --small.
template <class T>
T Size(T full, T small) {
  return Small() ? small : full;
}

// The console, remembering whether a benchmark reported an error.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  bool Failed() const { return m_failed; }

 private:
  bool m_failed = false;
};

// Takes --small out of the arguments (and then asks for short runs),
// runs the benchmarks the other arguments select and reports them to
// `reporter`.  Returns the exit status: 1 when a benchmark reported an
// error or an argument is unknown, else 0.
int Run(int argc, char** argv, Reporter& reporter);

}  // namespace bench
