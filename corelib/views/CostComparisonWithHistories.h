#pragma once
// The comparison of the optimised policy with the maintenance actually
// done on histories the user picks: every history of the units is listed
// in the history exclusion dialog, the kept ones (from their minimum
// working ages on) are copied into table SelectedHistories, and the
// decision model replays them against its policy; the report opens in a
// report view of the model.  The proportional-hazards schemes copy the
// inspection records of the model input table, the plain Weibull ones the
// event records.

#include <string>
#include <vector>

class TALVOModel;
class TLDataBase0;

namespace costcomparison {

// The history labels "unit[n]": per unit, histories 1 .. x for a positive
// count value x, 0 .. |x| otherwise (`counts` holds one value per unit).
std::vector<std::string> HistoryLabels(const std::vector<std::string>& units, const std::vector<double>& counts);

// The kept histories, in list order: unit, history number and minimum
// working age, and one WHERE clause per run of histories of one unit
// (units compared without regard to case).
struct Selection {
  std::vector<std::string> idents, historyNumbers;
  std::vector<double> startAges;
  std::vector<std::string> clauses;
};
Selection Select(const std::vector<std::string>& labels, const std::vector<unsigned char>& keep,
                 const std::vector<double>& minimumAges);

// The model input table of inspections of `modelType` (2 to 6), or null.
const char* InspectionsTable(unsigned char modelType);

// Rebuilds `source` (C_Events when `events`, else the inspections table of
// `modelType`) and replaces SelectedHistories with its rows under the
// clauses, every row marked Selected; only `fields` (all when empty) are
// copied.  The new table is made in one transaction.  False after a
// message.
bool MakeSelectedHistories(TLDataBase0& db, unsigned char modelType, bool events, const std::string& source,
                           const std::vector<std::string>& fields, const std::vector<std::string>& clauses);

// The command: the units (with their history counts) come from the scheme
// view; `proportionalHazards` chooses the inspection records.
void Run(TALVOModel& model, bool proportionalHazards, const std::vector<std::string>& units,
         const std::vector<double>& counts);

}  // namespace costcomparison
