// The archive carries whole models (many doubles: matrices, grids,
// curves) and drawings (object graphs of elements) into binary fields.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "platform/serial/Archive.h"

namespace {

// An element of a drawing: a few numbers and a text, and its children.
class BenchNode : public serial::Object {
  DECLARE_SERIAL(BenchNode)
 public:
  // Loading reads the fields in exactly the order storing writes them: x, y, status, label, the
  // child count, then each child. Loaded children are appended, so a node that already has
  // children would keep them.
  void Serialize(serial::Archive& ar) override {
    if (ar.IsStoring()) {
      ar << x << y << status << label;
      ar.WriteCount(children.size());
      // Each child goes through the archive's object path as a pointer, and ReadOwned on loading
      // returns it as an owned node.
      for (const auto& c : children) ar << c.get();
    } else {
      ar >> x >> y >> status >> label;
      const std::uint64_t n = ar.ReadCount();
      for (std::uint64_t i = 0; i < n; ++i) children.push_back(ar.ReadOwned<BenchNode>());
    }
  }
  std::int32_t x = 0, y = 0;
  std::uint32_t status = 0;
  std::string label;
  std::vector<std::unique_ptr<BenchNode>> children;
};

}  // namespace

IMPLEMENT_SERIAL(BenchNode, serial::Object, 0)

namespace {

// The depth of the drawing's tree.
int GraphDepth() { return bench::Size(5, 2); }

// A tree of `fanout`^depth leaves, about 100 000 elements for 10^5.
std::unique_ptr<BenchNode> Tree(int depth, int fanout) {
  // Every level has `fanout` children. Depth 5 with fanout 10 gives 111 111 nodes (1 + 10 + … +
  // 100 000); with --small, depth 2 gives 111.
  auto node = std::make_unique<BenchNode>();
  node->x = depth * 100;
  node->label = "element " + std::to_string(depth);
  if (depth > 0)
    for (int i = 0; i < fanout; ++i) node->children.push_back(Tree(depth - 1, fanout));
  return node;
}

// The top node is written as a pointer, like the children, so BM_LoadGraph reads it back with
// ReadOwned.
std::vector<std::uint8_t> Stored(const BenchNode& top) {
  serial::Archive ar;
  ar << &top;
  return ar.TakeBytes();
}

void BM_StoreGraph(benchmark::State& state) {
  const auto top = Tree(GraphDepth(), 10);
  for (auto _ : state) benchmark::DoNotOptimize(Stored(*top));
}
BENCHMARK(BM_StoreGraph)->Unit(benchmark::kMillisecond);

void BM_LoadGraph(benchmark::State& state) {
  // The bytes are made once, outside the timing loop. Each iteration then builds and frees a whole
  // tree of 111 111 nodes.
  const std::vector<std::uint8_t> bytes = Stored(*Tree(GraphDepth(), 10));
  for (auto _ : state) {
    serial::Archive ar(bytes);
    benchmark::DoNotOptimize(ar.ReadOwned<BenchNode>());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadGraph)->Unit(benchmark::kMillisecond);

// 1 048 576 doubles in a normal run, and 1 024 with --small.
int Doubles() { return bench::Size(1 << 20, 1 << 10); }

void BM_StoreDoublesOneByOne(benchmark::State& state) {
  for (auto _ : state) {
    serial::Archive ar;
    for (int i = 0; i < Doubles(); ++i) ar << i * 0.5;
    benchmark::DoNotOptimize(ar.Bytes().data());
  }
  state.SetItemsProcessed(state.iterations() * Doubles());
}
BENCHMARK(BM_StoreDoublesOneByOne)->Unit(benchmark::kMillisecond);

void BM_LoadDoublesOneByOne(benchmark::State& state) {
  serial::Archive out;
  for (int i = 0; i < Doubles(); ++i) out << i * 0.5;
  const std::vector<std::uint8_t> bytes = out.TakeBytes();
  for (auto _ : state) {
    serial::Archive ar(bytes);
    double sum = 0, v = 0;
    for (int i = 0; i < Doubles(); ++i) {
      ar >> v;
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * Doubles());
}
BENCHMARK(BM_LoadDoublesOneByOne)->Unit(benchmark::kMillisecond);

// The count is written before the array and read back first, and its value sizes the ReadArray
// call, so both sides must keep this order.
void BM_StoreAndLoadDoubleArray(benchmark::State& state) {
  const std::vector<double> values(Doubles(), 1.25);
  for (auto _ : state) {
    serial::Archive out;
    out.WriteCount(values.size());
    out.WriteArray<double>(values);
    const std::vector<std::uint8_t> bytes = out.TakeBytes();
    serial::Archive in(bytes);
    benchmark::DoNotOptimize(in.ReadArray<double>(in.ReadCount()));
  }
  state.SetItemsProcessed(state.iterations() * Doubles());
}
BENCHMARK(BM_StoreAndLoadDoubleArray)->Unit(benchmark::kMillisecond);

}  // namespace
