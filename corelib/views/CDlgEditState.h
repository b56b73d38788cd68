#pragma once
// "Edit Initial States" (dialog 145): one joint covariate state, the band
// of each covariate, optionally with the initial age of the unit.  In
// maintenance mode the caption reads "Edit Maintenance States".
//
// The dialog edits a working copy of the state's digits; the opener copies
// them into the state after OK (ApplyTo) and reads the initial age.  The
// three lists (covariates, their bands, their band numbers) show the same
// rows and scroll together; up to 7 rows show at once.

#include <limits>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class HyperIndex;
class QScrollBar;
class StatModel;

class CDlgEditState : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 145,
    IDC_RESET_ALL = 1042,
    IDC_VARIABLES = 1043,
    IDC_BAND_CHOICE = 1044,
    IDC_RESET = 1052,
    IDC_SCROLL = 1054,
    IDC_VARIABLE_COUNT = 1055,
    IDC_STATE_COUNT = 1056,
    IDC_INITIAL_AGE = 1066,
    IDC_INITIAL_AGE_LABEL = 1067,
    IDC_BANDS = 1139,
    IDC_STATES = 1140,
    IDC_VARIABLE_NAME = 1143,
  };
  // The rows the lists show at once.
  static constexpr int kVisibleRows = 7;

  // The state `state` of the covariates of `model` (neither owned).
  CDlgEditState(const StatModel* model, const HyperIndex* state, QWidget* parent = nullptr);

  // The unit's working age, against which the initial age is checked;
  // +infinity: none.
  void SetWorkingAge(double age) { m_workingAge = age; }
  void ShowInitialAge(bool show) { m_showAge = show; }
  // false: the maintenance state.
  void SetInitialMode(bool initial) { m_initialMode = initial; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

  const std::vector<char>& Digits() const { return m_digits; }
  // Copies the working digits into `state`.
  void ApplyTo(HyperIndex& state) const;
  int Current() const { return m_current; }
  int TopRow() const { return m_top; }

  std::string m_initialAge = "0";

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
  void OnOK() override;

 private:
  int Count() const;
  // "[%lg, %lg]", or "[Above %lg]" for the top band.
  std::string BandText(int covariate, int band) const;
  void FillLists();
  void FillBandChoice();
  void SelectRow(int row);
  void ScrollTo(int top);
  void OnScroll(int action);
  void OnBandChosen();
  void OnReset(bool all);

  const StatModel* m_model;
  const HyperIndex* m_state;
  std::vector<char> m_digits;
  int m_current = 0;
  int m_top = 0;
  double m_workingAge = std::numeric_limits<double>::infinity();
  bool m_showAge = false;
  bool m_initialMode = true;
  bool m_readOnly = false;
};
