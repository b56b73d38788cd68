// The formatter sits on the path of every composed SQL statement that
// writes a working age ("%0.20g").
#include <benchmark/benchmark.h>

#include "platform/sys/Format.h"

static void BM_FormatWorkingAge(benchmark::State& state) {
  double age = 1234.56789;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sys::strprintf("%0.20g", age));
    age += 0.5;
  }
}
BENCHMARK(BM_FormatWorkingAge);
