#pragma once
// "Last Histories" (dialog 231): the modeless dialog in which the user
// picks units (their last histories), or particular histories of units,
// and the reports wanted per unit, and then asks the opening scheme view
// for the decision reports.  It lists the units, all histories of all
// units, or all histories of the units selected ("%s[%d]": unit and
// history number).
//
// For a plain Weibull decision model whose stored inspection interval the
// opener hands over, it also takes the inspection interval of the
// failure-risk report: at least a two-hundredth of the model's mean time
// to failure, and stored back into the model's row of Models when the
// dialog closes.
//
// History numbers.  The first listing of histories rebuilds table
// Histories and reads each unit's history numbers: the last one, negated
// when its histories start at 0 (histories 0 ... |n|; else 1 ... n).  A
// unit without rows in Histories has no history to list; the units after
// it keep their own numbers.
//
// The dialog deletes itself when its window goes and then tells the main
// frame (WM_MODELESS_DIALOG_CLOSED with its address), so that the model,
// which tracks it, forgets it.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CNumEdit;
class TALVOModel;

class CDlgIdentForLastHistory : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 231,
    IDC_ALL_HISTORIES = 3,
    IDC_UNITS = 1018,
    IDC_TIME_TO_REPLACE = 1095,
    IDC_SELECT_LABEL = 1097,
    IDC_INTERVAL = 1128,
    IDC_REPORT = 1131,
    IDC_SELECTED_HISTORIES = 1132,
    IDC_CND_RELIABILITY = 1149,
    IDC_CND_DENSITY = 1150,
    IDC_FAILURE_RISK = 1152,
    IDC_INTERVAL_LABEL = 1153,
  };
  enum Mode { kLastHistories = 0, kAllHistories = 1, kSelectedHistories = 2 };
  // Report flags: the policy page always, and the pages asked for.
  enum ReportFlags : int { kPolicyPage = 1, kFailureRiskPage = 2, kReliabilityPage = 4, kDensityPage = 8 };

  // What the dialog asks the opening view to report.
  struct Request {
    // Each unit once per page of its report, in the order selected.
    std::vector<std::string> units;
    // The history number of each entry of `units`; empty for last histories.
    std::vector<int> historyNumbers;
    bool timeToReplace = false;
    bool phm = true;
    int flags = kPolicyPage;
    double interval = 0;
  };
  using Reporter = std::function<void(const Request&)>;

  // `units` are the unit identifiers; `interval` (null: none) the stored
  // inspection interval of a plain Weibull model, which the dialog then
  // asks for; `model` the opening view's model (not owned; it outlives
  // the dialog, whose parent is the view).
  CDlgIdentForLastHistory(bool phm, std::vector<std::string> units, const double* interval, TALVOModel* model,
                          Reporter reporter, QWidget* parent = nullptr);
  ~CDlgIdentForLastHistory() override;

  Mode GetMode() const { return m_mode; }
  double GetInterval() const { return m_interval; }
  // +infinity when the interval is not asked for.
  double GetIntervalBound() const { return m_bound; }
  bool IntervalAsked() const { return m_bound != std::numeric_limits<double>::infinity(); }
  // Per unit in the order given: its history value, none without histories.
  const std::vector<std::optional<int>>& HistoryNumbers() const { return m_historyNumbers; }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  // Reads the history numbers once; false after the message when Histories
  // cannot be built (button 3 stays disabled then).
  bool ReadHistoryNumbers();
  void ShowMode(Mode mode, const std::vector<int>& units);
  void OnSelectionChanged();
  void OnSwitchHistories();
  void OnSelectedHistories();
  void OnReport();
  void OnReliabilityCheck();
  void OnFailureRiskCheck();
  // The interval typed, or NaN when the text is no number.
  double TypedInterval() const;
  void StoreInterval();

  bool m_phm;
  std::vector<std::string> m_units;
  std::vector<std::optional<int>> m_historyNumbers;
  bool m_numbersRead = false;
  TALVOModel* m_model;
  Reporter m_reporter;
  Mode m_mode = kLastHistories;
  double m_interval = 0;
  double m_bound = std::numeric_limits<double>::infinity();
  bool m_timeToReplace = true;
  std::unique_ptr<CNumEdit> m_intervalEdit;
};
