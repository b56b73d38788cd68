#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "ScriptedBandStates.h"
#include "platform/db/Recordset.h"

using histtest::Execute;
using histtest::NewFacade;

namespace {

// One step of the chain: start (age since the history began), length and
// time interval.
struct Step {
  double start, length;
  int interval;
};

// The distribution of the scripted chain after `steps` from `prior`,
// restricted to the final states `allowed` accepts and normalised: the sum,
// over every path of states, of the prior of its first state times, for
// each step, the probability of the move and of surviving the step.
std::vector<double> PathSum(const std::vector<double>& prior, const std::vector<Step>& steps,
                            const std::function<bool(int)>& allowed) {
  const auto move = [](int interval, double h, int from, int to) {
    double q = 1;
    for (int k = 0; k < 2; ++k) {
      const double up = filltest::kRates[interval][k] * h;
      const int a = (from >> k) & 1, b = (to >> k) & 1;
      q *= a ? b : (b ? up : 1 - up);
    }
    return q;
  };
  std::vector<double> end(4, 0.0);
  const int n = static_cast<int>(steps.size());
  for (long code = 0; code < std::lround(std::pow(4, n + 1)); ++code) {
    std::vector<int> path;
    for (long c = code, k = 0; k <= n; ++k, c /= 4) path.push_back(static_cast<int>(c % 4));
    double w = prior[path[0]];
    for (int k = 0; k < n; ++k) {
      const Step& s = steps[k];
      w *= move(s.interval, s.length, path[k], path[k + 1]) *
           std::exp(-filltest::kKappa[path[k]] * ((s.start + s.length) * (s.start + s.length) - s.start * s.start));
    }
    if (allowed(path[n])) end[path[n]] += w;
  }
  double sum = 0;
  for (double p : end) sum += p;
  for (double& p : end) p /= sum;
  return end;
}

double MeanFe(const std::vector<double>& p) { return 5 * (p[0] + p[2]) + 15 * (p[1] + p[3]); }
double MeanCu(const std::vector<double>& p) { return 1 * (p[0] + p[1]) + 3 * (p[2] + p[3]); }

std::unique_ptr<histtest::HistDataBase> History(const std::vector<std::string>& rows) {
  auto facade = NewFacade({"CREATE TABLE LH_Inspections (Ident TEXT(50), Date DATETIME, WorkingAge DOUBLE, HN DOUBLE, "
                           "Precedence LONG, Event TEXT(10), Fe DOUBLE, Cu DOUBLE)"});
  for (const std::string& row : rows) Execute(*facade, {"INSERT INTO LH_Inspections VALUES ('U', " + row + ")"});
  return facade;
}

struct Reading {
  double fe, cu;  // NAN: Null
};
std::vector<Reading> Readings(TLDataBase0& facade) {
  std::vector<Reading> readings;
  const auto value = [](const dao::Variant& v) { return v.IsNull() ? NAN : v.AsDouble(); };
  auto rs = facade.GetDaoDatabase()->OpenRecordset("SELECT Fe, Cu FROM LH_Inspections ORDER BY Date",
                                                   dao::dbOpenSnapshot);
  for (; !rs->IsEOF(); rs->MoveNext()) readings.push_back({value(rs->GetFieldValue(0)), value(rs->GetFieldValue(1))});
  return readings;
}

void ExpectReading(const Reading& actual, double fe, double cu, const char* row) {
  SCOPED_TRACE(row);
  if (std::isnan(fe))
    EXPECT_TRUE(std::isnan(actual.fe));
  else
    EXPECT_NEAR(actual.fe, fe, 1e-12);
  if (std::isnan(cu))
    EXPECT_TRUE(std::isnan(actual.cu));
  else
    EXPECT_NEAR(actual.cu, cu, 1e-12);
}

}  // namespace

TEST(FillupLHtable, MissingReadingsBecomeTheirExpectedBandValues) {
  data_testing::Prompts prompts;
  auto facade = History({
      "#1/1/2000#, 90, 1, 0, 'SM', Null, Null",  // before the history: untouched, not its origin
      "#1/2/2000#, 100, 1, 1, 'B', 2, Null",     // the origin
      "#1/3/2000#, 100, 1, 0, '*', Null, 0.5",   // the origin's age: takes its Fe
      "#1/4/2000#, 102.5, 1, 0, '*', Null, Null",
      "#1/5/2000#, 103, 1, 0, '*', 12, Null",
      "#1/6/2000#, 103, 1, 0, '*', Null, 2.5",
      "#1/7/2000#, 104, 1, 0, '*', 3, 0.1",
      "#1/8/2000#, 104.5, 1, 0, '*', Null, Null",
  });
  filltest::FillModel model;
  facade->SetModel(&model);
  ASSERT_TRUE(facade->FillupLHtable("LH_Inspections"));
  EXPECT_TRUE(prompts.texts().empty());

  const std::vector<Reading> r = Readings(*facade);
  ASSERT_EQ(r.size(), 8u);
  ExpectReading(r[0], NAN, NAN, "SM");
  ExpectReading(r[1], 2, NAN, "B");
  ExpectReading(r[2], 2, 0.5, "same age as B");
  // From the origin's state (both in band 0) over steps of 1 up to 2.5:
  // the second interval begins at 1.5, so the closing half step is its.
  const auto all = [](int) { return true; };
  const std::vector<double> p1 = PathSum({1, 0, 0, 0}, {{0, 1, 0}, {1, 1, 0}, {2, 0.5, 1}}, all);
  ExpectReading(r[3], MeanFe(p1), MeanCu(p1), "2.5");
  // Both rows at 3 start from the distribution at 2.5, each given its own reading.
  const std::vector<double> fe1 = PathSum(p1, {{2.5, 0.5, 1}}, [](int s) { return (s & 1) == 1; });
  ExpectReading(r[4], 12, MeanCu(fe1), "3, Fe known");
  const std::vector<double> cu1 = PathSum(p1, {{2.5, 0.5, 1}}, [](int s) { return (s >> 1) == 1; });
  ExpectReading(r[5], MeanFe(cu1), 2.5, "3, Cu known");
  ExpectReading(r[6], 3, 0.1, "4");
  // From the fully observed state at 4, half a step of interval 1: Fe
  // moves up with 0.2, Cu with 0.3, so the states have 0.56, 0.14, 0.24,
  // 0.06; Fe = 5 (0.56 + 0.24) + 15 (0.14 + 0.06) = 7 and
  // Cu = 1 (0.56 + 0.14) + 3 (0.24 + 0.06) = 1.6.
  ExpectReading(r[7], 7, 1.6, "4.5");
}

// A working age below the one before stops the fill-up; what it had
// written is undone.  Without a band-state model nothing is done.
TEST(FillupLHtable, DecreasingAgesAndMissingModelsChangeNothing) {
  data_testing::Prompts prompts;
  filltest::FillModel model;
  const std::string text =
      "Decreasing Working age at 99.5 found in data tables.\nCalculation will be canceled for this history. You have "
      "to find\nit and fix the problem, and then start again.";
  for (const auto& [later, code] : {std::pair{"100", "(3)"}, {"101", "(4)"}}) {
    auto facade = History({"#1/1/2000#, 100, 1, 1, 'B', 2, 0.5", std::string("#1/2/2000#, ") + later +
                                                                       ", 1, 0, '*', Null, Null",
                           "#1/3/2000#, 99.5, 1, 0, '*', 1, 1"});
    facade->SetModel(&model);
    prompts.prompter.clear();
    EXPECT_FALSE(facade->FillupLHtable("LH_Inspections"));
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{text + code});
    ExpectReading(Readings(*facade)[1], NAN, NAN, code);
  }

  filltest::FillModel none(0);
  auto facade = History({"#1/1/2000#, 100, 1, 1, 'B', 2, 0.5", "#1/2/2000#, 101, 1, 0, '*', Null, Null"});
  facade->SetModel(&none);
  prompts.prompter.clear();
  EXPECT_FALSE(facade->FillupLHtable("LH_Inspections"));
  EXPECT_TRUE(prompts.texts().empty());
  ExpectReading(Readings(*facade)[1], NAN, NAN, "no model");
}
