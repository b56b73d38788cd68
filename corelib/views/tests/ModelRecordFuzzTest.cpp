// Damaged model records: records cut at every length, changed at every
// offset, with counts set to their extremes and with every registered
// class in place of the model.  Loading ends in a model or in an
// ArchiveException, never in a crash, a hang or an allocation that the
// record's size does not justify; a record that the program itself would
// never write (bands beyond what the band dialogs accept) is refused.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ObjectInField.h"
#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/ModelRecordBytes.h"
#include "platform/serial/Archive.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/serial/RuntimeClassRegistry.h"
#include "platform/serial/tests/AllocationWatch.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

using namespace model_record;

namespace {

using Cause = serial::ArchiveException::Cause;

// The records the tests damage: a fitted proportional-hazards model with its
// decision model, a plain Weibull model with the block policy's tables, and
// a first-version statistical model that names a working table.
std::vector<std::vector<u8>> GoodRecords() {
  const Bytes stat = Head('O', 2, 1).put<u8>(2).add(StatPortion(2));
  return {Bytes(stat).put<u8>(3).put<u8>(0).add(DecisionBase(1, 3)).add(PHTail(3)).data,
          Bytes(stat).put<u8>(3).put<u8>(8).add(DecisionBase(1, 3)).add(SWTail(true)).data,
          Head('O', 2, 1).put<u8>(1).add(StatPortion(1, true)).put<u8>(0).data};
}

// The messages shown while loading, the last one kept (a fuzz run shows
// thousands).
class QuietPrompter : public sys::Prompter {
 public:
  int messageBox(const std::string& text, const std::string&, unsigned flags) override {
    ++shown;
    last = text;
    return sys::DefaultButton(flags);
  }
  int shown = 0;
  std::string last;
};

// Loads a record as the data layer does; false when it is refused.  Any
// other exception fails the test.
bool Loads(std::span<const u8> bytes) {
  try {
    serial::Archive ar(bytes);
    return ar.ReadOwned<TALVOModelFromDao>() != nullptr;
  } catch (const serial::ArchiveException&) {
    return false;
  }
}

// Loads any object, of whatever class the record names.
void LoadAnyObject(std::span<const u8> bytes) {
  try {
    serial::Archive ar(bytes);
    ar.ReadOwnedObject();
  } catch (const serial::ArchiveException&) {
  }
}

// The class record of `cls` as the first record of a stream.
Bytes ClassRecordOf(const serial::RuntimeClass& cls) {
  const std::string name = cls.Name();
  Bytes b;
  b.put<u16>(0xFFFF).put<u16>(cls.Schema()).put<u16>(static_cast<u16>(name.size()));
  b.data.insert(b.data.end(), name.begin(), name.end());
  return b;
}

// The classes an archive can create.
std::vector<const serial::RuntimeClass*> LoadableClasses() {
  std::vector<const serial::RuntimeClass*> classes;
  for (const serial::RuntimeClass* cls : serial::RegisteredClasses())
    if (cls->IsSerializable() && cls->CanCreate()) classes.push_back(cls);
  return classes;
}

// Members after a class record: the model record's, and runs of the
// values that announce big counts and lengths.
std::vector<Bytes> HostilePayloads() {
  const std::vector<u8> model = GoodRecords()[0];
  Bytes body;
  body.data.assign(model.begin() + static_cast<std::ptrdiff_t>(ClassRecord().data.size()), model.end());
  std::vector<Bytes> payloads = {body};
  for (const std::uint32_t word : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 0x00010000u, 0x0000FFFFu}) {
    Bytes b;
    for (int i = 0; i < 48; ++i) b.put(word);
    payloads.push_back(b);
  }
  // A plausible beginning (small values or zeros), then one extreme count.
  for (const std::uint32_t filler : {1u, 0u}) {
    for (const std::uint32_t word : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
      for (int at = 0; at < 24; ++at) {
        Bytes b;
        for (int i = 0; i < 48; ++i) b.put<std::uint32_t>(i == at ? word : filler);
        payloads.push_back(b);
      }
    }
  }
  return payloads;
}

class ModelRecordFuzz : public ::testing::Test {
 protected:
  void SetUp() override { allocation_watch::Start(); }
  void TearDown() override { allocation_watch::Stop(); }
  // Allocations may grow with the record, never with the numbers in it.
  void ExpectModestAllocations(std::size_t largestRecord) {
    EXPECT_LE(allocation_watch::Stop(), 64 * largestRecord + 256 * 1024);
  }

  QuietPrompter prompter;
  sys::ScopedPrompter scope{prompter};
};

}  // namespace

TEST_F(ModelRecordFuzz, TheGoodRecordsLoad) {
  std::size_t largest = 0;
  for (const std::vector<u8>& record : GoodRecords()) {
    largest = std::max(largest, record.size());
    EXPECT_TRUE(Loads(record));
  }
  EXPECT_EQ(prompter.shown, 0) << prompter.last;
  ExpectModestAllocations(largest);
}

TEST_F(ModelRecordFuzz, ARecordCutAtAnyLengthIsRefused) {
  std::size_t largest = 0;
  for (const std::vector<u8>& record : GoodRecords()) {
    largest = std::max(largest, record.size());
    for (std::size_t cut = 0; cut < record.size(); ++cut)
      EXPECT_FALSE(Loads(std::span(record).first(cut))) << "cut at " << cut;
  }
  ExpectModestAllocations(largest);
}

TEST_F(ModelRecordFuzz, AByteChangedAtAnyOffsetLoadsOrIsRefused) {
  std::size_t largest = 0;
  for (const std::vector<u8>& record : GoodRecords()) {
    largest = std::max(largest, record.size());
    for (std::size_t at = 0; at < record.size(); ++at) {
      for (const u8 value : {u8{0x00}, u8{0x01}, u8{0x7F}, u8{0x80}, u8{0xFE}, u8{0xFF},
                             static_cast<u8>(record[at] ^ 0xFF)}) {
        std::vector<u8> changed = record;
        changed[at] = value;
        Loads(changed);
      }
    }
  }
  ExpectModestAllocations(largest);
}

TEST_F(ModelRecordFuzz, CountsSetToTheirExtremesAtAnyOffsetLoadOrAreRefused) {
  std::size_t largest = 0;
  for (const std::vector<u8>& record : GoodRecords()) {
    largest = std::max(largest, record.size());
    for (std::size_t at = 0; at < record.size(); ++at) {
      for (const std::int32_t count : {std::numeric_limits<std::int32_t>::max(),
                                       std::numeric_limits<std::int32_t>::min(), -1, 1 << 30, 65535}) {
        if (at + 4 > record.size()) break;
        std::vector<u8> changed = record;
        std::memcpy(&changed[at], &count, 4);
        Loads(changed);
      }
      for (const u16 count : {u16{0xFFFF}, u16{0xFFFE}, u16{0x7FFF}, u16{0x8000}}) {
        if (at + 2 > record.size()) break;
        std::vector<u8> changed = record;
        std::memcpy(&changed[at], &count, 2);
        Loads(changed);
      }
    }
  }
  ExpectModestAllocations(largest);
}

// The statistical model's covariate count lies after the record's head and
// ten doubles, as the fifth of its int32 values.
TEST_F(ModelRecordFuzz, AnExtremeCovariateCountEndsTheRecordBeforeAnythingIsComputedFromIt) {
  const std::vector<u8> record = GoodRecords()[0];
  const std::size_t at = Head('O', 2, 1).data.size() + 1 + 10 * 8 + 5 * 4;
  for (const std::int32_t count : {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max() - 1,
                                   1 << 30}) {
    std::vector<u8> changed = record;
    std::memcpy(&changed[at], &count, 4);
    serial::Archive ar(changed);
    try {
      ar.ReadOwned<TALVOModelFromDao>();
      ADD_FAILURE() << count << " covariates loaded";
    } catch (const serial::ArchiveException& e) {
      EXPECT_EQ(e.cause(), Cause::kEndOfFile) << count << ": " << e.what();
    }
  }
  ExpectModestAllocations(record.size());
}

namespace {

// A statistical model (version 2, no residuals, empty matrices) of `count`
// covariates of `bands` bands each, without a transition model's tables,
// and a proportional-hazards decision model over them.
std::vector<u8> RecordWithBands(int count, int bands) {
  Bytes b = Head('O', 2, 1).put<u8>(2);
  for (int i = 0; i < 10; ++i) b.put(1.0);
  b.each<i32>({1, 1, 1, 1, 1, count, 4, 3, 0, 0, 1, 0, 9, 0});
  b.each<double>({0.3, 0.7});
  for (int m = 0; m < 3; ++m) b.put<u16>(0).put<u16>(2);
  for (int k = 0; k < count; ++k) {
    b.each<i32>({5 + k, bands, 0});
    b.each<double>({0.05, 0.2, 6.0, 4.0, 0.001, 0.002, 30.0}).text("C" + std::to_string(k));
    for (int j = 0; j < bands; ++j) b.put(10.0 * j);
    for (int j = 0; j < bands; ++j) b.put(10.0 * j + 5);
  }
  b.put<u8>(0).put<i32>(0);
  b.each<i32>({1, 1, 1, 1, 1}).each<double>({0.0, 0.0}).each<i32>({1, 7});
  b.put(0.0).put<i32>(3).put(6.0);
  for (int i = 0; i < 11; ++i) b.put<u8>(0);
  b.put<u8>(3).put<u8>(0).add(DecisionBase(1, 3)).add(PHTail(3));
  return b.data;
}

}  // namespace

TEST_F(ModelRecordFuzz, BandsBeyondWhatTheBandDialogsAcceptAreRefusedAtOnce) {
  const struct {
    int count, bands;
    const char* says;  // part of the refusal; null: the statistical model is accepted (its
                       // decision model, made for one covariate of two bands, may not be)
  } cases[] = {
      {40, 2, "more than 1024 joint states"},
      {4, 100, "C0 has 100 bands, more than 5"},
      {6, 100, "C0 has 100 bands, more than 5"},
      {6, 4, "more than 1024 joint states"},
      {5, 4, nullptr},  // 1024 joint states
      {1, 5, nullptr},
  };
  std::size_t largest = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(sys::strprintf("%d covariates of %d bands", c.count, c.bands));
    const std::vector<u8> record = RecordWithBands(c.count, c.bands);
    largest = std::max(largest, record.size());
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    try {
      serial::Archive ar(record);
      ar.ReadOwned<TALVOModelFromDao>();
    } catch (const serial::ArchiveException& e) {
      error = e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    if (c.says != nullptr)
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    else
      EXPECT_EQ(error.find("statistical model"), std::string::npos) << error;
  }
  ExpectModestAllocations(largest);
}

// Every registered class in place of the model: the reader asking for a
// model refuses it by its class record, before anything of it is read.
TEST_F(ModelRecordFuzz, EveryOtherClassInPlaceOfTheModelIsRefusedByItsClassRecord) {
  const std::vector<const serial::RuntimeClass*> classes = LoadableClasses();
  ASSERT_GT(classes.size(), 20u);  // the plot, model and decision classes are linked in
  const std::vector<Bytes> payloads = HostilePayloads();
  std::size_t largest = 0;
  for (const serial::RuntimeClass* cls : classes) {
    SCOPED_TRACE(cls->Name());
    for (const Bytes& payload : payloads) {
      const std::vector<u8> record = ClassRecordOf(*cls).add(payload).data;
      largest = std::max(largest, record.size());
      if (cls->IsDerivedFrom(RUNTIME_CLASS(TALVOModelFromDao))) {
        Loads(record);
        continue;
      }
      serial::Archive ar(record);
      try {
        ar.ReadOwned<TALVOModelFromDao>();
        ADD_FAILURE() << "loaded as a model";
      } catch (const serial::ArchiveException& e) {
        EXPECT_EQ(e.cause(), Cause::kBadClass) << e.what();
      }
      EXPECT_EQ(ar.Position(), ClassRecordOf(*cls).data.size());
    }
  }
  ExpectModestAllocations(largest);
}

// Every registered class read as itself from hostile members: every count
// it reads is bounded by the bytes that remain.
TEST_F(ModelRecordFuzz, EveryRegisteredClassBoundsTheCountsItReads) {
  const std::vector<Bytes> payloads = HostilePayloads();
  std::size_t largest = 0;
  for (const serial::RuntimeClass* cls : LoadableClasses()) {
    SCOPED_TRACE(cls->Name());
    for (const Bytes& payload : payloads) {
      const std::vector<u8> record = ClassRecordOf(*cls).add(payload).data;
      largest = std::max(largest, record.size());
      LoadAnyObject(record);
      for (std::size_t cut = record.size() - payload.data.size(); cut < record.size(); cut += 7)
        LoadAnyObject(std::span(record).first(cut));
    }
  }
  ExpectModestAllocations(largest);
}

// The data layer reads ModelData asking for a model, both when it lists the
// estimated submodels and when it loads one; a record of another class is
// refused with a message that names the model and the class.
TEST_F(ModelRecordFuzz, TheModelStoreRefusesARecordOfAnotherClassBeforeReadingIt) {
  data_testing::TestDataBase db(data_testing::NewTemplateCopy());
  {
    auto model = std::make_unique<TALVOModelFromDao>();
    model->SetModelName("M");
    model->SetSubmodelName("S", "");
    model->SetModelTypePHM(kSimpleWeibull);
    model->SetStatModel(decision_testing::MakeStatModel(120, 2.2, {}, 60));
    model->GetStatModel()->variablesDefined = 1;
    model->SetTALVODBase(&db);
    ASSERT_TRUE(db.SaveTALVOModel(*model, "Models", 0));
  }
  const serial::RuntimeClass* graphTable = serial::RuntimeClass::FromName("Vis2GraphTable");
  ASSERT_NE(graphTable, nullptr);
  std::size_t largest = 0;
  for (const serial::RuntimeClass* cls : LoadableClasses()) {
    if (cls->IsDerivedFrom(RUNTIME_CLASS(TALVOModelFromDao))) continue;
    SCOPED_TRACE(cls->Name());
    // The field header (an object, its total length), then the record: a
    // table of 2^31 - 1 columns and no rows, say.
    Bytes record = ClassRecordOf(*cls).add(Bytes().each<i32>({0x7FFFFFFF, 0, 0x7FFFFFFF, 0x7FFFFFFF}));
    Bytes field;
    field.put<u8>(1).put(static_cast<i32>(record.data.size() + 5)).add(record);
    largest = std::max(largest, field.data.size());
    std::string hex;
    for (const u8 byte : field.data) hex += sys::strprintf("%02X", byte);
    data_testing::Exec(db, "UPDATE Models SET ModelData = X'" + hex + "';");
    prompter.shown = 0;
    std::vector<std::string> names;
    EXPECT_EQ(db.GetSubmodelList("M", names, 1), 0);
    EXPECT_EQ(db.GetTALVOModel("M", "S", 0), nullptr);
    EXPECT_EQ(prompter.shown, 1);
    EXPECT_EQ(prompter.last, sys::strprintf("Model M, Submodel S\r\nThe stored data names an unexpected or unknown "
                                            "class. (%s is not a TALVOModelFromDao)",
                                            cls->Name()));
  }
  ExpectModestAllocations(largest);
}
