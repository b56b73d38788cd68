// The data the modelling document creates: the ident list table, and the
// initial event data (a prior Weibull distribution written as two
// pseudo-units) with its dialogs and root finding.
#include <QLineEdit>
#include <QListWidget>

#include <cmath>
#include <numbers>

#include "ShellTestSupport.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/IdentListTable.h"
#include "app/shell/InitialEventData.h"
#include "app/shell/InitialEventsDialogs.h"
#include "app/shell/ShellIds.h"
#include "platform/db/Database.h"
#include "platform/db/OleDate.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using shelltest::ShellApp;

// The rows of `sql`, each as its fields' texts joined by "|" (null "-").
std::vector<std::string> Rows(dao::Database& db, const std::string& sql) {
  std::vector<std::string> rows;
  const auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    std::string row;
    for (int i = 0; i < rs->GetFieldCount(); ++i) {
      const dao::Variant v = rs->GetFieldValue(i);
      row += (i ? "|" : "") + (v.IsNull() ? std::string("-") : v.AsString());
    }
    rows.push_back(row);
  }
  return rows;
}

dao::Database& Db() { return *g_pCurrentDoc->GetDataBase().GetDaoDatabase(); }

// ---- Ident lists

TEST(IdentList, NumbersTheUnitsOfEachChosenTableUnderTheNextNumber) {
  // Table A holds U2 twice, and B inserts U3 before U2. IdentList_3 and IdentList_7 already exist,
  // so the new table must be IdentList_8: the highest number plus one, not the count of such
  // tables.
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "CREATE TABLE A (Ident TEXT(50)); INSERT INTO A VALUES ('U1'), ('U2'), ('U2');"
                        "CREATE TABLE B (Ident TEXT(50), Value DOUBLE); INSERT INTO B VALUES ('U3', 1), ('U2', 2);"
                        "CREATE TABLE \"Tom's Units\" (Ident TEXT(50)); INSERT INTO \"Tom's Units\" VALUES ('U4'), ('U3');"
                        "CREATE TABLE IdentList_3 (Ident TEXT(50)); CREATE TABLE IdentList_7 (Ident TEXT(50));");
  ShellApp app({path});
  // A union query left by a run that ended early does not stop the next.
  g_pCurrentDoc->GetDataBase().AddQuery("GetAllIdentQuery", "SELECT Ident FROM A");
  // The handler answers the selector dialog when it opens modally. It marks the three tables in
  // the unselected list, moves them with Add and confirms with OK, so the command goes on to build
  // the table.
  uitest::OnModal choose(talvo::IDD_IDENT_TABLE_SELECTOR, [](QDialog& d) {
    auto* unselected = ui::GetDlgItemAs<QListWidget>(&d, talvo::IDC_UNSELECTED);
    for (const char* table : {"A", "B", "Tom's Units"})
      unselected->findItems(table, Qt::MatchExactly).front()->setSelected(true);
    uitest::ClickButton(&d, talvo::IDC_ADD);
    uitest::ClickButton(&d, ui::IDOK);
  });
  app.Command(talvo::ID_CREATE_IDENT_LIST);
  // If the dialog never appeared, the row checks below would test nothing, so the test stops here.
  ASSERT_TRUE(choose.Ran());
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
  // Each ident appears once, and each chosen table gets an IdentIn column that numbers its own
  // idents in ident order. In A, U1 is 1 and the duplicate U2 is 2. In B, U2 is 1 and U3 is 2,
  // although U3 was inserted first. An ident absent from a table reads "-" (null).
  EXPECT_EQ(Rows(Db(), "SELECT Ident, IdentInA, IdentInB, [IdentInTom's Units] FROM IdentList_8 ORDER BY Ident"),
            (std::vector<std::string>{"U1|1|-|-", "U2|2|1|-", "U3|-|2|1", "U4|-|-|2"}));
  EXPECT_FALSE(g_pCurrentDoc->GetDataBase().ExistsQuery("GetAllIdentQuery"));
  // Cancel creates nothing.
  uitest::OnModal cancel(talvo::IDD_IDENT_TABLE_SELECTOR, [](QDialog& d) { uitest::ClickButton(&d, ui::IDCANCEL); });
  app.Command(talvo::ID_CREATE_IDENT_LIST);
  // After IdentList_8, the next name would be IdentList_9, so its absence shows that Cancel built
  // no table.
  EXPECT_FALSE(g_pCurrentDoc->GetDataBase().ExistsTable("IdentList_9"));
}

TEST(IdentList, NamesFollowTheHighestNumberWithoutOverflow) {
  const struct {
    const char* name;
    int number;
  } cases[] = {{"IdentList_3", 3},        {"IdentList_12x", 12},      {"IdentList_", -1},
               {"IdentList_x1", -1},      {"Units", -1},              {"identlist_4", -1},
               {"IdentList_2147483646", 2147483646}, {"IdentList_99999999999999999999", 2147483646}};
  // Only the exact-case prefix followed by leading digits counts: trailing text is ignored ("12x"
  // gives 12), and no digits gives -1. A number too large for int is clamped to 2147483646, so
  // adding one still fits.
  for (const auto& c : cases) EXPECT_EQ(IdentListNumber(c.name), c.number) << c.name;
  // The name uses the number plus one, so 0 gives IdentList_1.
  EXPECT_EQ(IdentListName(0), "IdentList_1");
  // The clamped 2147483646 plus one reaches INT_MAX exactly, with no wrap to a negative name.
  EXPECT_EQ(IdentListName(IdentListNumber("IdentList_99999999999999999999")), "IdentList_2147483647");
}

TEST(IdentList, NumbersBeyondSixteenBitsAndNeverReplacesATable) {
  const std::string path = shelltest::NewDatabase();
  // 33000 idents go past 32767, so a number held in a signed 16-bit field would wrap.
  shelltest::ExecSqlite(path,
                        "CREATE TABLE Big (Ident TEXT(50));"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 33000)"
                        "  INSERT INTO Big SELECT printf('U%05d', i) FROM n;"
                        "CREATE TABLE Kept (Ident TEXT(50)); INSERT INTO Kept VALUES ('K');");
  ShellApp app({path});
  ASSERT_TRUE(CreateIdentListTable(Db(), "IdentList_1", {"Big"}));
  EXPECT_EQ(Rows(Db(), "SELECT MAX(IdentInBig), COUNT(*) FROM IdentList_1"), std::vector<std::string>{"33000|33000"});
  // U32769 must be numbered 32769, which lies above the 16-bit signed range.
  EXPECT_EQ(Rows(Db(), "SELECT IdentInBig FROM IdentList_1 WHERE Ident = 'U32769'"), std::vector<std::string>{"32769"});
  // A name that a table has already: the database says so, the table stays.
  app.prompter.clear();
  // An existing table's name makes creation fail with one message from the database, and Kept
  // keeps its single row.
  EXPECT_FALSE(CreateIdentListTable(Db(), "Kept", {"Big"}));
  EXPECT_EQ(app.prompter.shown().size(), 1u);
  EXPECT_EQ(Rows(Db(), "SELECT * FROM Kept"), std::vector<std::string>{"K"});
  // The temporary union query is removed on this failure path too.
  EXPECT_FALSE(g_pCurrentDoc->GetDataBase().ExistsQuery("GetAllIdentQuery"));
}

// ---- Initial event data

// ln Gamma by the standard library: independent of the program's series.
double G(double x) { return std::tgamma(x); }

// A root of f in [lo, hi] by the secant-bisection of the test's own (regula falsi).
template <class F>
double Root(F f, double lo, double hi) {
  // The bracket [lo, hi] must have f of opposite signs at its ends. Each step takes the zero of
  // the secant through both ends and keeps the subinterval whose ends still differ in sign.
  double flo = f(lo), fhi = f(hi);
  for (int i = 0; i < 200; ++i) {
    const double x = hi - fhi * (hi - lo) / (fhi - flo);
    const double fx = f(x);
    if ((fx < 0) == (flo < 0)) {
      lo = x;
      flo = fx;
      // Halving the value at the kept end (Illinois-style) keeps that end from staying fixed while
      // the other creeps toward the root.
      fhi /= 2;
    } else {
      hi = x;
      fhi = fx;
      flo /= 2;
    }
  }
  // The loop runs a fixed 200 steps with no tolerance test, then returns the midpoint of the last
  // bracket.
  return (lo + hi) / 2;
}

TEST(InitialEventData, ThePriorFromEachWayOfStatingIt) {
  // Survival times: closed forms.
  const double beta1 = std::log(std::log(0.1) / std::log(0.9)) / std::log(10.0);
  // The first point gives eta = 100 / (ln(1/0.9))^(1/b).
  const double eta1 = 100 / std::pow(std::log(1 / 0.9), 1 / beta1);
  EXPECT_NEAR(beta1, 1.3395, 1e-4);
  EXPECT_NEAR(eta1, 536.53, 1e-2);
  // Mean 50, standard deviation 20: the shape whose coefficient of
  // variation is 0.4; median 50, deviation 20: the shape whose median to
  // deviation ratio is 2.5 (both found here by regula falsi).
  const double betaMean = Root([](double b) { return std::sqrt(G(1 + 2 / b) / std::pow(G(1 + 1 / b), 2) - 1) - 0.4; },
                               1, 5);
  // Median over deviation is (ln 2)^(1/b) / sqrt(Gamma(1+2/b) - Gamma(1+1/b)^2), because eta
  // cancels. A ratio of 50/20 = 2.5 is bracketed in [1, 9].
  const double betaMedian = Root(
      [](double b) { return std::pow(std::log(2.0), 1 / b) / std::sqrt(G(1 + 2 / b) - std::pow(G(1 + 1 / b), 2)) - 2.5; },
      1, 9);
  // A median of 2 against a deviation of 20 gives a ratio of 0.1, whose shape lies below 1, so the
  // bracket is 0.21 to 0.99.
  const double betaHeavy = Root(
      [](double b) { return std::pow(std::log(2.0), 1 / b) / std::sqrt(G(1 + 2 / b) - std::pow(G(1 + 1 / b), 2)) - 0.1; },
      0.21, 0.99);
  // For the mean cases, mean = eta Gamma(1+1/b). With shape 1 the mean is eta itself; with shape 2
  // it is eta sqrt(pi)/2. For the median cases, median = eta (ln 2)^(1/b), so 69.3147181 at shape
  // 1 means eta 100.
  const struct {
    PriorStatement s;
    double eta, beta, tolerance;
  } cases[] = {
      {{.way = kSurvivalTimes, .p1 = 90, .t1 = 100, .p2 = 10, .t2 = 1000}, eta1, beta1, 1e-9},
      {{.way = kMeanRiskBehavior, .value = 100, .shape = 1}, 100, 1, 1e-6},
      {{.way = kMedianRiskBehavior, .value = 69.3147181, .shape = 1}, 100, 1, 1e-6},
      {{.way = kMeanShape, .value = 100, .shape = 2}, 100 / (std::sqrt(std::numbers::pi) / 2), 2, 1e-6},
      {{.way = kMedianShape, .value = 100, .shape = 2}, 100 / std::sqrt(std::log(2.0)), 2, 1e-6},
      {{.way = kScaleShape, .shape = 2, .scale = 100}, 100, 2, 0},
      {{.way = kMeanStdDev, .value = 50, .stdDev = 20}, 50 / G(1 + 1 / betaMean), betaMean, 1e-3},
      {{.way = kMedianStdDev, .value = 50, .stdDev = 20}, 50 / std::pow(std::log(2.0), 1 / betaMedian), betaMedian, 1e-3},
      {{.way = kMedianStdDev, .value = 2, .stdDev = 20}, 2 / std::pow(std::log(2.0), 1 / betaHeavy), betaHeavy, 1e-3},
      // Within the band around ln 2 the exponential, without solving.
      {{.way = kMedianStdDev, .value = 0.693, .stdDev = 1}, 1, 1, 0},
  };
  sys::ScriptedPrompter prompter;
  // While the scope lives, messages go to the scripted prompter instead of a dialog, so the test
  // can assert that none was shown.
  const sys::ScopedPrompter scope(prompter);
  for (const auto& c : cases) {
    const std::optional<WeibullPrior> prior = PriorFromStatement(c.s);
    ASSERT_TRUE(prior.has_value()) << c.s.way;
    EXPECT_NEAR(prior->beta, c.beta, c.tolerance * c.beta) << c.s.way;
    // Both tolerances are relative. Eta gets ten times beta's, with a floor of 1e-9, so the
    // tolerance-0 cases still allow 1e-8 on eta while beta must match exactly.
    EXPECT_NEAR(prior->eta, c.eta, std::max(c.tolerance, 1e-9) * 10 * c.eta) << c.s.way;
  }
  EXPECT_TRUE(prompter.shown().empty()) << prompter.last();
}

TEST(InitialEventData, TheTwoAgesGiveBackThePriorAsTheirMaximumLikelihoodFit) {
  // Scale 100 and shape 2: the ages of the pseudo-units.
  const auto [a1, a2] = PseudoFailureAges({100, 2});
  EXPECT_NEAR(a1, 40.7975, 1e-4);
  EXPECT_NEAR(a2, 135.4089, 1e-4);
  // The Weibull fit of two failures: the shape solves
  // sum t^b ln t / sum t^b - 1/b - mean ln t = 0, the scale (sum t^b / 2)^(1/b).
  for (const WeibullPrior prior : {WeibullPrior{100, 2}, WeibullPrior{536.53, 1.3395}, WeibullPrior{3, 0.4}}) {
    const auto [t1, t2] = PseudoFailureAges(prior);
    const double meanLog = (std::log(t1) + std::log(t2)) / 2;
    // The shape equation of the two-failure fit is solved over the wide bracket 0.05 to 50, which
    // covers every prior in the list, from shape 0.4 to shape 2.
    const double beta = Root(
        [&](double b) {
          const double s = std::pow(t1, b) + std::pow(t2, b);
          return (std::pow(t1, b) * std::log(t1) + std::pow(t2, b) * std::log(t2)) / s - 1 / b - meanLog;
        },
        0.05, 50);
    // Once beta is known, the fit's scale has the closed form below. Matching both values to the
    // prior shows that the ages encode it exactly.
    const double eta = std::pow((std::pow(t1, beta) + std::pow(t2, beta)) / 2, 1 / beta);
    EXPECT_NEAR(beta, prior.beta, 1e-6 * prior.beta);
    EXPECT_NEAR(eta, prior.eta, 1e-6 * prior.eta);
  }
}

TEST(InitialEventData, BisectionWithoutABracketOrBeyondFortyHalvingsGivesNoRoot) {
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  const auto line = [](double x, double p) { return x - p; };
  // The root of x - 1.5 lies inside [0, 4].
  EXPECT_NEAR(*rtbis(line, 0, 4, 1e-6, 1.5), 1.5, 1e-6);
  // Reversed ends are also accepted.
  EXPECT_NEAR(*rtbis(line, 4, 0, 1e-6, 2.5), 2.5, 1e-6);
  EXPECT_TRUE(prompter.shown().empty());
  // On [2, 4], x - 1 never changes sign, so the result is empty and the bracketing message is
  // shown.
  EXPECT_FALSE(rtbis(line, 2, 4, 1e-6, 1).has_value());
  EXPECT_EQ(prompter.last(), "Numerical run-time error...\nRoot must be bracketed for bisection in rtbis\n");
  // A tolerance of 0 cannot be met. Pi is never a midpoint of halving [0, 4], so bisection runs
  // out of steps instead of hitting the root exactly.
  EXPECT_FALSE(rtbis(line, 0, 4, 0, std::numbers::pi).has_value());
  EXPECT_EQ(prompter.last(), "Numerical run-time error...\nToo many bisections in rtbis\n");
  // A median far below its deviation has no shape in 0.2 to 10: no prior.
  prompter.clear();
  // The ratio 1e-6 has no root, and the bracketing message shows that PriorFromStatement solves
  // this way with rtbis.
  EXPECT_FALSE(PriorFromStatement({.way = kMedianStdDev, .value = 1, .stdDev = 1e6}).has_value());
  EXPECT_EQ(prompter.last(), "Numerical run-time error...\nRoot must be bracketed for bisection in rtbis\n");
}

// Types `text` into field `id` of `dialog` (the change notifications follow).
void Type(QWidget* dialog, unsigned id, const char* text) { ui::GetDlgItemAs<QLineEdit>(dialog, id)->setText(text); }
// True when the control with that id is enabled. The dialog tests read their enabling rules
// through this.
bool On(QWidget* dialog, unsigned id) { return ui::GetDlgItem(dialog, id)->isEnabled(); }

TEST(InitialEventData, TheCommandWritesTwoPseudoUnitsAndReplacesThemWhenRunAgain) {
  ShellApp app({shelltest::NewDatabase()});
  // P1 is an ordinary unit whose event must survive every run of the command.
  Db().Execute("INSERT INTO Events (Ident, WorkingAge, Event) VALUES ('P1', 0, 'B')");
  const auto run = [&](const char* scale, const char* shape) {
    uitest::OnModal way(InitialEventsSpecification::IDD, [](QDialog& d) {
      uitest::ClickButton(&d, 1138);  // scale and shape
      uitest::ClickButton(&d, ui::IDOK);
    });
    uitest::OnModal values(SpecifyScaleShape::IDD, [scale, shape](QDialog& d) {
      // The shape stays disabled until a scale has been typed.
      EXPECT_FALSE(On(&d, SpecifyScaleShape::IDC_SHAPE));
      Type(&d, SpecifyScaleShape::IDC_SCALE, scale);
      Type(&d, SpecifyScaleShape::IDC_SHAPE, shape);
      uitest::ClickButton(&d, ui::IDOK);
    });
    app.Command(talvo::ID_INITIAL_EVENT_DATA);
  };
  run("50", "1");
  // The second run must replace the pseudo-units of the first. Only the ages for scale 100 and
  // shape 2 should remain below.
  run("100", "2");
  // The date is cut to its whole-day part, because the written rows carry a B event dated
  // yesterday at age 0 and the failure dated today.
  const dao::OleDate today(std::floor(dao::OleDate::Now().Value()));
  const std::string day = dao::Variant(today).AsString();
  const std::string yesterday = dao::Variant(dao::OleDate(today.Value() - 1)).AsString();
  EXPECT_EQ(Rows(Db(), "SELECT Ident, Date, Event, Round(WorkingAge, 4) FROM Events WHERE Ident IN ('00001_D', '00002_D') "
                       "ORDER BY Ident, Date"),
            (std::vector<std::string>{"00001_D|" + yesterday + "|B|0", "00001_D|" + day + "|EF|40.7975",
                                      "00002_D|" + yesterday + "|B|0", "00002_D|" + day + "|EF|135.4089"}));
  // The pseudo-unit rewrite leaves other units' rows alone.
  EXPECT_EQ(Rows(Db(), "SELECT COUNT(*) FROM Events WHERE Ident = 'P1'"), std::vector<std::string>{"1"});
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
  // A prior the dialog admits whose second failure lies beyond the largest
  // number (1e308 * 1.83355656^5): refused, the rows of the last run stay.
  const std::vector<std::string> kept = Rows(Db(), "SELECT * FROM Events ORDER BY Ident, Date");
  run("1e308", "0.2");
  EXPECT_EQ(app.prompter.shown().size(), 1u);
  // The message quotes both the scale and the infinite age.
  EXPECT_NE(app.prompter.last().find("1e+308"), std::string::npos) << app.prompter.last();
  EXPECT_NE(app.prompter.last().find("inf"), std::string::npos) << app.prompter.last();
  // The refused prior writes nothing, and the table still equals the snapshot taken before the
  // run.
  EXPECT_EQ(Rows(Db(), "SELECT * FROM Events ORDER BY Ident, Date"), kept);
  // Cancel in either dialog writes nothing.
  Db().Execute("DELETE FROM Events WHERE Ident <> 'P1'");
  {
    uitest::OnModal way(InitialEventsSpecification::IDD, [](QDialog& d) { uitest::ClickButton(&d, ui::IDCANCEL); });
    app.Command(talvo::ID_INITIAL_EVENT_DATA);
  }
  {
    // OK without choosing a way opens the survival-times dialog, and Cancel there ends the
    // command.
    uitest::OnModal way(InitialEventsSpecification::IDD, [](QDialog& d) { uitest::ClickButton(&d, ui::IDOK); });
    uitest::OnModal values(SpecifySurvivalTimes::IDD, [](QDialog& d) { uitest::ClickButton(&d, ui::IDCANCEL); });
    app.Command(talvo::ID_INITIAL_EVENT_DATA);
  }
  // Only P1's row is left.
  EXPECT_EQ(Rows(Db(), "SELECT COUNT(*) FROM Events"), std::vector<std::string>{"1"});
  EXPECT_FALSE(app.Enabled(talvo::ID_INITIAL_INSPECTION_DATA));
}

TEST(InitialEventData, TheDialogsAdmitOnlyValuesThatGiveAShapeFrom0Point2To10) {
  ShellApp app;
  // Mean 10: deviations 10/8.4 to 100.
  SpecifyMeanStdDev meanDev(true);
  ASSERT_TRUE(meanDev.Create(nullptr, false));
  EXPECT_FALSE(On(&meanDev, SpecifyMeanStdDev::IDC_STDDEV));
  Type(&meanDev, SpecifyMeanStdDev::IDC_VALUE, "10");
  EXPECT_EQ(ui::GetDlgItemText(&meanDev, SpecifyMeanStdDev::IDC_RANGE_HINT),
            sys::strprintf("%lg<= StdDev <=%lg", 10 / 8.4, 100.0));
  Type(&meanDev, SpecifyMeanStdDev::IDC_STDDEV, "100");
  EXPECT_TRUE(On(&meanDev, ui::IDOK));
  Type(&meanDev, SpecifyMeanStdDev::IDC_STDDEV, "100.5");
  // The upper bound is inclusive: 100 passes, and 100.5 disables OK.
  EXPECT_FALSE(On(&meanDev, ui::IDOK));
  Type(&meanDev, SpecifyMeanStdDev::IDC_VALUE, "");
  EXPECT_FALSE(On(&meanDev, SpecifyMeanStdDev::IDC_STDDEV));
  // Clearing the mean disables the deviation field and empties the hint.
  EXPECT_EQ(ui::GetDlgItemText(&meanDev, SpecifyMeanStdDev::IDC_RANGE_HINT), "");
  // With the median the deviation may reach median / 8.42e-5, where the shape is 0.2.
  SpecifyMeanStdDev medianDev(false);
  ASSERT_TRUE(medianDev.Create(nullptr, false));
  EXPECT_EQ(medianDev.windowTitle().toStdString(), "Specify Median and StdDev");
  EXPECT_EQ(ui::GetDlgItemText(&medianDev, SpecifyMeanStdDev::IDC_VALUE_LABEL), "Median = ");
  Type(&medianDev, SpecifyMeanStdDev::IDC_VALUE, "1");
  Type(&medianDev, SpecifyMeanStdDev::IDC_STDDEV, "11876");
  EXPECT_TRUE(On(&medianDev, ui::IDOK));
  Type(&medianDev, SpecifyMeanStdDev::IDC_STDDEV, "11877");
  // With a median of 1 the bound is 1/8.42e-5, about 11876.48, so 11876 passes and 11877 does not.
  EXPECT_FALSE(On(&medianDev, ui::IDOK));

  // Mean and shape: clearing the mean closes the shape and OK again.
  SpecifyMeanShape shape(true);
  ASSERT_TRUE(shape.Create(nullptr, false));
  Type(&shape, SpecifyMeanShape::IDC_VALUE, "5");
  EXPECT_TRUE(On(&shape, SpecifyMeanShape::IDC_SHAPE));
  Type(&shape, SpecifyMeanShape::IDC_SHAPE, "10.5");
  EXPECT_FALSE(On(&shape, ui::IDOK));
  Type(&shape, SpecifyMeanShape::IDC_SHAPE, "10");
  EXPECT_TRUE(On(&shape, ui::IDOK));
  Type(&shape, SpecifyMeanShape::IDC_VALUE, "");
  EXPECT_FALSE(On(&shape, SpecifyMeanShape::IDC_SHAPE));
  // Emptying the mean disables both the shape field and OK, even with a valid shape of 10 still
  // typed.
  EXPECT_FALSE(On(&shape, ui::IDOK));

  // Survival times: the second point under the first, its time within
  // k^0.1 T1 to k^5 T1, k = ln(100/P2) / ln(100/P1).
  using S = SpecifySurvivalTimes;
  S times;
  ASSERT_TRUE(times.Create(nullptr, false));
  // At first only the first percentage can be entered.
  for (const unsigned id : {unsigned{S::IDC_T1}, unsigned{S::IDC_P2}, unsigned{S::IDC_T2}, ui::IDOK}) EXPECT_FALSE(On(&times, id)) << id;
  Type(&times, S::IDC_P1, "90");
  // With 90 as the first percentage, the second is limited to 5 through 80.
  EXPECT_EQ(ui::GetDlgItemText(&times, S::IDC_P2_HINT), "5<=2nd point<=80");
  EXPECT_TRUE(On(&times, S::IDC_T1));
  EXPECT_FALSE(On(&times, S::IDC_P2));
  Type(&times, S::IDC_T1, "100");
  EXPECT_TRUE(On(&times, S::IDC_P2));
  Type(&times, S::IDC_P2, "10");
  // With k about 21.85, the second time may run from about 136 to about 5e8. That admits 1000 and
  // rejects 100.
  const double k = std::log(10.0) / std::log(100 / 90.0);
  EXPECT_EQ(ui::GetDlgItemText(&times, S::IDC_T2_HINT),
            sys::strprintf("%lg<=2nd point\n<=%lg", std::pow(k, 0.1) * 100, std::pow(k, 5) * 100));
  EXPECT_TRUE(On(&times, S::IDC_T2));
  Type(&times, S::IDC_T2, "1000");
  EXPECT_TRUE(On(&times, ui::IDOK));
  Type(&times, S::IDC_T2, "100");
  EXPECT_FALSE(On(&times, ui::IDOK));
  // A first percentage that leaves no room for the second resets its time.
  Type(&times, S::IDC_T2, "1000");
  // With 18 as the first percentage, the second time is reset to "0" and both it and OK are
  // disabled.
  Type(&times, S::IDC_P1, "18");
  EXPECT_EQ(ui::GetDlgItemText(&times, S::IDC_T2), "0");
  EXPECT_FALSE(On(&times, S::IDC_T2));
  EXPECT_FALSE(On(&times, ui::IDOK));
}

}  // namespace
