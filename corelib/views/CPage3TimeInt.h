#pragma once
// Page 3 of the incomplete-data wizard (dialog 162, "Time Intervals"): the
// time intervals of the transition model, checked as the time-interval
// dialog checks them, and the regular maintenance interval with the
// covariates' state after maintenance.  A regular maintenance interval
// must lie from T/200 to 6 T (T the mean history length); without one the
// model uses 100 T and the state with every covariate in its first band.

#include <memory>
#include <string>
#include <vector>

#include "corelib/data/HyperIndex.h"
#include "platform/ui/PropertySheet.h"

class IncompleteDataWizard;

class CPage3TimeInt : public ui::PropertyPage {
 public:
  enum : unsigned {
    IDD = 162,
    IDC_INTERVAL = 1026,
    IDC_MAINTENANCE = 1040,
    IDC_DURATION_LABEL = 1041,
    IDC_CHECK_HINT = 1042,
    IDC_EDIT_STATE = 1052,
    IDC_BOUNDS = 1055,
    IDC_NEXT = 1087,
    IDC_BACK = 1088,
    IDC_CANCEL = 1089,
    IDC_FINISH = 1090,
    IDC_MEAN_HISTORY = 1096,
  };

  explicit CPage3TimeInt(IncompleteDataWizard& wizard);

  // Page 2 moved on: the transition model's interval bounds, the mean
  // history length and the default maintenance interval.
  void Receive(const std::vector<double>& bounds, double meanHistoryLength, double defaultInterval);
  // Page 1 redefined the covariates: the state is built anew.
  void RebuildState() { m_rebuild = true; }
  void SetResult(int result) { m_result = result; }

  int Result() const { return m_result; }
  bool IntervalGiven() const { return m_check != 0; }
  double Interval() const { return m_interval; }
  // The state after maintenance; null before one was made.
  const HyperIndex* State() const { return m_state.get(); }

  bool OnSetActive() override;
  bool OnWizardFinish() override;
  int OnWizardBack() override;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;

 private:
  void ShowCheck();
  void OnCheck();
  void OnEditState();
  // Every covariate in its first band.
  HyperIndex ZeroState() const;

  IncompleteDataWizard& m_wizard;
  std::vector<double> m_bounds;
  double m_meanHistoryLength = 0;
  std::unique_ptr<HyperIndex> m_state;
  bool m_rebuild = true;
  int m_check = 0;
  double m_interval = 0;
  int m_result = 0;
};
