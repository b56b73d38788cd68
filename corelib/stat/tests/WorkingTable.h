#pragma once
// Working tables for the tests: records of (event code, working age,
// covariate values...), written as a model's binary working file with the
// columns "Record Type", "Working Age", "Oil Change", "Unit Id" and one
// column per covariate from column 4 on.

#include <memory>
#include <string>
#include <vector>

#include "corelib/data/BinaryTable.h"
#include "corelib/data/Covar.h"
#include "corelib/stat/TransitionModel.h"

struct Rec {
  double code, age;
  std::vector<double> z;
};

inline std::unique_ptr<BinaryTable> WriteWorkingTable(const std::vector<std::string>& covariates,
                                                      const std::vector<Rec>& records) {
  std::vector<BinaryTable::Column> columns = {
      {"Record Type", 1, 8}, {"Working Age", 1, 8}, {"Oil Change", 1, 8}, {"Unit Id", 1, 0}};
  for (const std::string& name : covariates) columns.push_back({name, 1, 8});
  auto table = std::make_unique<BinaryTable>();
  if (!table->BeginFile(BinaryTable::NewWorkingFileName(), columns)) return nullptr;
  std::vector<double> values;
  for (const Rec& r : records) {
    values = {r.code, r.age, 0, 0};
    values.insert(values.end(), r.z.begin(), r.z.end());
    values.resize(columns.size(), 0.0);
    table->WriteNumbers(values);
  }
  if (!table->EndFile()) return nullptr;
  return table;
}

// `count` covariates in columns 4 on, each banded at `limits`.
inline std::vector<Covar> Banded(int count, std::vector<double> limits) {
  std::vector<Covar> covariates(count);
  for (int k = 0; k < count; ++k) {
    covariates[k].SetBands(limits.data(), static_cast<int>(limits.size()));
    covariates[k].column = 4 + k;
  }
  return covariates;
}

// The transition model of two covariates x, y banded at 10, in groups 0
// and 1, over time intervals from `bounds`.  Its steps: (0,0)->(1,0) for
// 2, (1,0)->(1,1) for 3; (0,0)->(0,1) for 4, (0,1)->(1,1) for 1;
// (1,1)->(0,0) for 6.
struct TwoCovariateModel {
  std::vector<Covar> covariates = Banded(2, {0, 10});
  TransitionModel model;
  explicit TwoCovariateModel(std::vector<double> bounds = {0}) {
    covariates[1].Group() = 1;
    const int n = static_cast<int>(bounds.size());
    model.SetTimeIntervals(bounds.data(), &n);
    auto table = WriteWorkingTable({"x", "y"}, {{0, 0, {5, 5}},
                                                {0, 2, {15, 5}},
                                                {100, 5, {15, 15}},
                                                {0, 0, {5, 5}},
                                                {0, 4, {5, 15}},
                                                {1, 5, {15, 15}},
                                                {0, 0, {15, 15}},
                                                {100, 6, {5, 5}}});
    if (table && table->Open()) model.ComputeFrequences(*table, 1, 0, covariates.data(), 2);
  }
};
