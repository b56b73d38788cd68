// The choice of a model's variables, its covariate bands and the time
// intervals of its transition model, and the counting of the transitions.
#include <memory>
#include <vector>

#include "corelib/data/BinaryTable.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/SegmentedBinaryTable.h"
#include "corelib/stat/IntMaker.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/StatModelDialogs.h"

// --- Variables ---

int StatModel::SelectVariables() {
  // SetBinTable is tried only when no working table is open.
  if ((!workingTable || !workingTable->IsOpen()) && !SetBinTable()) return 0;
  if (!tableSelected || !dialogs) return 0;
  VariableChoice choice;
  // The current columns pre-fill the dialog only when covariates are already defined.
  if (covariateCount > 0) {
    choice.timeColumn = timeColumn;
    choice.eventColumn = eventColumn;
    for (const Covar& c : covariates) choice.covariateColumns.push_back(c.column);
  }
  choice.fixShape = shapeFixed;
  // The document is saved before the dialog and again after a successful definition.
  if (parent) parent->Save();
  if (!dialogs->ModelVariables(*this, choice)) return 0;
  // A negative time or event column is treated as a cancelled choice.
  if (choice.timeColumn < 0 || choice.eventColumn < 0) return 0;
  if (!DefineVariables(choice)) return 0;
  if (parent) parent->Save();
  return 1;
}

int StatModel::DefineVariables(const VariableChoice& choice) {
  shapeFixed = choice.fixShape;
  const int count = static_cast<int>(choice.covariateColumns.size());
  if (count > 0 && parent) parent->SetCovariatesFlag(true);
  // Band-state columns are passed only when there is one for each covariate; otherwise Define gets
  // nullptr.
  const bool bandStates = choice.bandStateColumns.size() == choice.covariateColumns.size() && count > 0;
  const int result = Define(choice.timeColumn, choice.eventColumn, choice.covariateColumns.data(), count,
                            bandStates ? choice.bandStateColumns.data() : nullptr);
  // Define's result is returned as it is, before the band, estimate and transition state is reset.
  if (result != 1) return result;
  if (shapeFixed) beta = 1;
  // Redefining the variables drops the band maker, marks the parameters unestimated and the bands
  // undefined, so those steps must be run again.
  bandMaker.reset();
  variablesDefined = 1;
  parametersEstimated = 0;
  transitionModel.Clear(true);
  SetChanged(1);
  bandsDefined = 0;
  if (parent) parent->SetSubmodelName(choice.submodelName.c_str(), choice.comment.c_str());
  return 1;
}

// --- Bands ---

int StatModel::SelectBands(int displayOnly) {
  // Unless it only displays them, the bands are rebuilt with at most 1024 states before the dialog
  // opens.
  if (!displayOnly && !AutoBands(1024)) return 0;
  if (!dialogs) return 0;
  std::string name = parent ? parent->GetSubmodelName() : std::string(), comment = " ";
  // In display mode this returns 0 even when the dialog succeeds, so nothing is accepted.
  if (!dialogs->BandsAndGroups(*this, displayOnly != 0, name, comment) || displayOnly) return 0;
  AcceptBands();
  if (parent) parent->SetSubmodelName(name.c_str(), comment.c_str());
  return 1;
}

void StatModel::AcceptBands() {
  SetChanged(1);
  bandsDefined = 1;
  transitionModel.Clear(false);
  // New step counts, changed, intervals set, not estimated.
  transitionModel.SetTimeIntervals(nullptr, nullptr);
}

// Two passes over the working table: the covariates' ranges, then the
// readings of every step of a history (a step closes at a record later
// than the one before it).
int StatModel::AutoBands(int maxStates) {
  if ((!workingTable || !workingTable->IsOpen()) && !CheckBinTable()) return 0;
  const int n = covariateCount;
  // Without a parent document the band maker is built for the kPHMComplete model type.
  bandMaker = std::make_unique<IntMaker>(n, parent ? static_cast<int>(parent->GetModelType()) : kPHMComplete);
  for (int k = 0; k < n; ++k) bandMaker->Name(k, covariates[k].Name().c_str());
  BinaryTable& table = *workingTable;
  std::vector<double> v(n);
  const auto read = [&] {
    for (int k = 0; k < n; ++k) v[k] = table[covariates[k].column].Number();
    // read fills v with the current record's covariates and returns its event code.
    return EventCodeOf(table[eventColumn].Number());
  };

  // First pass: every record except a no-interval one is sampled.
  while (table.ReadRecord())
    if (read() != kRecordNoInterval) bandMaker->Sample(v.data());
  // Closing and reopening the table rewinds it for the second pass.
  table.Close();
  table.Open();
  if (!bandMaker->StartIntervals()) return 0;

  std::vector<std::vector<double>> lists(n);
  int c = 0;
  double previous = 0;
  bool starts = true;
  while (table.ReadRecord()) {
    const int code = read();
    if (code == kRecordNoInterval && starts) continue;
    const double x = table[timeColumn].Number();
    if (starts) {
      // A history's readings start a list of their own: the last reading
      // of the history before is not counted again.
      for (std::vector<double>& list : lists) list.clear();
      c = 1;
    } else if (x > previous && code != kRecordNoInterval) {
      bandMaker->Interval(lists, v.data(), c);
      c = 0;
    } else {
      ++c;
    }
    for (int k = 0; k < n; ++k) {
      if (c == 0) lists[k].clear();
      lists[k].push_back(v[k]);
    }
    previous = x;
    // EndsHistory decides whether the next record begins a new history.
    starts = EndsHistory(code);
  }
  table.Close();
  table.Open();
  return bandMaker->MakeClassesMD(maxStates);
}

void StatModel::ComputeTranFrequences() {
  if ((!workingTable || !workingTable->IsOpen()) && !CheckBinTable()) return;
  const std::string file = workingTable->FileName();
  // The working table stays closed while its file is read as a segmented table and is reopened
  // afterwards.
  workingTable->Close();
  {
    SegmentedBinaryTable segmented;
    if (segmented.Open(file)) {
      segmented.SetCovariates(covariates.data(), covariateCount, eventColumn, timeColumn);
      transitionModel.ComputeFrequences(segmented, timeColumn, eventColumn, covariates.data(), covariateCount);
      segmented.Close();
    }
  }
  workingTable->Open();
  frequenciesComputed = 1;
  if (parent) parent->Save();
}

// --- Time intervals ---

int StatModel::SelectTimeIntervals() {
  if (transitionModel.SelectTimeIntervals(meanHistoryLength) != 1) return 0;
  SetChanged(1);
  return 1;
}

int TransitionModel::SelectTimeIntervals(double meanHistoryLength) {
  StatModelDialogs* dialogs = m_parent ? m_parent->GetDialogs() : nullptr;
  if (!dialogs) return 0;
  // The bounds are saved so an incomplete-data model can put them back after the dialog.
  const std::vector<double> before = m_bounds;
  const ModelDocument* document = m_parent->GetParentTALVO();
  const bool incomplete = document && document->GetModelType() == kPHMIncomplete;
  if (!dialogs->TimeIntervals(*this, meanHistoryLength)) return 0;
  if (incomplete) {  // its intervals come from the incomplete-data wizard
    m_bounds = before;
    ResetSteps();
    // Returning 0 keeps StatModel::SelectTimeIntervals from marking the model changed.
    return 0;
  }
  Clear(false);
  m_intervalsChosen = m_intervalsSet = 1;
  ResetSteps();
  SetChanged(1);
  return 1;
}
