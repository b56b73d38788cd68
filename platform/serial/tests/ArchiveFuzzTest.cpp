// Random, truncated and corrupted streams: loading ends in an
// ArchiveException or a result, never in a crash, a leak or an allocation
// that the stream's size does not justify.
#include <algorithm>
#include <random>
#include <vector>

#include "platform/serial/Archive.h"
#include "platform/serial/tests/AllocationWatch.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

}  // namespace

// A node of a graph: text, numbers, owned children and one link that
// either refers to a node read earlier or, when its record is the first
// of that node, owns it.
class FuzzNode : public serial::Object {
  DECLARE_SERIAL(FuzzNode)
 public:
  FuzzNode() : serialNo(++created) { ++live; }
  ~FuzzNode() override { --live; }

  void Serialize(serial::Archive& ar) override {
    if (ar.IsStoring()) {
      ar << name << weight << flag;
      ar.WriteCount(values.size());
      ar.WriteArray<double>(values);
      ar.WriteCount(children.size());
      for (const auto& c : children) ar << c.get();
      ar << link;
      return;
    }
    ar >> name >> weight >> flag;
    values = ar.ReadArray<double>(ar.ReadCount());
    const std::uint64_t n = ar.ReadCount();  // each child takes bytes, so no check is needed
    for (std::uint64_t i = 0; i < n; ++i) children.push_back(ar.ReadOwned<FuzzNode>());
    const long long before = created;
    ar >> link;
    if (link != nullptr && link->serialNo > before) ownedLink.reset(link);
  }

  std::string name;
  double weight = 0;
  bool flag = false;
  std::vector<double> values;
  std::vector<std::unique_ptr<FuzzNode>> children;
  FuzzNode* link = nullptr;
  std::unique_ptr<FuzzNode> ownedLink;
  const long long serialNo;
  static inline long long created = 0;
  static inline int live = 0;
};
IMPLEMENT_SERIAL(FuzzNode, serial::Object, 3)

namespace {

std::unique_ptr<FuzzNode> RandomTree(std::mt19937& rng, int depth, std::vector<FuzzNode*>& all) {
  auto node = std::make_unique<FuzzNode>();
  all.push_back(node.get());
  node->name = std::string(rng() % 3 == 0 ? 300 : rng() % 20, static_cast<char>('a' + rng() % 26));
  node->weight = static_cast<double>(rng()) / 7.0;
  node->flag = rng() % 2;
  node->values.resize(rng() % 6);
  for (double& v : node->values) v = static_cast<double>(rng());
  if (depth > 0)
    for (unsigned i = rng() % 4; i > 0; --i) node->children.push_back(RandomTree(rng, depth - 1, all));
  if (all.size() > 1 && rng() % 2) node->link = all[rng() % all.size()];
  return node;
}

Bytes Store(const FuzzNode& top) {
  serial::Archive ar;
  ar << &top;
  return ar.TakeBytes();
}

// Loads `bytes` as an object record and as a run of strings; either may
// end in an ArchiveException, nothing else.
void Load(const Bytes& bytes) {
  try {
    serial::Archive ar(bytes);
    ar.ReadOwned<FuzzNode>();
  } catch (const serial::ArchiveException&) {
  }
  try {
    serial::Archive ar(bytes);
    while (ar.Remaining() > 0) ar.ReadString();
  } catch (const serial::ArchiveException&) {
  }
}

class ArchiveFuzz : public ::testing::Test {
 protected:
  void SetUp() override { allocation_watch::Start(); }
  void TearDown() override { allocation_watch::Stop(); }
  // Allocations may grow with the stream, never with the numbers in it.
  void ExpectModestAllocations(std::size_t largestStream) {
    EXPECT_LE(allocation_watch::Stop(), 16 * largestStream + 64 * 1024);
    EXPECT_EQ(FuzzNode::live, 0);
  }
};

}  // namespace

TEST_F(ArchiveFuzz, RandomBuffersRaiseOrLoad) {
  std::mt19937 rng(12345);
  const Bytes header = {0xFF, 0xFF, 3, 0, 8, 0, 'F', 'u', 'z', 'z', 'N', 'o', 'd', 'e'};
  std::size_t largest = 0;
  for (int i = 0; i < 4000; ++i) {
    Bytes bytes = i % 2 ? header : Bytes{};  // half reach the members of a node
    const std::size_t n = rng() % 64;
    for (std::size_t k = 0; k < n; ++k) bytes.push_back(static_cast<std::uint8_t>(rng() % 4 ? rng() : 0xFF));
    largest = std::max(largest, bytes.size());
    Load(bytes);
  }
  ExpectModestAllocations(largest);
}

TEST_F(ArchiveFuzz, TruncatedAndCorruptedGraphsRaiseOrLoad) {
  std::mt19937 rng(777);
  std::size_t largest = 0;
  int loadedWhole = 0;
  for (int round = 0; round < 6; ++round) {
    std::vector<FuzzNode*> all;
    const auto top = RandomTree(rng, 3, all);
    const Bytes good = Store(*top);
    largest = std::max(largest, good.size());

    // The whole stream loads back into an equal graph.
    {
      serial::Archive ar(good);
      const auto copy = ar.ReadOwned<FuzzNode>();
      EXPECT_EQ(Store(*copy), good);
      ++loadedWhole;
    }
    // Every proper prefix is an early end.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
      serial::Archive ar{std::span(good).first(cut)};
      EXPECT_THROW(ar.ReadOwned<FuzzNode>(), serial::ArchiveException) << cut;
    }
    // Changed bytes, some set to the escapes that announce big values.
    for (int k = 0; k < 600; ++k) {
      Bytes bad = good;
      for (unsigned hits = 1 + rng() % 3; hits > 0; --hits) {
        const std::uint8_t values[] = {0xFF, 0xFE, 0x7F, 0x80, 0x00, static_cast<std::uint8_t>(rng())};
        bad[rng() % bad.size()] = values[rng() % 6];
      }
      Load(bad);
    }
  }
  EXPECT_EQ(loadedWhole, 6);
  ExpectModestAllocations(largest);
}
