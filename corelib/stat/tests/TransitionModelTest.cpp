/*
 * Tests how TransitionModel turns covariate histories read from a working table into per-interval
 * HyperMatrix counts, exposures, rate generators and grouped rates, and then into transition
 * probabilities. Each test builds a table with WriteWorkingTable and covariates with Banded, and
 * calls ComputeFrequences before reading the fields of the intervals it checks. Other tests cover
 * the cached dense step matrices and the step filter. They also cover the Weibull reliability and
 * hazard through a StatModel, the enumeration of neighbouring and missing band states, and how
 * Clear treats the time intervals.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "WorkingTable.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"
#include "platform/sys/Prompter.h"

namespace {

// Q reads the from-to cell and Col the per-state column, with each state given as one band index
// per covariate; taking the vectors by value lets the tests pass brace literals.
double Q(const HyperMatrix& m, std::vector<char> from, std::vector<char> to) { return m.Get(from.data(), to.data()); }
double Col(const HyperMatrix& m, std::vector<char> row) { return m.GetColumn(row.data()); }

// exp(Qt) of a two-state generator [[-a, a], [b, -b]].
double TwoState(double a, double b, double t, int i, int j) {
  // Closed form of the two-state chain; at t = 0, e = 1, so stay = (a + b) / (a + b) = 1 and move
  // = 0.
  const double e = std::exp(-(a + b) * t);
  // stay[0] is P(0 -> 0) and stay[1] is P(1 -> 1); move[0] is P(0 -> 1) with rate a and move[1] is
  // P(1 -> 0) with rate b.
  const double stay[2] = {(b + a * e) / (a + b), (a + b * e) / (a + b)};
  const double move[2] = {a * (1 - e) / (a + b), b * (1 - e) / (a + b)};
  return i == j ? stay[i] : move[i];
}

}  // namespace

TEST(TransitionModel, CountsStepsExposureAndRates) {
  // x = 5 at time 0 (band 0), 15 at time 4 (band 1), 15 at time 10: a 0 -> 1 step of length 4,
  // then a 1 -> 1 step of length 6.
  auto table = WriteWorkingTable({"x"}, {{0, 0, {5}}, {0, 4, {15}}, {100, 10, {15}}});
  ASSERT_TRUE(table && table->Open());
  // Three bands bounded at 0, 10 and 20, so 5 falls in band 0 and 15 in band 1.
  std::vector<Covar> covariates = Banded(1, {0, 10, 20});
  TransitionModel model;
  model.ComputeFrequences(*table, 1, 0, covariates.data(), 1);
  EXPECT_TRUE(model.Estimated());
  EXPECT_TRUE(model.ProbabilitiesComputed());
  EXPECT_EQ(Q(*model.transitionCounts[0], {0}, {1}), 1);
  EXPECT_EQ(Q(*model.transitionCounts[0], {1}, {1}), 1);
  EXPECT_EQ(Col(*model.visits[0], {0}), 1);
  EXPECT_EQ(Col(*model.visits[0], {1}), 1);
  EXPECT_EQ(Col(*model.exposure[0], {0}), 4);
  EXPECT_EQ(Col(*model.exposure[0], {1}), 6);
  // One move out of band 0 in 4 units of exposure gives 1/4, and the diagonal is the negated sum
  // of its row.
  EXPECT_EQ(Q(*model.rates[0], {0}, {1}), 0.25);
  EXPECT_EQ(Q(*model.rates[0], {0}, {0}), -0.25);
  // Band 1 was held for 6 units without leaving, so its rates are zero.
  EXPECT_EQ(Q(*model.rates[0], {1}, {1}), 0);
  EXPECT_EQ(Q(*model.rates[0], {1}, {2}), 0);
  EXPECT_EQ(Q(*model.empiricalProbabilities[0], {0}, {1}), 1);
  EXPECT_EQ(Q(*model.groupedRates[0], {0}, {1}), 0.25);
  EXPECT_EQ(model.NRecords(), 3);
  // The history runs from time 0 to 10, and both steps end in the single default interval.
  EXPECT_EQ(model.LongestElapsedTime(), 10);
  EXPECT_EQ(model.StepsPerInterval()[0], 2);
  // The table is open again at its first record.
  ASSERT_TRUE(table->ReadRecord());
  EXPECT_EQ((*table)[1].Number(), 0);
}

TEST(TransitionModel, ManyJointStatesCountAsFew) {
  // Nine more covariates of two bands that never leave their first band
  // take the joint states (2048) past those counted in dense arrays; the
  // counts of the two that move stay those of the two-covariate model.
  TwoCovariateModel few;
  std::vector<Covar> covariates = Banded(11, {0, 10});
  covariates[1].Group() = 1;
  std::vector<Rec> records = {{0, 0, {5, 5}},  {0, 2, {15, 5}}, {100, 5, {15, 15}}, {0, 0, {5, 5}},
                              {0, 4, {5, 15}}, {1, 5, {15, 15}}, {0, 0, {15, 15}},  {100, 6, {5, 5}}};
  // Pads each record to eleven values; 5 lies in band 0 of the bounds {0, 10}, so the nine padded
  // covariates never move.
  for (Rec& r : records) r.z.resize(11, 5.0);
  std::vector<std::string> names;
  for (int k = 0; k < 11; ++k) names.push_back("z" + std::to_string(k));
  auto table = WriteWorkingTable(names, records);
  ASSERT_TRUE(table && table->Open());
  TransitionModel many;
  many.ComputeFrequences(*table, 1, 0, covariates.data(), 11);
  EXPECT_EQ(many.StepsPerInterval(), few.model.StepsPerInterval());
  // Builds an eleven-covariate state whose padded covariates sit in band 0.
  const auto wide = [](char a, char b) {
    std::vector<char> state(11, 0);
    state[0] = a;
    state[1] = b;
    return state;
  };
  // a runs over the four joint states of the two moving covariates, with x = a % 2 and y = a / 2.
  for (char a = 0; a < 4; ++a) {
    EXPECT_EQ(Col(*many.visits[0], wide(a % 2, a / 2)), Col(*few.model.visits[0], {char(a % 2), char(a / 2)}));
    EXPECT_EQ(Col(*many.exposure[0], wide(a % 2, a / 2)), Col(*few.model.exposure[0], {char(a % 2), char(a / 2)}));
    for (char b = 0; b < 4; ++b)
      EXPECT_EQ(Q(*many.transitionCounts[0], wide(a % 2, a / 2), wide(b % 2, b / 2)),
                Q(*few.model.transitionCounts[0], {char(a % 2), char(a / 2)}, {char(b % 2), char(b / 2)}));
  }
  // The three histories that start at time 0 give two, two and one step.
  EXPECT_EQ(HyperMatrix::Total(many.transitionCounts[0].get()), 5);  // one per step
}

TEST(TransitionModel, SameAgeAndCode10RecordsOnlyMoveTheStartingPoint) {
  auto table = WriteWorkingTable({"x"}, {{10, 0, {25}},  // cannot start a history
                                         {0, 0, {5}},
                                         {0, 0, {15}},   // same age: no step, new values
                                         {10, 3, {25}},  // code 10: no step, moves time and values
                                         {1, 5, {25}}});
  ASSERT_TRUE(table && table->Open());
  std::vector<Covar> covariates = Banded(1, {0, 10, 20});
  TransitionModel model;
  model.ComputeFrequences(*table, 1, 0, covariates.data(), 1);
  // After the code-10 record the history starts again at time 3 in band 2, so the one step is 2 ->
  // 2 of length 2.
  EXPECT_EQ(HyperMatrix::Total(model.transitionCounts[0].get()), 1);
  EXPECT_EQ(Q(*model.transitionCounts[0], {2}, {2}), 1);
  EXPECT_EQ(Col(*model.exposure[0], {2}), 2);
}

TEST(TransitionModel, AStepBelongsToTheIntervalInWhichItEnds) {
  // The second history starts at 1000, so its step ends 99.9 after its own start; intervals are
  // measured from the start of each history.
  auto table = WriteWorkingTable({"x"}, {{0, 0, {5}}, {0, 99.9, {5}}, {0, 100, {5}}, {1, 150, {5}},
                                         {0, 1000, {5}}, {100, 1099.9, {5}}});
  ASSERT_TRUE(table && table->Open());
  std::vector<Covar> covariates = Banded(1, {0, 10, 20});
  TransitionModel model;
  const double bounds[] = {0, 100};
  const int n = 2;
  // The bounds are the lower ends of the intervals, so there is one interval below 100 and one
  // from 100 on.
  model.SetTimeIntervals(bounds, &n);
  model.ComputeFrequences(*table, 1, 0, covariates.data(), 1);
  EXPECT_EQ(model.StepsPerInterval()[0], 2);  // ending at 99.9 in both histories
  EXPECT_EQ(model.StepsPerInterval()[1], 2);  // ending at 100 and 150
  // The step ending exactly at 100 falls in interval 1, and its whole length of 0.1 counts there
  // rather than being split.
  EXPECT_NEAR(Col(*model.exposure[0], {0}), 99.9 + 99.9, 1e-12);
  EXPECT_NEAR(Col(*model.exposure[1], {0}), 0.1 + 50, 1e-12);
}

TEST(TransitionModel, GroupedRatesSumThePerGroupGenerators) {
  TwoCovariateModel two;
  TransitionModel& model = two.model;
  ASSERT_TRUE(model.Estimated());

  // Ungrouped: (0,0) was left twice in 6 time units, (1,1) once in 6.
  const HyperMatrix& rates = *model.rates[0];
  EXPECT_DOUBLE_EQ(Q(rates, {0, 0}, {1, 0}), 1.0 / 6);
  EXPECT_DOUBLE_EQ(Q(rates, {0, 0}, {0, 1}), 1.0 / 6);
  EXPECT_DOUBLE_EQ(Q(rates, {1, 1}, {0, 0}), 1.0 / 6);

  // Per group: x leaves band 0 twice in 7, band 1 once in 9; y leaves
  // band 0 twice in 9, band 1 once in 7.
  const double x01 = 2.0 / 7, x10 = 1.0 / 9, y01 = 2.0 / 9, y10 = 1.0 / 7;
  const HyperMatrix& grouped = *model.groupedRates[0];
  EXPECT_DOUBLE_EQ(Q(grouped, {0, 0}, {1, 0}), x01);
  EXPECT_DOUBLE_EQ(Q(grouped, {0, 0}, {0, 1}), y01);
  // The diagonal of the grouped generator is minus the sum of the two single-covariate moves out
  // of the state.
  EXPECT_DOUBLE_EQ(Q(grouped, {0, 0}, {0, 0}), -(x01 + y01));
  EXPECT_DOUBLE_EQ(Q(grouped, {1, 1}, {0, 1}), x10);
  EXPECT_DOUBLE_EQ(Q(grouped, {1, 1}, {1, 0}), y10);
  EXPECT_EQ(Q(grouped, {1, 1}, {0, 0}), 0);  // no simultaneous moves

  // Independent groups: exp(Q t) is the product of the two chains.
  const double t = 2.5;
  // exp(Q t) of interval 0 at t = 2.5, checked cell by cell against the product of the two
  // two-state chains.
  const HyperMatrix::Ptr P = model.ProbabilityFromDensity(0, t);
  for (int xi = 0; xi < 2; ++xi)
    for (int yi = 0; yi < 2; ++yi)
      for (int xj = 0; xj < 2; ++xj)
        for (int yj = 0; yj < 2; ++yj) {
          const double want = TwoState(x01, x10, t, xi, xj) * TwoState(y01, y10, t, yi, yj);
          EXPECT_NEAR(Q(*P, {char(xi), char(yi)}, {char(xj), char(yj)}), want, 1e-13);
        }
  const HyperMatrix::Ptr identity = model.ProbabilityFromDensity(0, 0);
  EXPECT_EQ(Q(*identity, {1, 0}, {1, 0}), 1);
  // At t = 0 the result is the 4-state identity, whose entries sum to 4.
  EXPECT_EQ(identity->Total(), 4);

  // One group for both: the grouped rates are the rates.
  two.covariates[1].Group() = 0;
  // Changing a group does not alter groupedRates until ComputeGroups is called again.
  model.ComputeGroups();
  EXPECT_DOUBLE_EQ(Q(*model.groupedRates[0], {0, 0}, {1, 0}), 1.0 / 6);
  EXPECT_DOUBLE_EQ(Q(*model.groupedRates[0], {1, 1}, {0, 0}), 1.0 / 6);
}

// The dense step matrices are exp(Q t) of independent groups, state x + 2 y;
// asked again for the same interval and step they are not made again, and
// new rates make them anew.
TEST(TransitionModel, DenseStepMatricesAreMadeOnceWhileTheRatesStay) {
  TwoCovariateModel two;
  TransitionModel& model = two.model;
  const double x01 = 2.0 / 7, x10 = 1.0 / 9, y01 = 2.0 / 9, y10 = 1.0 / 7;
  const double t = 2.5;
  // A 4 x 4 row-major vector indexed from * 4 + to, where state a has x = a & 1 and y = a >> 1.
  const std::shared_ptr<const std::vector<double>> P = model.DenseProbabilities(0, t);
  ASSERT_EQ(P->size(), 16u);
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      EXPECT_NEAR((*P)[a * 4 + b], TwoState(x01, x10, t, a & 1, b & 1) * TwoState(y01, y10, t, a >> 1, b >> 1),
                  1e-13)
          << a << " to " << b;
  // The same interval and step length return the same cached pointer.
  EXPECT_EQ(model.DenseProbabilities(0, t), P);
  const std::shared_ptr<const std::vector<double>> shorter = model.DenseProbabilities(0, 1.0);
  EXPECT_NE(shorter, P);
  EXPECT_NEAR((*shorter)[0], TwoState(x01, x10, 1.0, 0, 0) * TwoState(y01, y10, 1.0, 0, 0), 1e-13);
  // An interval without rates: the identity.
  const std::shared_ptr<const std::vector<double>> none = model.DenseProbabilities(3, t);
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) EXPECT_EQ((*none)[a * 4 + b], a == b ? 1 : 0);

  // One group for both: the rates change, and so does the matrix.
  two.covariates[1].Group() = 0;
  model.ComputeGroups();
  const std::shared_ptr<const std::vector<double>> grouped = model.DenseProbabilities(0, t);
  // Regrouping changes the rates, so a new matrix replaces the cached one.
  EXPECT_NE(grouped, P);
  const HyperMatrix::Ptr fresh = model.ProbabilityFromDensity(0, t);
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ((*grouped)[a * 4 + b], Q(*fresh, {char(a & 1), char(a >> 1)}, {char(b & 1), char(b >> 1)}));
  // Cell 1 -> 2 is x = 1, y = 0 to x = 0, y = 1; it differs once both covariates share one group.
  EXPECT_NE((*grouped)[1 * 4 + 2], (*P)[1 * 4 + 2]);
}

TEST(TransitionModel, StepFilterCountsOnlyStepsOfTheGivenLength) {
  auto table = WriteWorkingTable({"x"}, {{0, 0, {5}}, {0, 4, {15}}, {100, 10, {15}}});
  ASSERT_TRUE(table && table->Open());
  std::vector<Covar> covariates = Banded(1, {0, 10, 20});
  TransitionModel model;
  // The steps have lengths 4 and 6, so with the limits 5 and 7 only the 1 -> 1 step of length 6 is
  // counted.
  model.SetStepFilter(5, 7);
  double lo = 0, hi = 0;
  EXPECT_TRUE(model.GetInspectionInterval(lo, hi));
  model.ComputeFrequences(*table, 1, 0, covariates.data(), 1);
  EXPECT_EQ(HyperMatrix::Total(model.transitionCounts[0].get()), 1);
  EXPECT_EQ(Col(*model.exposure[0], {1}), 6);
  // StepsPerInterval still counts both steps, including the one that the filter left out.
  EXPECT_EQ(model.StepsPerInterval()[0], 2);
}

TEST(TransitionModel, ConditionalReliabilityAndHazard) {
  StatModel stat;
  stat.beta = 2;
  stat.eta = 100;
  std::vector<Covar> covariates = Banded(1, {0, 10, 20});
  covariates[0].gamma = 0.05;
  TransitionModel& model = stat.GetTransitionModel();
  model.SetCovariates(covariates.data(), 1);
  const char state[] = {1};
  // Band 1 enters the hazard with the value 15, so s = gamma * 15 = 0.75.
  const double s = 0.05 * 15;
  // A zero step length gives a reliability of exactly 1.
  EXPECT_EQ(model.R(3, state, 0, 10, 5), 1);
  // exp(-((t1/eta)^beta - (t0/eta)^beta) e^s) with t0 = 3 * 10 + 5, t1 = t0 + 20.
  EXPECT_NEAR(model.R(3, state, 20, 10, 5), std::exp(-(std::pow(55 / 100.0, 2) - std::pow(35 / 100.0, 2)) * std::exp(s)), 1e-14);
  // (2000 / 100)^2 * e^0.75 is about 847, whose log is about 6.7.
  EXPECT_EQ(model.R(0, state, 2000, 10, 0), 0);  // ln H >= 5.5
  // The Weibull hazard (beta / eta) (t / eta)^(beta - 1) e^s at t = 50 is 2/100 * 0.5 * e^s.
  EXPECT_NEAR(model.HazardF(50, s), 2 / 100.0 * 0.5 * std::exp(s), 1e-15);
  EXPECT_EQ(model.HazardF(0, s), 0);
  stat.beta = 1;
  // With beta = 1 the hazard is constant, so R depends only on the step length of 20 and not on
  // the start 7 * 10 + 5.
  EXPECT_NEAR(model.R(7, state, 20, 10, 5), std::exp(-(20 / 100.0) * std::exp(s)), 1e-15);
  EXPECT_NEAR(model.HazardF(0, s), std::exp(s) / 100, 1e-15);
}

TEST(TransitionModel, NeighboursAndStatesOfMissingReadings) {
  std::vector<Covar> covariates = Banded(2, {0, 10, 20});
  TransitionModel model;
  model.SetCovariates(covariates.data(), 2);
  HyperIndex a = model.GetHyperIndex(), b;
  a[0] = 0;
  a[1] = 2;
  std::vector<std::vector<int>> seen;
  for (int more = model.FirstNeighbor(&a, &b); more; more = model.NextNeighbor(&a, &b)) seen.push_back({b[0], b[1]});
  // The neighbours of (0, 2) differ by one band in one covariate: (1, 2) and (0, 1).
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1, 2}, {0, 1}}));
  EXPECT_EQ(model.CountNeighbors(&a), 2);
  b = a;
  b[1] = 1;
  EXPECT_EQ(model.NeighborInd(&a, &b), 2);
  b[0] = 1;
  // (1, 1) differs from (0, 2) in both covariates, so it is not a neighbour.
  EXPECT_EQ(model.NeighborInd(&a, &b), -1);
  a[0] = 1;
  // The middle band of x has two neighbours and y at band 2 has one, so (1, 2) has 3 neighbours.
  EXPECT_EQ(model.CountNeighbors(&a), 3);

  // A value below the first bound falls in band 0, one on a bound falls in the band it opens, and
  // one above the last bound falls in the last band.
  EXPECT_EQ(TransitionModel::FindIx(covariates[0].Bands(), -5), 0);
  EXPECT_EQ(TransitionModel::FindIx(covariates[0].Bands(), 10), 1);
  EXPECT_EQ(TransitionModel::FindIx(covariates[0].Bands(), 25), 2);

  // An infinite value marks a missing reading.
  const double inf = INFINITY;
  const double none[] = {5, 15}, one[] = {inf, 15};
  HyperIndex s = model.GetHyperIndex();
  EXPECT_EQ(model.CountStates(none, s), 1);
  ASSERT_TRUE(model.FirstMiss(one, s));
  std::vector<int> missing = {s[0]};
  // Only x is missing, so y stays in band 1 while x runs through its three bands.
  while (model.NextMiss(one, s)) {
    EXPECT_EQ(s[1], 1);
    missing.push_back(s[0]);
  }
  EXPECT_EQ(missing, (std::vector<int>{0, 1, 2}));
  std::vector<Covar> four = Banded(2, {0, 10, 20});
  four[1].SetBands(std::vector<double>{0, 1, 2, 3}.data(), 4);
  model.SetCovariates(four.data(), 2);
  const double both[] = {inf, inf};
  // Both readings are missing, so every joint state counts: 3 bands of x times 4 of y gives 12.
  EXPECT_EQ(model.CountStates(both, model.GetHyperIndex()), 12);
}

TEST(TransitionModel, BandStateTablesGiveUnvisitedStatesTheSmallestRate) {
  // One covariate, 3 bands, read from its band-state column 5.  Band 0 is
  // left for band 1 once in 4; bands 1 and 2 are never occupied.
  auto table = WriteWorkingTable({"raw", "band"}, {{0, 0, {0, 5}}, {100, 4, {0, 15}}});
  ASSERT_TRUE(table && table->Open());
  table->SetMDFile(1);
  std::vector<Covar> covariates = Banded(1, {0, 10, 20});
  // The band comes from the second column's values 5 and 15 (bands 0 and 1), not from the raw
  // values of 0.
  covariates[0].bandStateColumn = 5;
  TransitionModel model;
  model.ComputeFrequences(*table, 1, 0, covariates.data(), 1);
  const HyperMatrix& N = *model.rateCounts[0];
  EXPECT_EQ(Q(N, {0}, {1}), 1);
  // rmin = 1/4 shared by the neighbours of the unvisited states.
  EXPECT_EQ(Col(*model.exposure[0], {1}), 1);
  // Band 1 has two neighbours, so each gets 1/4 / 2; band 2 has one, so it gets all of 1/4.
  EXPECT_EQ(Q(N, {1}, {0}), 0.125);
  EXPECT_EQ(Q(N, {1}, {2}), 0.125);
  EXPECT_EQ(Q(N, {2}, {1}), 0.25);
  EXPECT_DOUBLE_EQ(Q(*model.groupedRates[0], {2}, {1}), 0.25);

  // The scripted prompter records the message that ComputeFrequences shows, so the test can read
  // it.
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  auto still = WriteWorkingTable({"raw", "band"}, {{0, 0, {0, 5}}, {100, 4, {0, 5}}});
  ASSERT_TRUE(still && still->Open());
  still->SetMDFile(1);
  // Both records are in band 0, so there is no move and every rate is zero.
  model.ComputeFrequences(*still, 1, 0, covariates.data(), 1);
  EXPECT_EQ(prompter.last(), "Transition rates for time interval number(0)\nare all zero, i.e. there are no "
                             "transitions\nbetween states in the sample.");
  EXPECT_EQ(HyperMatrix::Total(model.groupedRates[0].get()), 0);
}

TEST(TransitionModel, ClearKeepsOrResetsTheIntervals) {
  TransitionModel model;
  const double bounds[] = {0, 50, 100};
  const int n = 3;
  model.SetTimeIntervals(bounds, &n);
  EXPECT_TRUE(model.IntervalsSet());
  const int none = 0;
  // A zero count leaves the three intervals as they were.
  model.SetTimeIntervals(nullptr, &none);  // ignored
  EXPECT_EQ(model.NIntervals(), 3);
  // Clear(false) keeps the intervals and keeps one step counter per interval.
  model.Clear(false);
  EXPECT_EQ(model.NIntervals(), 3);
  EXPECT_EQ(model.StepsPerInterval().size(), 3u);
  EXPECT_TRUE(model.IntervalsSet());
  // Clear(true) goes back to the single interval starting at 0.
  model.Clear(true);
  EXPECT_EQ(model.GetTimeIntervals(), std::vector<double>{0.0});
  EXPECT_FALSE(model.IntervalsSet());
}
