// The entry point of the benchmark executables that print nothing of
// their own.
#include "BenchSupport.h"

int main(int argc, char** argv) {
  bench::Reporter reporter;
  return bench::Run(argc, argv, reporter);
}
