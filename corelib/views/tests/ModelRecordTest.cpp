// The model record as the archive writes it (see ModelRecordBytes.h, which
// writes the expected bytes from the record's layout, field by field).
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/HyperIndex.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/ModelRecordBytes.h"
#include "platform/serial/Archive.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/sys/Prompter.h"

namespace {

using namespace model_record;

// Reads a record as the data layer does (by class name).
std::unique_ptr<TALVOModelFromDao> Load(const std::vector<u8>& bytes) {
  // The archive reads the class record first and builds the object it names; checking that no
  // bytes remain makes every test fail when a reader stops short of the record's end, even if it
  // returns a model.
  serial::Archive ar(bytes);
  auto model = ar.ReadOwned<TALVOModelFromDao>();
  EXPECT_EQ(ar.Remaining(), 0u);
  return model;
}

// Writes through the archive, so the bytes begin with the class record, as every record built from
// Head does, and can be compared whole with them.
std::vector<u8> Store(const TALVOModel& model) {
  serial::Archive ar;
  ar.WriteObject(&model);
  return ar.TakeBytes();
}

// Members are built in declaration order, so the prompter exists before the scope hands it out;
// while a Prompts lives, messages go to the scripted prompter, where a test can read them.
struct Prompts {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope{prompter};
};

TEST(ModelRecord, TheModelClassesAreCreatedByName) {
  // Reading a record by class name needs each of these classes to be found, serializable and
  // creatable.
  for (const char* name : {"TALVOModel", "TALVOModelFromDao", "OptModelPH", "OptModelSW"}) {
    const serial::RuntimeClass* cls = serial::RuntimeClass::FromName(name);
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_TRUE(cls->IsSerializable()) << name;
    EXPECT_NE(cls->CreateObject(), nullptr) << name;
  }
  // Schema 0 is the value that ClassRecord writes after 0xFFFF, and the derivation is what lets a
  // TALVOModelFromDao be read where a TALVOModel is asked for.
  EXPECT_EQ(RUNTIME_CLASS(TALVOModelFromDao)->Schema(), 0);
  EXPECT_TRUE(RUNTIME_CLASS(TALVOModelFromDao)->IsDerivedFrom(RUNTIME_CLASS(TALVOModel)));
}

TEST(ModelRecord, AModelWithoutModelsIsItsTextsTypeFlagAndTwoZeroBytes) {
  TALVOModelFromDao model;
  model.projectTitle = "Fleet";
  model.SetModelName("Pumps");
  model.timeUnit = "days";
  model.costUnit = "EUR";
  model.SetSubmodelName("A", "not stored");
  model.SetDefault(1);
  // Marker 'O', the five texts in the order project title, model name, description, time unit,
  // cost unit, type 2, covariates flag 0, then a zero statistical-model version byte and a zero
  // decision-model version byte; the submodel name and default are not in the record.
  const Bytes want = Head('O', 2, 0).put<u8>(0).put<u8>(0);
  EXPECT_EQ(Store(model), want.data);

  const auto back = Load(want.data);
  EXPECT_EQ(back->GetModelName(), "Pumps");
  EXPECT_EQ(back->projectTitle, "Fleet");
  EXPECT_EQ(back->description, "");
  EXPECT_EQ(back->timeUnit, "days");
  EXPECT_EQ(back->costUnit, "EUR");
  EXPECT_EQ(back->GetModelType(), 2);
  EXPECT_EQ(back->GetStatModel(), nullptr);
  EXPECT_EQ(back->GetOptModel(), nullptr);
  EXPECT_EQ(back->GetSubmodelName(), "");  // the row holds it
  EXPECT_EQ(back->GetDefault(), 0);
}

TEST(ModelRecord, LongTextsTakeTheThreeByteLengthPrefix) {
  TALVOModelFromDao model;
  model.description = std::string(300, 'd');
  const std::vector<u8> bytes = Store(model);
  // The marker and the two empty one-byte texts (project title, model name) come first, so the
  // description's prefix starts at `at`: 0xFF, then 300 as 16 bits, low byte first.
  const std::size_t at = ClassRecord().data.size() + 1 + 2;  // the marker and two empty texts before it
  ASSERT_GT(bytes.size(), at + 3);
  EXPECT_EQ(bytes[at - 2], 0);  // the project title: one zero byte
  EXPECT_EQ(bytes[at], 0xFF);
  EXPECT_EQ(bytes[at + 1] | bytes[at + 2] << 8, 300);
  EXPECT_EQ(Load(bytes)->description, model.description);
}

TEST(ModelRecord, StatisticalModelWithCovariatesAndTransitionModelReadsBackByteForByte) {
  // Statistical model of version 2, then a zero decision-model version byte.
  const Bytes record = Head('O', 2, 1).put<u8>(2).add(StatPortion(2)).put<u8>(0);
  const auto model = Load(record.data);
  StatModel* stat = model->GetStatModel();
  ASSERT_NE(stat, nullptr);
  EXPECT_EQ(model->GetStatModelVersion(), 2);
  EXPECT_TRUE(model->GetCovariatesFlag());
  EXPECT_EQ(stat->GetParentTALVO(), model.get());
  // 100.0 and 2.5 are the second and third doubles of StatPortion.
  EXPECT_EQ(stat->Eta(), 100.0);
  EXPECT_EQ(stat->Beta(), 2.5);
  EXPECT_EQ(stat->esRecordCount, 2);
  EXPECT_EQ(stat->residualCount, 2);
  EXPECT_EQ(stat->residuals[1].type, 1);
  // Third matrix (m = 2), row 2, column 1: row-major index 2 * 3 + 1 = 7, so 2 + 0.5 * 7 = 3.5.
  EXPECT_EQ(stat->covariance[2][1], 2 + 0.5 * 7);
  ASSERT_EQ(stat->NCov(), 1);
  EXPECT_EQ(stat->Covariates()[0].Name(), "Iron");
  EXPECT_EQ(stat->Covariates()[0].Bands(), (std::vector<double>{0, 10}));
  EXPECT_EQ(stat->Covariates()[0].Reps(), (std::vector<double>{5, 15}));
  EXPECT_TRUE(stat->VariablesDefined());
  EXPECT_TRUE(stat->FqMatrixEstimated());
  EXPECT_EQ(stat->Changed(), 0);
  TransitionModel& tm = stat->GetTransitionModel();
  ASSERT_EQ(tm.rates.size(), 1u);
  // Both values come from the rates matrix {-0.1, 0.1, 0, 0}; the exposure of 12 is the second
  // value of {10, 12}, and the 3 steps are the interval written before the tables.
  EXPECT_EQ(tm.rates[0]->Get("\1", "\0"), 0);
  EXPECT_EQ(tm.rates[0]->Get("\0", "\1"), 0.1);
  EXPECT_EQ(tm.exposure[0]->GetColumn("\1"), 12);
  EXPECT_EQ(tm.StepsPerInterval(), (std::vector<i32>{3}));
  // The record must be written back byte for byte, not just read.
  EXPECT_EQ(Store(*model), record.data);
}

TEST(ModelRecord, AFirstVersionStatisticalModelHasNoSuspensionCountsAndForgetsItsWorkingTable) {
  // Version 1 lacks the two int32 values that version 2 adds; the stream also names a working
  // table, which loading drops, so the record written again has the 0 marker and no path.
  const Bytes record = Head('O', 2, 1).put<u8>(1).add(StatPortion(1, true)).put<u8>(0);
  const auto model = Load(record.data);
  ASSERT_NE(model->GetStatModel(), nullptr);
  EXPECT_EQ(model->GetStatModelVersion(), 1);
  EXPECT_EQ(model->GetStatModel()->workingTable, nullptr);
  const Bytes rewritten = Head('O', 2, 1).put<u8>(1).add(StatPortion(1, false)).put<u8>(0);
  EXPECT_EQ(Store(*model), rewritten.data);
}

// A new StatModel reports version 0, yet the record carries version byte 1 and reads back with a
// statistical model.
TEST(ModelRecord, AStatisticalModelNeverBoundToAWorkingTableIsWrittenAsVersionOne) {
  TALVOModelFromDao model;
  model.SetStatModel(std::make_unique<StatModel>());
  ASSERT_EQ(model.GetStatModelVersion(), 0);
  const std::vector<u8> bytes = Store(model);
  // Each of the five empty texts takes one length byte.
  const std::size_t at = ClassRecord().data.size() + 1 + 5 + 2;  // marker, five empty texts, type, flag
  EXPECT_EQ(bytes[at - 2], 2);                                   // type
  EXPECT_EQ(bytes[at], 1);                                       // statistical-model version
  EXPECT_NE(Load(bytes)->GetStatModel(), nullptr);
}

// Every row of the table that chooses the decision model's class from its
// version and kind, each read back and written again.
TEST(ModelRecord, TheDecisionModelClassFollowsVersionAndKind) {
  // version and kind are the two bytes after the statistical model; ph says whether an OptModelPH
  // is expected; tail is the base part and class tail that follow.
  struct Case {
    const char* name;
    u8 version, kind;
    bool ph;
    AGE_BASED_POLICY policy;
    Bytes tail;
    // What is written again: version 3, the policy as the kind, the base
    // part of version 3.
    Bytes rewritten;
  };
  const Bytes stat = Head('O', 2, 1).put<u8>(2).add(StatPortion(2));
  std::vector<Case> cases;
  cases.push_back({"3/0 proportional hazards", 3, 0, true, PHM_POLICY, DecisionBase(1, 3).add(PHTail(3)),
                   Bytes().put<u8>(3).put<u8>(0).add(DecisionBase(1, 3)).add(PHTail(3))});
  cases.push_back({"3/4 age", 3, 4, false, AGE_REPLACEMENT, DecisionBase(2, 3).add(SWTail(false)),
                   Bytes().put<u8>(3).put<u8>(4).add(DecisionBase(2, 3)).add(SWTail(false))});
  cases.push_back({"3/8 block", 3, 8, false, BLOCK_REPLACEMENT, DecisionBase(1, 3).add(SWTail(true)),
                   Bytes().put<u8>(3).put<u8>(8).add(DecisionBase(1, 3)).add(SWTail(true))});
  // The base part's first byte, 2 in this version-2 record, is expected back as 1; a 3/4 record
  // keeps its 2.
  cases.push_back({"2/1 age", 2, 1, false, AGE_REPLACEMENT, DecisionBase(2, 2).add(SWTail(false)),
                   Bytes().put<u8>(3).put<u8>(4).add(DecisionBase(1, 3)).add(SWTail(false))});
  // A first-version base part lacks the last double; the rewrite carries 0.0 in its place.
  cases.push_back({"1/8 block", 1, 8, false, BLOCK_REPLACEMENT, DecisionBase(1, 1).add(SWTail(true)),
                   Bytes().put<u8>(3).put<u8>(8).add(DecisionBase(1, 1).put(0.0)).add(SWTail(true))});
  // A plain Weibull model of the first versions with kind 0 uses the age
  // policy and is written as such, so that it reads back as itself.
  cases.push_back({"2/0 plain Weibull", 2, 0, false, AGE_REPLACEMENT, DecisionBase(1, 2).add(SWTail(false)),
                   Bytes().put<u8>(3).put<u8>(4).add(DecisionBase(1, 3)).add(SWTail(false))});
  // PHTail writes the same bytes for any version above 1, so only the version and kind bytes
  // change on rewrite.
  cases.push_back({"2/3 proportional hazards", 2, 3, true, PHM_POLICY, DecisionBase(1, 2).add(PHTail(2)),
                   Bytes().put<u8>(3).put<u8>(0).add(DecisionBase(1, 3)).add(PHTail(3))});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes record = Bytes(stat).put(c.version).put(c.kind).add(c.tail);
    const auto model = Load(record.data);
    OptModel* decision = model->GetOptModel();
    ASSERT_NE(decision, nullptr);
    EXPECT_EQ(dynamic_cast<OptModelPH*>(decision) != nullptr, c.ph);
    EXPECT_EQ(decision->AgeBasedPolicy(), c.policy);
    // Whatever version was stored, the model reads back as version 3.
    EXPECT_EQ(decision->GetVersion(), 3);
    // The decision model shares the document's statistical model and takes its name and units from
    // the head texts; 9.0 is the second double of the base part.
    EXPECT_EQ(decision->GetStatModel(), model->GetStatModel());
    EXPECT_EQ(decision->GetModelName(), "Pumps");
    EXPECT_EQ(decision->GettimeUnit(), "days");
    EXPECT_EQ(decision->GetCostUnit(), "EUR");
    EXPECT_EQ(decision->GetFailureCost(), 9.0);
    EXPECT_EQ(Store(*model), Bytes(stat).add(c.rewritten).data);
  }
}

TEST(ModelRecord, DecisionModelTailsReadBackTheirTables) {
  const Bytes stat = Head('O', 2, 1).put<u8>(2).add(StatPortion(2));
  {
    const auto model = Load(Bytes(stat).put<u8>(3).put<u8>(0).add(DecisionBase(1, 3)).add(PHTail(3)).data);
    auto& ph = dynamic_cast<OptModelPH&>(*model->GetOptModel());
    // 5.0 is the tail's first double, then the two-entry grid, W and Q tables; 50, 20 and 10, 4
    // are the first two one-level matrices.
    EXPECT_EQ(ph.GetInspInterval(), 5.0);
    EXPECT_EQ(ph.GetRatioGrid(), (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(ph.GetWTable(), (std::vector<double>{40, 30}));
    EXPECT_EQ(ph.GetQTable(), (std::vector<double>{0.3, 0.4}));
    EXPECT_EQ(ph.ReplacementTimes(), (std::vector<double>{50, 20}));
    EXPECT_EQ(ph.WholeSteps(), (std::vector<double>{10, 4}));
    // These come from the part PHTail writes only above version 1: the interval 1000, the 200 and
    // the state lists.
    EXPECT_EQ(ph.GetRegularMaintenanceInterval(), 1000.0);
    EXPECT_TRUE(ph.MaintenanceIntervalEntered());
    EXPECT_EQ(ph.GetMIoverCD(), 200);
    EXPECT_EQ(ph.GetStateMaintPnt()->GetState(0), 1);
  }
  {
    // A first-version record ends after the tolerance; the rest keeps the
    // values of a new model.
    const auto model = Load(Bytes(stat).put<u8>(1).put<u8>(2).add(DecisionBase(1, 1)).add(PHTail(1)).data);
    const auto& ph = dynamic_cast<OptModelPH&>(*model->GetOptModel());
    const OptModelPH fresh;
    EXPECT_EQ(ph.GetMIoverCD(), fresh.GetMIoverCD());
    EXPECT_EQ(ph.GetdUpper(), fresh.GetdUpper());
    EXPECT_EQ(ph.GetoptimumFi(), 0.0);  // not in a first-version base part
  }
  {
    // GridSize is the u16 count 2; 0.5 and 1.7 are the two doubles after it.
    const auto model = Load(Bytes(stat).put<u8>(3).put<u8>(8).add(DecisionBase(1, 3)).add(SWTail(true)).data);
    const auto& sw = dynamic_cast<OptModelSW&>(*model->GetOptModel());
    EXPECT_EQ(sw.GridSize(), 2);
    EXPECT_EQ(sw.GridStep(), 0.5);
    EXPECT_EQ(sw.MinCostRatio(), 1.7);
  }
}

TEST(ModelRecord, AnOptimumOfTenToTheHundredReadsAsNever) {
  Bytes base;
  // The sixth double of the base part, 0.35 elsewhere, is set to 1e100 here.
  base.put<u8>(1).each<double>({1.0, 9.0, 88.6, 0.0113, 0.2, 1e100}).text("EUR").each<u8>({1, 0, 1, 1}).put(0.0121);
  const Bytes record = Head('O', 2, 1).put<u8>(2).add(StatPortion(2)).put<u8>(3).put<u8>(4).add(base).add(SWTail(false));
  const auto model = Load(record.data);
  EXPECT_EQ(model->GetOptModel()->GetoptimumArg(), std::numeric_limits<double>::infinity());
}

TEST(ModelRecord, AnOlderModelIsReadAfterAWarning) {
  Prompts p;
  // Marker 'N' with type 1 is read, after one warning prompt, and written back with marker 'O'.
  const Bytes record = Head('N', 1, 0).put<u8>(0).put<u8>(0);
  const auto model = Load(record.data);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(p.prompter.shown().size(), 1u);
  EXPECT_EQ(p.prompter.shown()[0].flags & sys::MB_ICONMASK, sys::MB_ICONWARNING);
  EXPECT_EQ(p.prompter.last().substr(0, 46), "The downloading CBM model was built by TALVO\nv");
  EXPECT_EQ(model->GetModelName(), "Pumps");
  EXPECT_EQ(Store(*model), Head('O', 1, 0).put<u8>(0).put<u8>(0).data);
}

// Each refusal throws ModelRecordRefused and shows exactly one message; the two cases expect
// differently worded texts.
TEST(ModelRecord, ARecordOfAnotherKindOrVersionIsRefusedAfterItsMessage) {
  const struct {
    const char* name;
    Bytes record;
    const char* message;
  } cases[] = {
      {"marker X", Head('X', 2, 0).put<u8>(0).put<u8>(0),
       "Input file is not an TALVO file, or\nversion of the file is obsolete.\n\nThe current version of TALVO\ncannot "
       "work with this file.\n"},
      {"statistical model of version 3", Head('O', 2, 1).put<u8>(3).add(StatPortion(2)).put<u8>(0),
       "Input file is not an TALVO file,\nor version of the file is obsolete."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prompts p;
    serial::Archive ar(c.record.data);
    EXPECT_THROW(ar.ReadOwned<TALVOModelFromDao>(), ModelRecordRefused);
    EXPECT_EQ(p.prompter.texts(), std::vector<std::string>{c.message});
  }
}

TEST(ModelRecord, ADamagedRecordRaisesTheArchiveErrorAndLeavesTheDocumentAsItWas) {
  const Bytes stat = Head('O', 2, 1).put<u8>(2).add(StatPortion(2));
  const Bytes good = Bytes(stat).put<u8>(3).put<u8>(0).add(DecisionBase(1, 3)).add(PHTail(3));
  std::vector<std::pair<std::string, std::vector<u8>>> damaged;
  // Cut anywhere: in the texts, the statistical model, the decision model.
  for (std::size_t keep : {std::size_t{30}, stat.data.size() - 40, good.data.size() - 1})
    damaged.emplace_back("cut at " + std::to_string(keep), std::vector<u8>(good.data.begin(), good.data.begin() + keep));
  // A count beyond the bytes that follow: residuals, covariates.
  const std::size_t counts = Head('O', 2, 1).data.size() + 1 + 10 * 8;
  std::vector<u8> manyCovariates = good.data;
  const i32 huge = 50'000'000;
  // Index 5 is the value marked n in StatPortion; index 13, below, is the residual count after the
  // ones, n, failures, suspensions, the two version-2 values, time, event and iterations.
  std::memcpy(&manyCovariates[counts + 5 * 4], &huge, 4);
  damaged.emplace_back("covariate count", manyCovariates);
  std::vector<u8> manyResiduals = good.data;
  std::memcpy(&manyResiduals[counts + 13 * 4], &huge, 4);
  damaged.emplace_back("residual count", manyResiduals);
  // Dimensions that do not fit the covariates: a covariance of 4 x 4 for
  // one covariate; a per-state table of three states for Iron's two.
  Bytes wrongMatrix = Head('O', 2, 1).put<u8>(2);
  {
    Bytes portion = StatPortion(2);
    // 80 bytes of doubles, ten int32 values, four more, two doubles and two residual records of 40
    // bytes each: offset 232, the first matrix's row count 3.
    const std::size_t matrices = 10 * 8 + 10 * 4 + 4 * 4 + 2 * 8 + 2 * 40;
    // Row count 4 with seven zero doubles inserted after the two u16 values gives a consistent 4 x
    // 4 = 16 values, which does not fit one covariate's three parameters.
    portion.data[matrices] = 4;
    portion.data.insert(portion.data.begin() + matrices + 4, 7 * 8, 0);
    wrongMatrix.add(portion).put<u8>(0);
  }
  damaged.emplace_back("square matrix", wrongMatrix.data);
  Bytes wrongStates = Bytes(stat).put<u8>(3).put<u8>(0).add(DecisionBase(1, 3));
  // A grid of one ratio, then a per-state matrix of three rows for Iron's two bands.
  wrongStates.put(5.0).put<u16>(1).each<double>({0.1, 40.0, 0.3}).add(Matrix(1, 3, {1, 2, 3}));
  damaged.emplace_back("per-state table", wrongStates.data);

  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    TALVOModelFromDao target;
    target.SetModelName("Kept");
    target.SetStatModel(std::make_unique<StatModel>());
    const StatModel* kept = target.GetStatModel();
    // Reading through the class record must throw an ArchiveException, not the refusal a wrong
    // kind or version gets.
    serial::Archive loader(bytes);
    EXPECT_THROW(loader.ReadOwned<TALVOModelFromDao>(), serial::ArchiveException);
    // Read into a document that exists: it keeps what it had.
    const std::vector<u8> fields(bytes.begin() + static_cast<long>(ClassRecord().data.size()), bytes.end());
    // Without the class record the fields go straight into an existing document; after the throw
    // its name, statistical model pointer and type must be as they were.
    serial::Archive ar(fields);
    EXPECT_THROW(target.Serialize(ar), serial::ArchiveException);
    EXPECT_EQ(target.GetModelName(), "Kept");
    EXPECT_EQ(target.GetStatModel(), kept);
    EXPECT_EQ(target.GetModelType(), 2);
  }
}

}  // namespace
