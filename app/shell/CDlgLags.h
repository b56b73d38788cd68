#pragma once
// Dialog 214 "Lag Specification": how many lags of each covariate the new
// submodel is to have, in one of three modes (plain lags, lags over the
// readings only, or both), and the name of that submodel.
//
// One row per request: a check box, the covariate's name and its number
// of lags, which starts at the number that exists already for the mode.
// Selecting a row puts a number editor (an edit with an up-down control,
// from the existing number to 50) over its Lag cell; clicking, scrolling
// or resizing a column writes the edited number back into its row.
// Changing the mode unchecks every row and shows the existing numbers.
//
// OK refuses an empty submodel name and asks before a submodel that
// exists already is used again; it keeps the requests of the checked
// rows that add a lag, in their order, each with its requested number.

#include <string>
#include <vector>

#include "app/shell/DerivedCovariates.h"
#include "platform/ui/Dialog.h"

class TLDataBase0;

namespace ui {
class ListCtrl;
class SpinButtonCtrl;
}  // namespace ui

class CDlgLags : public ui::Dialog {
 public:
  static constexpr unsigned IDD = 214;
  static constexpr unsigned IDC_SUBMODEL = 1058;
  static constexpr unsigned IDC_IGNORE_DEFAULTS = 1180;
  static constexpr unsigned IDC_USE_DEFAULTS = 1181;
  static constexpr unsigned IDC_USE_BOTH = 1182;
  static constexpr unsigned IDC_LIST = 1179;
  static constexpr unsigned IDC_LAG_EDIT = 1184;
  static constexpr unsigned IDC_LAG_SPIN = 1183;
  static constexpr int kMaxLags = 50;
  static constexpr int kLagColumn = 0;
  static constexpr int kNameColumn = 1;

  // `requests` (the caller's) is filtered on OK.
  CDlgLags(TLDataBase0* database, std::vector<LagRequest>& requests, QWidget* parent = nullptr);

  // Results, valid after IDOK.
  int m_mode = kLagIgnoreDefaults;
  std::string m_submodel;

  // The row whose number is being edited (-1 when none has been).
  int EditedRow() const { return m_editedRow; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  ui::ListCtrl* List() const;
  ui::SpinButtonCtrl* Spin() const;
  void SetMode(int mode);
  // Writes the editor's number into its row and hides the editor.
  void CloseEditor();
  // Shows the editor over the Lag cell of the selected row when it is
  // visible.
  void PlaceEditor();
  void OnListEvent();

  TLDataBase0* m_database;
  std::vector<LagRequest>* m_requests;
  std::vector<std::string> m_submodels;
  int m_editedRow = -1;
};
