/*
 * Handles the --small switch for every benchmark executable. Run removes it from the arguments,
 * sets the flag that Small() reads and adds a short minimum time in its place. The remaining
 * arguments go to Google Benchmark. Reporter passes each run to the console and remembers whether
 * any ran into an error, and Run turns that into its exit status.
 */
#include "BenchSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace bench {
namespace {

bool g_small = false;

}  // namespace

bool Small() { return g_small; }

void Reporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs)
    if (run.error_occurred) m_failed = true;
  ConsoleReporter::ReportRuns(runs);
}

int Run(int argc, char** argv, Reporter& reporter) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // Index 0, the program name, is never taken for the switch and always stays first.
    if (i > 0 && std::strcmp(argv[i], "--small") == 0) g_small = true;
    else args.push_back(argv[i]);
  }
  // One short measurement is enough to show that a benchmark runs.
  std::string shortRuns = "--benchmark_min_time=0.01";
  // Inserted directly after the program name. `args` holds a pointer into shortRuns, which lives
  // until Run returns.
  if (g_small) args.insert(args.begin() + 1, shortRuns.data());
  int count = static_cast<int>(args.size());
  // The null entry follows the last argument, as with argv. `count` is taken before it is added,
  // so the null is not counted.
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Failed() ? 1 : 0;
}

}  // namespace bench
