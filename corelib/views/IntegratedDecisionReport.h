#pragma once
// The decision report of an integrated model: every usable incorporated
// model's decision model judges every chosen unit (on its last history)
// or every chosen integrated history (on the model history assigned to
// it); each decision replaces the unit's row of Decisions, and the
// decisions, with the optional failure-risk, conditional reliability and
// conditional density rows, are laid out side by side, at most three rows
// to a page (OptModel::PrepareDecReport), grouped by unit, or by unit and
// integrated history.
//
// Also the rows' conditional parts, shared with the decision mode's
// multi-unit report.

#include <memory>
#include <string>
#include <vector>

#include "corelib/decision/DecReport.h"
#include "corelib/decision/Decision.h"
#include "corelib/decision/SurvivalReports.h"

class DispSurvivalDescriptor;
class IntegratedHistoryList;
class StatModel;
class TALVOModelFromDao;
class TLDataBase0;
class Vis2Tools;
struct IntegratedModelItem;

struct IntegratedReportOptions {
  bool failureRisk = false;
  bool conditionalReliability = false;
  bool conditionalDensity = false;  // only with the conditional reliability
  // The DecReport::ReportType bits of the rows per decision.
  int Mask() const;
};

// The pages of a report: graph pages for the window, report pages for
// print, one title and subtitle per page.
struct IntegratedReportPages {
  std::vector<std::unique_ptr<Vis2Tools>> graphs, reports;
  std::vector<std::string> titles, subtitles;
};

// One page of the plan: how many rows it takes, its number within its
// group and the group's number of pages.
struct IntegratedPage {
  int rows = 0;
  int pageInGroup = 1;
  int groupPages = 1;
};

// The pages of the sorted rows: with options every decision with its
// option rows (k of them) is a group of 1 page (k <= 3) or 2; without, a
// group is a unit's rows (by history: the rows of one integrated history
// of a unit) taking ceil(m / 3) pages; a group's last page holds what
// remains (3 when nothing does).
std::vector<IntegratedPage> PlanIntegratedPages(const std::vector<DecReport>& rows, int mask, bool byHistory);

// Sorts the rows stably: by unit, model and submodel, or (`byHistory`) by
// unit, integrated history number, model, submodel and history number.
void SortIntegratedRows(std::vector<DecReport>& rows, bool byHistory);

// Makes the report of `item` for the chosen units (`histories` null) or
// for the chosen integrated histories of `histories` (assigned here;
// `groupedByModel` groups their pages by unit and model instead of by
// integrated history).  Pages empty when no decision row was made.
IntegratedReportPages MakeIntegratedDecisionReport(TLDataBase0& db, const IntegratedModelItem& item,
                                                   const std::vector<std::string>& units,
                                                   IntegratedHistoryList* histories, bool groupedByModel,
                                                   const IntegratedReportOptions& options);

// --- Parts of the rows, shared with the decision mode's report ---

// The time after working age t within which a plain Weibull unit (scale
// eta, shape beta) fails with probability 1/4.
double QuarterFailureOffset(double eta, double beta, double t);
// Room for one conditional distribution curve per band of the display
// covariate of `descriptor`.
SurvivalReports::CurveSet DisplayCurves(const StatModel& stat, const DispSurvivalDescriptor& descriptor);
// The descriptor takes the unit's covariate band states from the
// age-and-state record, which is emptied.
void TakeBandStates(DispSurvivalDescriptor& descriptor, Decision::AgeAndState& ageAndState);
// The drawings, probabilities of failure (points 5, 10, 15 and the last of
// the conditional table) and probability intervals of the conditional
// distribution and density rows (either may be null) of one unit under
// `model` at the working age its decision put into `ageAndState`.
void FillConditionalRows(TALVOModelFromDao& model, Decision::AgeAndState& ageAndState, double& horizon,
                         DecReport* distribution, DecReport* density);
