#pragma once
// Working tables for the tests: records of (event code, working age,
// covariate values...), written as a model's binary working file with the
// columns "Record Type", "Working Age", "Oil Change", "Unit Id" and one
// column per covariate from column 4 on.

#include <memory>
#include <string>
#include <vector>

#include "corelib/data/BinaryTable.h"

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
