#pragma once
// The small dialogs of the decision frame: Report Options (215), Add To
// Report List (174), Create New Report List (175) and the unit list of a
// decision model (176).

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class TALVOModel;
class TLDataBase0;

// Which parts each unit's decision report shall have.  Ticking off the
// conditional reliability also clears and disables the conditional density,
// which only goes with it.
class CDlgReportOptions : public ui::Dialog {
 public:
  static constexpr unsigned IDC_TIME_TO_REPLACE = 1095;
  static constexpr unsigned IDC_FAILURE_RISK = 1153;
  static constexpr unsigned IDC_CONDITIONAL_RELIABILITY = 1149;
  static constexpr unsigned IDC_CONDITIONAL_DENSITY = 1150;

  explicit CDlgReportOptions(QWidget* parent = nullptr);

  // The report parts as a DecReport::ReportType mask: 1 (the decision
  // rows) always, 2 failure risk, 4 conditional reliability, 8 the
  // conditional density (only with 4).
  int ReportMask() const;

  bool m_timeToReplace = false;
  bool m_failureRisk = false;
  bool m_conditionalReliability = false;
  bool m_conditionalDensity = false;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;

 private:
  void OnReliability();
};

// Whether units added to a report list leave the other lists.
class CDlgAddToReportList : public ui::Dialog {
 public:
  static constexpr unsigned IDC_REMOVE_FROM_OTHERS = 1079;
  explicit CDlgAddToReportList(QWidget* parent = nullptr);
  int m_removeFromOthers = 0;

 protected:
  void DoDataExchange(ui::DataExchange* dx) override;
};

// The name of a new report list.
class CDlgAddNewReportList : public ui::Dialog {
 public:
  static constexpr unsigned IDC_NAME = 1080;
  explicit CDlgAddNewReportList(QWidget* parent = nullptr);
  std::string m_name;

 protected:
  void DoDataExchange(ui::DataExchange* dx) override;
};

// The units a decision model decides for: the user moves units between
// the model's allocated units, the units of no model and the units of
// other models.  Nothing is stored here: after OK the caller reads the
// allocated units (the whole list) and the released units (those that
// shall belong to no model), and StoreModelUnits writes them.
class CDecisionDlgModelUnits : public ui::Dialog {
 public:
  static constexpr unsigned IDC_MODEL = 1081;
  static constexpr unsigned IDC_ALLOCATED = 1084;
  static constexpr unsigned IDC_UNALLOCATED = 1083;
  static constexpr unsigned IDC_OTHERS = 1085;
  static constexpr unsigned IDC_EXCLUDE = 1012;
  static constexpr unsigned IDC_ALLOCATE = 1013;
  static constexpr unsigned IDC_TAKE_FROM_OTHERS = 1153;
  static constexpr unsigned IDC_RELEASE_FROM_OTHERS = 1154;

  CDecisionDlgModelUnits(TALVOModel* model, TLDataBase0* database, QWidget* parent = nullptr);

  // Reads the three lists first: when one cannot be read the message names
  // it, no dialog shows and IDCANCEL comes back (nothing is to be stored).
  int DoModal() override;

  std::string m_modelName;
  std::vector<std::string> m_allocated;
  std::vector<std::string> m_released;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;

 private:
  // The lists from the database; false (said so) when one cannot be read.
  bool ReadUnits();
  void EnableButtons(bool exclude, bool allocate, bool others);
  void AfterButton();
  void OnAllocate();
  void OnExclude();
  void OnTakeFromOthers();
  void OnReleaseFromOthers();

  TALVOModel* m_model;
  TLDataBase0* m_database;
  std::vector<std::string> m_others;
  ui::ListBox m_allocatedList, m_unallocatedList, m_othersList;
};

// Rewrites the rows of `model` in UnitToModel in one transaction: its own
// rows and every row of the released units go, a row for each allocated
// unit comes.  A failing statement is shown and rolls everything back, so
// the old rows stay.  False then.
bool StoreModelUnits(TLDataBase0& database, const std::string& model, const std::vector<std::string>& allocated,
                     const std::vector<std::string>& released);
