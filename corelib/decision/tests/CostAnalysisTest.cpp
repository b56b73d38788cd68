// The CostAnalysis rows and the warning limits, on an SQLite fixture.
#include <cmath>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/decision/Decision.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/db/Dao.h"

using namespace decision_testing;
using data_testing::Exec;

namespace {

// Two of the expected values below are infinite: MaintIntvl is stored as minus infinity, and an
// unset warning limit reads as plus infinity.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Every test gets its own fresh copy of the template database. The prompts member gathers the
// prompt texts, and the tests check that it is empty to show that no message appeared.
struct Fixture {
  data_testing::Prompts prompts;
  data_testing::TestDataBase db{data_testing::NewTemplateCopy()};
  // The rows are sorted by Model and Submodel, so a test that reads more than one row sees them in
  // a fixed order. The caller owns the recordset that comes back.
  std::unique_ptr<dao::Recordset> Rows() {
    return db.GetDaoDatabase()->OpenRecordset("SELECT * FROM CostAnalysis ORDER BY Model, Submodel");
  }
  double Field(dao::Recordset& rs, const char* name) { return rs.GetFieldValue(name).AsDouble(); }
};

// A decision whose input covariates are given.
class NamedDecision : public Decision {
 public:
  // Sets the protected members directly. m_inputCount has to match the number of names; four names
  // give 4.
  NamedDecision(TLDataBase0& db, std::vector<std::string> names) {
    m_database = &db;
    m_inputNames = std::make_unique<std::vector<std::string>>(std::move(names));
    m_inputCount = static_cast<std::int32_t>(m_inputNames->size());
  }
  // The one test that uses this class only hands it to GetLimits. Create is never called on it and
  // returns false.
  bool Create(const std::string&, DecisionDocument&, bool, int, bool, const char*, AgeAndState*) override {
    return false;
  }
  double GetCompositCov() const override { return 0; }
};

}  // namespace

// The table does not exist before the first IsCostAnalysisReadly call. That call creates it with
// 14 fields.
TEST(CostAnalysisTest, TableMadeOnceWithItsFields) {
  Fixture f;
  auto stat = MakeStatModel(100, 2.5, {}, 100);
  OptModelSW model;
  SetUpAgePolicy(model, *stat, 1, 9);
  TestDocument document(f.db, &model);
  model.SetDocument(&document);
  ASSERT_FALSE(f.db.ExistsTable("CostAnalysis"));
  ASSERT_TRUE(model.IsCostAnalysisReadly());
  dao::TableDef table(*f.db.GetDaoDatabase());
  table.Open("CostAnalysis");
  const char* names[] = {"Model",  "Submodel", "EditDate", "MinPrevTime", "MaintIntvl", "AC",   "ACP",
                         "PerACP", "ACF",      "PerACF",   "PerPR",       "PerFR",      "ETBR", "SW_MinInspIntervl"};
  ASSERT_EQ(table.GetFieldCount(), 14);
  for (int i = 0; i < 14; ++i) {
    const dao::FieldInfo field = table.GetFieldInfo(i);
    EXPECT_EQ(field.name, names[i]);
    // Fields 0 and 1 are text, field 2 is a date, and fields 3 to 13 are doubles.
    EXPECT_EQ(field.type, i < 2 ? dao::dbText : i == 2 ? dao::dbDate : dao::dbDouble) << names[i];
    if (i < 2) {
      EXPECT_EQ(field.size, 50);
    }
  }
  table.Close();
  // A second call finds it and leaves its rows.
  f.db.GetDaoDatabase()->Execute("INSERT INTO CostAnalysis (Model, Submodel) VALUES ('x', 'y')");
  ASSERT_TRUE(model.IsCostAnalysisReadly());
  EXPECT_EQ(f.db.GetDaoDatabase()->GetTableDefInfo("CostAnalysis").name, "CostAnalysis");
  EXPECT_FALSE(f.Rows()->IsEOF());
  // Creating the table and finding it again both happen without any prompt.
  EXPECT_TRUE(f.prompts.texts().empty());
}

// Checks the age-policy row against the cost rate worked out here. W(T) integrates the survival
// function over [0, T], and rate(T) = (C + K F(T)) / W(T).
TEST(CostAnalysisTest, AgePolicyRowAgainstTheExactCostRate) {
  Fixture f;
  const double eta = 100, beta = 2.5, C = 1, K = 9;
  auto stat = MakeStatModel(eta, beta, {}, 100);
  OptModelSW model;
  SetUpAgePolicy(model, *stat, C, K);
  TestDocument document(f.db, &model);
  // A submodel name with an apostrophe must come back from the table unchanged.
  document.submodelName = "it's";
  model.SetDocument(&document);
  ASSERT_TRUE(model.Create());
  ASSERT_TRUE(model.IsCostAnalysisReadly());
  model.UpDateCostAnalysisTable();
  // A second update for the same model and submodel must replace the row, not add one. The check
  // at the end of the test confirms this.
  model.UpDateCostAnalysisTable();  // the same row again

  const auto W = [&](double T) { return Integrate([&](double u) { return Survival(eta, beta, u); }, 0, T); };
  const auto rate = [&](double T) { return (C + K * (1 - Survival(eta, beta, T))) / W(T); };
  // The stored MinPrevTime must match the minimum found here over [1, 300] to within 0.1 percent.
  const double tBest = Minimise(rate, 1, 300);
  const double t = model.GetoptimumArg();
  const double F = 1 - Survival(eta, beta, t);
  auto rs = f.Rows();
  ASSERT_FALSE(rs->IsEOF());
  EXPECT_EQ(rs->GetFieldValue("Model").AsString(), "M");
  EXPECT_EQ(rs->GetFieldValue("Submodel").AsString(), "it's");
  // OLE dates count in days, so 1/24 allows the edit date to be up to one hour away from now.
  EXPECT_LT(std::fabs(dao::OleDate::Now() - rs->GetFieldValue("EditDate").AsDate()), 1.0 / 24);
  EXPECT_NEAR(f.Field(*rs, "MinPrevTime"), tBest, 1e-3 * tBest);
  EXPECT_EQ(f.Field(*rs, "MaintIntvl"), -kInf);
  EXPECT_NEAR(f.Field(*rs, "AC"), rate(tBest), 1e-6 * rate(tBest));
  EXPECT_NEAR(f.Field(*rs, "ACP"), C * (1 - F) / W(t), 1e-6);
  EXPECT_NEAR(f.Field(*rs, "ACF"), (C + K) * F / W(t), 1e-6);
  // The preventive and failure shares of the cost rate add up to 1.
  EXPECT_NEAR(f.Field(*rs, "PerACP") + f.Field(*rs, "PerACF"), 1, 1e-6);
  EXPECT_NEAR(f.Field(*rs, "PerACP"), C * (1 - F) / W(t) / rate(t), 1e-6);
  EXPECT_NEAR(f.Field(*rs, "PerPR"), 1 - F, 1e-9);
  EXPECT_NEAR(f.Field(*rs, "PerFR"), F, 1e-9);
  EXPECT_NEAR(f.Field(*rs, "ETBR"), W(t), 1e-6 * W(t));
  // The mean life is eta Γ(1 + 1/2.5) = 100 Γ(1.4), about 88.73. Divided by 200, that gives about
  // 0.4436.
  EXPECT_NEAR(f.Field(*rs, "SW_MinInspIntervl"), eta * std::tgamma(1.4) / 200, 1e-6);
  rs->MoveNext();
  EXPECT_TRUE(rs->IsEOF()) << "one row per model and submodel";
}

// Each case gives a shape, a policy and the costs. A negative minPrevTime is the exact value
// MinPrevTime must hold when the row describes run to failure.
TEST(CostAnalysisTest, RunToFailureAndBlockRows) {
  Fixture f;
  struct Case {
    double beta;
    AGE_BASED_POLICY policy;
    double C, K;
    double minPrevTime;  // 0: the finite optimal interval
  };
  const double eta = 100;
  // Each case writes its own submodel, "0" to "3", so the query by Submodel reads only that case's
  // row.
  int row = 0;
  for (const Case c : {Case{0.8, AGE_REPLACEMENT, 1, 9, -1}, Case{0.8, BLOCK_REPLACEMENT, 1, 9, -2},
                       Case{2, BLOCK_REPLACEMENT, 1, 0.5, -2}, Case{2, BLOCK_REPLACEMENT, 1, 9, 0}}) {
    auto stat = MakeStatModel(eta, c.beta, {}, 100);
    OptModelSW model;
    SetUpAgePolicy(model, *stat, c.C, c.K);
    model.SetAgeBasedPolicy(c.policy);
    TestDocument document(f.db, &model);
    document.submodelName = std::to_string(row++);
    model.SetDocument(&document);
    ASSERT_TRUE(model.Create());
    ASSERT_TRUE(model.IsCostAnalysisReadly());
    model.UpDateCostAnalysisTable();
    auto rs = f.db.GetDaoDatabase()->OpenRecordset("SELECT * FROM CostAnalysis WHERE Submodel='" +
                                                   document.submodelName + "'");
    ASSERT_FALSE(rs->IsEOF());
    // For beta 0.8 the mean life is 100 Γ(2.25), about 113.3. Run to failure then costs (1 + 9) /
    // 113.3, about 0.0883 per unit time.
    const double mttf = eta * std::tgamma(1 + 1 / c.beta);
    // In run to failure every cost comes from failures: ACP is 0, and the failure shares are 1.
    if (c.minPrevTime < 0) {
      EXPECT_EQ(f.Field(*rs, "MinPrevTime"), c.minPrevTime) << c.beta;
      EXPECT_NEAR(f.Field(*rs, "AC"), (c.C + c.K) / mttf, 1e-6 * (c.C + c.K) / mttf);
      EXPECT_EQ(f.Field(*rs, "AC"), f.Field(*rs, "ACF"));
      EXPECT_EQ(f.Field(*rs, "ACP"), 0);
      EXPECT_EQ(f.Field(*rs, "PerACF"), 1);
      EXPECT_EQ(f.Field(*rs, "PerFR"), 1);
      EXPECT_NEAR(f.Field(*rs, "ETBR"), mttf, 1e-5 * mttf);
      continue;
    }
    // A finite block interval: the figures at t* itself, against the
    // renewal function solved here.
    const double t = model.GetoptimumArg();
    EXPECT_EQ(f.Field(*rs, "MinPrevTime"), t);
    // M is the renewal function, the expected number of failures in [0, t]. Each block interval t
    // holds M + 1 renewals, which gives ETBR = t / (M + 1) and PerFR = M / (M + 1).
    const double M = RenewalFunction(eta, c.beta, t, 4000);
    EXPECT_NEAR(f.Field(*rs, "ETBR"), t / (M + 1), 2e-3 * t);
    EXPECT_NEAR(f.Field(*rs, "PerFR"), M / (M + 1), 2e-3);
    EXPECT_NEAR(f.Field(*rs, "AC"), (c.C + (c.C + c.K) * M) / t, 2e-3 * f.Field(*rs, "AC"));
    EXPECT_NEAR(f.Field(*rs, "ACP") + f.Field(*rs, "ACF"), f.Field(*rs, "AC"), 1e-9);
  }
  EXPECT_TRUE(f.prompts.texts().empty());
}

// A covariate with an effect of 0.05. The MinPrevTime set before Create is stored as given, and
// SW_MinInspIntervl is left null.
TEST(CostAnalysisTest, ProportionalHazardsRow) {
  Fixture f;
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.05}}, 80, {{-0.02, 0.02}, {0.01, -0.01}});
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  model->SetMinPrevTime(7);
  ASSERT_TRUE(model->Create());
  TestDocument document(f.db, model.get());
  model->SetDocument(&document);
  ASSERT_TRUE(model->IsCostAnalysisReadly());
  model->UpDateCostAnalysisTable();
  auto rs = f.Rows();
  ASSERT_FALSE(rs->IsEOF());
  EXPECT_EQ(f.Field(*rs, "MinPrevTime"), 7);
  EXPECT_EQ(f.Field(*rs, "MaintIntvl"), -kInf);
  EXPECT_TRUE(rs->IsFieldNull(rs->FindField("SW_MinInspIntervl")));
  double argument = 0, value = 0;
  model->GetOptimum(argument, value);
  // AC must equal the model's optimum value exactly, not just to within a tolerance.
  EXPECT_EQ(f.Field(*rs, "AC"), value);
  // The preventive and failure parts make up the cost rate (C + K Q) / W.
  const double q = f.Field(*rs, "PerFR"), w = f.Field(*rs, "ETBR");
  EXPECT_NEAR(f.Field(*rs, "PerPR"), 1 - q, 1e-12);
  EXPECT_NEAR(f.Field(*rs, "ACP"), (1 - q) * 1 / w, 1e-12);
  // The failure cost is C + K = 1 + 9 = 10.
  EXPECT_NEAR(f.Field(*rs, "ACF"), 10 * q / w, 1e-12);
  EXPECT_NEAR(f.Field(*rs, "AC"), (1 + 9 * q) / w, 1e-4 * value);
}

// A covariate without effect: the row is that of the optimal age T* of
// age replacement, found here: AC = (C + K F) / W, ACP = C (1 - F) / W,
// ACF = (C + K) F / W, with F = F(T*) and W the integral of R over [0, T*].
TEST(CostAnalysisTest, ProportionalHazardsRowAgainstTheOptimalAge) {
  Fixture f;
  const double eta = 100, beta = 2.5, C = 1, K = 9;
  auto stat = MakeStatModel(eta, beta, {{"Iron", {0, 10}, 0.0}}, 80, {{-0.02, 0.02}, {0.01, -0.01}});
  auto model = MakeDecisionModel(*stat, C, K, 5);
  ASSERT_TRUE(model->Create());
  TestDocument document(f.db, model.get());
  model->SetDocument(&document);
  ASSERT_TRUE(model->IsCostAnalysisReadly());
  model->UpDateCostAnalysisTable();
  // The optimal age T* is found here with a separate Weibull age policy over [1, 500], independent
  // of the model.
  const AgePolicy weibull{eta, beta};
  const double T = Minimise([&](double t) { return weibull.Rate(t, C, K); }, 1, 500);
  const double F = weibull.F(T), W = weibull.W(T);
  const double ac = (C + K * F) / W, acp = C * (1 - F) / W, acf = (C + K) * F / W;
  auto rs = f.Rows();
  ASSERT_FALSE(rs->IsEOF());
  // AC must match to 1e-5 relative. The split figures only match to 2e-3.
  const struct {
    const char* field;
    double value, tolerance;
  } cases[] = {
      {"AC", ac, 1e-5 * ac},     {"ACP", acp, 2e-3 * acp}, {"ACF", acf, 2e-3 * acf},   {"PerACP", acp / ac, 2e-3},
      {"PerACF", acf / ac, 2e-3}, {"PerPR", 1 - F, 2e-3},   {"PerFR", F, 2e-3},         {"ETBR", W, 2e-3 * W},
  };
  for (const auto& c : cases) EXPECT_NEAR(f.Field(*rs, c.field), c.value, c.tolerance) << c.field;
  // Without a SetMinPrevTime call, the stored MinPrevTime reads 0.
  EXPECT_EQ(f.Field(*rs, "MinPrevTime"), 0);
}

TEST(CostAnalysisTest, WarningLimits) {
  Fixture f;
  // Only WarnLimit1 exists in the template. The lower-case warnlimit3 is still read, so field
  // names are matched without regard to case.
  Exec(f.db, "ALTER TABLE VarDescription ADD COLUMN WarnLimit2 TEXT(50);");
  Exec(f.db, "ALTER TABLE VarDescription ADD COLUMN warnlimit3 TEXT(50);");
  Exec(f.db, "ALTER TABLE VarDescription ADD COLUMN WarnLimit5 TEXT(50);");
  Exec(f.db, "INSERT INTO VarDescription (VariableName, WarnLimit1, WarnLimit2, warnlimit3, WarnLimit5) VALUES "
             "('Iron', ' 5 [High]', '', '2', '1'), ('Lead', '[Alarm]', NULL, '', '0'), "
             "('O''Brien', 'x1', '  7.5  ', '', '');");
  // Iron's ' 5 [High]', '' and '2' come back sorted as {2, 5, inf}, with each label kept next to
  // its own value. An empty text or NULL reads as inf, and so does '[Alarm]', which carries only a
  // label. For O'Brien, 'x1' reads as 0.
  NamedDecision decision(f.db, {"Iron", "Lead", "Missing", "O'Brien"});
  structLimits limits[4];
  // Missing has no row, so the {1} set here must be cleared.
  limits[2].limits = {1};
  ASSERT_TRUE(OptModel::GetLimits(&decision, limits));
  // WarnLimit5 is not read: there is no WarnLimit4.
  EXPECT_EQ(limits[0].limits, (std::vector<double>{2, 5, kInf}));
  EXPECT_EQ(limits[0].labels, (std::vector<std::string>{"", "[High]", ""}));
  EXPECT_EQ(limits[1].limits, (std::vector<double>{kInf, kInf, kInf}));
  EXPECT_EQ(limits[1].labels, (std::vector<std::string>{"[Alarm]", "", ""}));
  EXPECT_TRUE(limits[2].limits.empty());
  EXPECT_EQ(limits[3].limits, (std::vector<double>{0, 7.5, kInf}));
  // No covariate with a row, and a table without any warning-limit field.
  NamedDecision none(f.db, {"Missing"});
  ASSERT_TRUE(OptModel::GetLimits(&none, limits));
  EXPECT_TRUE(limits[0].limits.empty());
  EXPECT_TRUE(f.prompts.texts().empty());
}
