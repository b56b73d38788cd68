#pragma once
// "Current Covariate Values" (dialog 205): the state of one unit before a
// replacement decision: its ident, its working age and, for a model with
// covariates, the current value of each covariate (signed; any number of
// covariates, the template's 15 rows extended by as many as needed); for a
// model without covariates the inspection interval, asked while the
// failure risk is to be reported ("Current Working Age").
//
// Refused entries keep the dialog open with the focus on the first
// offending edit: a working age outside 0 to the largest working age, or
// an inspection interval below the smallest one, with a beep; an empty
// covariate value with "Covariate not defined", one outside its row's
// range with "Invalid value".  Numbers are read as the C library reads a
// decimal number (text that is not a number reads as 0).

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CNumEdit;
class StatModel;

class CDlgCurCovar : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 205,
    IDC_WORKING_AGE = 1072,
    IDC_UNIT_IDENT = 1073,
    IDC_FIRST_NAME = 1091,   // 1091 + 2 i
    IDC_FIRST_VALUE = 1092,  // 1092 + 2 i
    IDC_AGE_RANGE = 1121,
    IDC_FIRST_RANGE = 1122,  // 1122 + i
    IDC_TIME_TO_REPLACE = 1137,
    IDC_COVARIATE_LABEL = 1138,
    IDC_INSPECTION_INTERVAL = 1139,
    IDC_VALUE_LABEL = 1141,
    IDC_RANGE_LABEL = 1142,
    IDC_FAILURE_RISK = 1152,
    // Rows past the template's: name, value and range edits, 3 ids each.
    IDC_EXTRA_ROWS = 2000,
  };
  static constexpr int kTemplateRows = 15;

  // For the statistical model (not owned) and its time unit.
  CDlgCurCovar(const StatModel* model, std::string timeUnit, QWidget* parent = nullptr);
  ~CDlgCurCovar() override;

  // The ids of row `row`'s name, value and range edits.
  static unsigned NameId(int row);
  static unsigned ValueId(int row);
  static unsigned RangeId(int row);

  double m_minInspectionInterval;
  double m_workingAge = 0;
  double m_maxWorkingAge = 0;
  double m_inspectionInterval = 0;
  std::vector<double> m_values;
  std::string m_unitIdent;
  int m_timeToReplace = 0;
  int m_failureRisk = 1;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int Rows() const;
  void AddRow(int row);
  void OnFailureRisk();
  // Gives `id` the focus with its text selected.
  void Refuse(unsigned id, bool beep);

  const StatModel* m_model;
  std::string m_timeUnit;
  std::vector<double> m_lower, m_upper;
  std::vector<std::unique_ptr<CNumEdit>> m_numberEdits;
};
