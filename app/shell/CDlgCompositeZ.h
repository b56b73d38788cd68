#pragma once
// Dialog 213 "Composite Covariate": the definition of one new covariate,
// the linear combination of the current model's covariates weighted by
// their fitted coefficients, optionally cut into named groups (each a
// covariate of its own), and the submodel that is to use it.
//
// Partition mode shows the lower part of the dialog: every covariate (a
// term) starts in no group; the arrow buttons move the selected terms into
// the current group of the group box and back; typing a group's name
// anew renames it, typing another group's name merges the two.  In
// partition mode OK is enabled only once every term has a group.
//
// Only the OK button (1196) closes with a result; Enter does nothing.  OK
// refuses an empty or invalid name (the covariate's, a group's, or the
// submodel's) and a name that an existing covariate has, and asks before
// a submodel that exists already is used again.  The dialog changes
// nothing in the database.

#include <string>
#include <vector>

#include "app/shell/DerivedCovariates.h"
#include "platform/ui/Dialog.h"

class TLDataBase0;
class QMouseEvent;

namespace ui {
class ListCtrl;
class PopupText;
}  // namespace ui

class CDlgCompositeZ : public ui::Dialog {
 public:
  static constexpr unsigned IDD = 213;
  static constexpr unsigned IDC_SUBMODEL = 1058;
  static constexpr unsigned IDC_PARTITION = 1186;
  static constexpr unsigned IDC_NEW_COVARIATE = 1187;
  static constexpr unsigned IDC_NAME = 1191;
  static constexpr unsigned IDC_DEFINITION = 1178;
  static constexpr unsigned IDC_PARTITION_DETAIL = 1189;
  static constexpr unsigned IDC_GROUP = 1073;
  static constexpr unsigned IDC_GROUP_FORMULA = 1192;
  static constexpr unsigned IDC_UNSELECTED = 1174;
  static constexpr unsigned IDC_INTO_GROUP = 1193;
  static constexpr unsigned IDC_SELECTED = 1195;
  static constexpr unsigned IDC_OUT_OF_GROUP = 1194;
  static constexpr unsigned IDC_OK = 1196;

  // `name` is the proposed covariate name; `existing` the names a new
  // covariate must not take.
  CDlgCompositeZ(TLDataBase0* database, std::string name, std::vector<std::string> existing,
                 QWidget* parent = nullptr);
  ~CDlgCompositeZ() override;

  // Results, valid after IDOK: the definition block and the submodel name.
  std::string m_definition;
  std::string m_submodel;

  const std::vector<PartitionTerm>& Terms() const { return m_terms; }
  bool InPartitionMode() const { return m_partition; }
  const std::string& CurrentGroup() const { return m_group; }
  // The group formula ("=" without a term).
  std::string GroupFormula() const;
  const std::vector<std::string>& Groups() const { return m_groups; }

  // What the controls do, also for a caller that drives the dialog: the
  // named terms into group `group` (empty: out of their groups); group
  // `index` of the group box made current; the current group given the
  // name `typed` (a name of another group merges the two).
  void MoveTerms(const std::vector<std::string>& names, const std::string& group);
  void ChooseGroup(int index);
  void SetCurrentGroupName(const std::string& typed);

 protected:
  bool OnInitDialog() override;
  // Enter does nothing: only the OK button closes with a result.
  void OnOK() override {}
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  ui::ListCtrl* List(unsigned id) const;
  void OnPartition();
  void OnMove(bool intoGroup);
  void OnListFocus(unsigned list, unsigned button);
  void OnGroupChosen();
  void OnGroupEdited();
  void OnAltFocus(unsigned combo);
  void OnFinish();
  void RefillUnselected();
  void RefillSelected();
  void ShowGroupFormula();
  void UpdateOk();
  // A refusal of a name (a message; false), or true for a usable one.
  bool CheckName(const std::string& name, const char* what);
  void ShowPopup(ui::PopupText*& popup, unsigned label, const std::string& text);

  TLDataBase0* m_database;
  std::string m_name;
  std::vector<std::string> m_existing;
  std::vector<std::string> m_submodels;
  std::vector<PartitionTerm> m_terms;
  std::vector<std::string> m_groups;  // the entries of the group box
  std::string m_group;                // the current group ("" when none)
  int m_groupIndex = -1;
  bool m_partition = false;
  ui::PopupText* m_definitionPopup = nullptr;  // owned by the dialog window
  ui::PopupText* m_groupPopup = nullptr;
};

// The text of a long formula as the popups show it: a blank first, then
// lines of three terms, each further line indented under the first term.
std::string FormulaPopupText(const std::string& formula);
