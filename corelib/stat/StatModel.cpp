// Structure and state of the statistical model.
#include "corelib/stat/StatModel.h"

#include <algorithm>

#include "corelib/data/ModelDocument.h"
#include "corelib/stat/IncompleteData.h"

StatModel* StatModel::currentModel = nullptr;

// The transition model gets a back pointer to this model; the destructor clears it again before
// clearing the transition model.
StatModel::StatModel() { transitionModel.SetParent(this); }

StatModel::~StatModel() {
  // Drops the static pointer so that nothing reaches this model after it is gone.
  if (currentModel == this) currentModel = nullptr;
  // Nulled before Clear, because Clear calls SetChanged(1), which would otherwise mark a document
  // that may itself be being destroyed.
  parent = nullptr;  // the document may be going too
  Clear();
  transitionModel.SetParent(nullptr);
  transitionModel.Clear(true);
}

void StatModel::SetChanged(int value) {
  changed = value;
  // Only a non-zero value with a parent marks the document; resetting to 0 leaves the document's
  // flag as it is.
  if (value && parent) parent->SetModifiedFlag(true);
}

// covariateColumns, and bandStateColumns when given, must hold count entries each.
int StatModel::Define(int timeCol, int eventCol, const int* covariateColumns, int count, const int* bandStateColumns) {
  Clear();
  covariateCount = count;
  covariates.assign(count, Covar{});
  eta = 0;
  timeColumn = timeCol;
  eventColumn = eventCol;
  beta = 1.5;
  for (int k = 0; k < count; ++k) {
    Covar& c = covariates[k];
    c.Name() = workingTable ? workingTable->Name(covariateColumns[k]) : std::string();
    c.column = covariateColumns[k];
    if (bandStateColumns) c.bandStateColumn = bandStateColumns[k];
    c.Group() = 0;
    // Mean 0 and sd 1 leave the covariates unstandardised until Normalize computes their
    // statistics.
    c.gamma = c.workingGradient = c.gradient = c.mean = 0;
    c.sd = 1;
  }
  // The transition model shares the array, so it is handed over only after assign has given the
  // vector its final size.
  transitionModel.SetCovariates(covariates.data(), count);
  meanHistoryLength = 1;
  // count + 2 on a side: the scale and shape parameters, then one row per covariate.
  for (SquareMatrix* m : {&hessianExternal, &hessianWorking, &covariance}) m->SetSize(count + 2);
  covarianceValid = false;

  const int result = Normalize(0);

  // Starts the scale at 1.5 times the mean history length that Normalize(0) computed, e.g. 200
  // gives eta = 300.
  eta = 1.5 * meanHistoryLength;
  SetChanged(1);
  variablesDefined = 1;
  tableSelected = 1;
  frequenciesComputed = 0;
  bandsDefined = 0;
  parametersEstimated = 0;
  residuals.clear();
  residualCount = residualCapacity = 0;
  // The fits to come take the records from memory.
  if (result == 1)
    KeepRecords();
  else
    m_keptRecords.reset();
  return result;
}

void StatModel::Clear() {
  residuals.clear();
  residualCount = residualCapacity = 0;
  covariates.clear();
  transitionModel.SetCovariates(nullptr, 0);
  bandMaker.reset();
  covariateCount = 0;
  variablesDefined = 0;
  SetChanged(1);
}

int StatModel::NGroups() const {
  std::vector<int> groups;
  for (const Covar& c : covariates)
    if (c.Group() >= 0 && std::find(groups.begin(), groups.end(), c.Group()) == groups.end())
      groups.push_back(c.Group());
  return static_cast<int>(groups.size());
}

int StatModel::CheckBinTable() {
  if (workingTable && workingTable->IsOpen()) return 1;
  return SetBinTable();
}

int StatModel::SetBinTable(std::unique_ptr<AInTable> input) {
  workingTable.reset();
  const auto tables = ModelInputTablesOf(parent ? parent->GetModelType() : static_cast<unsigned char>(kPHMComplete));
  std::string inspections, events = "C_Events";
  // A model type with no inspections table keeps "C_Events", an empty inspections name, and
  // ignores `input`.
  if (tables && tables->inspections) {
    inspections = tables->inspections;
    events = tables->events;
  } else {  // a simple Weibull model: one record pair per history of the events
    input.reset();
  }
  TLDataBase0* database = parent ? parent->GetDataBase() : nullptr;
  if (!database && !input) return UseBinTable(nullptr);
  return UseBinTable(std::make_unique<BinaryTable>(database, inspections, events, std::move(input)));
}

int StatModel::UseBinTable(std::unique_ptr<BinaryTable> table) {
  workingTable.reset();
  // Kept records are dropped along with their table so they never outlive it.
  m_keptRecords.reset();
  if (!table) {
    tableSelected = 0;
    SetChanged(1);
    return 0;
  }
  esRecordCount = table->GetnES();
  tmpEsRecordCount = table->GetnTmpES();
  // The version is passed on even when the table then fails to open.
  if (parent) parent->SetStatModelVersion(table->GetVersion());
  // Open is called only when the table is not already open; on failure the table is destroyed on
  // return.
  const int opened = table->IsOpen() || table->Open();
  if (opened) workingTable = std::move(table);
  tableSelected = opened ? 1 : 0;
  SetChanged(1);
  return opened ? 1 : 0;
}

int StatModel::IsSubmodelOf(const StatModel& other) const {
  if (!ParametersEstimated() || covariates.size() != static_cast<size_t>(covariateCount)) return 0;
  if (other.covariateCount < covariateCount || other.covariates.size() != static_cast<size_t>(other.covariateCount))
    return 0;
  // Every covariate column here must appear in `other`; e.g. {3, 5} is nested in {3, 5, 7}.
  for (const Covar& mine : covariates) {
    const bool found = std::any_of(other.covariates.begin(), other.covariates.end(),
                                   [&](const Covar& c) { return c.column == mine.column; });
    if (!found) return 0;
  }
  // A fixed shape in `other` cannot nest a model that estimates its shape.
  if (other.shapeFixed && !shapeFixed) return 0;
  return 1;
}

void StatModel::ForceBetaOne() {
  beta = 1;
  shapeFixed = 1;
}
